// On the menu's level track: a gold mark where the bonus level falls among the five level slots (it takes
// no level number, so it sits between the level it follows and the next), named "奖励关 BONUS", larger when
// the bonus level is the one about to be played, hidden when it falls outside the five levels shown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BonusMark : public engine::Component {
public:
    // The mark, anchored on the track's row (its x anchor is set here: 0 before the first slot, 1 after
    // the last).
    engine::Ref<engine::GameObject> mark;
    // The mark's size while the bonus level is the next to play, and while it is still ahead.
    float currentSize = 84;
    float comingSize = 60;

    void Start() override;
    // How many of the track's slots come before the bonus level, 0 to 5, or none when it falls outside
    // the block of five shown. `level` is the level about to be played, `countdown` the bonus countdown
    // read at this load and `bonus` whether this load is the bonus level.
    static std::optional<int> SlotsBefore(int32_t level, int32_t countdown, bool bonus);
    // Places (or hides) the mark for that answer.
    void Place(std::optional<int> slotsBefore, bool bonus);
};
