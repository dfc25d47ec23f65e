// The player character's cosmetics: the chosen hat shown on its head, the chosen kick and victory clips
// put into its animation controller, and the chosen dress and shorts materials, each applied only when
// its saved activation flag is 1.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"

class PlayerCustomization : public engine::Component {
public:
    // The hats on the character's head, indexed by "HAT".
    std::vector<engine::Ref<engine::GameObject>> HatMolds;
    engine::Ref<engine::GameObject> HatSpawnPos;
    std::vector<engine::AnimationClipRef> KickAnimClips;
    std::vector<engine::AnimationClipRef> VictoryAnim_Clips;
    // Dresses and shorts share this one list.
    std::vector<engine::MaterialPtr> Dresses;
    engine::Ref<engine::MeshRenderer> DressRenderer;
    engine::Ref<engine::MeshRenderer> ShortRenderer;

    void OnEnable() override;
    void Update() override;

    void Everything();
    void ChangeHat();
    void ChangeKickAnimation();
    void ChangeVictoryAnimation();
    void Change_Dress();
    void Change_Short();
    void CustomKickAnimation(engine::AnimationClipRef clip);
    void Custom_WINAnimation(engine::AnimationClipRef clip);

    // The override slots replaced on the character.
    static constexpr const char* kKickSlot = "Kick";
    static constexpr const char* kVictorySlot = "Victory";
    // The development keys' values. The keys overwrite the saved coins and keys, so they work only in a
    // run started for development (the programs' --dev); a player's run ignores them.
    static constexpr int32_t kDevCoins = 2000;
    static constexpr int32_t kDevKeys = 3;
    struct DevKeys {
        bool enabled = false;
    };
    static bool& DevKeysOn(engine::World& w) { return w.Statics<DevKeys>().enabled; }

private:
    void Override(const char* slot, engine::AnimationClipRef clip);
    bool started_ = false;
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<engine::AnimatorOverrideController> animatorOverrideController;
};
