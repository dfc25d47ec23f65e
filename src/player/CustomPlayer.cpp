/*
 * Dresses a preview model from the saved choices and plays a chosen clip on it for a short time.
 * The first enable finds the animator and the player's customization, then applies hat, dress and
 * shorts. The kick and victory operations pick a clip from the customization's lists and pass it
 * to CustomAnimation, which raises a flag; while that is up, Update runs the timer that ends the
 * preview.
 */
#include "player/CustomPlayer.h"

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "player/CosmeticChoice.h"
#include "player/PlayerCustomization.h"

GOBBLE_REGISTER(CustomPlayer) {
    GOBBLE_FIELD(HatMolds);
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(DressRenderer);
    GOBBLE_FIELD(ShortRenderer);
    GOBBLE_FIELD(go);
    GOBBLE_OP(Everything);
    GOBBLE_OP(ChangeHat);
    GOBBLE_OP(Change_Dress);
    GOBBLE_OP(Change_Short);
    GOBBLE_OP(ChangeKickAnimation);
    GOBBLE_OP(ChangeVictoryAnimation);
}

// The setup happens on the first enable alone. Later enables return at once, so a choice saved
// since then shows only when one of the operations is called.
void CustomPlayer::OnEnable() {
    if (started_) return;
    started_ = true;
    animator = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
    // The override wraps the controller the animator already has. Without one it stays null and
    // CustomAnimation does nothing.
    if (engine::Animator* a = animator.get(); a && a->controller())
        animatorOverrideController = std::make_shared<engine::AnimatorOverrideController>(a->controller());
    // Without a player the customization stays unset: the hat still changes, as its list is here,
    // but the materials and clips are left alone.
    if (engine::GameObject* p = player.get())
        playerCustomization = engine::Ref(p->GetComponent<PlayerCustomization>());
    Everything();
}

void CustomPlayer::Update() {
    if (go) wait();
}

void CustomPlayer::Everything() {
    ChangeHat();
    Change_Dress();
    Change_Short();
}

// When the saved choice does not hold, no hat is touched and the model keeps what it wears.
void CustomPlayer::ChangeHat() {
    if (auto i =
            cosmetics::GatedIndex(world().prefs(), SaveKeys::kHat, SaveKeys::kActivatedGame, HatMolds.size()))
        cosmetics::ShowOnlyHat(HatMolds, *i);
}

void CustomPlayer::Change_Dress() {
    const PlayerCustomization* source = playerCustomization.get();
    if (!source) return;
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kDressMat, SaveKeys::kActivatedGame3,
                                   source->Dresses.size());
    if (engine::MeshRenderer* r = DressRenderer.get(); r && i) r->SetMaterial(source->Dresses[*i]);
}

void CustomPlayer::Change_Short() {
    const PlayerCustomization* source = playerCustomization.get();
    if (!source) return;
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kShortMat, SaveKeys::kActivatedGame4,
                                   source->Dresses.size());
    if (engine::MeshRenderer* r = ShortRenderer.get(); r && i) r->SetMaterial(source->Dresses[*i]);
}

void CustomPlayer::ChangeKickAnimation() {
    const PlayerCustomization* source = playerCustomization.get();
    if (!source) return;
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kKick, SaveKeys::kActivatedGame1,
                                   source->KickAnimClips.size());
    if (i) CustomAnimation(source->KickAnimClips[*i]);
}

void CustomPlayer::ChangeVictoryAnimation() {
    const PlayerCustomization* source = playerCustomization.get();
    if (!source) return;
    auto i = cosmetics::GatedIndex(world().prefs(), SaveKeys::kVictory, SaveKeys::kActivatedGame2,
                                   source->VictoryAnim_Clips.size());
    if (i) CustomAnimation(source->VictoryAnim_Clips[*i]);
}

// The clip is put in the slot and the controller installed before the parameter is raised, so the
// animation starts with the chosen clip.
void CustomPlayer::CustomAnimation(engine::AnimationClipRef clip) {
    engine::Animator* a = animator.get();
    if (!a || !animatorOverrideController) return;
    animatorOverrideController->SetClip(kCustomSlot, std::move(clip));
    a->SetController(animatorOverrideController);
    a->SetBool(kStartParam, true);
    go = true;
}

// Called once a frame while a preview plays. The limit is tested before the frame's time is added,
// so the end comes on the call after the timer passes it: with frames of 0.5 seconds the timer
// reaches 2.5 on the fifth call and the sixth ends the preview.
void CustomPlayer::wait() {
    if (timer_ <= kPreviewSeconds) {
        timer_ += world().time().deltaTime;
        return;
    }
    timer_ = 0;
    if (engine::Animator* a = animator.get()) a->SetBool(kStartParam, false);
    go = false;
}
