/*
 * Listens on the client-event bus from start to destruction and turns each advert event into
 * showing or hiding a panel. Raising the interstitial or native card also sets its remaining time,
 * which the frame update counts down when self-closing is on. The video's two controls hide its
 * panel and post a result to the native receiver, so the game hears the answer through the bridge
 * and not from this class.
 */
#include "sdk/ADManager.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/services/NativeHost.h"
#include "sdk/ChannelWire.h"
#include "sdk/ClientEventType.h"

GOBBLE_REGISTER(ADManager) {
    GOBBLE_FIELD(banner);
    GOBBLE_FIELD(inter);
    GOBBLE_FIELD(video);
    GOBBLE_FIELD(bigNative);
    GOBBLE_FIELD(cardSeconds);
    GOBBLE_OP(WatchVideo);
    GOBBLE_OP(SkipVideo);
    GOBBLE_OP(CloseInter);
    GOBBLE_OP(CloseBigNative);
}

namespace {
// Both registering and unregistering walk this list, so they stay matched; an event newly handled
// below needs an entry here too.
constexpr ClientEventType kPanelEvents[] = {ClientEventType::ShowBanner, ClientEventType::HideBanner,
                                            ClientEventType::ShowInter, ClientEventType::ShowVideo,
                                            ClientEventType::ShowBigNative};

// Counts a shown card's time down and hides it when its time is up.
void CountDown(const engine::Ref<engine::GameObject>& card, float& left, float dt) {
    engine::GameObject* c = card.get();
    // Time at or below zero means no countdown is running, so a card raised with cardSeconds at 0
    // stays until it is closed by other means. With 2 seconds and half-second frames, the card
    // goes on the fourth update.
    if (!c || !c->activeSelf() || left <= 0) return;
    left -= dt;
    if (left <= 0) c->SetActive(false);
}
}  // namespace

namespace {
void AnswerVideo(engine::World& world, const char* code) {
    engine::NativeBridge::Of(world).Post(std::string(channelwire::kReceiverObject),
                                         std::string(channelwire::kReceiverOperation),
                                         channelwire::ResultMessage(FromAndroid::onResult, code));
}
}  // namespace

void ADManager::WatchVideo() {
    // The panel is hidden before the answer is posted, so a new video raised in response is not
    // hidden by this call.
    engine::SetActiveIfLive(video, false);
    AnswerVideo(world(), "1");
}

void ADManager::SkipVideo() {
    engine::SetActiveIfLive(video, false);
    AnswerVideo(world(), "0");
}

void ADManager::CloseInter() {
    engine::SetActiveIfLive(inter, false);
}
void ADManager::CloseBigNative() {
    engine::SetActiveIfLive(bigNative, false);
}

void ADManager::Start() {
    for (ClientEventType type : kPanelEvents) engine::EventBus::Of(world()).Register(type, *this);
}

void ADManager::Update() {
    // While this is off the remaining times stand still, so turning it on later gives an open card
    // what it had left.
    if (!SelfClosingCards(world())) return;
    const float dt = world().time().unscaledDeltaTime;
    CountDown(inter, interLeft_, dt);
    CountDown(bigNative, bigNativeLeft_, dt);
}

void ADManager::OnDestroy() {
    // The bus was given this object itself as listener, so it has to be taken off before the
    // object goes.
    for (ClientEventType type : kPanelEvents) engine::EventBus::Of(world()).Unregister(type, *this);
}

void ADManager::OnClientEventHandler(int32_t type, const engine::EventParams&) {
    switch (static_cast<ClientEventType>(type)) {
        case ClientEventType::ShowBanner:
            engine::SetActiveIfLive(banner, true);
            break;
        case ClientEventType::HideBanner:
            engine::SetActiveIfLive(banner, false);
            break;
        case ClientEventType::ShowInter:
            engine::SetActiveIfLive(inter, true);
            interLeft_ = cardSeconds;
            break;
        case ClientEventType::ShowVideo:
            engine::SetActiveIfLive(video, true);
            break;
        case ClientEventType::ShowBigNative:
            engine::SetActiveIfLive(bigNative, true);
            bigNativeLeft_ = cardSeconds;
            break;
        default:
            break;
    }
}
