// Audio clips: assets named by their path under the content folder's audio/ directory ("Sfx/Crunch" is
// audio/Sfx/Crunch.wav or .ogg). Headless runs never decode a clip: its name and length come from the
// file's header, and the output backend loads the samples if it plays sound at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace engine {

struct AudioClip {
    std::string name;            // the file name without its extension
    std::string path;            // the asset path it was named by
    std::filesystem::path file;  // empty for a clip made in code
    float length = 0;            // seconds; 0 when the header could not tell
    int32_t sampleRate = 0;
    int32_t channels = 0;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioHeader {
    float length = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
};
// Reads the length from a RIFF/WAVE header (the format chunk and the size of the data chunk).
std::optional<AudioHeader> ReadWavHeader(std::span<const uint8_t> head);
// Reads an Ogg stream (Vorbis or Opus): the rate from the first page, the length from the granule
// position of the last page in `tail`.
std::optional<AudioHeader> ReadOggHeader(std::span<const uint8_t> head, std::span<const uint8_t> tail);
// Either of the above by the file's first bytes; nothing for an unknown or unreadable file.
std::optional<AudioHeader> ReadAudioFileHeader(const std::filesystem::path& file);

// The clips of one world, loaded once per path.
class AudioClips : public WorldService<AudioClips> {
public:
    explicit AudioClips(World& world) : world_(world) {}

    // The clip for `path`, or nullptr (with `error` set) when no such file exists. A file whose header
    // cannot be read still gives a clip, of length 0.
    AudioClipPtr Load(std::string_view path, std::string* error = nullptr);
    // A clip with no file (tests, generated sounds).
    static AudioClipPtr Make(std::string name, float length);

private:
    World& world_;
    std::map<std::string, AudioClipPtr, std::less<>> cache_;
};

// Scene data names a clip by its path: "CrunchSound": "Sfx/Crunch".
template <>
struct FieldKindOf<AudioClipPtr> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<AudioClipPtr> {
    static Status Read(const Json& j, AudioClipPtr& out, LoadContext& ctx);
    // A clip made in code has no path to name it by: null.
    static Json Write(const AudioClipPtr& value, const WriteContext&) {
        return value && !value->path.empty() ? Json(value->path) : Json(nullptr);
    }
};

}  // namespace engine
