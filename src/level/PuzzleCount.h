// The step count the tile and dance-floor puzzles share.
#pragma once

#include <cstddef>
#include <cstdint>

// Counts one step against `found` objects of the puzzle's colour: the count goes up only while it is no
// more than that number, so with too few objects it sticks one above it and never reaches `target`.
// True when it reaches `target`, which starts the count over.
inline bool CountPuzzleStep(int32_t& id, size_t found, int32_t target) {
    if (id >= 0 && static_cast<size_t>(id) <= found) id += 1;
    if (id != target) return false;
    id = 0;
    return true;
}
