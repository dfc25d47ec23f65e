// Spline paths: points at a distance on straight and curved paths, the end rules, the closest distance,
// the path object's placement, and the change notice.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/Resources.h"

namespace {

using namespace engine;

// Builds spline paths on objects of a fresh world and checks lengths, points, directions and
// closest distances on shapes whose answers can be worked out by hand. A distance runs along the
// path in world units, and an EndOfPath rule decides what becomes of one beyond the ends. The
// helpers fill a new component's points directly, while later edits go through SetPoints or
// SetClosed. The end rules have a parameterized fixture derived from this one, so they use the
// same helpers. The remaining tests cover subscriptions, whose listeners are called on a change,
// and a path read from a template.
class SplinePathTest : public ::testing::Test {
protected:
    World world;
    // Makes a new object for each call, so one test can hold several paths. The world owns the
    // component, and the reference is good only until that object is destroyed.
    SplinePath& Path(std::vector<Vec3> points, Vec3 at = Vec3(0)) {
        GameObject& o = world.CreateObject("Path");
        o.transform().SetPosition(at);
        auto* p = o.AddComponent<SplinePath>();
        p->points = std::move(points);
        return *p;
    }
    // A quarter circle of radius 10 about the origin, from +z round to +x, through 7 points.
    SplinePath& Arc() {
        std::vector<Vec3> pts;
        // Points lie 15 degrees apart: i = 0 gives (0,0,10), i = 3 about (7.07,0,7.07) and i = 6
        // (10,0,0).
        for (int i = 0; i <= 6; ++i) {
            float a = glm::radians(15.0f * i);
            pts.emplace_back(10 * std::sin(a), 0, 10 * std::cos(a));
        }
        return Path(pts);
    }
};

TEST_F(SplinePathTest, AStraightPathIsMeasuredExactly) {
    SplinePath& p = Path({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}});
    EXPECT_NEAR(p.length(), 12, 1e-4f);
    // The path runs along z from the origin, so z must equal the distance, both at the given
    // points (0, 4, 12) and between them (0.5, 7.25).
    for (float d : {0.0f, 0.5f, 4.0f, 7.25f, 12.0f}) {
        Vec3 q = p.PointAtDistance(d, EndOfPath::Stop);
        EXPECT_NEAR(q.z, d, 1e-4f);
        EXPECT_NEAR(q.x, 0, 1e-5f);
    }
    EXPECT_TRUE(math::ApproxEqual(p.DirectionAtDistance(5), Vec3(0, 0, 1)));
}

TEST_F(SplinePathTest, ACurvedPathRunsSmoothlyThroughItsPoints) {
    SplinePath& p = Arc();
    // A quarter of the circumference is about 15.708.
    EXPECT_NEAR(p.length(), 10 * 3.14159265f / 2, 0.02f);
    // It stays on the circle: closely between the inner points, a little inside on the two end pieces
    // (an open path's ends run on straight). The middle of its length is at 45 degrees.
    const float piece = p.length() / 6;
    for (float d = 0; d <= p.length(); d += 0.37f) {
        // Each of the six pieces is about 2.62 long, so the tight tolerance holds from about 2.62
        // to 13.09.
        bool inner = d > piece && d < 5 * piece;
        EXPECT_NEAR(glm::length(p.PointAtDistance(d, EndOfPath::Stop)), 10, inner ? 0.005f : 0.06f)
            << "at " << d;
    }
    Vec3 mid = p.PointAtDistance(p.length() / 2, EndOfPath::Stop);
    EXPECT_NEAR(mid.x, mid.z, 0.02f);
    // The curve passes through its points: going from a point to its closest distance and back
    // must return to that point.
    for (const Vec3& cp : p.points) {
        EXPECT_LT(glm::length(p.PointAtDistance(p.ClosestDistanceAlongPath(cp), EndOfPath::Stop) - cp),
                  1e-3f);
    }
    // An open end sets off (and arrives) along the chord to its neighbour point.
    const auto& cp = p.points;
    EXPECT_TRUE(math::ApproxEqual(p.DirectionAtDistance(0.001f), glm::normalize(cp[1] - cp[0]), 0.01f));
    EXPECT_TRUE(math::ApproxEqual(p.DirectionAtDistance(p.length() - 0.001f, EndOfPath::Stop),
                                  glm::normalize(cp[6] - cp[5]), 0.01f));
    // In between it turns with the circle: at 45 degrees it runs along (1, 0, -1).
    EXPECT_TRUE(
        math::ApproxEqual(p.DirectionAtDistance(p.length() / 2), glm::normalize(Vec3(1, 0, -1)), 0.01f));
}

struct EndCase {
    const char* name;
    EndOfPath rule;
    float distance;
    float expected;  // z on a straight path of length 20
};

// Takes the world and path helpers from the fixture and GetParam from the interface; TestWithParam
// would bring in a second ::testing::Test base.
class EndRuleTest : public SplinePathTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndRuleTest, PlacesDistancesPastTheEnds) {
    const EndCase& c = GetParam();
    SplinePath& p = Path({{0, 0, 0}, {0, 0, 20}});
    EXPECT_NEAR(p.PointAtDistance(c.distance, c.rule).z, c.expected, 1e-3f);
    // On this path z is the distance itself, so the wrapped distance and the point's z must be the
    // same number.
    EXPECT_NEAR(p.WrapDistance(c.distance, c.rule), c.expected, 1e-3f);
}

// With length 20, Loop repeats every 20: 47 becomes 7 and -5 becomes 15. Reverse repeats every 40,
// out and back: 25 is 5 short of the end on the way back, so 15, and 45 is 5 into the next round.
// Exactly 20 is still the far end. Stop clamps to 0 and 20.
INSTANTIATE_TEST_SUITE_P(Rules, EndRuleTest,
                         ::testing::Values(EndCase{"LoopInside", EndOfPath::Loop, 7, 7},
                                           EndCase{"LoopPastEnd", EndOfPath::Loop, 25, 5},
                                           EndCase{"LoopTwicePast", EndOfPath::Loop, 47, 7},
                                           EndCase{"LoopBeforeStart", EndOfPath::Loop, -5, 15},
                                           EndCase{"ReverseComingBack", EndOfPath::Reverse, 25, 15},
                                           EndCase{"ReverseGoingAgain", EndOfPath::Reverse, 45, 5},
                                           EndCase{"ReverseAtTheEnd", EndOfPath::Reverse, 20, 20},
                                           EndCase{"ReverseBeforeStart", EndOfPath::Reverse, -5, 5},
                                           EndCase{"StopPastEnd", EndOfPath::Stop, 25, 20},
                                           EndCase{"StopBeforeStart", EndOfPath::Stop, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplinePathTest, TheClosestDistanceProjectsOntoThePathAndClampsAtItsEnds) {
    SplinePath& p = Path({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    // The offset to the side and upward does not count; only the foot of the perpendicular, at z =
    // 7, does.
    EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(3, 5, 7)), 7, 1e-4f);
    EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(0, 0, 30)), 20, 1e-4f);
    EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(1, 0, -4)), 0, 1e-4f);
    SplinePath& arc = Arc();
    // A point outside the arc at 45 degrees is closest to its middle.
    EXPECT_NEAR(arc.ClosestDistanceAlongPath(Vec3(20, 3, 20)), arc.length() / 2, 0.02f);
}

TEST_F(SplinePathTest, PointsAreInThePathObjectsSpaceAndDistancesInWorldUnits) {
    SplinePath& p = Path({{0, 0, 0}, {0, 0, 10}}, Vec3(5, 1, 0));
    // A turn of 90 degrees about y takes the path's +z to the world's +x, so distance 4 from
    // (5,1,0) lands on (9,1,0).
    p.transform().SetEulerAngles(Vec3(0, 90, 0));
    EXPECT_TRUE(math::ApproxEqual(p.PointAtDistance(4), Vec3(9, 1, 0), 1e-4f));
    // Doubling the scale doubles the length to 20, but distance 4 still means four world units and
    // gives the same point. The path must notice the changed transform without being told.
    p.transform().SetLocalScale(Vec3(2));
    EXPECT_NEAR(p.length(), 20, 1e-4f);
    EXPECT_TRUE(math::ApproxEqual(p.PointAtDistance(4), Vec3(9, 1, 0), 1e-4f));
}

TEST_F(SplinePathTest, AClosedPathLoopsBackSmoothly) {
    SplinePath& p = Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    float open = p.length();
    p.SetClosed(true);
    // Closing adds a span between points 10 apart. The bound is looser than 10 because closing
    // also reshapes the pieces at the old ends.
    EXPECT_GT(p.length(), open + 9);
    EXPECT_TRUE(math::ApproxEqual(p.PointAtDistance(p.length()), Vec3(0), 1e-3f));
    // Without a rule given, a distance past the end goes round again.
    EXPECT_TRUE(math::ApproxEqual(p.PointAtDistance(p.length() + 0.5f), p.PointAtDistance(0.5f), 1e-3f));
}

TEST_F(SplinePathTest, DegeneratePathsAnswerWithoutFailing) {
    SplinePath& none = Path({}, Vec3(1, 2, 3));
    EXPECT_EQ(none.length(), 0);
    // Without points, the path answers with its object's own position.
    EXPECT_EQ(none.PointAtDistance(5), Vec3(1, 2, 3));
    SplinePath& one = Path({{0, 0, 4}});
    EXPECT_EQ(one.PointAtDistance(3, EndOfPath::Reverse), Vec3(0, 0, 4));
    // Two equal points make a piece without length. It must add nothing to the total of 6, and the
    // direction at 0 has to come from the piece after it, since a zero vector has no direction.
    SplinePath& repeated = Path({{0, 0, 0}, {0, 0, 0}, {0, 0, 6}});
    EXPECT_NEAR(repeated.length(), 6, 1e-3f);
    EXPECT_TRUE(math::ApproxEqual(repeated.DirectionAtDistance(0), Vec3(0, 0, 1), 1e-3f));
}

TEST_F(SplinePathTest, TheChangeNoticeReachesLiveSubscribersOnly) {
    SplinePath& p = Path({{0, 0, 0}, {0, 0, 10}});
    int first = 0, second = 0;
    // The returned subscription keeps the listener connected. b ends with the inner block, so it
    // hears the first SetPoints and not the second.
    PathSubscription a = p.OnChanged([&] { ++first; });
    {
        PathSubscription b = p.OnChanged([&] { ++second; });
        p.SetPoints({{0, 0, 0}, {0, 0, 20}});
    }
    EXPECT_NEAR(p.length(), 20, 1e-4f);
    p.SetPoints({{0, 0, 0}, {0, 0, 30}});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1) << "a dropped subscription still heard the change";
    EXPECT_TRUE(a.active());

    // A listener that drops another during the notice: the dropped one is not called.
    PathSubscription late;
    int lateCalls = 0;
    // Subscribed before late, because the check depends on this listener being called first. It
    // captures late by reference, which is still empty at this point and filled on the next line.
    PathSubscription dropper = p.OnChanged([&] { late.Reset(); });
    late = p.OnChanged([&] { ++lateCalls; });
    p.NotifyChanged();
    EXPECT_EQ(lateCalls, 0);

    // From here on p must not be used. The subscription learns that its path is gone and reports
    // itself inactive.
    world.Destroy(&p.gameObject());
    world.Frame();
    EXPECT_FALSE(a.active());
    a.Reset();  // outliving the path is fine
}

TEST(SplinePathData, PointsReadFromATemplate) {
    World world;
    // A point may be an array of three numbers or an object with x, y and z, and both forms can
    // stand in the same list.
    Json j = Json::parse(R"({"name": "Path1", "components": [
        {"type": "SplinePath", "points": [[0, 0, 0], [0, 0, 50], {"x": 0, "y": 0, "z": 100}], "closed": false}]})");
    GameObject* o = Instantiate(world, Template("Path1", "inline", j));
    ASSERT_NE(o, nullptr);
    auto* p = o->GetComponent<SplinePath>();
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_NEAR(p->length(), 100, 1e-3f);
}

}  // namespace
