/*
 * Keeps one output backend, never null, and gives each started voice the number it is later
 * steered by. The null backend is there from construction and comes back whenever Install fails.
 * Once a frame the backend's time moves on, and then the listed sources sync with it.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world), output_(std::make_unique<NullAudioOutput>()) {}

bool AudioSystem::Install(std::unique_ptr<AudioOutput> output) {
    // Voices of the old backend end with it; the sources notice at their next check.
    Status failure = output ? output->Open() : Status("no backend");
    if (failure) {
        if (!warned_)
            Log::Warning("Audio output unavailable (" + *failure + "); the game runs without sound");
        warned_ = true;
        silent_ = true;
        output_ = std::make_unique<NullAudioOutput>();
        return false;
    }
    silent_ = false;
    output_ = std::move(output);
    return true;
}

VoiceId AudioSystem::Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    VoiceId id = nextVoice_++;
    // Stop and Playing take 0 as no voice, so the counter skips it when it wraps.
    if (nextVoice_ == 0) nextVoice_ = 1;
    output_->Start(id, clip, volume, pitch, loop);
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    if (voice != 0) output_->Stop(voice);
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::BeforeUpdate() {
    // Time moves first, so Sync already sees the voices that ended in this step.
    output_->Advance(world_.time().unscaledDeltaTime);
    for (AudioSource* s : sources_) s->Sync();
}

}  // namespace engine
