// An audio source on a scene object: one clip played (and optionally looped) with Play, and any number
// of one-shots on top of it that never cut each other or the clip. Volume and pitch may be changed at
// any time, also while voices play.
#pragma once

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1; values outside are clamped when played
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // Plays `clip` each time the source becomes enabled on an active object.
    bool playOnAwake = false;

    // Plays `clip` from the start, ending the clip's earlier run (not the one-shots).
    void Play();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Plays `shot` once at the source's volume times `volumeScale`; nothing else is cut.
    void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1);
    // Whether the clip started by Play still sounds (one-shots do not count).
    bool isPlaying() const;
    // The clip and one-shots still sounding.
    int playingVoices() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    float EffectiveVolume(float scale) const;
    // Drops ended one-shots and passes volume or pitch changes on to the voices.
    void Sync();

    struct Shot {
        VoiceId voice;
        float scale;
    };
    VoiceId main_ = 0;
    std::vector<Shot> shots_;
    float appliedVolume_ = -1;
    float appliedPitch_ = 1;
    bool appliedMute_ = false;
};

}  // namespace engine
