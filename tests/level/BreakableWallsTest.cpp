// The walls the player breaks or slides aside, the pieces that remove themselves, the brick wall built
// at run time and the castle the boss smashes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelFixture.h"
#include "level/BrickWall.h"
#include "level/CastleBreakParent.h"
#include "level/Destroywalls.h"
#include "level/PushWalls.h"
#include "level/Wallparent.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

using namespace engine;
using level_test::LevelWorld;
using level_test::MakePrefab;

namespace {

// Returns the template JSON for one loose piece, usable as a template of its own or as an entry in
// a parent's children. The body starts without gravity and, by default, kinematic, so a piece that
// later falls or flies shows that the wall or castle changed those flags.
Json Piece(const std::string& name, bool kinematic = true) {
    return {{"name", name},
            {"components",
             Json::array({{{"type", "RigidBody"}, {"isKinematic", kinematic}, {"useGravity", false}},
                          {{"type", "BoxCollider"}}})}};
}

// The world, the sound manager and the recording output come from the LevelWorld constructor, so w
// and audio are ready before a derived fixture's SetUp runs.
class WallsTest : public ::testing::Test, public LevelWorld {};

TEST_F(WallsTest, AWallLaysItsIntactWallAndEveryBreakAnotherBrokenOneInPlace) {
    GameObject& obj = w->CreateObject("Wall");
    // The wall builds its intact child while it is being enabled, so both templates have to be
    // assigned while the object is still inactive.
    obj.SetActive(false);
    obj.transform().SetPosition({2, 0, 30});
    obj.transform().SetEulerAngles({0, 90, 0});
    auto* wall = obj.AddComponent<Wallparent>();
    wall->Breakablewall = MakePrefab("T/Intact", {{"name", "Intact"}, {"tag", "wall"}});
    wall->destructableBricks = MakePrefab("T/Broken", {{"name", "Broken"}, {"children", {Piece("P0")}}});
    obj.SetActive(true);

    ASSERT_EQ(obj.transform().childCount(), 1);
    Transform& intact = *obj.transform().children()[0];
    EXPECT_EQ(intact.gameObject().tag, "wall");
    EXPECT_FLOAT_EQ(intact.position().z, 30);
    // The dot product of two unit quaternions is 1 when they stand for the same orientation. The
    // small tolerance takes up the rounding of the 90 degree turn.
    EXPECT_NEAR(glm::dot(intact.rotation(), obj.transform().rotation()), 1, 1e-5);

    // A second enable builds nothing more.
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(obj.transform().childCount(), 1);

    wall->BreakWall();
    // No frame runs between the two breaks and the count, so the children are the intact wall plus
    // two broken ones, 1 + 2 = 3, and index 2 is the later of the broken pair.
    wall->BreakWall();
    EXPECT_EQ(obj.transform().childCount(), 3);
    EXPECT_EQ(obj.transform().children()[2]->gameObject().name, "Broken");
    EXPECT_FLOAT_EQ(obj.transform().children()[2]->position().x, 2);
    w->Frame();
    // Both breaks fall before the same frame and still give two starts: the sounds are not merged
    // into one.
    EXPECT_EQ(audio->StartCount("wallhit"), 2);
}

TEST_F(WallsTest, APushWallSlidesAtOnceAndSoundsHalfASecondLater) {
    GameObject& obj = w->CreateObject("PushWall");
    obj.SetActive(false);
    GameObject& slab = w->CreateObject("Slab", &obj.transform());
    auto* anim = slab.AddComponent<Animator>();
    auto* push = obj.AddComponent<PushWalls>();
    obj.SetActive(true);
    // Nothing here assigns pushWall. The component finds the animator on its child while it is
    // enabled, which is why the slab is created before the activation.
    ASSERT_EQ(push->pushWall.get(), anim);

    push->PushWall();
    EXPECT_TRUE(anim->GetBool("PushWall"));
    // RunFor turns seconds into frames at 60 a second: 0.45 s is 27 frames and the next 0.1 s
    // makes 33, so the two checks stand three frames either side of the half second at frame 30.
    RunFor(0.45f);
    EXPECT_EQ(audio->StartCount("pushwall"), 0);
    RunFor(0.1f);
    EXPECT_EQ(audio->StartCount("pushwall"), 1);
}

// Keeps a raw pointer for calling the component and a Ref to its object for asking whether it
// still exists. Once pieceObj reads false the piece pointer is dangling and must not be used.
class DestroywallsTest : public WallsTest {
protected:
    void SetUp() override {
        GameObject& obj = w->CreateObject("Piece");
        piece = obj.AddComponent<Destroywalls>();
        obj.AddComponent<BoxCollider>()->isTrigger = true;
        pieceObj = Ref<GameObject>(&obj);
    }
    Destroywalls* piece = nullptr;
    Ref<GameObject> pieceObj;
};

TEST_F(DestroywallsTest, OnlyLayerThirteenStartsTheCountdown) {
    // These visitors carry the "Player" tag and the one that works is "Untagged", so the layer
    // alone decides. The 3 s wait is twice the countdown, long enough for one started by mistake
    // to finish.
    for (int layer : {0, 9, 11, 12, 14}) piece->OnTriggerEnter(ColliderOf(Visitor("Player", layer)));
    RunFor(3);
    ASSERT_TRUE(pieceObj);

    piece->OnTriggerEnter(ColliderOf(Visitor("Untagged", 13)));
    // 87 frames leave the piece standing and 93 do not, which brackets a countdown of 1.5 s, or 90
    // frames.
    RunFor(1.45f);
    EXPECT_TRUE(pieceObj);
    RunFor(0.1f);
    EXPECT_FALSE(pieceObj);
}

TEST_F(DestroywallsTest, EachEntryRunsItsOwnCountdownAndTheFirstTakesThePiece) {
    GameObject& breaker = Visitor("Player", 13);
    piece->OnTriggerEnter(ColliderOf(breaker));
    RunFor(1);
    // The second entry comes at 1 s and does not restart the first countdown: the piece is gone at
    // 1.55 s, while the second alone would have let it stand until 2.5 s.
    piece->OnTriggerEnter(ColliderOf(breaker));
    EXPECT_EQ(piece->runningSequences(), 2);
    RunFor(0.55f);
    EXPECT_FALSE(pieceObj);
    // Runs on to about 3 s, past the moment the second countdown would have ended, so that a
    // leftover sequence acting on the removed piece would show itself.
    RunFor(1.5f);
}

TEST_F(DestroywallsTest, TheKeyOneRemovesThePieceToo) {
    // The key has to be down while a frame runs for the component to see it. That frame starts the
    // countdown: 84 more frames leave the piece in place, and another 12 carry it past 90.
    Input::Of(*w).PushKeyDown(KeyCode::Alpha1);
    w->Frame();
    Input::Of(*w).PushKeyUp(KeyCode::Alpha1);
    RunFor(1.4f);
    EXPECT_TRUE(pieceObj);
    RunFor(0.2f);
    EXPECT_FALSE(pieceObj);
}

class BrickWallTest : public WallsTest {
protected:
    // A wall at (10, 1, 5) built from kinematic bricks `width` by 1.
    BrickWall& Build(float width, int xsize, int ysize, bool ownBody = false) {
        GameObject& obj = w->CreateObject("BrickWall");
        obj.SetActive(false);
        obj.transform().SetPosition({10, 1, 5});
        // The body is added before the wall is enabled because the wall collects its rigid bodies
        // then, its own included. The empty wall test depends on this.
        if (ownBody) obj.AddComponent<RigidBody>()->isKinematic = true;
        auto* wall = obj.AddComponent<BrickWall>();
        Json mold = Piece("Brick");
        // The brick's x scale is where the wall reads its brick width from; it comes back as
        // brickx.
        mold["scale"] = {width, 1, 1};
        wall->brickMold = MakePrefab("T/Brick", mold);
        wall->xsize = xsize;
        wall->ysize = ysize;
        // Only the latest wall is remembered, so a test that builds several in a loop must destroy
        // each one before the next call.
        wallObj = Ref<GameObject>(&obj);
        obj.SetActive(true);
        return *wall;
    }
    // World positions in child order, which is the order the bricks were laid in.
    std::vector<Vec3> BrickPositions() const {
        std::vector<Vec3> out;
        for (Transform* t : wallObj->transform().children()) out.push_back(t->position());
        return out;
    }
    Ref<GameObject> wallObj;
};

TEST_F(BrickWallTest, RowsShiftByTheRemainderOfHalfABrick) {
    struct Case {
        float width;
        std::vector<float> rowOffsets;
    };
    // Whole rows by half of 2 leave nothing; by half of 3 they leave 0, 1 and 0.5.
    for (const Case& c : {Case{2, {0, 0, 0}}, Case{3, {0, 1, 0.5f}}}) {
        SCOPED_TRACE(c.width);
        BrickWall& wall = Build(c.width, 2, 3);
        EXPECT_FLOAT_EQ(wall.brickx, c.width);
        EXPECT_FLOAT_EQ(wall.bricky, 1);
        std::vector<Vec3> at = BrickPositions();
        ASSERT_EQ(at.size(), 6u);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Bricks are laid column by column, each from the bottom up. With three rows,
                // column 1, row 2 is at index 1 * 3 + 2 = 5.
                const Vec3 p = at[static_cast<size_t>(i * 3 + j)];
                // For width 3 the shift of row 2 is the remainder of 2 by 1.5, or 0.5, so its
                // brick in column 1 stands at 10 + 3 + 0.5 = 13.5.
                EXPECT_FLOAT_EQ(p.x,
                                10 + c.width * static_cast<float>(i) + c.rowOffsets[static_cast<size_t>(j)])
                    << i << "," << j;
                EXPECT_FLOAT_EQ(p.y, 1 + static_cast<float>(j));
                EXPECT_FLOAT_EQ(p.z, 5);
            }
        }
        EXPECT_EQ(wall.rigidbodies.size(), 6u);
        w->Destroy(wallObj.get());
        w->Frame();
    }
}

// Half of a zero width is zero, and a floating-point remainder by zero is not a number, which
// would spoil the position of a brick. The rows must stay at the wall's own x instead.
TEST_F(BrickWallTest, ABrickWithNoWidthLaysItsRowsUnshifted) {
    Build(0, 1, 3);
    for (const Vec3& p : BrickPositions()) EXPECT_FLOAT_EQ(p.x, 10);
}

TEST_F(BrickWallTest, AnEmptyWallGoesOnlyIfItHasABodyOfItsOwn) {
    for (bool ownBody : {false, true}) {
        SCOPED_TRACE(ownBody);
        // Either count being zero gives no bricks at all, whatever the other one is.
        for (auto [xsize, ysize] : {std::pair{0, 3}, std::pair{3, 0}}) {
            BrickWall& wall = Build(2, xsize, ysize, ownBody);
            EXPECT_EQ(wallObj->transform().childCount(), 0);
            // With no bricks laid, the list holds just the wall's own body, if it has one. That
            // single entry decides whether the break below removes the wall.
            EXPECT_EQ(wall.rigidbodies.size(), ownBody ? 1u : 0u);
            wall.BreakWall();
            RunFor(1.1f);
            EXPECT_EQ(static_cast<bool>(wallObj), !ownBody);
            // A wall with no body outlives its break, so it is cleared by hand before the next
            // round builds another.
            if (wallObj) w->Destroy(wallObj.get());
            w->Frame();
        }
    }
}

TEST_F(BrickWallTest, TheBlastFreesEveryBrickAndThrowsItAwayFromTwelveAlongX) {
    // The four bricks stand at x 10 and 11, since rows 0 and 1 leave no remainder by half of 1. A
    // blast centre further along x therefore drives them all towards negative x.
    BrickWall& wall = Build(1, 2, 2);
    wall.BreakWall();
    // Read before any frame runs: the bricks must be freed within the call itself, as a kinematic
    // body does not answer to forces.
    for (const Ref<RigidBody>& body : wall.rigidbodies) EXPECT_FALSE(body->isKinematic);
    w->RunFrames(3);
    for (const Ref<RigidBody>& body : wall.rigidbodies) {
        EXPECT_LT(body->velocity().x, -1) << "the blast centre lies at +12 x, beyond every brick";
    }
    // The three frames above count towards the second the wall has left: 3 + 54 = 57 frames find
    // it standing, and 6 more make 63, when it is gone.
    RunFor(0.9f);
    EXPECT_TRUE(wallObj);
    RunFor(0.1f);
    EXPECT_FALSE(wallObj);
}

class CastleTest : public WallsTest {
protected:
    void SetUp() override {
        // The castle knows the boss by the name of the visitor's layer, so layer 11 must bear this
        // name for the visitors below to count.
        w->layers().SetName(11, "Boss");
        GameObject& obj = w->CreateObject("Castle");
        obj.SetActive(false);
        obj.transform().SetPosition({0, 0, 80});
        obj.AddComponent<BoxCollider>()->isTrigger = true;
        castle = obj.AddComponent<CastleBreakParent>();
        castle->destroyedcastle =
            MakePrefab("T/Ruins", {{"name", "Ruins"}, {"children", {Piece("Tower"), Piece("Gate")}}});
        obj.SetActive(true);
        castleObj = Ref<GameObject>(&obj);
    }
    // Looks at root objects only, so ruins parented under the castle would not be counted.
    int RuinsCount() const {
        int n = 0;
        for (Transform* r : w->rootTransforms()) n += r->gameObject().name == "Ruins";
        return n;
    }
    CastleBreakParent* castle = nullptr;
    Ref<GameObject> castleObj;
};

TEST_F(CastleTest, TheBossBreaksItIntoFallingPiecesOnce) {
    GameObject& boss = Visitor("Untagged", 11);
    castle->OnTriggerEnter(ColliderOf(boss));
    EXPECT_TRUE(castle->breaked);
    // Breaking hides the castle at once but does not yet destroy it, so its fields can still be
    // read below.
    EXPECT_FALSE(castleObj->activeSelf());
    ASSERT_EQ(RuinsCount(), 1) << "the ruins stand in the world, not under the castle";
    ASSERT_EQ(castle->rigidbodies.size(), 2u);
    for (const Ref<RigidBody>& body : castle->rigidbodies) {
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->useGravity);
    }
    // The tower was made with gravity off, so a drop of more than half a unit proves that the
    // break really let it go.
    const float towerY = castle->rigidbodies[0]->transform().position().y;
    RunFor(0.5f);
    EXPECT_LT(castle->rigidbodies[0]->transform().position().y, towerY - 0.5f);
    EXPECT_EQ(audio->StartCount("wallhit"), 1);

    // Calling the component directly reaches it even though its object is inactive. The second
    // entry must add neither ruins nor sound, and by 0.5 + 1.6 = 2.1 s the hidden castle is gone
    // while the ruins remain.
    castle->OnTriggerEnter(ColliderOf(boss));
    EXPECT_EQ(RuinsCount(), 1);
    RunFor(1.6f);
    EXPECT_FALSE(castleObj);
    EXPECT_EQ(RuinsCount(), 1);
    EXPECT_EQ(audio->StartCount("wallhit"), 1);
}

TEST_F(CastleTest, NothingButTheBossLayerBreaksIt) {
    // Layers 10 and 12 sit on either side of the boss's 11, so a comparison that is off by one
    // would be caught.
    for (int layer : {0, 9, 10, 12, 13}) castle->OnTriggerEnter(ColliderOf(Visitor("Player", layer)));
    // The tag does not count, only the layer's name.
    castle->OnTriggerEnter(ColliderOf(Visitor("Boss", 0)));
    EXPECT_FALSE(castle->breaked);
    EXPECT_TRUE(castleObj->activeSelf());
    EXPECT_EQ(RuinsCount(), 0);
}

}  // namespace
