/*
 * Looks up each saved cosmetic choice through a gated index into its list and applies the result
 * to the scene object, renderer or animator concerned. The first enable finds the animator, wraps
 * its controller in an override controller and then applies all the choices. Both clip changes end
 * in Override(), which depends on that wrapping, while the hat and the two materials work without
 * it. A lookup that yields no index leaves that part of the character as it was.
 */
#include "player/PlayerCustomization.h"

#include "economy/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "player/CosmeticChoice.h"

GOBBLE_REGISTER(PlayerCustomization) {
    GOBBLE_FIELD(HatMolds);
    GOBBLE_FIELD(HatSpawnPos);
    GOBBLE_FIELD(KickAnimClips);
    GOBBLE_FIELD(VictoryAnim_Clips);
    GOBBLE_FIELD(Dresses);
    GOBBLE_FIELD(DressRenderer);
    GOBBLE_FIELD(ShortRenderer);
    GOBBLE_OP(Everything);
    GOBBLE_OP(ChangeHat);
    GOBBLE_OP(ChangeKickAnimation);
    GOBBLE_OP(ChangeVictoryAnimation);
    GOBBLE_OP(Change_Dress);
    GOBBLE_OP(Change_Short);
}

void PlayerCustomization::OnEnable() {
    // Setup runs once per component; enabling it again neither wraps the controller a second time
    // nor reapplies choices saved since. Those need Everything() or the matching change method.
    if (started_) return;
    started_ = true;
    animator = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
    // Must come before Everything(): without the override controller, Override() returns early and
    // the kick and victory clips stay unchanged.
    if (engine::Animator* a = animator.get(); a && a->controller())
        animatorOverrideController = std::make_shared<engine::AnimatorOverrideController>(a->controller());
    Everything();
}

void PlayerCustomization::Update() {
    if (!DevKeysOn(world())) return;
    const engine::Input& input = engine::Input::Of(world());
    // Replaces the saved balance instead of adding to it: 5000 saved coins become 2000.
    if (input.GetKeyDown(engine::KeyCode::A)) world().prefs().SetInt(SaveKeys::kCoins, kDevCoins);
    if (input.GetKeyDown(engine::KeyCode::K)) world().prefs().SetInt(SaveKeys::kKeys, kDevKeys);
}

void PlayerCustomization::Everything() {
    ChangeHat();
    ChangeKickAnimation();
    ChangeVictoryAnimation();
    Change_Dress();
    Change_Short();
}

void PlayerCustomization::ChangeHat() {
    if (auto i =
            cosmetics::GatedIndex(world().prefs(), SaveKeys::kHat, SaveKeys::kActivatedGame, HatMolds.size()))
        cosmetics::ShowOnlyHat(HatMolds, *i);
}

void PlayerCustomization::ChangeKickAnimation() {
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kKick, SaveKeys::kActivatedGame1,
                                   KickAnimClips.size());
    if (i) CustomKickAnimation(KickAnimClips[*i]);
}

void PlayerCustomization::ChangeVictoryAnimation() {
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kVictory, SaveKeys::kActivatedGame2,
                                   VictoryAnim_Clips.size());
    if (i) Custom_WINAnimation(VictoryAnim_Clips[*i]);
}

void PlayerCustomization::Change_Dress() {
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kDressMat, SaveKeys::kActivatedGame3,
                                   Dresses.size());
    if (engine::MeshRenderer* r = DressRenderer.get(); r && i) r->SetMaterial(Dresses[*i]);
}

void PlayerCustomization::Change_Short() {
    // The shorts index into Dresses too, under their own saved key and flag, so reordering that
    // list changes the meaning of both saved choices.
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kShortMat, SaveKeys::kActivatedGame4,
                                   Dresses.size());
    if (engine::MeshRenderer* r = ShortRenderer.get(); r && i) r->SetMaterial(Dresses[*i]);
}

void PlayerCustomization::CustomKickAnimation(engine::AnimationClipRef clip) {
    Override(kKickSlot, std::move(clip));
}

void PlayerCustomization::Custom_WINAnimation(engine::AnimationClipRef clip) {
    Override(kVictorySlot, std::move(clip));
}

void PlayerCustomization::Override(const char* slot, engine::AnimationClipRef clip) {
    engine::Animator* a = animator.get();
    // A character without an animator controller has no clips to replace.
    if (!a || !animatorOverrideController) return;
    // Both slots are set on the one override controller this component keeps, so the victory clip
    // is added beside the kick clip instead of replacing it.
    animatorOverrideController->SetClip(slot, std::move(clip));
    a->SetController(animatorOverrideController);
}
