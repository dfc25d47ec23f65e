/*
 * Keeps playback time without making a sound: a voice is an entry in a map, present from Start
 * until it is stopped or Advance finds its clip used up. The recording output wraps this
 * bookkeeping with a log, looking up the running voice where it needs its details and then passing
 * the call to the base. Time moves through Advance alone, so a voice counts as playing until the
 * next Advance notices its end.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NullAudioOutput::Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    // Reusing an id that is still in the map replaces its voice, and elapsed starts again at 0.
    voices_[voice] = Voice{clip, volume, pitch, loop};
}

void NullAudioOutput::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioOutput::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

bool NullAudioOutput::Playing(VoiceId voice) const {
    return voices_.count(voice) != 0;
}

const NullAudioOutput::Voice* NullAudioOutput::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioOutput::Advance(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A pitch of 2 plays the clip in half the time; a zero pitch holds it where it is.
        v.elapsed += static_cast<double>(seconds) * std::fabs(v.pitch);
        float length = v.clip ? v.clip->length : 0;
        // A 3-second clip at pitch 2 is dropped once 1.5 seconds have been advanced. A missing
        // clip has length 0 and goes at the first Advance, since 0 >= 0; a looping voice stays
        // until it is stopped.
        if (!v.loop && v.elapsed >= length) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void RecordingAudioOutput::Start(VoiceId voice, const AudioClipPtr& clip, float volume, float pitch,
                                 bool loop) {
    NullAudioOutput::Start(voice, clip, volume, pitch, loop);
    events_.push_back({Kind::Start, voice, clip ? clip->name : std::string(), volume, loop});
}

void RecordingAudioOutput::Stop(VoiceId voice) {
    // The lookup and the log entry must come before the base call, which erases the entry this
    // pointer refers to. Stopping a voice that has already ended logs nothing.
    const Voice* v = Find(voice);
    if (v)
        events_.push_back({Kind::Stop, voice, v->clip ? v->clip->name : std::string(), v->volume, v->loop});
    NullAudioOutput::Stop(voice);
}

void RecordingAudioOutput::SetVolume(VoiceId voice, float volume) {
    const Voice* v = Find(voice);
    if (v) events_.push_back({Kind::Volume, voice, v->clip ? v->clip->name : std::string(), volume, v->loop});
    NullAudioOutput::SetVolume(voice, volume);
}

std::vector<RecordingAudioOutput::Event> RecordingAudioOutput::starts() const {
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [](const Event& e) { return e.kind == Kind::Start; });
    return out;
}

int RecordingAudioOutput::StartCount(std::string_view clip) const {
    // Names are compared without their folder, so clips with the same file name in different
    // folders are counted together.
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == Kind::Start && e.clip == clip;
    }));
}

}  // namespace engine
