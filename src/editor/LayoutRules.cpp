#include "editor/LayoutRules.h"

#include <cmath>
#include <cstdio>

namespace editor {

namespace {
// How far past the ending area's start a piece may stand (a pick-up's own size).
constexpr float kEndingSlack = 0.5f;
// How far beyond the track's edge a piece may stand (rounding of the positions written).
constexpr float kEdgeSlack = 1e-3f;

std::string Metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
}  // namespace

std::optional<std::string> OffTrackProblem(float side, const TrackLimits& limits) {
    if (std::abs(side) <= limits.trackWidth / 2 + kEdgeSlack) return std::nullopt;
    return "sits " + Metres(side) + " m beside the path, off the track";
}

std::optional<std::string> PropOnTrackProblem(float side, const TrackLimits& limits) {
    if (std::abs(side) > limits.trackWidth / 2) return std::nullopt;
    return "is a prop on the track";
}

std::optional<std::string> EndingAreaProblem(float z, const TrackLimits& limits) {
    if (z <= limits.layoutEnd + kEndingSlack) return std::nullopt;
    return "reaches into the ending area";
}

}  // namespace editor
