#include "platform/fx/AssetFile.h"

#include <string>

namespace engine {

bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::filesystem::path> FindAssetFile(const std::filesystem::path& folder, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions) {
    if (!IsSafeAssetPath(path)) return std::nullopt;
    std::error_code ec;
    std::filesystem::path plain = folder / std::string(path);
    if (std::filesystem::is_regular_file(plain, ec)) return plain;
    for (std::string_view ext : extensions) {
        std::filesystem::path withExt = folder / (std::string(path) + std::string(ext));
        if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
    }
    return std::nullopt;
}

}  // namespace engine
