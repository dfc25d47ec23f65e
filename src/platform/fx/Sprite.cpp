/*
 * Finds sprite files by path, reads their pixel size from the PNG header and shares one Sprite per
 * path through a cache. Scene data reaches the same cache through the field codec.
 */
#include "platform/fx/Sprite.h"

#include <cstring>
#include <fstream>

#include "platform/fx/AssetFile.h"

namespace engine {

std::optional<std::pair<int32_t, int32_t>> ReadPngSize(std::span<const uint8_t> head) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width at 16
    // and height at 20.
    if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers high byte first: 00 00 01 00 is 256. Widening before the shift keeps a
    // high byte from overflowing int.
    auto be32 = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               uint32_t(head[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return std::pair{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

SpritePtr SpriteLibrary::Load(std::string_view path, std::string* error) {
    // Only successful loads are cached, so a missing file is searched for again on the next call.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = FindAssetFile(world_.contentDir() / "sprites", path, {".png"});
    if (!file) {
        if (error) *error = "sprite '" + std::string(path) + "' not found";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = file->stem().string();
    sprite->path = std::string(path);
    sprite->file = *file;
    uint8_t head[24] = {};
    std::ifstream in(*file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // gcount() passes on the bytes really read; a short file fails the length check and the size
    // stays 0.
    if (auto size = ReadPngSize(std::span<const uint8_t>(head, static_cast<size_t>(in.gcount())))) {
        sprite->width = size->first;
        sprite->height = size->second;
    }
    SpritePtr result = sprite;
    cache_.emplace(std::string(path), result);
    return result;
}

Status FieldCodec<SpritePtr>::Read(const Json& j, SpritePtr& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a sprite path, got " + JsonTypeName(j);
    std::string error;
    SpritePtr s = SpriteLibrary::Of(ctx.world()).Load(j.get<std::string>(), &error);
    // On failure `out` keeps its previous sprite.
    if (!s) return error;
    out = std::move(s);
    return std::nullopt;
}

}  // namespace engine
