// The rules a layout's run keeps, shared by the content checks and the editor's save: every piece of the
// run stands on the track, and nothing of it reaches into the scene's ending area, where the fight, the
// wall run or the hammer waits.
#pragma once

#include <optional>
#include <string>

namespace editor {

// The frame the layouts are laid in: the track's width and the world z where the ending area starts. The
// editor reads both from a layout's ground; these are what it takes for a layout without one.
struct TrackLimits {
    float trackWidth = 12.0f;
    float layoutEnd = 585.0f;
};

// A piece `side` metres beside the path's centre line: the problem, or none on the track.
std::optional<std::string> OffTrackProblem(float side, const TrackLimits& limits);
// A prop (solid scenery beside the run) `side` metres beside the path: the problem, or none clear of the
// track.
std::optional<std::string> PropOnTrackProblem(float side, const TrackLimits& limits);
// A piece at world z `z`: the problem, or none before the ending area.
std::optional<std::string> EndingAreaProblem(float z, const TrackLimits& limits);

}  // namespace editor
