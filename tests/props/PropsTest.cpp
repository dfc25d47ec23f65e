// The ambient and utility props: light chains, the corridor switches that carry the player, the box that
// falls when pushed, the rotators and the hover, the random push, the pool and the object that shatters
// when tapped.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/fx/Light.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ContentFolder.h"
#include "props/Destructable.h"
#include "props/LEDNode.h"
#include "props/PlaneRotation.h"
#include "props/Pool.h"
#include "props/RandomTorque.h"
#include "props/RunnerCue.h"
#include "props/SphereHover.h"
#include "props/SwitchMoveCorridor1.h"
#include "props/SwitchMoveCorridor2.h"
#include "props/ZigZagBoxCollider.h"
#include "props/rotate.h"

namespace {

using namespace engine;

// ---------------------------------------------------------------------------------------------------------
// Light chains

class LedChain : public ::testing::Test {
protected:
    // A head and `count` - 1 followers, each watching the one before.
    void Build(int count, bool slow) {
        // Each node is made inactive and linked to the one before it, and the whole chain is woken
        // in a second pass. Waking nodes as they are made would let one start before its links and
        // flags are set.
        for (int i = 0; i < count; ++i) {
            GameObject& o = w.CreateObject("Led" + std::to_string(i));
            o.SetActive(false);
            auto* renderer = o.AddComponent<MeshRenderer>();
            renderer->material().color = Color{1, 0.5f, 0.25f, 1};
            o.AddComponent<Light>();
            LEDNode* node = o.AddComponent<LEDNode>();
            node->isFirstNode = i == 0;
            node->isPointLightEn = true;
            node->slowProgress = slow;
            // nodes.back() is still the previous node here, because this one is pushed only
            // afterwards.
            if (i > 0) node->prevNode = engine::Ref(nodes.back());
            nodes.push_back(node);
        }
        for (LEDNode* n : nodes) n->gameObject().SetActive(true);
    }
    bool Lit(int i) const { return nodes[i]->intensity() > 0.5f; }
    // Frames until node i lights, counted from now (-1: not within `limit`).
    std::vector<int> LightFrames(int limit) {
        std::vector<int> at(nodes.size(), -1);
        // Runs all `limit` frames even once every node has lit, so a caller knows how far the
        // world has moved on. Only the first lighting is kept, as a zero-based index: a node lit
        // after the first frame gets 0.
        for (int f = 0; f < limit; ++f) {
            w.Frame();
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (at[i] < 0 && Lit(static_cast<int>(i))) at[i] = f;
            }
        }
        return at;
    }

    World w;
    std::vector<LEDNode*> nodes;
};

TEST_F(LedChain, FastChainLightsAllAtOnceAndEachStaysLitHalfASecond) {
    Build(3, false);
    std::vector<int> at = LightFrames(90);
    // The head's first pulse comes a second after it is made.
    EXPECT_NEAR(at[0], 60, 2);
    // Three frames of slack for two links; a chain that passed the light on only as each node went
    // dark would be some 60 frames apart here.
    EXPECT_LE(at[2] - at[0], 3);
    EXPECT_GE(at[1], at[0]);
    // Each goes dark about 0.5 s after it lit.
    int darkAfter = 0;
    // The cap makes a node that never goes dark fail the check below instead of looping forever.
    while (Lit(2) && darkAfter < 120) {
        w.Frame();
        ++darkAfter;
    }
    // LightFrames stopped at index 89, so the frames the node was already lit are added to those
    // counted in the loop. If it lit at 61, that is 28 frames before and about 3 after, 31 in all.
    EXPECT_NEAR(darkAfter + (89 - at[2]), 31, 2);
}

TEST_F(LedChain, SlowChainLightsTheFollowerWithTheHeadAndTheNextAsItGoesDark) {
    Build(3, true);
    // Long enough for the whole sequence: the head lights near frame 60 and the third node about
    // 31 frames later.
    std::vector<int> at = LightFrames(150);
    // An unlit node is recorded as -1, which would make the differences below meaningless.
    ASSERT_GE(at[0], 0);
    EXPECT_LE(at[1] - at[0], 1);
    // The third lights as the second goes dark, half a second later.
    EXPECT_NEAR(at[2] - at[1], 31, 2);
}

TEST_F(LedChain, ALitNodeGlowsInItsMainColourAndSwitchesItsLight) {
    Build(1, false);
    MeshRenderer* r = nodes[0]->gameObject().GetComponent<MeshRenderer>();
    Light* light = nodes[0]->gameObject().GetComponent<Light>();
    // Just past the head's first pulse at about frame 60. The 40 frames run later reach about 102,
    // beyond the half second it stays lit.
    w.RunFrames(62);
    ASSERT_TRUE(Lit(0));
    EXPECT_EQ(r->material().emissionColor, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_TRUE(light->enabled());
    w.RunFrames(40);
    EXPECT_EQ(r->material().emissionColor, (Color{0, 0, 0, 0}));
    EXPECT_FALSE(light->enabled());
}

TEST_F(LedChain, ANodeWithAPredecessorIgnoresItsFirstNodeFlag) {
    Build(2, false);
    // The flag is set against the link on purpose: having a predecessor must win over claiming to
    // be first.
    nodes[1]->isFirstNode = true;
    // Hold the head dark: the follower must not fire on a timer of its own.
    nodes[0]->SetEnabled(false);
    // Three seconds, three times the delay before a head's first pulse, so a timer of the
    // follower's own would have shown.
    w.RunFrames(180);
    EXPECT_FALSE(Lit(1));
    EXPECT_EQ(nodes[1]->lightState(), LEDNode::LightState::IDLE);
}

// ---------------------------------------------------------------------------------------------------------
// Corridor switches

class CorridorRig : public ::testing::Test {
protected:
    // Wires both switches to the same corridor and player and to each other before either is
    // active. The tests then call OnTriggerEnter themselves, so where the switches stand does not
    // matter.
    void SetUp() override {
        corridor = &w.CreateObject("Corridor");
        corridor->transform().SetPosition({0, 0, 0});
        corridor->AddComponent<BoxCollider>()->size = {4, 0.5f, 10};
        player = &w.CreateObject("player");
        // The corridor's box is 0.5 high and centred on the origin, so y = 0.25 puts the player on
        // its top face.
        player->transform().SetPosition({1, 0.25f, 2});
        controller = player->AddComponent<CharacterController>();
        stranger = &w.CreateObject("Crate");
        stranger->AddComponent<BoxCollider>();

        GameObject& s1 = w.CreateObject("Switch1");
        GameObject& s2 = w.CreateObject("Switch2");
        s1.SetActive(false);
        s2.SetActive(false);
        s1.AddComponent<BoxCollider>()->isTrigger = true;
        s2.AddComponent<BoxCollider>()->isTrigger = true;
        first = s1.AddComponent<SwitchMoveCorridor1>();
        second = s2.AddComponent<SwitchMoveCorridor2>();
        first->corridor = engine::Ref(corridor);
        first->player = engine::Ref(player);
        first->switch2 = engine::Ref(&s2);
        second->corridor = engine::Ref(corridor);
        second->player = engine::Ref(player);
        second->switch1 = engine::Ref(&s1);
        s1.SetActive(true);
        s2.SetActive(true);
        w.Frame();
    }
    // The character controller is itself a collider, so it can be passed straight to the trigger
    // handlers.
    Collider& PlayerCollider() { return *controller; }

    World w;
    GameObject* corridor = nullptr;
    GameObject* player = nullptr;
    GameObject* stranger = nullptr;
    CharacterController* controller = nullptr;
    SwitchMoveCorridor1* first = nullptr;
    SwitchMoveCorridor2* second = nullptr;
};

TEST_F(CorridorRig, TheFirstSwitchCarriesThePlayerWithTheCorridor) {
    // A collider that is not the player's comes first and must leave the switch unspent, or the
    // real entry below would be ignored.
    first->OnTriggerEnter(*stranger->GetComponent<Collider>());
    EXPECT_FALSE(first->isTriggered);
    Vec3 before = player->transform().position();
    first->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(first->isTriggered);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(corridor->transform().localPosition(), Vec3(12.4f, 111.6f, -77.9f));
    EXPECT_EQ(player->transform().parent(), &corridor->transform());
    // The player is attached after the corridor has jumped, keeping its world position: (1, 0.25,
    // 2) becomes about (-11.4, -111.35, 79.9) in the corridor's space. Attached before the jump,
    // it would have been carried along.
    EXPECT_LT(glm::length(player->transform().position() - before), 1e-4f);
    // Standing on it, the player rides wherever the corridor goes.
    Vec3 placed = corridor->transform().position();
    corridor->transform().SetPosition({5, 20, 5});
    w.RunFrames(3);
    // The player must shift by exactly what the corridor did: (5, 20, 5) less (12.4, 111.6, -77.9)
    // is (-7.4, -91.6, 82.9), which takes it from (1, 0.25, 2) to about (-6.4, -91.35, 84.9).
    EXPECT_LT(glm::length(player->transform().position() - (before + Vec3(5, 20, 5) - placed)), 1e-3f);
}

TEST_F(CorridorRig, TheSecondSwitchTurnsTheCorridorAndLetsThePlayerOff) {
    first->OnTriggerEnter(PlayerCollider());
    // The first switch armed it.
    EXPECT_FALSE(second->isTriggered);
    second->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(corridor->transform().localPosition(), Vec3(78.086f, 204.56f, -50.707f));
    // The angles are compared as plain numbers, so the turn has to read back as 270 and not as the
    // equal -90.
    EXPECT_LT(glm::length(corridor->transform().eulerAngles() - Vec3(0, 270, 0)), 1e-3f);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_TRUE(controller->enabled());
    // The roles swap back: the first switch is shown and armed again while the second hides, so
    // the pair can be used over and over.
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->isTriggered);
    EXPECT_FALSE(second->gameObject().activeSelf());
}

TEST_F(CorridorRig, AFiredSwitchIgnoresThePlayerUntilItsPartnerHasFired) {
    first->OnTriggerEnter(PlayerCollider());
    // Shown again by hand, it is still spent.
    first->gameObject().SetActive(true);
    // Back to the origin, so that a second firing would show as a move; left where the first
    // firing put it, the corridor would look the same either way.
    corridor->transform().SetLocalPosition({0, 0, 0});
    first->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(corridor->transform().localPosition(), Vec3(0, 0, 0));
    // Firing the partner is what re-arms the first switch, and the next entry moves the corridor
    // again.
    second->OnTriggerEnter(PlayerCollider());
    EXPECT_FALSE(first->isTriggered);
    first->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(corridor->transform().localPosition(), Vec3(12.4f, 111.6f, -77.9f));
}

// The shipped pair, placed from its template with no player set, finds the game's runner by itself: the
// runner walking onto the first switch rides on with the corridor.
TEST(CorridorTemplateTest, APlacedPairFindsTheRunnerAndCarriesItOnTheCorridor) {
    World w;
    GameObject& runner = w.CreateObject("Player");
    runner.tag = "Player";
    auto* controller = runner.AddComponent<CharacterController>();
    std::string why;
    auto pair = w.resources().Lookup("Props/CorridorSwitches", why);
    ASSERT_TRUE(pair) << why;
    GameObject* placed = Instantiate(w, *pair);
    ASSERT_NE(placed, nullptr);
    Transform* corridor = placed->transform().Find("Corridor");
    auto* first = placed->transform().Find("Switch1")->gameObject().GetComponent<SwitchMoveCorridor1>();
    auto* second = placed->transform().Find("Switch2")->gameObject().GetComponent<SwitchMoveCorridor2>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The reference is already filled when Instantiate returns, before any frame has run.
    EXPECT_EQ(first->player.get(), &runner);
    // Standing on the corridor, in the first switch's volume.
    runner.transform().SetPosition(first->transform().position());
    // Here the physics step itself reports the entry, unlike in the rig above, where the handler
    // is called by hand.
    w.RunFrames(3);
    EXPECT_TRUE(first->isTriggered);
    // Armed (and so created) by the first, the second found the runner too.
    EXPECT_EQ(second->player.get(), &runner);
    ASSERT_EQ(runner.transform().parent(), corridor);
    // Taken after the runner is attached, so it is a place in the corridor's own space. That place
    // must hold through the move, and the world position must agree with it.
    const Vec3 onCorridor = runner.transform().localPosition();
    corridor->SetPosition({5, 20, 5});
    w.RunFrames(3);
    EXPECT_LT(glm::length(runner.transform().localPosition() - onCorridor), 1e-4f);
    EXPECT_LT(glm::length(runner.transform().position() - corridor->TransformPoint(onCorridor)), 1e-4f);
    // The second switch, fired by the runner, lets it off where it stands.
    second->OnTriggerEnter(*controller);
    EXPECT_EQ(runner.transform().parent(), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// The falling box, the rotators, the hover and the random push

TEST(ZigZagBoxTest, OnlyAPressureMoveKnockLetsTheBoxFall) {
    for (const char* tag : {"Untagged", "PressureMove"}) {
        SCOPED_TRACE(tag);
        World w;
        GameObject& box = w.CreateObject("Box");
        box.transform().SetPosition({0, 5, 0});
        box.AddComponent<BoxCollider>();
        auto* body = box.AddComponent<RigidBody>();
        // Neither body has gravity at first, so the box can only sink if its own script turns
        // gravity on.
        body->useGravity = false;
        box.AddComponent<ZigZagBoxCollider>();
        GameObject& pusher = w.CreateObject("Pusher");
        pusher.tag = tag;
        pusher.transform().SetPosition({-3, 5, 0});
        pusher.AddComponent<BoxCollider>();
        auto* push = pusher.AddComponent<RigidBody>();
        push->useGravity = false;
        // Six units a second across a gap of less than three reaches the box within half a second,
        // leaving at least one and a half of the two seconds for a fall. At usual gravity that is
        // about 11 units, well below y = 0 from a height of 5.
        push->SetVelocity({6, 0, 0});
        w.RunFrames(120);
        bool pressure = std::string(tag) == "PressureMove";
        EXPECT_EQ(body->useGravity, pressure);
        if (pressure) {
            EXPECT_LT(box.transform().position().y, 0);
        } else {
            EXPECT_NEAR(box.transform().position().y, 5, 0.01f);
        }
    }
}

TEST(RotatorTest, RotateTurnsPerFramePlaneRotationPerSecond) {
    struct Case {
        float frameTime;
        float rotateDegrees, planeDegrees;
    };
    // One second at 30 and at 60 frames per second.
    for (Case c : {Case{1.0f / 30, 30 * 2.0f, 1}, Case{1.0f / 60, 60 * 2.0f, 1}}) {
        // `rotate` adds its 2 degrees every frame, so the same second gives 60 degrees at 30
        // frames and 120 at 60. PlaneRotation scales by time and gives 1 degree at both rates.
        SCOPED_TRACE(c.frameTime);
        WorldOptions o;
        o.fixedFrameTime = c.frameTime;
        World w(std::move(o));
        GameObject& a = w.CreateObject("A");
        a.AddComponent<rotate>()->RotateSpeed = 2;
        GameObject& b = w.CreateObject("B");
        b.transform().SetEulerAngles({0, 0, 30});
        b.AddComponent<PlaneRotation>();
        Quat tilt = b.transform().rotation();
        // Rounded, because dividing by a float frame time can land just under the whole number and
        // a plain cast would then lose a frame.
        int frames = static_cast<int>(std::lround(1.0f / c.frameTime));
        w.RunFrames(frames);
        EXPECT_NEAR(a.transform().eulerAngles().y, c.rotateDegrees, 1e-2f);
        // About its own (tilted) vertical axis.
        Quat expected = tilt * math::AngleAxis(c.planeDegrees, {0, 1, 0});
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // tolerance is tight enough to notice a missing turn: being 1 degree off lowers the dot
        // product by about 0.00004, four times what is allowed.
        EXPECT_NEAR(std::abs(glm::dot(b.transform().rotation(), expected)), 1.0f, 1e-5f);
    }
}

TEST(SphereHoverTest, RisesBySineOfTheTimeTimesSpeedEachFrame) {
    World w;
    GameObject& o = w.CreateObject("Orb");
    o.transform().SetPosition({2, 3, 4});
    auto* hover = o.AddComponent<SphereHover>();
    hover->Speed = 0.5f;
    hover->Offset = 1;
    double expected = 3;
    for (int i = 0; i < 30; ++i) {
        w.Frame();
        // Repeats the hover's sum with the time the frame has just used: the sine of time plus
        // Offset, times Speed. There is no frame time in it, so the height gained depends on the
        // number of frames.
        expected += std::sin(w.time().time + 1) * 0.5;
    }
    EXPECT_NEAR(o.transform().position().y, expected, 1e-3);
    EXPECT_FLOAT_EQ(o.transform().position().x, 2);
    EXPECT_FLOAT_EQ(o.transform().position().z, 4);
}

TEST(RandomTorqueTest, OnePushAndSpinWithinRangeAtStartOnly) {
    // The push is random, so each seed gives another one; the checks are on its bounds and not on
    // a value.
    for (uint64_t seed : {1u, 2u, 3u}) {
        WorldOptions o;
        o.seed = seed;
        World w(std::move(o));
        GameObject& crate = w.CreateObject("Crate");
        crate.AddComponent<BoxCollider>();
        auto* body = crate.AddComponent<RigidBody>();
        // Without gravity or angular drag nothing else changes the motion, so whatever is measured
        // comes from the push.
        body->useGravity = false;
        body->angularDrag = 0;
        crate.AddComponent<RandomTorque>();
        w.Frame();
        // Two frames, because one frame of 1/60 s is shorter than the 0.02 s physics step and
        // might not contain one.
        w.Frame();
        Vec3 v = body->velocity();
        Vec3 spin = body->angularVelocity();
        // A force of at most 40 along x and z for one 0.02 s step on a unit mass.
        EXPECT_LE(std::abs(v.x), 0.8f + 1e-4f);
        EXPECT_LE(std::abs(v.z), 0.8f + 1e-4f);
        EXPECT_FLOAT_EQ(v.y, 0);
        EXPECT_GT(glm::length(v), 0);
        EXPECT_GT(glm::length(spin), 0);
        // Half a second holds about 25 physics steps, so a push repeated on each of them would
        // clearly change the velocity.
        w.RunFrames(30);
        EXPECT_LT(glm::length(body->velocity() - v), 1e-4f) << "pushed once";
    }
}

// ---------------------------------------------------------------------------------------------------------
// The pool and the shattering object

class PropTemplates : public ::testing::Test {
protected:
    // The templates are written before the World is made from the folder's options, so they are
    // there for Load to find.
    void SetUp() override {
        content.Template("Props/Coin", R"({"name": "Coin", "components": [{"type": "BoxCollider"}]})");
        content.Template(
            "Props/Bricks",
            R"({"name": "Bricks", "tag": "Bricks", "children": [{"name": "Brick0"}, {"name": "Brick1"}]})");
        w = std::make_unique<World>(content.Options());
    }
    Prefab Load(const std::string& path) { return Prefab{path, w->resources().Load(path)}; }

    // Declared before the world so that it is destroyed after it, and the folder outlives the
    // world reading from it.
    scenetest::ContentFolder content;
    std::unique_ptr<World> w;
};

TEST_F(PropTemplates, ThePoolHandsOutInactiveCopiesAndGrowsWhenAllAreOut) {
    struct Case {
        int32_t maxpool;
    };
    // A pool of 0 begins empty, so its very first request already has to make a copy.
    for (Case c : {Case{3}, Case{0}}) {
        SCOPED_TRACE(c.maxpool);
        GameObject& o = w->CreateObject("Pool");
        auto* pool = o.AddComponent<Pool>();
        // The template and the size are set before the first frame, which is when the pool makes
        // its copies.
        pool->pooledobject = {Load("Props/Coin")};
        pool->maxpool = c.maxpool;
        w->Frame();
        ASSERT_EQ(pool->pooled().size(), static_cast<size_t>(c.maxpool));
        for (auto& copy : pool->pooled()) EXPECT_FALSE(copy->activeSelf());
        std::vector<GameObject*> handed;
        for (int i = 0; i < c.maxpool; ++i) {
            GameObject* got = pool->GetpooledObject();
            ASSERT_NE(got, nullptr);
            // A copy counts as free while it is inactive, and being handed out does not change
            // that. The caller's SetActive(true) is what takes it; without it the next request
            // would return the same copy.
            EXPECT_EQ(got, pool->pooled()[i].get()) << "in the order made";
            got->SetActive(true);
            handed.push_back(got);
        }
        GameObject* extra = pool->GetpooledObject();
        ASSERT_NE(extra, nullptr);
        EXPECT_FALSE(extra->activeSelf());
        EXPECT_EQ(pool->pooled().size(), static_cast<size_t>(c.maxpool + 1));
        EXPECT_EQ(extra->name, "Coin");
        // One handed back is the next handed out, and the pool stays its size.
        if (!handed.empty()) {
            handed.front()->SetActive(false);
            // The extra copy was never switched on and is free as well, but the one handed back
            // stands earlier in the list and is found first.
            EXPECT_EQ(pool->GetpooledObject(), handed.front());
            EXPECT_EQ(pool->pooled().size(), static_cast<size_t>(c.maxpool + 1));
        }
    }
}

TEST_F(PropTemplates, APoolWithoutATemplateLogsAndHandsOutNothing) {
    // Listens from before the pool exists, so the error is caught whether it is logged at the
    // start or on the request.
    CaptureLogSink log;
    GameObject& o = w->CreateObject("EmptyPool");
    auto* pool = o.AddComponent<Pool>();
    pool->maxpool = 2;
    w->Frame();
    EXPECT_EQ(pool->GetpooledObject(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EmptyPool: Pool.pooledobject[0] is missing"));
}

TEST_F(PropTemplates, ATapOnTheObjectShattersItOnce) {
    GameObject& vase = w->CreateObject("Vase");
    vase.transform().SetPosition({0, 0, 10});
    vase.transform().SetEulerAngles({0, 30, 0});
    vase.AddComponent<BoxCollider>()->size = {2, 2, 2};
    vase.AddComponent<Destructable>()->destructableBricks = Load("Props/Bricks");
    // Counted afresh at each call. Only the root of the broken template carries the tag, so one
    // shattering counts as 1 despite its two children.
    auto bricks = [&] { return w->FindGameObjectsWithTag("Bricks").size(); };
    Input& input = Input::Of(*w);
    // A tap beside it misses; the camera looks down +z from the origin.
    input.PushTouchDown(0, {60, 100});
    input.PushTouchUp(0, {60, 100});
    w->Frame();
    EXPECT_EQ(bricks(), 0u);
    // Two fingers on it in the same frame: it breaks once.
    input.PushTouchDown(0, {540, 960});
    input.PushTouchDown(1, {545, 965});
    w->Frame();
    // The second frame lets the removal of the vase finish and gives a second break, if there were
    // one, time to appear.
    w->Frame();
    EXPECT_EQ(bricks(), 1u);
    EXPECT_EQ(w->Find("Vase"), nullptr);
    GameObject* broken = w->FindWithTag("Bricks");
    // The broken copy takes over the vase's place and turn. The angles are read back from a
    // rotation, so they get a tolerance.
    EXPECT_EQ(broken->transform().position(), Vec3(0, 0, 10));
    EXPECT_LT(glm::length(broken->transform().eulerAngles() - Vec3(0, 30, 0)), 1e-3f);
}

TEST_F(PropTemplates, APoolsCopiesGoWithIt) {
    GameObject& o = w->CreateObject("Pool");
    auto* pool = o.AddComponent<Pool>();
    pool->pooledobject = {Load("Props/Coin")};
    pool->maxpool = 2;
    w->Frame();
    // One copy is in use and one is idle when the pool goes, so both kinds are shown to go with
    // it.
    pool->GetpooledObject()->SetActive(true);
    // Copied out first, because the pool's own list goes with the pool. A Ref to a destroyed
    // object tests false, which is what the loop below reads.
    std::vector<Ref<GameObject>> copies(pool->pooled().begin(), pool->pooled().end());
    ASSERT_EQ(copies.size(), 2u);
    w->Destroy(&o);
    w->Frame();
    for (const auto& c : copies) EXPECT_FALSE(c) << "a copy outlived its pool";
}

// ---------------------------------------------------------------------------------------------------------
// The cue that wakes scenery as the runner passes

TEST(RunnerCueTest, OnlyTheRunnerWakesTheTargetOrElseTheParentOnce) {
    struct Case {
        const char* tag;
        bool withTarget;
        bool wakes;
    };
    for (Case c : {Case{"Player", true, true}, Case{"Player", false, true}, Case{"Untagged", true, false},
                   Case{"PressureMove", false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.withTarget ? " with a target" : " without"));
        World w;
        auto controller = std::make_shared<AnimatorController>();
        AnimatorParameter wakeParam;
        wakeParam.name = "Wake";
        controller->parameters.push_back(wakeParam);
        AnimatorState still;
        still.name = "Still";
        controller->states.push_back(still);
        GameObject& piece = w.CreateObject("Piece");
        GameObject& part = w.CreateObject("Part");
        // The animator sits on a child and not on the piece itself, so the cue has to look below
        // its target or parent to find it.
        part.transform().SetParent(&piece.transform());
        auto* anim = part.AddComponent<Animator>();
        anim->SetController(controller);
        GameObject& cue = w.CreateObject("Cue");
        cue.transform().SetParent(&piece.transform());
        auto* wake = cue.AddComponent<RunnerCue>();
        wake->param = "Wake";
        if (c.withTarget) {
            // A cue with no parent: only its target can be what wakes.
            cue.transform().SetParent(nullptr);
            wake->target = engine::Ref(&piece);
        }
        GameObject& other = w.CreateObject("Player");
        // The object is named Player in every case and only its tag differs, so the tag alone
        // decides whether it counts as the runner.
        other.tag = c.tag;
        auto* collider = other.AddComponent<BoxCollider>();
        wake->OnTriggerEnter(*collider);
        EXPECT_EQ(anim->GetBool("Wake"), c.wakes);
        // A stranger leaves `fired` unset, so its passing does not use up the cue.
        EXPECT_EQ(wake->fired, c.wakes);
        // Fired once: setting the animator back, a second pass leaves it be.
        anim->SetBool("Wake", false);
        wake->OnTriggerEnter(*collider);
        EXPECT_FALSE(anim->GetBool("Wake"));
    }
}

}  // namespace
