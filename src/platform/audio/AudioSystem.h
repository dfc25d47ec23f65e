// The world's sound: the output backend in use, the voices the audio sources play on it, and once a frame
// the passing of real time (sound does not stop at time scale 0) and the sources' volume changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldService<AudioSystem> {
public:
    explicit AudioSystem(World& world);

    // Installs a backend and opens it. One that cannot open logs one warning (the first time only) and the
    // game goes on silently on the null backend. Returns the backend in use when it is `T`, else nullptr.
    template <class T>
    T* SetOutput(std::unique_ptr<T> output) {
        T* raw = output.get();
        return Install(std::move(output)) ? raw : nullptr;
    }
    AudioOutput& output() { return *output_; }
    // The last backend given could not open.
    bool silent() const { return silent_; }

    VoiceId Start(const AudioClipPtr& clip, float volume, float pitch, bool loop);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume) { output_->SetVolume(voice, volume); }
    void SetPitch(VoiceId voice, float pitch) { output_->SetPitch(voice, pitch); }
    bool Playing(VoiceId voice) const { return voice != 0 && output_->Playing(voice); }

    SystemPhase phase() const override { return SystemPhase::Audio; }
    void BeforeUpdate() override;

private:
    friend class AudioSource;
    bool Install(std::unique_ptr<AudioOutput> output);
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    bool silent_ = false;
    bool warned_ = false;
    VoiceId nextVoice_ = 1;
    std::vector<AudioSource*> sources_;  // enabled sources; each removes itself when disabled
};

}  // namespace engine
