// A returning player's save: every tutorial already seen, so a run played through the layouts by a test
// is never stopped by a tutorial popup.
#pragma once

#include "platform/prefs/Prefs.h"
#include "tutorial/Tutorials.h"

namespace tutorial_test {

inline void MarkTutorialsSeen(engine::Prefs& prefs) {
    Tutorials::MarkAllSeen(prefs);
}

}  // namespace tutorial_test
