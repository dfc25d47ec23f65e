/*
 * Turns an asset path into a shared clip whose length, rate and channel count come from the file's
 * header. Load tries the cache first, then the disk, and ReadAudioFileHeader picks the WAV or Ogg
 * parser by the first four bytes. Both parsers work on byte spans alone and check sizes before
 * they read. An unreadable header leaves the clip's zeros in place and the clip is cached all the
 * same; a path that finds no file is not cached, so the next Load looks again.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/fx/AssetFile.h"

namespace engine {

namespace {
// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters. The
// caller must have checked that four bytes are there.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t Le64(const uint8_t* p) {
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// The fixed part of an Ogg page header; its last byte, at offset 26, counts the entries of the
// segment table that follows.
constexpr size_t kOggPageHeader = 27;
}  // namespace

std::optional<AudioHeader> ReadWavHeader(std::span<const uint8_t> head) {
    if (head.size() < 12 || !Tag(head.data(), "RIFF") || !Tag(head.data() + 8, "WAVE")) return std::nullopt;
    AudioHeader h;
    uint32_t byteRate = 0;
    size_t pos = 12;
    // Only a chunk's 8-byte header has to lie inside `head`, so the data chunk's size is found
    // even though its samples run far past the end.
    while (pos + 8 <= head.size()) {
        const uint8_t* chunk = head.data() + pos;
        uint32_t size = Le32(chunk + 4);
        if (Tag(chunk, "fmt ")) {
            if (size < 16 || pos + 8 + 16 > head.size()) return std::nullopt;
            h.channels = Le16(chunk + 10);
            h.sampleRate = static_cast<int32_t>(Le32(chunk + 12));
            byteRate = Le32(chunk + 16);
        } else if (Tag(chunk, "data")) {
            // Still 0 when no format chunk came before the data, and the division below needs it.
            if (byteRate == 0) return std::nullopt;
            // For example, 176400 bytes at 88200 bytes a second last 2 seconds.
            h.length = static_cast<float>(static_cast<double>(size) / byteRate);
            return h;
        }
        // Chunks are padded to an even size.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<AudioHeader> ReadOggHeader(std::span<const uint8_t> head, std::span<const uint8_t> tail) {
    if (head.size() < kOggPageHeader || !Tag(head.data(), "OggS")) return std::nullopt;
    size_t segments = head[26];
    // The first packet starts after the segment table: with one segment at 27 + 1 = 28, so at
    // least 47 bytes are needed.
    size_t payload = kOggPageHeader + segments;
    if (head.size() < payload + 19) return std::nullopt;
    const uint8_t* packet = head.data() + payload;
    uint32_t serial = Le32(head.data() + 14);
    AudioHeader h;
    uint64_t preSkip = 0;
    if (packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        if (head.size() < payload + 16) return std::nullopt;
        h.channels = packet[11];
        h.sampleRate = static_cast<int32_t>(Le32(packet + 12));
    } else if (std::memcmp(packet, "OpusHead", 8) == 0) {
        h.channels = packet[9];
        preSkip = Le16(packet + 10);
        // Opus granule positions always count 48 kHz samples, whatever the input rate was.
        h.sampleRate = 48000;
    } else {
        return std::nullopt;
    }
    if (h.sampleRate <= 0) return std::nullopt;
    // The last page of this stream that carries a position gives the sample count.
    for (size_t i = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0; i-- > 0;) {
        const uint8_t* page = tail.data() + i;
        if (!Tag(page, "OggS") || Le32(page + 14) != serial) continue;
        uint64_t granule = Le64(page + 6);
        // All bits set marks a page on which no packet ends, so it carries no position.
        if (granule == ~uint64_t{0}) continue;
        // Opus counts its pre-skip in the position: 48312 with a pre-skip of 312 is 48000 samples,
        // 1 second. The comparison keeps the unsigned subtraction from wrapping.
        uint64_t samples = granule > preSkip ? granule - preSkip : 0;
        h.length = static_cast<float>(static_cast<double>(samples) / h.sampleRate);
        return h;
    }
    // No page gave a position: rate and channels are still returned, with length 0.
    return h;
}

std::optional<AudioHeader> ReadAudioFileHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The format chunk sits near the start; metadata chunks before the data chunk can push it further.
    constexpr size_t kHead = 64 * 1024;
    constexpr size_t kTail = 64 * 1024;
    std::vector<uint8_t> head(kHead);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.size() >= 4 && Tag(head.data(), "RIFF")) return ReadWavHeader(head);
    if (head.size() >= 4 && Tag(head.data(), "OggS")) {
        // A file shorter than kHead leaves the stream in a failed state, and the seeks below would
        // fail without this.
        in.clear();
        in.seekg(0, std::ios::end);
        auto size = static_cast<size_t>(in.tellg());
        size_t from = size > kTail ? size - kTail : 0;
        std::vector<uint8_t> tail(size - from);
        in.seekg(static_cast<std::streamoff>(from));
        in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
        tail.resize(static_cast<size_t>(in.gcount()));
        return ReadOggHeader(head, tail);
    }
    return std::nullopt;
}

AudioClipPtr AudioClips::Load(std::string_view path, std::string* error) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = FindAssetFile(world_.contentDir() / "audio", path, {".wav", ".ogg"});
    if (!file) {
        if (error) *error = "audio clip '" + std::string(path) + "' not found";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file->stem().string();
    clip->path = std::string(path);
    clip->file = *file;
    if (auto h = ReadAudioFileHeader(*file)) {
        clip->length = h->length;
        clip->sampleRate = h->sampleRate;
        clip->channels = h->channels;
    }
    AudioClipPtr result = clip;
    cache_.emplace(std::string(path), result);
    return result;
}

AudioClipPtr AudioClips::Make(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = name;
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

// Null clears the field, while on an error `out` keeps its earlier value.
Status FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!j.is_string()) return "expected an audio clip path, got " + JsonTypeName(j);
    std::string error;
    AudioClipPtr clip = AudioClips::Of(ctx.world()).Load(j.get<std::string>(), &error);
    if (!clip) return error;
    out = std::move(clip);
    return std::nullopt;
}

}  // namespace engine
