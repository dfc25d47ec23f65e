// Timed sequences and delayed calls: when they resume, what freezes them and what ends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

// Checks in which frame a World resumes sequences and delayed calls, what freezes them and what
// ends them. The probe's routines log text with the frame number or count steps, so a test starts
// one, advances whole frames and compares. Code before the first co_await runs inside
// StartSequence(), which is why one entry or step exists before any frame has passed. The
// fixture's world moves 1/60 s per frame, so a 0.1 s wait takes six frames.
class SeqProbe : public Component {
public:
    std::vector<std::string> log;
    int steps = 0;
    bool logLate = false;

    void LateUpdate() override {
        if (logLate) log.push_back("late");
    }

    // The name is passed by value because it is used again after the wait, when the caller's
    // argument is long gone.
    Sequence Waits(float seconds, std::string name) {
        log.push_back(name + " begin@" + std::to_string(world().time().frameCount));
        co_await WaitSeconds{seconds};
        log.push_back(name + " end@" + std::to_string(world().time().frameCount));
    }
    Sequence EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            ++steps;
            // A zero wait still gives up the rest of the frame, so steps equals one for the start
            // plus one per frame, up to count.
            co_await WaitSeconds{0};
        }
    }
    Sequence NextFrame() {
        log.push_back("before");
        co_await WaitFrame{};
        log.push_back("next@" + std::to_string(world().time().frameCount));
    }
    Sequence EndOfFrame() {
        co_await WaitEndOfFrame{};
        log.push_back("end of frame");
    }
    void Ping() { log.push_back("ping"); }
    void Hide() { gameObject().SetActive(false); }
};

// Registers the name that Invoke("Ping") looks up.
GOBBLE_REGISTER(SeqProbe) {
    type.Op("Ping", &SeqProbe::Ping);
}
GOBBLE_REGISTER_AT_LOAD(SeqProbe);

class SequenceTest : public ::testing::Test {
protected:
    SeqProbe& Make(const std::string& name) {
        GameObject& o = world.CreateObject(name);
        return *o.AddComponent<SeqProbe>();
    }
    World world;
};

TEST_F(SequenceTest, TheFirstStepRunsInsideTheStartCall) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.Waits(1, "w"));
    ASSERT_EQ(p.log.size(), 1u);
    EXPECT_EQ(p.log[0], "w begin@0");
}

TEST_F(SequenceTest, WaitsResumeInTheFirstFrameThatReachesTheirTime) {
    struct Case {
        float frameTime;
        float wait;
        uint64_t framesUntilResume;
    };
    // The wait ends in the first frame whose summed time reaches it. At 1/30 s a 0.05 s wait has
    // 0.033 after one frame and 0.067 after two, so it resumes in the second. A zero wait takes
    // one frame, never none.
    const Case cases[] = {
        {1.0f / 60, 0.7f, 42}, {1.0f / 30, 0.7f, 21}, {1.0f / 60, 0.0f, 1},
        {1.0f / 30, 0.0f, 1},  {1.0f / 60, 1.0f, 60}, {1.0f / 30, 0.05f, 2},
    };
    for (const Case& c : cases) {
        WorldOptions options;
        options.fixedFrameTime = c.frameTime;
        World w(std::move(options));
        SeqProbe& p = *w.CreateObject("P").AddComponent<SeqProbe>();
        w.Frame();
        p.StartSequence(p.Waits(c.wait, "w"));
        uint64_t begun = w.time().frameCount;
        // The limit of 200 frames stops the loop if the sequence never resumes; the ASSERT after
        // it then reports the failure.
        for (int i = 0; i < 200 && p.log.size() < 2; ++i) w.Frame();
        ASSERT_EQ(p.log.size(), 2u) << c.frameTime << " " << c.wait;
        EXPECT_EQ(p.log[1], "w end@" + std::to_string(begun + c.framesUntilResume))
            << "frame time " << c.frameTime << ", wait " << c.wait;
    }
}

TEST_F(SequenceTest, GameTimeWaitsFreezeAtTimeScaleZeroButFrameWaitsDoNot) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.Waits(0.1f, "w"));
    world.time().timeScale = 0;
    world.RunFrames(50);
    EXPECT_EQ(p.log.size(), 1u);
    p.StartSequence(p.NextFrame());
    world.Frame();
    // Fifty frozen frames and this one make 51: a frame wait counts frames, not game time.
    EXPECT_EQ(p.log.back(), "next@51");
    world.time().timeScale = 1;
    world.RunFrames(6);
    // The 0.1 s wait gained nothing while frozen, so it needs its full six frames after frame 51,
    // ending at 57.
    EXPECT_EQ(p.log.back(), "w end@57");
}

TEST_F(SequenceTest, ASequenceStepsAtMostOncePerFrame) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.EveryFrame(100));
    EXPECT_EQ(p.steps, 1);
    world.RunFrames(10);
    // One step in the start call and one in each of ten frames.
    EXPECT_EQ(p.steps, 11);
}

TEST_F(SequenceTest, ManyCopiesOfOneSequenceRunTogether) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.Waits(0.1f, "a"));
    p.StartSequence(p.Waits(0.2f, "b"));
    p.StartSequence(p.Waits(0.1f, "c"));
    EXPECT_EQ(p.runningSequences(), 3);
    world.RunFrames(13);
    EXPECT_EQ(p.runningSequences(), 0);
    // Each call made its own coroutine with its own wait. Sequences due in the same frame resume
    // in the order they were started, so a comes before c.
    EXPECT_EQ(p.log, (std::vector<std::string>{"a begin@0", "b begin@0", "c begin@0", "a end@6", "c end@6",
                                               "b end@12"}));
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequencesAtOnce) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.EveryFrame(100));
    world.Frame();
    world.Destroy(&p.gameObject());
    // Copied now, because p dangles once the following frames have freed the object.
    int steps = p.steps;
    EXPECT_EQ(steps, 2);
    world.RunFrames(3);
    // The object is freed; its sequence never ran again.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingTheOwnerEndsItsSequencesForGood) {
    SeqProbe& p = Make("P");
    p.StartSequence(p.EveryFrame(100));
    world.Frame();
    p.gameObject().SetActive(false);
    world.RunFrames(3);
    p.gameObject().SetActive(true);
    world.RunFrames(3);
    // One step at the start and one in the first frame. Neither the three hidden frames nor the
    // three after showing the object again add a step.
    EXPECT_EQ(p.steps, 2);
    EXPECT_EQ(p.runningSequences(), 0);
    // Disabling only the component leaves them running.
    p.StartSequence(p.EveryFrame(100));
    p.SetEnabled(false);
    world.RunFrames(2);
    // The earlier 2, plus one at the new start and one for each of two frames, makes 5.
    EXPECT_EQ(p.steps, 5);
}

TEST_F(SequenceTest, TheStarterOwnsTheSequenceNotTheRoutinesClass) {
    SeqProbe& routineOwner = Make("Player");
    SeqProbe& door = Make("Door");
    door.StartSequence(routineOwner.EveryFrame(100));
    world.Frame();
    EXPECT_EQ(routineOwner.steps, 2);
    world.Destroy(&door.gameObject());
    world.RunFrames(3);
    // The player is still alive and active, yet its routine stopped, because the door that started
    // it is gone.
    EXPECT_EQ(routineOwner.steps, 2);
}

TEST_F(SequenceTest, ASequenceCannotStartOnAnInactiveObject) {
    CaptureLogSink capture;
    SeqProbe& p = Make("P");
    p.gameObject().SetActive(false);
    p.StartSequence(p.EveryFrame(3));
    EXPECT_EQ(p.steps, 0);
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(SequenceTest, EndOfFrameWaitsResumeAfterTheLateUpdates) {
    SeqProbe& p = Make("P");
    // This frame passes before logLate is switched on, so the log holds the late update of only
    // one frame.
    world.Frame();
    p.logLate = true;
    p.StartSequence(p.EndOfFrame());
    world.Frame();
    EXPECT_EQ(p.log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(SequenceTest, InvokeCallsTheNamedOperationAfterItsDelay) {
    SeqProbe& p = Make("P");
    p.Invoke("Ping", 0.3f);
    p.Invoke("NoSuchOperation", 0.1f);
    // 0.3 s is 18 frames, so after 17 the call is still pending; two more take it past its time.
    // The unknown name came due earlier and must not disturb it.
    world.RunFrames(17);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "ping"), 0);
    world.RunFrames(2);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "ping"), 1);

    p.Invoke("Ping", 0.1f);
    p.CancelInvoke("Ping");
    p.Invoke("Ping", 0.1f);
    // The object goes after 0.05 s, before the renewed 0.1 s Ping is due, so that call is dropped
    // with it. After these frames p must not be touched.
    world.Destroy(&p.gameObject(), 0.05f);
    world.RunFrames(10);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SequenceTest, AnInvokeOnAnInactiveObjectStillRuns) {
    SeqProbe& p = Make("P");
    p.Invoke("Ping", 0.1f);
    p.gameObject().SetActive(false);
    world.RunFrames(10);
    // Unlike a sequence, a delayed call survives its object being hidden and runs on time.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "ping"), 1);
}

}  // namespace
