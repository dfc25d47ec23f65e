#include "audio/AudioManager_New.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"

GOBBLE_REGISTER(AudioManager_New) {
    type.Field("MainBGM", &AudioManager_New::MainBGM)
        .Field("Themes", &AudioManager_New::Themes)
        .Field("audSource", &AudioManager_New::audSource)
        .Field("panel", &AudioManager_New::panel)
        .Field("gameover", &AudioManager_New::gameover)
        .Field("CrunchSound", &AudioManager_New::CrunchSound)
        .Field("CoinCollectSound", &AudioManager_New::CoinCollectSound)
        .Field("BombCollectSound", &AudioManager_New::BombCollectSound)
        .Field("punchSound", &AudioManager_New::punchSound)
        .Field("KickSound", &AudioManager_New::KickSound)
        .Field("GunSound", &AudioManager_New::GunSound)
        .Field("WallBreak", &AudioManager_New::WallBreak)
        .Field("walk", &AudioManager_New::walk)
        .Field("ButtonClicks", &AudioManager_New::ButtonClicks)
        .Field("PButton", &AudioManager_New::PButton)
        .Field("enemysword", &AudioManager_New::enemysword)
        .Field("EnemyHit", &AudioManager_New::EnemyHit)
        .Field("death", &AudioManager_New::death)
        .Field("wallhit", &AudioManager_New::wallhit)
        .Field("fumbleHit", &AudioManager_New::fumbleHit)
        .Field("winningSound", &AudioManager_New::winningSound)
        .Field("confySound", &AudioManager_New::confySound)
        .Field("pushwallSound", &AudioManager_New::pushwallSound)
        .Field("JumpPad", &AudioManager_New::JumpPad)
        .Field("FruitChange", &AudioManager_New::FruitChange)
        .Field("confitte", &AudioManager_New::confitte)
        .Field("confitte2", &AudioManager_New::confitte2)
        .Field("BloodHurt", &AudioManager_New::BloodHurt)
        .Field("swirlBruiser", &AudioManager_New::swirlBruiser)
        .Field("CelebrationFx1", &AudioManager_New::CelebrationFx1)
        .Field("CelebrationFx2", &AudioManager_New::CelebrationFx2)
        .Field("SoundFx", &AudioManager_New::SoundFx)
        .Field("BGM_music", &AudioManager_New::BGM_music)
        .Op("play_GameOver", &AudioManager_New::play_GameOver)
        .Op("playFoodCrushSound", &AudioManager_New::playFoodCrushSound)
        .Op("playCoinCollectSound", &AudioManager_New::playCoinCollectSound)
        .Op("playBombCollectSound", &AudioManager_New::playBombCollectSound)
        .Op("BruiserGunSound", &AudioManager_New::BruiserGunSound)
        .Op("playChangeFruitSound", &AudioManager_New::playChangeFruitSound)
        .Op("playJumpPadSound", &AudioManager_New::playJumpPadSound)
        .Op("WallHitSound", &AudioManager_New::WallHitSound)
        .Op("PushWallSound", &AudioManager_New::PushWallSound)
        .Op("PuzzleButton", &AudioManager_New::PuzzleButton);
}

void AudioManager_New::Awake() {
    engine::Ref<AudioManager_New>& registered = instance(world());
    if (!registered) {
        registered = this;
    } else {
        AudioManager_New& live = *registered;
        if (SoundFx) live.SoundFx = SoundFx;
        if (BGM_music) live.BGM_music = BGM_music;
        world().Destroy(&gameObject());
    }
    world().DontDestroyOnLoad(gameObject());
}

void AudioManager_New::PlayEffect(const engine::AudioClipPtr& clip) {
    if (audSource && clip) audSource->PlayOneShot(clip);
}

void AudioManager_New::play_GameOver() {
    PlayEffect(gameover);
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

void AudioManager_New::BruiserGunSound() {
    PlayEffect(GunSound);
}

void AudioManager_New::playChangeFruitSound() {
    PlayEffect(FruitChange);
}

void AudioManager_New::playJumpPadSound() {
    PlayEffect(JumpPad);
}

void AudioManager_New::WallHitSound() {
    PlayEffect(wallhit);
}

void AudioManager_New::PushWallSound() {
    PlayEffect(pushwallSound);
}

void AudioManager_New::PuzzleButton() {
    PlayEffect(PButton);
}
