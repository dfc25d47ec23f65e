/*
 * Turns an asset's relative name into an existing file on disk, trying the exact name before the
 * extensions in their given order.
 */
#include "platform/fx/AssetFile.h"

#include <string>

#include "platform/scene/Resources.h"

namespace engine {

std::optional<std::filesystem::path> FindAssetFile(const std::filesystem::path& folder, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions) {
    if (!IsSafeContentPath(path)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path plain = folder / std::string(path);
    if (std::filesystem::is_regular_file(plain, ec)) return plain;
    for (std::string_view ext : extensions) {
        // The extension is added to the text, not swapped in: "a.b" with ".png" looks for
        // "a.b.png".
        std::filesystem::path withExt = folder / (std::string(path) + std::string(ext));
        if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
    }
    return std::nullopt;
}

}  // namespace engine
