/*
 * Keeps one manager per world and turns game calls into requests to OrbiSDKInterface, which is
 * looked up again on each call rather than stored. Most methods only pass their arguments on.
 * Login and several advert methods first check a condition and quietly do nothing when it fails,
 * so callers get no result back. The component also listens for ReturnGame between Start and
 * OnDestroy.
 */
#include "sdk/SDKManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "sdk/ClientEventType.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"

GOBBLE_REGISTER(SDKManager) {
    GOBBLE_FIELD(uid);
}

// Returns the stored manager while its reference still yields one, and otherwise builds a new
// object. The reference is stored before InitCallback runs, so a nested lookup during that call
// finds this manager instead of making a second one.
SDKManager& SDKManager::Instance(engine::World& world) {
    Shared& shared = world.Statics<Shared>();
    if (SDKManager* live = shared._instance.get()) return *live;
    engine::GameObject& object = world.CreateObject("SDKManager");
    SDKManager* manager = object.AddComponent<SDKManager>();
    shared._instance = engine::Ref(manager);
    OrbiSDKCallback::InitCallback(world);
    world.DontDestroyOnLoad(object);
    return *manager;
}

void SDKManager::Start() {
    engine::EventBus::Of(world()).Register(ClientEventType::ReturnGame, *this);
}

// Mirrors Start with the same event type and listener, so the bus does not keep an entry for a
// destroyed component.
void SDKManager::OnDestroy() {
    engine::EventBus::Of(world()).Unregister(ClientEventType::ReturnGame, *this);
}

void SDKManager::Update() {
    // Other platforms leave before any key is read, so Escape on a desktop makes no exit request
    // here.
    if (!engine::Device::Of(world()).isAndroid()) return;
    const engine::Input& input = engine::Input::Of(world());
    if (input.GetKeyDown(engine::KeyCode::Escape)) Exit();
    if (input.GetKeyDown(engine::KeyCode::Home)) Exit();
}

// Required by the listener interface; a ReturnGame event, including the one ShowReward sends,
// changes nothing here.
void SDKManager::OnClientEventHandler(int32_t, const engine::EventParams&) {}

void SDKManager::Login() {
    // InitCallback also hands back the receiver, whose IsLogin decides whether a request is
    // needed. A logged-in player gets only a log line.
    if (OrbiSDKCallback::InitCallback(world()).IsLogin) {
        engine::Log::Info("玩家已经登录");
        return;
    }
    OrbiSDKInterface::Instance(world()).Login();
}

void SDKManager::switchAccount() {
    OrbiSDKInterface::Instance(world()).SwitchAccount();
}
void SDKManager::Logout() {
    OrbiSDKInterface::Instance(world()).Logout();
}
void SDKManager::ShowBanner(std::string msg) {
    OrbiSDKInterface::Instance(world()).ShowBanner(std::move(msg));
}
void SDKManager::HidenBanner() {
    OrbiSDKInterface::Instance(world()).HideBanner();
}
void SDKManager::ShowSplash() {
    OrbiSDKInterface::Instance(world()).ShowSplash();
}
bool SDKManager::IsInterFlag() {
    return OrbiSDKInterface::Instance(world()).getIntersFlag();
}

void SDKManager::ShowInters() {
    // The flag is asked again at the moment of showing, so an earlier IsInterFlag answer is not
    // relied on.
    if (IsInterFlag()) OrbiSDKInterface::Instance(world()).ShowInters();
}

bool SDKManager::IsVideoFlag() {
    return OrbiSDKInterface::Instance(world()).getVideoFlag();
}

void SDKManager::ShowReward() {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world());
    // The check comes before the event, so listeners hear no ReturnGame when no video will be
    // requested.
    if (!sdk.getVideoFlag()) return;
    engine::EventBus::Of(world()).Dispatch(ClientEventType::ReturnGame);
    sdk.ShowReward();
}

void SDKManager::ShowHiddenVideo() {
    // Without a connection the method ends before the SDK interface is even looked up.
    if (!engine::Device::Of(world()).internetReachable()) return;
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world());
    if (sdk.getHiddenVideoFlag()) sdk.ShowHiddenVideo();
}

void SDKManager::ShowBigNative() {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world());
    if (sdk.getBigNativeFlag()) sdk.showBigNative();
}

void SDKManager::QueryGameDate(std::string url) {
    OrbiSDKInterface::Instance(world()).queryGameData(std::move(url));
}

void SDKManager::setGameArchive(std::string GameArchiveVersion, std::string gameArchive) {
    OrbiSDKInterface::Instance(world()).setGameArchive(std::move(GameArchiveVersion), std::move(gameArchive));
}

void SDKManager::getGameArchive(std::string GameArchiveVersion) {
    OrbiSDKInterface::Instance(world()).getGameArchive(std::move(GameArchiveVersion));
}

void SDKManager::ClearGameArchive(std::string GameArchiveVersion) {
    OrbiSDKInterface::Instance(world()).ClearGameArchive(std::move(GameArchiveVersion));
}

void SDKManager::UmCustomEvent(std::string Event) {
    OrbiSDKInterface::Instance(world()).UmCustomEvent(std::move(Event));
}

void SDKManager::UmCustomEvents(std::string key, std::string value) {
    OrbiSDKInterface::Instance(world()).UmCustomEvents(std::move(key), std::move(value));
}

void SDKManager::getBlockedWords(std::string str) {
    if (str.empty()) str = "default";
    OrbiSDKInterface::Instance(world()).getBlockedWords(std::move(str));
}

int32_t SDKManager::requestChannelValue() {
    return OrbiSDKInterface::Instance(world()).requestChannelValue();
}
void SDKManager::Exit() {
    OrbiSDKInterface::Instance(world()).Exit();
}
