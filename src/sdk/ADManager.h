// The placeholder advert display used without a native SDK: the default SDK interface's advert requests
// arrive on the client-event bus and raise these panels. Only the banner is hidden by an SDK request; the
// other panels close through their own controls. In the desktop programs (which turn on
// SelfClosingCards) the interstitial and native cards also close by themselves `cardSeconds` after they
// were last raised, counted in real time so that a paused game still loses them; the rewarded video
// waits for the player's Watch or Skip.
#pragma once

#include "platform/core/World.h"
#include "platform/services/EventBus.h"

class ADManager : public engine::Component, public engine::ClientEventListener {
public:
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::GameObject> inter;
    engine::Ref<engine::GameObject> video;
    engine::Ref<engine::GameObject> bigNative;
    float cardSeconds = 2;

    struct Host {
        bool selfClosingCards = false;
    };
    static bool& SelfClosingCards(engine::World& w) { return w.Statics<Host>().selfClosingCards; }

    // The rewarded-video placeholder's two answers, given through the native receiver as a phone's
    // channel SDK gives them: a view watched to the end ("1") or skipped ("0"). Both close the panel.
    void WatchVideo();
    void SkipVideo();
    // The interstitial and big native placeholders' close controls.
    void CloseInter();
    void CloseBigNative();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnClientEventHandler(int32_t type, const engine::EventParams& param) override;

private:
    // Real seconds each card has left on screen.
    float interLeft_ = 0;
    float bigNativeLeft_ = 0;
};
