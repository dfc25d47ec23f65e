// The shop's preview model: dressed like the character from the saved choices, with its own hats, and
// playing a chosen kick or victory clip once for a little over two seconds.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"

class PlayerCustomization;

class CustomPlayer : public engine::Component {
public:
    // The preview's own hats, in the character's order.
    std::vector<engine::Ref<engine::GameObject>> HatMolds;
    // The player character, whose customization holds the clip and material lists.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::MeshRenderer> DressRenderer;
    engine::Ref<engine::MeshRenderer> ShortRenderer;
    // A preview clip is playing.
    bool go = false;

    void OnEnable() override;
    void Update() override;

    void Everything();
    void ChangeHat();
    void Change_Dress();
    void Change_Short();
    void ChangeKickAnimation();
    void ChangeVictoryAnimation();
    void CustomAnimation(engine::AnimationClipRef clip);
    void wait();

    float timer() const { return timer_; }

    // The preview's override slot and the parameter that plays it.
    static constexpr const char* kCustomSlot = "Custom";
    static constexpr const char* kStartParam = "Start";
    static constexpr float kPreviewSeconds = 2.0f;

private:
    bool started_ = false;
    float timer_ = 0;
    engine::Ref<PlayerCustomization> playerCustomization;
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<engine::AnimatorOverrideController> animatorOverrideController;
};
