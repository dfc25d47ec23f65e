// The audio backend of the desktop app: SDL_mixer plays each voice on a mixer channel (long looping clips,
// the music, stream from disk instead). When no device opens (a machine without a sound card) the audio
// system logs one warning and the game runs on silently.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Limiter.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudioOutput : public AudioOutput {
public:
    MixerAudioOutput() = default;
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    Status Open() override;
    void Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    // SDL_mixer has no pitch control: voices play at their recorded pitch.
    void SetPitch(VoiceId, float) override {}
    bool Playing(VoiceId voice) const override;

    // Holds every voice where it is (the window lost focus) and lets them go on.
    void PauseAll();
    void ResumeAll();

    // The final mix, on the sound thread: the limiter brings it back up from the voices' headroom and
    // holds it under the ceiling.
    void Limit(uint8_t* stream, int bytes);

private:
    static constexpr int kMusicChannel = -2;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();

    bool open_ = false;
    uint16_t format_ = 0;
    std::optional<Limiter> limiter_;
    bool subsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr for a file that did not decode
    _Mix_Music* music_ = nullptr;
    VoiceId musicVoice_ = 0;
    std::unordered_map<VoiceId, int> channelOf_;
    std::vector<VoiceId> voiceOn_;  // by channel: the voice that last started there
};

}  // namespace engine
