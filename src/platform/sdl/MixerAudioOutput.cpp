// SDL_mixer audio backend (see MixerAudioOutput.h).
#include "platform/sdl/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace engine {

namespace {

// Loops at least this long are the music: streamed rather than decoded whole into memory.
constexpr float kMusicSeconds = 20;
// The number of mixer channels asked for at first; FreeChannel doubles the pool when all of them
// are busy.
constexpr int kStartChannels = 32;

// ALSA prints its own lines to stderr while it looks for a sound card that is not there; the reason also
// comes back through SDL, which the audio system logs as its one warning.
class QuietStderr {
public:
    QuietStderr() {
#ifdef __linux__
        // Flushing on both sides of the switch keeps buffered text with the destination it was
        // written for. Descriptor 2 is swapped for the whole process, so other threads' stderr
        // output is dropped too while this object lives.
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        // After dup2, descriptor 2 holds /dev/null open by itself, so this extra handle can go.
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#ifdef __linux__
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Every voice plays at the mix's headroom share of its volume; the limiter on the final mix gives the
// share back.
int MixVolume(float v) {
    // Out-of-range volumes are clamped first: 1.5 counts as 1, and 0.5 gives half of
    // MIX_MAX_VOLUME times the headroom, rounded.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * Limiter::kMixHeadroom * MIX_MAX_VOLUME));
}

void LimitMix(void* self, Uint8* stream, int bytes) {
    static_cast<MixerAudioOutput*>(self)->Limit(stream, bytes);
}

}  // namespace

void MixerAudioOutput::Limit(uint8_t* stream, int bytes) {
    if (!limiter_ || bytes <= 0) return;
    // Sizes arrive in bytes and the limiter takes samples across all channels: 4096 bytes are 2048
    // 16-bit samples or 1024 floats. The else branch can assume float because Open creates the
    // limiter for these two formats only.
    if (format_ == AUDIO_S16SYS) {
        limiter_->Process(std::span(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2));
    } else {
        limiter_->Process(std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / 4));
    }
}

MixerAudioOutput::~MixerAudioOutput() {
    if (open_) {
        // The hook goes first, so the sound thread no longer calls into this object; playback then
        // halts before the music and chunks it reads from are freed.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [file, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    // Tracked apart from open_, because the subsystem may have started even though the device
    // failed to open.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Status MixerAudioOutput::Open() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio driver: ") + SDL_GetError();
    subsystem_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        return std::string("the sound device cannot open: ") + Mix_GetError();
    }
    open_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The limiter is set up from what the mixer reports, not from the values requested above. Both
    // format_ and limiter_ are in place before the hook is installed, since the sound thread reads
    // them from then on.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_S16SYS || format == AUDIO_F32SYS) {
        format_ = format;
        limiter_.emplace(rate, channels);
        Mix_SetPostMix(LimitMix, this);
    } else {
        Log::Warning("The sound device's sample format is neither 16-bit nor float: the mix is not limited");
    }
    // Sized by the count the mixer really allocated; 0 marks a channel no voice has used yet.
    voiceOn_.assign(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0);
    return std::nullopt;
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const AudioClip& clip) {
    const std::string file = clip.file.string();
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Warning("Audio clip " + clip.path + " cannot be decoded (" + Mix_GetError() + ")");
    // A failed decode is stored as null too, so the file is neither retried nor warned about
    // again.
    chunks_[file] = chunk;
    return chunk;
}

int MixerAudioOutput::FreeChannel() {
    for (size_t ch = 0; ch < voiceOn_.size(); ++ch) {
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    // Every channel busy: one-shots overlap, so make room rather than cut one off.
    size_t had = voiceOn_.size();
    voiceOn_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(had * 2))), 0);
    // With 32 busy channels the pool grows to 64 and channel 32, the first new one, is returned;
    // -1 means it did not grow.
    return voiceOn_.size() > had ? static_cast<int>(had) : -1;
}

void MixerAudioOutput::Start(VoiceId voice, const AudioClipPtr& clip, float volume, float /*pitch*/,
                             bool loop) {
    if (!open_ || !clip || clip->file.empty()) return;
    // Only one music stream exists, so a long loop started while another is playing falls through
    // to an ordinary channel, as does one that fails to load or play as music.
    if (loop && clip->length >= kMusicSeconds && (!music_ || !Mix_PlayingMusic())) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(clip->file.string().c_str());
        if (music_ && Mix_PlayMusic(music_, -1) == 0) {
            Mix_VolumeMusic(MixVolume(volume));
            if (musicVoice_ != 0) channelOf_.erase(musicVoice_);
            musicVoice_ = voice;
            channelOf_[voice] = kMusicChannel;
            return;
        }
    }
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) return;
    int ch = FreeChannel();
    if (ch < 0 || Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
    // Volume belongs to the channel and outlasts the sound, so each start sets it anew.
    Mix_Volume(ch, MixVolume(volume));
    // The voice that had this channel before has ended: forget it.
    if (VoiceId old = voiceOn_[static_cast<size_t>(ch)]; old != 0) channelOf_.erase(old);
    voiceOn_[static_cast<size_t>(ch)] = voice;
    channelOf_[voice] = ch;
}

void MixerAudioOutput::Stop(VoiceId voice) {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return;
    if (it->second == kMusicChannel) {
        // The owner check keeps a voice whose slot has passed to another from silencing its
        // successor.
        if (musicVoice_ == voice) Mix_HaltMusic();
    } else if (voiceOn_[static_cast<size_t>(it->second)] == voice) {
        Mix_HaltChannel(it->second);
    }
    channelOf_.erase(it);
}

void MixerAudioOutput::SetVolume(VoiceId voice, float volume) {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return;
    if (it->second == kMusicChannel) {
        if (musicVoice_ == voice) Mix_VolumeMusic(MixVolume(volume));
    } else if (voiceOn_[static_cast<size_t>(it->second)] == voice) {
        Mix_Volume(it->second, MixVolume(volume));
    }
}

bool MixerAudioOutput::Playing(VoiceId voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return false;
    // An entry stays in channelOf_ after its sound runs out, so the mixer has to confirm that it
    // is still playing.
    if (it->second == kMusicChannel) return musicVoice_ == voice && Mix_PlayingMusic();
    return voiceOn_[static_cast<size_t>(it->second)] == voice && Mix_Playing(it->second);
}

void MixerAudioOutput::PauseAll() {
    if (!open_) return;
    // Channel -1 means all channels; music is paused separately. Paused channels still count as
    // playing, so Playing stays true and FreeChannel does not hand them out.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudioOutput::ResumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
