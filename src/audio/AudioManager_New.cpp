/*
 * Plays music on one source and effect clips on another, with the volumes and on/off settings kept
 * in the preference store. The store decides: setVolume copies it to the sources, the slider and
 * toggle handlers write to it and update the matching source at once, and the labels are redrawn
 * from it. The manager outlives its scene while the sliders and labels do not, so a later copy's
 * Awake hands its controls and button bindings to the live manager before it goes.
 */
#include "audio/AudioManager_New.h"

#include <string>

#include "audio/SoundSettings.h"
#include "economy/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(AudioManager_New) {
    GOBBLE_FIELD(MainBGM);
    GOBBLE_FIELD(Themes);
    GOBBLE_FIELD(audSource);
    GOBBLE_FIELD(panel);
    GOBBLE_FIELD(gameover);
    GOBBLE_FIELD(CrunchSound);
    GOBBLE_FIELD(CoinCollectSound);
    GOBBLE_FIELD(BombCollectSound);
    GOBBLE_FIELD(punchSound);
    GOBBLE_FIELD(KickSound);
    GOBBLE_FIELD(GunSound);
    GOBBLE_FIELD(WallBreak);
    GOBBLE_FIELD(walk);
    GOBBLE_FIELD(ButtonClicks);
    GOBBLE_FIELD(PButton);
    GOBBLE_FIELD(enemysword);
    GOBBLE_FIELD(EnemyHit);
    GOBBLE_FIELD(death);
    GOBBLE_FIELD(wallhit);
    GOBBLE_FIELD(fumbleHit);
    GOBBLE_FIELD(winningSound);
    GOBBLE_FIELD(confySound);
    GOBBLE_FIELD(pushwallSound);
    GOBBLE_FIELD(JumpPad);
    GOBBLE_FIELD(FruitChange);
    GOBBLE_FIELD(confitte);
    GOBBLE_FIELD(confitte2);
    GOBBLE_FIELD(BloodHurt);
    GOBBLE_FIELD(swirlBruiser);
    GOBBLE_FIELD(CelebrationFx1);
    GOBBLE_FIELD(CelebrationFx2);
    GOBBLE_FIELD(SoundFx);
    GOBBLE_FIELD(BGM_music);
    GOBBLE_FIELD(MusicToggleText);
    GOBBLE_FIELD(SfxToggleText);
    GOBBLE_FIELD(VibToggleText);
    GOBBLE_OP(setVolume);
    GOBBLE_OP(ControlVolume);
    GOBBLE_OP(ControlSoundVolume);
    GOBBLE_OP(Updateslider);
    GOBBLE_OP(ToggleMusic);
    GOBBLE_OP(ToggleSFX);
    GOBBLE_OP(ToggleVib);
    GOBBLE_OP(ShowToggles);
    GOBBLE_OP(playPanelPop);
    GOBBLE_OP(play_GameOver);
    GOBBLE_OP(AllButtonClicks);
    GOBBLE_OP(playFoodCrushSound);
    GOBBLE_OP(playCoinCollectSound);
    GOBBLE_OP(playBombCollectSound);
    GOBBLE_OP(playBruiserPunchSound);
    GOBBLE_OP(PuzzleButton);
    GOBBLE_OP(PushWallSound);
    GOBBLE_OP(BruiserGunSound);
    GOBBLE_OP(playKickSound);
    GOBBLE_OP(playWallbreakSound);
    GOBBLE_OP(playEnemyswordSound);
    GOBBLE_OP(playerDeathSound);
    GOBBLE_OP(playerHitSound);
    GOBBLE_OP(WallHitSound);
    GOBBLE_OP(FumbleHitSound);
    GOBBLE_OP(WinSound);
    GOBBLE_OP(ConfitteSound);
    GOBBLE_OP(ConfitteEffect);
    GOBBLE_OP(Swirl);
    GOBBLE_OP(playChangeFruitSound);
    GOBBLE_OP(playJumpPadSound);
    GOBBLE_OP(playerWalkSound);
    GOBBLE_OP(stop_Music);
    GOBBLE_OP(DragonFireOut);
    GOBBLE_OP(DragonFireIn);
}

namespace {

// A slider or label the manager may still touch: the one it was handed can belong to a scene that has
// gone.
template <class T>
T* Live(const engine::Ref<T>& ref) {
    // Null alone is not enough of a test: an object already being destroyed may still be reachable
    // through its reference, and it must not be written to.
    T* c = ref.get();
    return c && !c->gameObject().destroying() ? c : nullptr;
}

void ShowSetting(const engine::Ref<engine::Text>& label, const char* name, bool on) {
    if (engine::Text* t = Live(label)) t->text = std::string(name) + (on ? " ON" : " OFF");
}

// Needs no Live test as the sliders and labels do, because the effects sit under the manager's own
// object and last as long as it does. An unset effect is skipped.
void StartEffect(const engine::Ref<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* ps = effect.get()) ps->Play();
}

// A key that was never written reads 0, which means on, so the first flip stores 1 and turns the
// setting off. Any value other than 0 flips back to 0.
void Flip(engine::Prefs& prefs, std::string_view key) {
    prefs.SetInt(key, prefs.GetInt(key, 0) == 0 ? 1 : 0);
}

template <class Fn>
void EachObject(engine::Transform& t, const Fn& fn) {
    // The object itself comes first, then each child's whole subtree in turn.
    fn(t.gameObject());
    for (engine::Transform* child : t.children()) EachObject(*child, fn);
}

}  // namespace

void AudioManager_New::Awake() {
    engine::Ref<AudioManager_New>& registered = instance(world());
    if (!registered) {
        registered = engine::Ref(this);
    } else {
        AudioManager_New& live = *registered;
        // Only controls this copy really has are handed over. An unset field leaves the live
        // manager's reference as it was.
        if (SoundFx) live.SoundFx = SoundFx;
        if (BGM_music) live.BGM_music = BGM_music;
        if (MusicToggleText) live.MusicToggleText = MusicToggleText;
        if (SfxToggleText) live.SfxToggleText = SfxToggleText;
        if (VibToggleText) live.VibToggleText = VibToggleText;
        // Has to come before the object is destroyed, since bindings are recognised by having this
        // very object as their target.
        RetargetBindings(live.gameObject());
        world().Destroy(&gameObject());
    }
    world().DontDestroyOnLoad(gameObject());
}

void AudioManager_New::RetargetBindings(engine::GameObject& live) {
    engine::GameObject* self = &gameObject();
    auto retarget = [&](std::vector<engine::Binding>& bindings) {
        for (engine::Binding& b : bindings) {
            // Both the object and the component name must match, so a control bound to some other
            // component on the same object keeps its target. Only the target is replaced; the rest
            // of the binding stays.
            if (b.target.get() == self && b.component == "AudioManager_New") b.target = engine::Ref(&live);
        }
    };
    // Controls can sit anywhere in the scene, so the walk starts from every root and not just from
    // this object's children.
    for (engine::Transform* root : world().rootTransforms()) {
        EachObject(*root, [&](engine::GameObject& obj) {
            for (engine::Button* button : obj.GetComponents<engine::Button>()) retarget(button->onClick);
            for (engine::Slider* slider : obj.GetComponents<engine::Slider>())
                retarget(slider->onValueChanged);
        });
    }
}

void AudioManager_New::Start() {
    engine::Prefs& prefs = world().prefs();
    // The play-once key marks the volumes as initialised. Without it, each start would put both
    // back to full and lose what the player chose with the sliders.
    if (prefs.GetInt(SaveKeys::kPlayOnce) == 0) {
        prefs.SetFloat(SaveKeys::kBGMVal, 1.0f);
        prefs.SetFloat(SaveKeys::kAudVal, 1.0f);
        prefs.SetInt(SaveKeys::kPlayOnce, 1);
    }
    // Volume and mute are applied before the track starts, so muted music is silent from its first
    // moment.
    setVolume();
    // An empty list must stop here: the code below would index entry 0 of it on the first level.
    if (Themes.empty() || !MainBGM) return;
    const bool firstLevel = prefs.GetInt(SaveKeys::kLevel) == 0;
    const auto count = static_cast<int32_t>(Themes.size());
    // A saved level of 0 takes entry 0. Any other level draws from the whole list, starting at 0,
    // so with three themes the first level's track can come up again later.
    const int32_t track = firstLevel ? 0 : world().random().Range(0, count);
    MainBGM->clip = Themes[static_cast<size_t>(track)];
    MainBGM->Play();
}

void AudioManager_New::setVolume() {
    engine::Prefs& prefs = world().prefs();
    if (audSource) {
        audSource->volume = prefs.GetFloat(SaveKeys::kAudVal);
        // Mute is kept apart from volume, so switching the sound back on returns to the level the
        // slider last set.
        audSource->mute = !sound_settings::On(prefs, SaveKeys::kSFX);
    }
    if (MainBGM) {
        MainBGM->volume = prefs.GetFloat(SaveKeys::kBGMVal);
        MainBGM->mute = !sound_settings::On(prefs, SaveKeys::kMusic);
    }
}

void AudioManager_New::ControlVolume() {
    engine::Slider* slider = Live(BGM_music);
    if (!slider) return;
    if (MainBGM) MainBGM->volume = slider->value();
    // Stored even when there is no music source, so the next setVolume can still apply it. Without
    // a live slider nothing is stored and the old value stands.
    world().prefs().SetFloat(SaveKeys::kBGMVal, slider->value());
}

void AudioManager_New::ControlSoundVolume() {
    engine::Slider* slider = Live(SoundFx);
    if (!slider) return;
    // Effects share this source, so the new volume governs all clips sent through PlayEffect.
    if (audSource) audSource->volume = slider->value();
    world().prefs().SetFloat(SaveKeys::kAudVal, slider->value());
}

void AudioManager_New::Updateslider() {
    engine::Prefs& prefs = world().prefs();
    // Showing the stored values must not store them again through the sliders' own listeners.
    if (engine::Slider* s = Live(SoundFx)) s->SetValueWithoutNotify(prefs.GetFloat(SaveKeys::kAudVal));
    if (engine::Slider* s = Live(BGM_music)) s->SetValueWithoutNotify(prefs.GetFloat(SaveKeys::kBGMVal));
    ShowToggles();
}

void AudioManager_New::ToggleMusic() {
    engine::Prefs& prefs = world().prefs();
    Flip(prefs, SaveKeys::kMusic);
    // Read back from the store after the flip, so the source and the label follow the same value:
    // 0 becomes 1, On gives false, and the music is muted.
    if (MainBGM) MainBGM->mute = !sound_settings::On(prefs, SaveKeys::kMusic);
    ShowToggles();
}

void AudioManager_New::ToggleSFX() {
    engine::Prefs& prefs = world().prefs();
    Flip(prefs, SaveKeys::kSFX);
    if (audSource) audSource->mute = !sound_settings::On(prefs, SaveKeys::kSFX);
    ShowToggles();
}

void AudioManager_New::ToggleVib() {
    engine::Prefs& prefs = world().prefs();
    // Flip would not do here, because vibration depends on two keys. If one holds 1 and the other
    // 0, vibration counts as off, and a single press writes 0 to both and turns it on.
    sound_settings::SetVibration(prefs, !sound_settings::VibrationOn(prefs));
    ShowToggles();
}

void AudioManager_New::ShowToggles() {
    const engine::Prefs& prefs = world().prefs();
    ShowSetting(MusicToggleText, "MUSIC", sound_settings::On(prefs, SaveKeys::kMusic));
    ShowSetting(SfxToggleText, "SFX", sound_settings::On(prefs, SaveKeys::kSFX));
    ShowSetting(VibToggleText, "VIB", sound_settings::VibrationOn(prefs));
}

// The single way to the effects source. An unset source or clip gives silence, which lets the play
// methods below pass their clip without checks, and the source's volume and mute apply to each of
// them.
void AudioManager_New::PlayEffect(const engine::AudioClipPtr& clip) {
    if (audSource && clip) audSource->PlayOneShot(clip);
}

void AudioManager_New::playPanelPop() {
    PlayEffect(panel);
}

void AudioManager_New::play_GameOver() {
    PlayEffect(gameover);
}

void AudioManager_New::AllButtonClicks() {
    PlayEffect(ButtonClicks);
}

void AudioManager_New::playFoodCrushSound() {
    PlayEffect(CrunchSound);
}

void AudioManager_New::playCoinCollectSound() {
    PlayEffect(CoinCollectSound);
}

void AudioManager_New::playBombCollectSound() {
    PlayEffect(BombCollectSound);
}

void AudioManager_New::playBruiserPunchSound() {
    PlayEffect(punchSound);
}

void AudioManager_New::PuzzleButton() {
    PlayEffect(PButton);
}

void AudioManager_New::PushWallSound() {
    PlayEffect(pushwallSound);
}

void AudioManager_New::BruiserGunSound() {
    PlayEffect(GunSound);
}

void AudioManager_New::playKickSound() {
    PlayEffect(KickSound);
}

void AudioManager_New::playWallbreakSound() {
    PlayEffect(WallBreak);
}

void AudioManager_New::playEnemyswordSound() {
    PlayEffect(enemysword);
}

void AudioManager_New::playerDeathSound() {
    PlayEffect(death);
}

void AudioManager_New::playerHitSound() {
    PlayEffect(EnemyHit);
}

void AudioManager_New::WallHitSound() {
    PlayEffect(wallhit);
}

void AudioManager_New::FumbleHitSound() {
    PlayEffect(fumbleHit);
    // Particles do not depend on the effects mute, so the burst shows even with the sound switched
    // off.
    StartEffect(BloodHurt);
}

void AudioManager_New::WinSound() {
    PlayEffect(winningSound);
    StartEffect(CelebrationFx1);
    StartEffect(CelebrationFx2);
    // Started in the same call as the win clip, so the two are heard over each other and not in
    // turn.
    PlayEffect(confySound);
}

void AudioManager_New::ConfitteSound() {
    PlayEffect(confySound);
}

void AudioManager_New::ConfitteEffect() {
    StartEffect(confitte);
    StartEffect(confitte2);
}

void AudioManager_New::Swirl() {
    StartEffect(swirlBruiser);
}

void AudioManager_New::playChangeFruitSound() {
    PlayEffect(FruitChange);
}

void AudioManager_New::playJumpPadSound() {
    PlayEffect(JumpPad);
}

void AudioManager_New::playerWalkSound() {
    PlayEffect(walk);
}
