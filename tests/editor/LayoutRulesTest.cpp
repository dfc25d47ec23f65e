// The run's rules the content checks and the editor's save share.
#include <gtest/gtest.h>

#include "editor/LayoutRules.h"

using editor::TrackLimits;

TEST(LayoutRulesTest, EachRuleHoldsUpToItsEdge) {
    // The first limit splits evenly about the path, so 12 gives an edge at 6 on either side.
    // Exactly 6 still counts as track: fine for ordinary pieces, refused for a prop. The end at
    // 100 tolerates 100.5.
    const TrackLimits limits{12, 100};
    EXPECT_FALSE(editor::OffTrackProblem(6.0f, limits));
    EXPECT_FALSE(editor::OffTrackProblem(-6.0f, limits));
    EXPECT_EQ(editor::OffTrackProblem(-6.5f, limits), "sits -6.50 m beside the path, off the track");
    EXPECT_FALSE(editor::PropOnTrackProblem(6.5f, limits));
    EXPECT_EQ(editor::PropOnTrackProblem(-6.0f, limits), "is a prop on the track");
    EXPECT_FALSE(editor::EndingAreaProblem(100.5f, limits));
    EXPECT_EQ(editor::EndingAreaProblem(101.0f, limits), "reaches into the ending area");
}
