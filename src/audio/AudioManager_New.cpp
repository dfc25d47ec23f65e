#include "audio/AudioManager_New.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"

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
    GOBBLE_OP(play_GameOver);
    GOBBLE_OP(playFoodCrushSound);
    GOBBLE_OP(playCoinCollectSound);
    GOBBLE_OP(playBombCollectSound);
    GOBBLE_OP(BruiserGunSound);
    GOBBLE_OP(playChangeFruitSound);
    GOBBLE_OP(playJumpPadSound);
    GOBBLE_OP(WallHitSound);
    GOBBLE_OP(PushWallSound);
    GOBBLE_OP(PuzzleButton);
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
