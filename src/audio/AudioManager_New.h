// The game's one sound manager: background music, every sound effect as a one-shot on one effects
// source, the particle effects that go with some sounds, and the music and effects volumes bound to two
// sliders. The first manager lives through every reload of the game scene; later copies remove
// themselves.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

class AudioManager_New : public engine::Component {
public:
    engine::Ref<engine::AudioSource> MainBGM;
    // Music tracks; entry 0 is the first level's.
    std::vector<engine::AudioClipPtr> Themes;
    // Every effect plays on it as a one-shot.
    engine::Ref<engine::AudioSource> audSource;
    engine::AudioClipPtr panel, gameover, CrunchSound, CoinCollectSound, BombCollectSound, punchSound,
        KickSound, GunSound, WallBreak, walk, ButtonClicks, PButton, enemysword, EnemyHit, death, wallhit,
        fumbleHit, winningSound, confySound, pushwallSound, JumpPad, FruitChange;
    // Effects started together with some sounds; they sit under the manager's object, so they survive
    // the reloads with it.
    engine::Ref<engine::ParticleSystem> confitte, confitte2, BloodHurt, swirlBruiser, CelebrationFx1,
        CelebrationFx2;
    // The one live manager.
    struct Shared {
        engine::Ref<AudioManager_New> instance;
    };
    static engine::Ref<AudioManager_New>& instance(engine::World& w) { return w.Statics<Shared>().instance; }
    // Volume sliders (0..1), used directly as the volumes.
    engine::Ref<engine::Slider> SoundFx;
    engine::Ref<engine::Slider> BGM_music;
    // The labels of the music, effects and vibration toggles; each shows its setting, on or off.
    engine::Ref<engine::Text> MusicToggleText;
    engine::Ref<engine::Text> SfxToggleText;
    engine::Ref<engine::Text> VibToggleText;

    // Creation: the first manager registers; a later copy hands the sliders of its scene to the live
    // manager (the live one's belong to the scene it came with), points the scene's controls bound to it
    // at the live manager, and destroys its own object. Either way the object is kept across scene loads.
    void Awake() override;
    // First run: full volumes. Then the volumes and mutes, and the music track chosen by the saved level.
    void Start() override;

    // Volumes and the two mutes from the store onto the two sources.
    void setVolume();
    // Music slider moved: the music volume and "BGMVal" follow it.
    void ControlVolume();
    // Effects slider moved: the effects volume and "audVal" follow it.
    void ControlSoundVolume();
    // Settings opened: the sliders show the stored volumes and the toggles the stored settings.
    void Updateslider();
    // Each flips its stored setting between on (0) and off (1) and shows it on its label: "Music" mutes
    // or unmutes the music at once (the track keeps its place), "SFX" the effects, "Vib" the vibration
    // (together with the menu's "Vibrator", see audio/SoundSettings.h).
    void ToggleMusic();
    void ToggleSFX();
    void ToggleVib();
    // The three labels, from the store: "MUSIC ON", "SFX OFF"...
    void ShowToggles();

    // Effects: each plays its clip once on audSource; a following one does not cut a running one.
    void playPanelPop();
    void play_GameOver();
    void AllButtonClicks();
    void playFoodCrushSound();
    void playCoinCollectSound();
    void playBombCollectSound();
    void playBruiserPunchSound();
    void PuzzleButton();
    void PushWallSound();
    void BruiserGunSound();
    void playKickSound();
    void playWallbreakSound();
    void playEnemyswordSound();
    void playerDeathSound();
    void playerHitSound();
    void WallHitSound();
    // The fumble sound, then the blood burst.
    void FumbleHitSound();
    // The win sound, both celebration bursts, then the confetti sound.
    void WinSound();
    void ConfitteSound();
    // Both confetti bursts, no sound.
    void ConfitteEffect();
    // The swirl burst, no sound.
    void Swirl();
    void playChangeFruitSound();
    void playJumpPadSound();
    void playerWalkSound();
    // Kept for the dragon fire's events; they do nothing.
    void stop_Music() {}
    void DragonFireOut() {}
    void DragonFireIn() {}

private:
    void PlayEffect(const engine::AudioClipPtr& clip);
    // The scene's buttons and sliders bound to this manager call `live` instead.
    void RetargetBindings(engine::GameObject& live);
};
