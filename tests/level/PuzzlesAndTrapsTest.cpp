// The doors, colour puzzles and traps: what each does for the player, and that nothing else sets them
// off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "LevelFixture.h"
#include "level/BarrelScript.h"
#include "level/ColorChanger.h"
#include "level/ColorDoors.h"
#include "level/Crushers.h"
#include "level/DancingColors.h"
#include "level/FireDespencer.h"
#include "level/FireDespencer_ON.h"
#include "level/OpenDoor.h"
#include "level/TileColorChanger.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"

using namespace engine;
using level_test::LevelWorld;

namespace {

// Adds to the level world what the puzzles need: tagged objects for them to count, and an object
// with an animator for them to drive.
class PuzzlesTest : public ::testing::Test, public LevelWorld {
protected:
    // `count` objects with the tag, each under its own root.
    void Tagged(const std::string& tag, int count) {
        // The number keeps the names apart ("Red0", "Red1") while the tag stays the same. Call
        // this before enabling the puzzle, which gathers its tiles at that point.
        for (int i = 0; i < count; ++i) w->CreateObject(tag + std::to_string(i)).tag = tag;
    }
    // A component on a fresh object with its own animator, enabled after `before` has run on it.
    template <class T>
    T& OnAnimatedObject(Animator*& anim, const std::function<void(GameObject&)>& before = {}) {
        GameObject& obj = w->CreateObject("Puzzle");
        obj.SetActive(false);
        // The animator goes on before the component and both before the activation, so the
        // component finds it when it wakes. The pointer is handed back through the argument for
        // the test to read.
        anim = obj.AddComponent<Animator>();
        T* c = obj.AddComponent<T>();
        if (before) before(obj);
        obj.SetActive(true);
        return *c;
    }
};

TEST_F(PuzzlesTest, TheTileGateClosesAtEverySixthStepWhenThereAreEnoughRedTiles) {
    struct Case {
        int redTiles;
        int steps;
        std::vector<int> closesAt;
        int finalId;
    };
    // With fewer than five red tiles the count sticks one above their number.
    for (const Case& c : {Case{10, 13, {6, 12}, 1}, Case{5, 7, {6}, 1}, Case{4, 20, {}, 5},
                          Case{3, 20, {}, 4}, Case{0, 5, {}, 1}}) {
        SCOPED_TRACE(c.redTiles);
        LevelWorld fresh;
        // Each case runs in a world of its own, because tiles left from one case would be counted
        // in the next: 10 red tiles and then 5 would make 15. The swap at the end of the loop
        // hands the case's world back to be destroyed.
        std::swap(w, fresh.w);
        Tagged("Red", c.redTiles);
        Tagged("Green", 4);
        Animator* gate = nullptr;
        auto& puzzle = OnAnimatedObject<ColorChanger>(gate);
        EXPECT_EQ(puzzle.Tiles.size(), static_cast<size_t>(c.redTiles));
        CaptureLogSink log;
        std::vector<int> closes;
        for (int step = 1; step <= c.steps; ++step) {
            puzzle.CountTiles();
            // The flag is read and then cleared by hand after each step, so finding it true always
            // means that this very step closed the gate.
            if (gate->GetBool("CloseGate")) closes.push_back(step);
            gate->SetBool("CloseGate", false);
        }
        EXPECT_EQ(closes, c.closesAt);
        // A closing step puts the count back to zero. With 10 tiles the gate closes at steps 6 and
        // 12, and step 13 leaves 1; with 4 tiles the count climbs to 5 and stays there through
        // step 20.
        EXPECT_EQ(puzzle.ID, c.finalId);
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>(c.closesAt.size(), "SDAD"));
        std::swap(w, fresh.w);
    }
}

TEST_F(PuzzlesTest, TheDanceDoorOpensAtEveryThirdPressWithTwoRedButtons) {
    struct Case {
        int redButtons;
        int presses;
        std::vector<int> opensAt;
        int finalId;
    };
    // With two red buttons, presses 3 and 6 open the door and reset the count, so press 7 leaves
    // 1. Ending on press 3 leaves 0. With a single button the count sticks at 2 and the door stays
    // shut.
    for (const Case& c : {Case{2, 7, {3, 6}, 1}, Case{5, 3, {3}, 0}, Case{1, 10, {}, 2}}) {
        SCOPED_TRACE(c.redButtons);
        LevelWorld fresh;
        std::swap(w, fresh.w);
        // The output pointer has to move together with its world; otherwise the sounds below would
        // be counted on the outer world, where none of these presses happen.
        std::swap(audio, fresh.audio);
        Tagged("DancingButtonsRed", c.redButtons);
        Tagged("DancingButtonsGreen", 3);
        Animator* door = nullptr;
        auto& puzzle = OnAnimatedObject<DancingColors>(door);
        CaptureLogSink log;
        std::vector<int> opens;
        for (int press = 1; press <= c.presses; ++press) {
            puzzle.CountButtons();
            if (door->GetBool("Door_OpenG")) opens.push_back(press);
            door->SetBool("Door_OpenG", false);
        }
        w->Frame();
        EXPECT_EQ(opens, c.opensAt);
        EXPECT_EQ(puzzle.ID, c.finalId);
        // The sound goes with an opening, not with a press: seven presses that open the door twice
        // give two starts.
        EXPECT_EQ(audio->StartCount("pbutton"), static_cast<int>(c.opensAt.size()));
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>(c.opensAt.size(), "Error"));
        std::swap(w, fresh.w);
        std::swap(audio, fresh.audio);
    }
}

TEST_F(PuzzlesTest, TheColourDoorFiresAllThreeOpeningsOnTheNearestAnimatorAbove) {
    GameObject& frame = w->CreateObject("DoorFrame");
    auto* anim = frame.AddComponent<Animator>();
    GameObject& volume = w->CreateObject("DoorVolume", &frame.transform());
    // The component looks up the hierarchy for its animator as it wakes, and the one it must find
    // sits on the parent frame.
    volume.SetActive(false);
    auto* first = volume.AddComponent<ColorDoors>();
    volume.SetActive(true);
    // Woken second and with no animator above it, this door must neither take over the shared
    // instance nor end up with an animator.
    auto* second = w->CreateObject("OtherDoor").AddComponent<ColorDoors>();
    EXPECT_EQ(ColorDoors::instance(*w).get(), first);
    EXPECT_EQ(first->DoorOpenGreen.get(), anim);
    EXPECT_EQ(first->DoorOpenYellow.get(), anim);
    EXPECT_FALSE(second->DoorOpenRed);

    CaptureLogSink log;
    first->OnTriggerEnter(ColliderOf(Visitor("Player")));
    for (const char* trigger : {"Door_OpenG", "Door_OpenR", "Door_OpenY"})
        EXPECT_TRUE(anim->GetTrigger(trigger));
    w->Frame();
    // One sound for each of the three openings, but a single log line for the whole visit.
    EXPECT_EQ(audio->StartCount("pbutton"), 3);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"touched"});
}

TEST_F(PuzzlesTest, TheColourGateLetsOnlyTheMatchingColourThrough) {
    GameObject& playerObj = w->CreateObject("Player");
    playerObj.tag = "Player";
    playerObj.AddComponent<BoxCollider>()->isTrigger = true;
    auto* player = playerObj.AddComponent<PlayerController>();
    struct Case {
        std::string gate;
        std::string player;
        bool dies;
    };
    // Colours match only when the strings are equal: two empty ones pass, "red" does not pass for
    // "Red", and an empty string on one side alone is a mismatch.
    for (const Case& c : {Case{"Red", "Red", false}, Case{"", "", false}, Case{"Red", "Green", true},
                          Case{"Red", "red", true}, Case{"Red", "", true}, Case{"", "Red", true}}) {
        SCOPED_TRACE(c.gate + "/" + c.player);
        // One player serves all the cases, so the flag a death leaves behind must be cleared
        // before the next gate is tried.
        player->playerdead = false;
        player->Colordoor = c.player;
        GameObject& gateObj = w->CreateObject("Gate");
        auto* gate = gateObj.AddComponent<OpenDoor>();
        gate->ThisStringName = c.gate;
        gate->OnTriggerEnter(ColliderOf(playerObj));
        EXPECT_EQ(player->playerdead, c.dies);
        // The obstacle death runs on the gate.
        EXPECT_EQ(gate->runningSequences(), c.dies ? 1 : 0);
        // Each case gets a new gate, so its count of running sequences starts from zero.
        w->Destroy(&gateObj);
        w->Frame();
    }
}

TEST_F(PuzzlesTest, AFloorTileTurnsYellowOnItsOwnCopyOfTheMaterial) {
    auto shared = std::make_shared<Material>();
    shared->color = {0.2f, 0.4f, 1, 1};
    std::vector<TileColorChanger*> tiles;
    for (int i = 0; i < 2; ++i) {
        GameObject& tile = w->CreateObject("Tile");
        tile.SetActive(false);
        // Both tiles are given the same material object. If a tile wrote to it directly, the
        // shared colour and the second tile would change as well, and the last two checks would
        // fail.
        tile.AddComponent<MeshRenderer>()->SetMaterial(shared);
        tiles.push_back(tile.AddComponent<TileColorChanger>());
        tile.SetActive(true);
    }
    tiles[0]->OnTriggerEnter(ColliderOf(Visitor("Player")));
    const Color lit = tiles[0]->renderer->material().color;
    EXPECT_FLOAT_EQ(lit.r, 1);
    // The expected channels are byte values scaled to the 0 to 1 range: 235 / 255 is about 0.922
    // and 4 / 255 about 0.016.
    EXPECT_FLOAT_EQ(lit.g, 235.0f / 255);
    EXPECT_FLOAT_EQ(lit.b, 4.0f / 255);
    EXPECT_FLOAT_EQ(lit.a, 1);
    EXPECT_EQ(shared->color, (Color{0.2f, 0.4f, 1, 1}));
    EXPECT_EQ(tiles[1]->renderer->material().color, shared->color);
}

// Builds both kinds of dispenser. Each gets flames set to do the opposite of what is expected:
// those of FireDespencer would not start by themselves and must burn, those of FireDespencer_ON
// would and must stay out.
class FireTest : public PuzzlesTest {
protected:
    // A dispenser with looping flames and their deadly collider, set up before it is first enabled.
    template <class T>
    T& Dispenser() {
        GameObject& obj = w->CreateObject("Dispenser");
        obj.SetActive(false);
        // This trigger belongs to the dispenser itself. The deadly collider is a separate one on
        // the flames, so switching that off does not touch this one.
        obj.AddComponent<BoxCollider>()->isTrigger = true;
        GameObject& flames = w->CreateObject("Flames", &obj.transform());
        auto* ps = flames.AddComponent<ParticleSystem>();
        // Looping flames do not run out, so when they are found stopped the dispenser has stopped
        // them.
        ps->looping = true;
        // Whatever the flames would do by themselves, the dispenser decides.
        ps->playOnAwake = std::is_same_v<T, FireDespencer_ON>;
        auto* deadly = flames.AddComponent<BoxCollider>();
        flames.tag = "Obstracle";
        T* fire = obj.AddComponent<T>();
        fire->FireOut = engine::Ref(ps);
        fire->m_Collider = engine::Ref(deadly);
        obj.SetActive(true);
        w->Frame();
        return *fire;
    }
    template <class T>
    static void ExpectFlames(const T& fire, bool burning, bool deadly) {
        // Flames and collider are checked apart because they can differ: the bare switch calls
        // change only the flames.
        EXPECT_EQ(fire.FireOut->isPlaying(), burning);
        EXPECT_EQ(fire.m_Collider->enabled(), deadly);
    }
};

TEST_F(FireTest, ThePlayerPutsOutAFireForTheRestOfTheLevel) {
    auto& fire = Dispenser<FireDespencer>();
    ExpectFlames(fire, true, true);
    fire.OnTriggerEnter(ColliderOf(Visitor("Player")));
    ExpectFlames(fire, false, false);
    // Two more seconds, or 120 frames, show that nothing lights the fire again or turns the
    // collider back on.
    RunFor(2);
    ExpectFlames(fire, false, false);
}

TEST_F(FireTest, ThePlayerArmsAnUnlitFire) {
    auto& fire = Dispenser<FireDespencer_ON>();
    ExpectFlames(fire, false, false);
    fire.OnTriggerEnter(ColliderOf(Visitor("Player")));
    ExpectFlames(fire, true, true);
}

TEST_F(FireTest, TheSwitchOperationsTouchOnlyTheFlames) {
    auto& off = Dispenser<FireDespencer>();
    // Called directly, this puts the flames out and leaves the collider on. FireON likewise lights
    // flames that do no harm; only the player's entry changes both together.
    off.FireOff();
    ExpectFlames(off, false, true);
    auto& on = Dispenser<FireDespencer_ON>();
    on.FireON();
    ExpectFlames(on, true, false);
}

TEST_F(PuzzlesTest, TheCrusherClosesOnItsChildAnimatorAndOnTheKeyOne) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        GameObject& obj = w->CreateObject("Crusher");
        obj.SetActive(false);
        auto* anim = w->CreateObject("Jaws", &obj.transform()).AddComponent<Animator>();
        auto* crusher = obj.AddComponent<Crushers>();
        obj.SetActive(true);
        // An idle frame first: with no call and no key the crusher must stay open, so the flag
        // seen later comes from the action under test.
        w->Frame();
        EXPECT_FALSE(anim->GetBool("CrushWall1"));
        if (byKey) {
            Input::Of(*w).PushKeyDown(KeyCode::Alpha1);
            // The component reads the key during a frame, so one has to run between press and
            // release. The direct call in the other branch takes effect without any.
            w->Frame();
            Input::Of(*w).PushKeyUp(KeyCode::Alpha1);
        } else {
            crusher->CrushWall();
        }
        EXPECT_TRUE(anim->GetBool("CrushWall1"));
        // Removes the first crusher, so that the key press of the second round reaches just one.
        w->Destroy(&obj);
        w->Frame();
    }
}

TEST_F(PuzzlesTest, TheBarrelRollsOnItsChildAnimator) {
    GameObject& obj = w->CreateObject("Barrel");
    obj.SetActive(false);
    // The animator sits on a child made before the barrel is enabled; it is never assigned by
    // hand.
    auto* anim = w->CreateObject("Drum", &obj.transform()).AddComponent<Animator>();
    auto* barrel = obj.AddComponent<BarrelScript>();
    obj.SetActive(true);
    barrel->BarrelMove();
    EXPECT_TRUE(anim->GetBool("BarrelMove"));
}

TEST_F(FireTest, AnythingButThePlayerChangesNothing) {
    GameObject& playerObj = w->CreateObject("Runner");
    playerObj.tag = "Player";
    auto* player = playerObj.AddComponent<PlayerController>();
    // The player's colour differs from the gate's "Green" on purpose. With equal colours the gate
    // would let anyone through, and a gate that reacted to the wrong visitor would go unnoticed.
    player->Colordoor = "Red";

    auto& putOut = Dispenser<FireDespencer>();
    auto& lit = Dispenser<FireDespencer_ON>();
    GameObject& tileObj = w->CreateObject("Tile");
    tileObj.AddComponent<MeshRenderer>();
    auto* tile = tileObj.AddComponent<TileColorChanger>();
    GameObject& doorObj = w->CreateObject("Door");
    // The door gets a real animator, so a wrongly fired trigger would have somewhere to show.
    auto* doorAnim = doorObj.AddComponent<Animator>();
    auto* door = doorObj.AddComponent<ColorDoors>();
    auto* gate = w->CreateObject("Gate").AddComponent<OpenDoor>();
    gate->ThisStringName = "Green";

    CaptureLogSink log;
    // "player" and "Player " differ from the real tag by case and by a trailing space, so the
    // comparison must be exact. Layer 13, which sets off the breakable pieces, must mean nothing
    // here.
    for (const char* tag : {"Untagged", "player", "Player ", "Boss", "soldier"}) {
        SCOPED_TRACE(tag);
        Collider& other = ColliderOf(Visitor(tag, 13));
        putOut.OnTriggerEnter(other);
        lit.OnTriggerEnter(other);
        tile->OnTriggerEnter(other);
        door->OnTriggerEnter(other);
        gate->OnTriggerEnter(other);
    }
    ExpectFlames(putOut, true, true);
    ExpectFlames(lit, false, false);
    // The renderer was given no material, so white is its untouched colour.
    EXPECT_EQ(tile->renderer->material().color, (Color{1, 1, 1, 1}));
    for (const char* trigger : {"Door_OpenG", "Door_OpenR", "Door_OpenY"})
        EXPECT_FALSE(doorAnim->GetTrigger(trigger));
    EXPECT_FALSE(player->playerdead);
    EXPECT_EQ(gate->runningSequences(), 0);
    // No line of whatever level may appear, which also rules out the one the colour door logs when
    // the player touches it.
    EXPECT_TRUE(log.lines().empty());
    w->Frame();
    EXPECT_EQ(audio->StartCount("pbutton"), 0);
}

}  // namespace
