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

    // Creation: the first manager registers; a later copy hands the sliders of its scene to the live
    // manager (the live one's belong to the scene it came with) and destroys its own object. Either way
    // the object is kept across scene loads.
    void Awake() override;

    // Effects: each plays its clip once on audSource; a following one does not cut a running one.
    void play_GameOver();
    void playFoodCrushSound();
    void playCoinCollectSound();
    void playBombCollectSound();
    void BruiserGunSound();
    void playChangeFruitSound();
    void playJumpPadSound();
    void WallHitSound();
    void PushWallSound();
    void PuzzleButton();

private:
    void PlayEffect(const engine::AudioClipPtr& clip);
};
