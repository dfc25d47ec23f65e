// Sprites: pictures named by path under the content folder's sprites/ directory ("UI/VibrationOn" is
// sprites/UI/VibrationOn.png). The engine only needs to know a sprite and its size in pixels (read from
// the PNG header); the desktop renderer loads the pixels.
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

struct Sprite {
    std::string name;  // the file name without its extension
    std::string path;  // the asset path it was named by
    std::filesystem::path file;
    int32_t width = 0;  // pixels; 0 when the header could not tell
    int32_t height = 0;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Width and height from a PNG file's first bytes (the signature and the IHDR chunk).
std::optional<std::pair<int32_t, int32_t>> ReadPngSize(std::span<const uint8_t> head);

class SpriteLibrary : public WorldService<SpriteLibrary> {
public:
    explicit SpriteLibrary(World& world) : world_(world) {}

    // The sprite for `path`, or nullptr with `error` set when there is no such file.
    SpritePtr Load(std::string_view path, std::string* error = nullptr);

private:
    World& world_;
    std::map<std::string, SpritePtr, std::less<>> cache_;
};

template <>
struct FieldKindOf<SpritePtr> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<SpritePtr> {
    static Status Read(const Json& j, SpritePtr& out, LoadContext& ctx);
    static Json Write(const SpritePtr& value, const WriteContext&) {
        return value && !value->path.empty() ? Json(value->path) : Json(nullptr);
    }
};

}  // namespace engine
