// The names the level loader looks up in the content: the layouts' template paths and the tags that put
// the runner on the left or the right path.
// Written by tools/make_names.py from data/names.json: edit the names there.
#pragma once

#include <string_view>

namespace FlowTags {
inline constexpr std::string_view kRightPath = "RightPath";
inline constexpr std::string_view kLeftPath = "LeftPath";
}  // namespace FlowTags

namespace FlowPaths {
// A layout's template is the prefix followed by its number ("NewLevelsMain/Level3").
inline constexpr std::string_view kLayoutPrefix = "NewLevelsMain/Level";
inline constexpr std::string_view kBonusLayout = "BonusLevel/Bonus_Level";
}  // namespace FlowPaths
