// Where an asset named by its path lives in the content folder: clips under audio/, materials under
// materials/, sprites under sprites/. A path is a relative name that may not climb out of its folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace engine {

// The existing file for `path` under `folder`: the path as given when it names a file, else the first of
// `extensions` (".wav", ".ogg") added to it that does. Nothing for a missing file or an unsafe path.
std::optional<std::filesystem::path> FindAssetFile(const std::filesystem::path& folder, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions);

}  // namespace engine
