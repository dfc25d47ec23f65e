/*
 * Plays one main clip with one-shots on top by holding the voice ids that the world's audio system
 * hands out. A new voice starts with the current volume and pitch; Sync carries later changes to
 * voices still sounding by comparing the fields with the values last applied. Sync runs before a
 * new voice starts and once a frame while the source is registered. Enabling registers the source,
 * and disabling stops its voices before removing it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

namespace engine {

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    // The scale has no upper limit: volume 2 is clamped to 1, but volume 0.5 with scale 3 gives
    // 1.5.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& audio = AudioSystem::Of(world());
    // The earlier run ends even when `clip` is now null. An id of 0 means no voice, and the system
    // ignores it.
    audio.Stop(main_);
    main_ = 0;
    // The voices still sounding take up a volume change first, so that all of them agree.
    Sync();
    if (!clip) return;
    main_ = audio.Start(clip, EffectiveVolume(1), pitch, loop);
}

void AudioSource::Stop() {
    // Returning here when no voice is held avoids calling Of, which would create an audio system
    // in a world without one.
    if (main_ == 0 && shots_.empty()) return;
    AudioSystem& audio = AudioSystem::Of(world());
    audio.Stop(main_);
    main_ = 0;
    for (const Shot& s : shots_) audio.Stop(s.voice);
    shots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    AudioSystem& audio = AudioSystem::Of(world());
    Sync();
    // Not looping lets the voice end by itself, so that Sync can drop it. The scale is kept
    // because a later volume change has to be multiplied by it again.
    shots_.push_back({audio.Start(shot, EffectiveVolume(volumeScale), pitch, false), volumeScale});
}

bool AudioSource::isPlaying() const {
    return main_ != 0 && AudioSystem::Of(world()).Playing(main_);
}

int AudioSource::playingVoices() const {
    AudioSystem& audio = AudioSystem::Of(world());
    int n = audio.Playing(main_) ? 1 : 0;
    for (const Shot& s : shots_) n += audio.Playing(s.voice) ? 1 : 0;
    return n;
}

void AudioSource::Sync() {
    AudioSystem& audio = AudioSystem::Of(world());
    // Ended voices are dropped before the early return below, so the lists shrink even when no
    // setting has changed.
    if (main_ != 0 && !audio.Playing(main_)) main_ = 0;
    std::erase_if(shots_, [&](const Shot& s) { return !audio.Playing(s.voice); });
    if (volume == appliedVolume_ && pitch == appliedPitch_ && mute == appliedMute_) return;
    if (main_ != 0) {
        if (volume != appliedVolume_ || mute != appliedMute_) audio.SetVolume(main_, EffectiveVolume(1));
        if (pitch != appliedPitch_) audio.SetPitch(main_, pitch);
    }
    for (const Shot& s : shots_) {
        if (volume != appliedVolume_ || mute != appliedMute_)
            audio.SetVolume(s.voice, EffectiveVolume(s.scale));
        if (pitch != appliedPitch_) audio.SetPitch(s.voice, pitch);
    }
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
}

void AudioSource::OnEnable() {
    AudioSystem::Of(world()).Add(*this);
    // Changes made while disabled count as applied, as no voice is left to receive them. Voices
    // started from here on use the current values.
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Of(world()).Remove(*this);
}

void AudioSource::OnDestroy() {
    Stop();
    // GetSystem returns null where Of would create a new audio system just to remove a source from
    // it.
    if (auto* audio = world().GetSystem<AudioSystem>()) audio->Remove(*this);
}

GOBBLE_REGISTER(AudioSource) {
    GOBBLE_FIELD(clip);
    GOBBLE_FIELD(volume);
    GOBBLE_FIELD(pitch);
    GOBBLE_FIELD(loop);
    GOBBLE_FIELD(mute);
    GOBBLE_FIELD(playOnAwake);
    GOBBLE_OP(Play);
    GOBBLE_OP(Stop);
}

}  // namespace engine
