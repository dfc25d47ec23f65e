// Keyframe curves: linear, smooth and step sampling, rotations the short way round, smooth tangents that run
// on through a loop point, and clips with curves written back in the form they were read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/AnimatorController.h"

using namespace engine;

namespace {

AnimationCurve CurveOf(const std::string& curveJson, float length = 2, bool loop = false) {
    std::string error;
    std::vector<AnimationCurve> curves;
    EXPECT_TRUE(CurvesFromJson(Json::array({Json::parse(curveJson)}), length, loop, curves, error)) << error;
    return curves.empty() ? AnimationCurve{} : curves[0];
}

struct SampleCase {
    const char* name;
    const char* curve;
    bool loop;  // the clip (length 1) loops
    float time;
    Vec3 expected;  // xyz, or Euler degrees for rotations, or x = 0/1 for active flags
};

class CurveSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(CurveSampleTest, ValueAtTime) {
    const SampleCase& c = GetParam();
    const AnimationCurve curve = CurveOf(c.curve, 1, c.loop);
    const Vec4 v = curve.Sample(c.time);
    if (curve.property == CurveProperty::Rotation) {
        const float off = math::Angle(QuatFromVec4(v), math::FromEuler(c.expected));
        EXPECT_LT(off, 0.01f) << "degrees from the expected rotation; got "
                              << math::ToEuler(QuatFromVec4(v)).y;
        EXPECT_NEAR(glm::length(v), 1, 1e-5f) << "a unit quaternion";
    } else {
        EXPECT_TRUE(math::ApproxEqual(Vec3(v), c.expected, 1e-5f))
            << v.x << ", " << v.y << ", " << v.z << " at " << c.time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveSampleTest,
    ::testing::Values(
        SampleCase{"LinearBetweenKeys",
                   R"({"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, -6]]]})",
                   false,
                   0.25f,
                   {0.5f, 1, -1.5f}},
        SampleCase{"BeforeTheFirstKeyHoldsIt",
                   R"({"property": "scale", "keys": [[0.5, [2, 2, 2]], [1, [4, 4, 4]]]})",
                   false,
                   0.2f,
                   {2, 2, 2}},
        SampleCase{"AfterTheLastKeyHoldsIt",
                   R"({"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]]]})",
                   false,
                   0.9f,
                   {1, 0, 0}},
        SampleCase{
            "StepHoldsUntilTheNextKey",
            R"({"property": "position", "interp": "step", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]]]})",
            false,
            0.49f,
            {0, 0, 0}},
        // Two smooth keys ease in and out: a quarter of the way in time is 5/32 of the way in value.
        SampleCase{
            "SmoothTwoKeysEase",
            R"({"property": "position", "interp": "smooth", "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]})",
            false,
            0.25f,
            {0.3125f, 0, 0}},
        SampleCase{"SmoothPassesThroughItsKeys",
                   R"({"property": "position", "interp": "smooth",
                       "keys": [[0, [0, 0, 0]], [0.4, [1, 3, 0]], [1, [2, 0, 0]]]})",
                   false,
                   0.4f,
                   {1, 3, 0}},
        // Keys on a line: the middle key's tangent follows the line, the flat start bends the first half.
        SampleCase{"SmoothTangentsFromNeighbours",
                   R"({"property": "position", "interp": "smooth",
                       "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]], [1, [2, 0, 0]]]})",
                   false,
                   0.25f,
                   {0.375f, 0, 0}},
        // The loop point 0 = 1 takes its tangent from the keys on both sides of it (4 per second), so the
        // motion runs on through it instead of stopping.
        SampleCase{"SmoothLoopRunsThroughTheLoopPoint",
                   R"({"property": "position", "interp": "smooth",
                       "keys": [[0, [0, 0, 0]], [0.25, [1, 0, 0]], [0.75, [-1, 0, 0]], [1, [0, 0, 0]]]})",
                   true,
                   0.05f,
                   {0.242667f, 0, 0}},
        SampleCase{"SmoothOpenEndIsFlat",
                   R"({"property": "position", "interp": "smooth",
                       "keys": [[0, [0, 0, 0]], [0.25, [1, 0, 0]], [0.75, [-1, 0, 0]], [1, [0, 0, 0]]]})",
                   false,
                   0.05f,
                   {0.114667f, 0, 0}},
        SampleCase{"ActiveStepsOff",
                   R"({"property": "active", "keys": [[0, true], [0.5, false], [0.8, true]]})",
                   false,
                   0.5f,
                   {0, 0, 0}},
        SampleCase{"ActiveStepsBackOn",
                   R"({"property": "active", "keys": [[0, true], [0.5, false], [0.8, true]]})",
                   false,
                   0.85f,
                   {1, 0, 0}},
        // Slerp keeps the turn even: a quarter of 120 degrees is 30 (a straight blend would give less).
        SampleCase{"RotationTurnsEvenly",
                   R"({"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 120, 0]]]})",
                   false,
                   0.25f,
                   {0, 30, 0}},
        // 170 to -170 is 20 degrees through 180, not 340 through 0.
        SampleCase{"RotationShortWayAcross180",
                   R"({"property": "rotation", "keys": [[0, [0, 170, 0]], [1, [0, -170, 0]]]})",
                   false,
                   0.5f,
                   {0, 180, 0}},
        SampleCase{
            "RotationShortWaySmooth",
            R"({"property": "rotation", "interp": "smooth", "keys": [[0, [0, 170, 0]], [1, [0, -170, 0]]]})",
            false,
            0.5f,
            {0, 180, 0}},
        SampleCase{
            "RotationQuaternionKeys",
            R"({"property": "rotation", "keys": [[0, [0, 0, 0, 1]], [1, [0, 0.70710678, 0, 0.70710678]]]})",
            false,
            0.5f,
            {0, 45, 0}},
        // The same rotation written with both signs still turns the short way.
        SampleCase{
            "RotationQuaternionOppositeSign",
            R"({"property": "rotation", "keys": [[0, [0, 0, 0, 1]], [1, [0, -0.25881905, 0, -0.96592583]]]})",
            false,
            0.5f,
            {0, 15, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A curve sampled through a remembered segment gives what a fresh search gives, whichever way time moves:
// forward in small steps and across several keys at once, back to the start as a loop wraps, onto keys
// exactly, and before and after the keys.
TEST(AnimationCurve, SamplingFromTheLastSegmentMatchesAFreshSearch) {
    const char* curves[] = {
        R"({"property": "position", "keys": [[0.1, [0, 0, 0]], [0.3, [2, 1, 0]], [0.5, [1, 3, 0]],
                                              [0.7, [4, 0, 1]], [0.9, [0, 0, 5]]]})",
        R"({"property": "position", "interp": "smooth", "keys": [[0, [0, 0, 0]], [0.25, [1, 2, 0]],
                                              [0.5, [0, -1, 0]], [0.75, [3, 0, 0]], [1, [0, 0, 0]]]})",
        R"({"property": "rotation", "interp": "smooth", "keys": [[0, [0, 0, 0]], [0.4, [90, 0, 0]],
                                              [0.6, [0, 120, 0]], [1, [0, 0, 0]]]})",
        R"({"property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 170, 0]], [1, [0, 10, 0]]]})",
        R"({"property": "active", "keys": [[0, false], [0.3, true], [0.6, false]]})",
    };
    const float times[] = {0,     0.05f, 0.1f,  0.12f, 0.3f,  0.31f, 0.62f, 0.95f, 1,    0.02f,
                           0.88f, 0.4f,  0.41f, 0.5f,  0.75f, 0.2f,  0.99f, 0.6f,  0.6f, 0.1f};
    for (const char* json : curves) {
        const AnimationCurve curve = CurveOf(json, 1, true);
        CurveCursor cursor;
        for (float t : times) {
            const Vec4 fresh = curve.Sample(t, false);
            const Vec4 near = curve.SampleFrom(t, cursor);
            EXPECT_EQ(fresh, near) << json << " at " << t;
            if (t > curve.times.front() && t < curve.times.back()) {
                EXPECT_LE(curve.times[cursor.segment], t) << "the segment kept holds the time";
                EXPECT_GT(curve.times[cursor.segment + 1], t);
                EXPECT_TRUE(cursor.Holds(t));
            }
        }
    }
}

TEST(AnimationCurve, ClipWithCurvesIsWrittenBackAsRead) {
    const Json written = Json::parse(R"({
      "name": "Kick", "length": 0.5, "loop": false,
      "events": [{"time": 0.25, "op": "Kick"}],
      "curves": [
        {"path": "Body/LegR", "property": "rotation", "interp": "smooth",
         "keys": [[0, [0, 0, 0]], [0.25, [-80, 0, 0]], [0.5, [0, 0, 0]]]},
        {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0, 1]], [0.5, [0, 0.6, 0, 0.8]]]},
        {"path": "", "property": "position", "interp": "step", "keys": [[0, [0, 0.1, 0]]]},
        {"path": "Body/LegR/Foot", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.5, 1, 1]]]},
        {"path": "Body/Trail", "property": "active", "keys": [[0, false], [0.1, true]]}]})");
    std::string error;
    AnimationClipRef clip = ClipFromJson(written, error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->curves.size(), 5u);
    EXPECT_EQ(ClipToJson(*clip), written) << ClipToJson(*clip).dump(1);
}

TEST(AnimationCurve, NonFiniteNumbersAreRefused) {
    // JSON text cannot carry NaN, but a clip built in code can.
    Json clip = Json::parse(R"({"name": "c", "length": 1, "curves": [{"property": "position",
        "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 0]]]}]})");
    clip["curves"][0]["keys"][1][1][2] = std::nan("");
    std::string error;
    EXPECT_FALSE(ClipFromJson(clip, error));
    EXPECT_EQ(error, "curves[0].keys[1]: expected finite numbers");
    clip["curves"][0]["keys"][1] = Json::array({INFINITY, Json::array({0, 0, 0})});
    EXPECT_FALSE(ClipFromJson(clip, error));
    EXPECT_EQ(error, "curves[0].keys[1]: time: expected a finite number");
}

}  // namespace
