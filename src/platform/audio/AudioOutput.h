// Where sound goes: the output backend that audio sources play their voices on. The desktop app plugs in
// a real device; headless runs use the null backend, which keeps time so that clips end when they
// should, and tests use the recording one to check which clips played at what volume.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Status.h"

namespace engine {

// One playing clip, named by the audio system.
using VoiceId = uint32_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the device; the failure text when it cannot.
    virtual Status Open() { return std::nullopt; }
    // Starts `clip` from its beginning on a new voice. `volume` is 0..1.
    virtual void Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // False once the voice has ended (its clip ran out) or was stopped.
    virtual bool Playing(VoiceId voice) const = 0;
    // Called once a frame with the real seconds since the last frame.
    virtual void Advance(float /*seconds*/) {}
};

// Plays nothing, but keeps each voice for its clip's length (divided by its pitch). A clip of unknown
// length ends at the next frame.
class NullAudioOutput : public AudioOutput {
public:
    void Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool Playing(VoiceId voice) const override;
    void Advance(float seconds) override;
    size_t playingCount() const { return voices_.size(); }

protected:
    struct Voice {
        AudioClipPtr clip;
        float volume;
        float pitch;
        bool loop;
        double elapsed = 0;
    };
    const Voice* Find(VoiceId voice) const;

private:
    std::unordered_map<VoiceId, Voice> voices_;
};

// The null backend that also writes down every start, stop and volume change, in order.
class RecordingAudioOutput : public NullAudioOutput {
public:
    enum class Kind { Start, Stop, Volume };
    struct Event {
        Kind kind;
        VoiceId voice;
        std::string clip;  // the clip's name
        float volume;
        bool loop;
    };

    void Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<Event>& events() const { return events_; }
    // The starts only, in order.
    std::vector<Event> starts() const;
    // How many times a clip of that name was started.
    int StartCount(std::string_view clip) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace engine
