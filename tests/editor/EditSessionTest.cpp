// The editor's session on the game scene's Level1: edits change the beat list and the live scene together
// and undo cleanly, a save writes only what changed (or, when it would break a rule or the generator fails,
// nothing at all), and a play from a beat starts the runner there as the level has it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "editor/EditSession.h"
#include "content/LayoutRoutes.h"
#include "editor/EditorContent.h"
#include "flow/GameAtLevel.h"
#include "flow/LoadLevel.h"
#include "platform/core/Log.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using editor::EditSession;
using editor_test::EditorContent;
using editor_test::ReadText;
using engine::Json;
using engine::Vec3;

namespace {

// Each test runs on a new fixture with its own content, a world loaded at level 1 and an open
// session. The helpers turn distances into beat ids and world points into track coordinates, so
// tests can speak in metres and lanes.
class EditSessionTest : public ::testing::Test {
protected:
    // The level must be loaded before the session opens, because the session works on the live
    // scene. A fatal failure in here makes gtest skip the test body, so tests can use world and
    // session without checking them.
    void SetUp() override {
        engine::WorldOptions options;
        options.contentDir = content.dir();
        world = std::make_unique<engine::World>(std::move(options));
        ASSERT_EQ(game_test::LoadGameAtLevel(*world, 1, 3), std::nullopt);
        world->Frame();
        editor::EditorConfig config;
        // The same folder the world reads from, so what a session saves is what the world's
        // layouts come from.
        config.contentDir = content.dir();
        config.generator = EditorContent::Generator();
        session = std::make_unique<EditSession>(*world, std::move(config));
        auto error = session->Open();
        // The message is evaluated only when the assertion fails, and then error holds a value, so
        // the dereference is valid.
        ASSERT_EQ(error, std::nullopt) << *error;
    }

    // Exact comparison of doubles works because the callers ask for whole metres. With no match it
    // records a failure and returns 0, so the calling test runs on.
    uint64_t BeatAt(double z) const {
        for (const editor::Beat* b : session->beats().beats()) {
            if (b->z == z) return b->id;
        }
        ADD_FAILURE() << "no beat at z " << z;
        return 0;
    }
    // How far along the path, and how far beside it, a world point is.
    std::pair<float, float> OnPath(Vec3 p) const {
        engine::SplinePath* path = session->path();
        // The nearest point on the path gives the distance along it; what is left between that
        // point and p is the offset beside it.
        const float d = path->ClosestDistanceAlongPath(p);
        const Vec3 dir = path->DirectionAtDistance(d, engine::EndOfPath::Stop);
        Vec3 off = p - path->PointAtDistance(d, engine::EndOfPath::Stop);
        off.y = 0;
        // The path's direction turned a quarter turn in the ground plane: heading (0, 0, 1) gives
        // (1, 0, 0), so right is positive and a piece at x -2.8 measures -2.8. Normalizing matters
        // on slopes, where the flat part of the direction is shorter than 1.
        return {d, glm::dot(off, glm::normalize(Vec3(dir.z, 0, -dir.x)))};
    }

    // Members are destroyed in reverse order: the session goes before the world it refers to, and
    // the content goes last.
    EditorContent content;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<EditSession> session;
};

// Returns a copy of the groups, or an empty array if the layout has no Content child, so callers
// can compare sizes first.
Json ContentGroups(const Json& layout) {
    for (const Json& c : layout["children"]) {
        if (c["name"] == "Content") return c["children"];
    }
    return Json::array();
}

}  // namespace

TEST_F(EditSessionTest, EveryBeatOfTheListHasItsGroupInTheLiveScene) {
    ASSERT_EQ(session->beats().size(), 5u);
    for (const auto& [id, name] : session->beats().GroupNames()) {
        engine::GameObject* group = session->GroupOf(id);
        // Must be fatal, since the next lines dereference the group.
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->name, name);
        EXPECT_GT(group->transform().childCount(), 0) << name;
    }
}

TEST_F(EditSessionTest, AMovedRowFollowsTheTrackAndUndoAndRedoPutItBackAndForth) {
    const uint64_t coins = BeatAt(20);
    // The same pointer serves through the move, undo and redo: the live group is renamed and its
    // pieces shifted, not replaced by a new object.
    engine::GameObject* group = session->GroupOf(coins);
    ASSERT_EQ(group->transform().childCount(), 3);
    ASSERT_EQ(session->Select("Level1/Content/z20 coins lane0"), std::nullopt);
    ASSERT_EQ(session->Move(32, -2.8), std::nullopt);
    EXPECT_EQ(group->name, "z32 coins lane-2.8");
    // Each coin keeps its place in the row, 12 m further on and 2.8 m to the left of the centre line.
    for (int i = 0; i < 3; ++i) {
        auto [d, side] = OnPath(group->transform().GetChild(i)->position());
        // The row's step is 2, so its three coins belong at 32, 34 and 36 m.
        EXPECT_NEAR(d, 32 + 2 * i, 0.2f) << i;
        EXPECT_NEAR(side, -2.8f, 0.05f) << i;
    }
    EXPECT_NE(session->beats().Write().find("z 32: coins, lane -2.8, count 3, step 2\n"), std::string::npos);
    ASSERT_TRUE(session->Undo());
    EXPECT_NEAR(OnPath(group->transform().GetChild(0)->position()).first, 20, 0.2f);
    EXPECT_NEAR(OnPath(group->transform().GetChild(0)->position()).second, 0, 0.05f);
    // Undo restores the beat's line exactly as the file spells it, not merely its values.
    EXPECT_EQ(session->beats().Write(), ReadText(content.ListFile()));
    ASSERT_TRUE(session->Redo());
    EXPECT_NEAR(OnPath(group->transform().GetChild(0)->position()).first, 32, 0.2f);
    // One undo leaves one step to redo; after that Redo reports false.
    EXPECT_FALSE(session->Redo());
}

TEST_F(EditSessionTest, PlacedDuplicatedAndDeletedBeatsShowAndHideWithTheirUndo) {
    ASSERT_EQ(session->Place("soldier", 70, 1.4), std::nullopt);
    // Placing a beat also selects it, which is how the test learns the new id.
    const uint64_t placed = *session->selected();
    engine::GameObject* soldier = session->GroupOf(placed);
    ASSERT_NE(soldier, nullptr);
    ASSERT_EQ(soldier->transform().childCount(), 1);
    auto [d, side] = OnPath(soldier->transform().GetChild(0)->position());
    EXPECT_NEAR(d, 70, 0.2f);
    EXPECT_NEAR(side, 1.4f, 0.05f);
    EXPECT_NE(session->beats().Write().find("z 70: soldier, lane 1.4\nz 75: soldier, lane 1\n"), std::string::npos);

    // A duplicate copies the pieces of the selected beat 4 m on.
    ASSERT_EQ(session->Select("Level1/Content/z60 fruit Banana lane-2.8"), std::nullopt);
    ASSERT_EQ(session->Duplicate(), std::nullopt);
    // The selection has moved from the original to the copy, as it does after placing.
    engine::GameObject* copy = session->GroupOf(*session->selected());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "z64 fruit Banana lane-2.8");
    ASSERT_EQ(copy->transform().childCount(), 3);
    EXPECT_NEAR(OnPath(copy->transform().GetChild(0)->position()).first, 64, 0.2f);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().tag, "Banana");

    ASSERT_EQ(session->Delete(), std::nullopt);
    // Deleting hides the group but keeps the object alive, so the pointer stays usable and undo
    // can simply show it again.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(session->selected());
    ASSERT_TRUE(session->Undo());  // the delete
    EXPECT_TRUE(copy->activeSelf());
    ASSERT_TRUE(session->Undo());  // the duplicate
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_TRUE(session->Undo());  // the soldier
    EXPECT_FALSE(soldier->activeSelf());
    EXPECT_EQ(session->beats().Write(), ReadText(content.ListFile()));
    // Three edits took three undos: the Select made between them is not a step of its own.
    EXPECT_FALSE(session->canUndo());
}

TEST_F(EditSessionTest, SettingAKeyChecksItAgainstTheBeatsKind) {
    // The bare group name works here as well as the full path under Level1/Content.
    ASSERT_EQ(session->Select("z20 coins lane0"), std::nullopt);
    ASSERT_EQ(session->Set("count", "5"), std::nullopt);
    EXPECT_NE(session->beats().Write().find("z 20: coins, lane 0, count 5, step 2\n"), std::string::npos);
    // A refused edit returns its message, whereas success returns no value; the wording is the
    // same as for a bad line in a list file.
    const auto bad = session->Set("colour", "red");
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->find("unknown key 'colour' for 'coins'"), std::string::npos) << *bad;
    const auto notNumber = session->Set("step", "wide");
    ASSERT_TRUE(notNumber);
    EXPECT_NE(notNumber->find("'wide' is not a number"), std::string::npos) << *notNumber;
    EXPECT_TRUE(session->Select("Level1/Content/nothing here"));
}

TEST_F(EditSessionTest, MovingOneRowAndSavingChangesOnlyThatRowsLinesAndGroup) {
    const std::string listBefore = ReadText(content.ListFile());
    Json before;
    std::string error;
    ASSERT_TRUE(engine::ReadJsonFile(content.LayoutFile(), before, error)) << error;
    ASSERT_EQ(session->Select("z20 coins lane0"), std::nullopt);
    // The lane given is the one the row already has, so the distance is the only thing that
    // differs in the saved line.
    ASSERT_EQ(session->Move(24, 0), std::nullopt);
    ASSERT_EQ(session->Save(), std::nullopt) << session->status();
    EXPECT_FALSE(session->dirty());

    std::string expected = listBefore;
    // Four characters, "z 20", make way for four others, and the rest of the line stays as the
    // file had it.
    expected.replace(expected.find("z 20: coins"), 4, "z 24");
    EXPECT_EQ(ReadText(content.ListFile()), expected);
    Json after;
    ASSERT_TRUE(engine::ReadJsonFile(content.LayoutFile(), after, error)) << error;
    // Everything but the Content group is as it was; in it, only the moved row's group changed.
    ASSERT_EQ(after["children"].size(), before["children"].size());
    // Children are compared by position, so a save must also keep their order.
    for (size_t i = 0; i < before["children"].size(); ++i) {
        if (before["children"][i]["name"] != "Content") {
            EXPECT_EQ(after["children"][i], before["children"][i]);
        }
    }
    const Json a = ContentGroups(before), b = ContentGroups(after);
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < a.size(); ++i) {
        // Groups are paired by index as well. A move past a neighbouring beat would shift others
        // and list more than one pair.
        if (a[i] != b[i]) changed.push_back(a[i]["name"].get<std::string>() + " -> " + b[i]["name"].get<std::string>());
    }
    EXPECT_EQ(changed, std::vector<std::string>{"z20 coins lane0 -> z24 coins lane0"});
    // No staging folder is left behind.
    for (const auto& e : std::filesystem::directory_iterator(content.dir()))
        EXPECT_EQ(e.path().filename().string().find(".editor-save"), std::string::npos);
}

TEST_F(EditSessionTest, ASaveThatWouldBreakARuleOrCannotBeGeneratedWritesNothing) {
    const std::string listBefore = ReadText(content.ListFile());
    const std::string layoutBefore = ReadText(content.LayoutFile());
    // The first whole metre along the path that lies 2 m into the ending area.
    double intoEnding = 0;
    // The limit is a world z while the beat needs a distance along the path, and the two differ
    // where the path bends, so the loop steps along the path one metre at a time.
    while (session->path()->PointAtDistance(static_cast<float>(intoEnding), engine::EndOfPath::Stop).z <
           session->limits().layoutEnd + 2)
        intoEnding += 1;
    // Beyond its end the path would only return its last point, so the distance found must lie on
    // it.
    ASSERT_LT(intoEnding, session->path()->length());
    struct Case {
        const char* what;
        std::function<void(EditSession&)> edit;
        std::vector<std::string> generator;
        std::string refusal;
    };
    // Each case has one reason to be refused: the first two pair a working generator with a beat
    // that breaks a rule, the others pair a harmless row with a generator that fails. Python's
    // sys.exit with a string prints it to stderr and exits with status 1, and the command true
    // succeeds without writing a file.
    const Case cases[] = {
        {"a row off the track", [](EditSession& s) { s.Place("coins", 30, 7.5); }, EditorContent::Generator(),
         "beat 'z30 coins lane7.5' (" + content.ListFile().string() + " line 7): a piece sits 7.50 m beside the path, off the track"},
        {"a soldier in the ending area", [&](EditSession& s) { s.Place("soldier", intoEnding, 0); }, EditorContent::Generator(),
         "beat 'z" + editor::FormatNumber(intoEnding) + " soldier lane0' (" + content.ListFile().string() +
             " line 11): a soldier reaches into the ending area"},
        {"a failing generator", [](EditSession& s) { s.Place("coins", 30, 0); }, {"python3", "-c", "import sys; sys.exit('the recipe broke')"},
         "the layout generator failed (status 1): the recipe broke"},
        {"no generator to start", [](EditSession& s) { s.Place("coins", 30, 0); }, {"/nonexistent/python3"},
         "/nonexistent/python3 cannot be started"},
        {"a generator that writes no layout", [](EditSession& s) { s.Place("coins", 30, 0); }, {"true"},
         "the layout generator wrote no NewLevelsMain/Level1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor::EditorConfig config;
        config.contentDir = content.dir();
        config.generator = c.generator;
        // The generator is part of the config given at construction, so each case opens a session
        // of its own on the shared world.
        EditSession s(*world, config);
        ASSERT_EQ(s.Open(), std::nullopt);
        // The edit itself goes through even when it breaks a rule; the rules are applied when
        // saving.
        c.edit(s);
        const auto refused = s.Save();
        ASSERT_TRUE(refused);
        // Two checks on one message: the common opening, then the reason particular to the case.
        EXPECT_NE(refused->find("save refused, nothing written"), std::string::npos) << *refused;
        EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
        // The refused edits are kept and still count as unsaved.
        EXPECT_TRUE(s.dirty());
        EXPECT_EQ(ReadText(content.ListFile()), listBefore);
        EXPECT_EQ(ReadText(content.LayoutFile()), layoutBefore);
        for (const auto& e : std::filesystem::directory_iterator(content.dir()))
            EXPECT_EQ(e.path().filename().string().find(".editor-save"), std::string::npos);
        // The cases share one world, so all edits are taken back before the next session opens on
        // it. Undo returns false once nothing is left, which ends the loop.
        while (s.Undo()) {
        }
    }
}

TEST_F(EditSessionTest, PlayFromABeatStartsTheRunnerThereAsTheLevelHasItAndEscapeKeepsTheEdits) {
    PlayerController* player = PlayerController::instance(*world).get();
    ASSERT_NE(player, nullptr);
    // Read before playing, as the base for the growth checked below.
    const float startScale = player->scale();
    ASSERT_EQ(session->Select("z20 coins lane0"), std::nullopt);
    // This move is never saved; it is here to show that it outlives the play.
    ASSERT_EQ(session->Move(26, 0), std::nullopt);
    ASSERT_EQ(session->Select("z75 soldier lane1"), std::nullopt);
    ASSERT_EQ(session->Play(), std::nullopt);
    // The run does not start at once, so world and session are stepped together, for at most 240
    // frames.
    for (int i = 0; i < 240 && !player->gamestarted; ++i) {
        world->Frame();
        session->Update();
    }
    ASSERT_TRUE(player->gamestarted);
    // Six metres before the soldier, carrying the changer's fruit and grown by the three bananas before it.
    EXPECT_NEAR(player->pathFollower->distanceTravelled, 69, 0.5f);
    EXPECT_EQ(player->Name, "Banana");
    // The changer at 56 and the three bananas from 60 on lie before the start at 75 - 6 = 69, so
    // their effect is applied as if the runner had passed them: three times Grow.
    EXPECT_NEAR(player->scale(), startScale + 3 * player->Grow, 1e-4f);

    session->Stop();
    EXPECT_FALSE(session->playing());
    // Looked up again because Stop puts a fresh copy of the level in place, and the pointer from
    // the play may no longer be valid.
    player = PlayerController::instance(*world).get();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->gamestarted);
    // The fresh copy of the layout shows the moved row where the edit left it.
    engine::GameObject* coins = session->GroupOf(BeatAt(26));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->name, "z26 coins lane0");
    EXPECT_NEAR(OnPath(coins->transform().GetChild(0)->position()).first, 26, 0.2f);
    // The undo history survives the play, and the step still acts on the new scene's pieces.
    EXPECT_TRUE(session->Undo());
    EXPECT_NEAR(OnPath(coins->transform().GetChild(0)->position()).first, 20, 0.2f);
}

TEST_F(EditSessionTest, ARayPicksTheBeatOfThePieceItMeetsAndFindsTheTrackPointUnderIt) {
    const uint64_t coins = BeatAt(20);
    const Vec3 coin = session->GroupOf(coins)->transform().GetChild(1)->position();
    // From above and behind, looking down at the coin.
    const Vec3 eye = coin + Vec3(0, 8, -6);
    // The direction need not have unit length: from 8 m above and 6 m behind, it is (0, -8, 6), 10
    // m long.
    EXPECT_EQ(session->Pick(eye, coin - eye), coins);
    // Nothing there: a ray into the sky.
    EXPECT_EQ(session->Pick(eye, Vec3(0, 1, 0)), std::nullopt);

    engine::SplinePath* path = session->path();
    const Vec3 dir = path->DirectionAtDistance(30, engine::EndOfPath::Stop);
    // The same sideways vector as in OnPath, so the spot is 1.4 m to the right of the path at 30
    // m.
    const Vec3 spot = path->PointAtDistance(30, engine::EndOfPath::Stop) + glm::normalize(Vec3(dir.z, 0, -dir.x)) * 1.4f;
    // The direction is the exact opposite of the eye's offset, so the ray passes through the spot
    // and both results can be checked against known numbers.
    const auto under = session->TrackPointUnder(spot + Vec3(2, 10, -8), Vec3(-2, -10, 8));
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->first, 30, 0.1);
    EXPECT_NEAR(under->second, 1.4, 0.05);
    // Far off the side of the track there is no place.
    EXPECT_FALSE(session->TrackPointUnder(spot + Vec3(40, 10, 0), Vec3(0, -1, 0)));
}

TEST_F(EditSessionTest, APiecesFieldIsSetOnTheLiveSceneAndUndoneInTurnWithTheBeatEdits) {
    engine::GameObject* coin = &session->GroupOf(BeatAt(20))->transform().GetChild(0)->gameObject();
    // The component is found by having a field called darkness, not by its type, so the test
    // depends on the field alone. Types without reflection data are passed over.
    engine::Component* shadow = nullptr;
    for (const auto& c : coin->components()) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
        if (info && info->FindField("darkness")) shadow = c.get();
    }
    ASSERT_NE(shadow, nullptr) << "the shipped coin casts a blob shadow";
    const engine::FieldInfo* darkness =
        engine::TypeRegistry::Find(std::type_index(typeid(*shadow)))->FindField("darkness");
    engine::WriteContext ctx(*world);
    // A field's write function turns its live value into JSON, so here it serves to read the
    // value.
    const Json before = darkness->write(*shadow, ctx);

    ASSERT_EQ(session->Select("z20 coins lane0"), std::nullopt);
    ASSERT_EQ(session->Move(22, 0), std::nullopt);
    ASSERT_EQ(session->SetPieceField(*shadow, "darkness", 0.9), std::nullopt);
    EXPECT_FLOAT_EQ(darkness->write(*shadow, ctx).get<float>(), 0.9f);
    // Neither this refusal nor the next leaves an undo step; the undos below would otherwise come
    // out of turn.
    EXPECT_TRUE(session->SetPieceField(*shadow, "darkness", "very"));  // the field's own reading refuses it
    EXPECT_TRUE(session->SetPieceField(*shadow, "nothing", 1));

    // The same by script: a path selects the piece, "Type.field" names the field.
    const std::string path = "Level1/Content/z22 coins lane0/" + coin->name;
    ASSERT_EQ(session->Run("select " + path), std::nullopt);
    const std::string type = engine::TypeRegistry::Find(std::type_index(typeid(*shadow)))->name;
    // The dot sends the value to a component of the selected piece, where a plain name such as
    // "count" would set a key of the beat.
    ASSERT_EQ(session->Run("set " + type + ".darkness 0.7"), std::nullopt);
    EXPECT_FLOAT_EQ(darkness->write(*shadow, ctx).get<float>(), 0.7f);
    const auto noSuch = session->Run("set Nothing.darkness 1");
    ASSERT_TRUE(noSuch);
    EXPECT_NE(noSuch->find("has no Nothing"), std::string::npos) << *noSuch;
    // One history holds both field and beat edits: the undos give 0.9, then the original darkness,
    // then the row back at 20.
    ASSERT_TRUE(session->Undo());  // the scripted field
    EXPECT_FLOAT_EQ(darkness->write(*shadow, ctx).get<float>(), 0.9f);
    ASSERT_TRUE(session->Undo());  // the field
    EXPECT_EQ(darkness->write(*shadow, ctx), before);
    EXPECT_NE(session->beats().Write().find("z 22: coins"), std::string::npos) << "the move stays";
    ASSERT_TRUE(session->Undo());  // the move
    EXPECT_NE(session->beats().Write().find("z 20: coins"), std::string::npos);
    // The redos run forward in the order the edits were made: the move, then 0.9, then 0.7.
    ASSERT_TRUE(session->Redo());
    ASSERT_TRUE(session->Redo());
    ASSERT_TRUE(session->Redo());
    EXPECT_FLOAT_EQ(darkness->write(*shadow, ctx).get<float>(), 0.7f);
    EXPECT_NE(session->beats().Write().find("z 22: coins"), std::string::npos);
}

TEST_F(EditSessionTest, TheArrowKeysMoveByWholeLanesFromTheNearestAndAlongTheTrackByMetres) {
    ASSERT_EQ(session->Select("z60 fruit Banana lane-2.8"), std::nullopt);
    // The first argument counts lanes and the second metres. One lane is 1.4 m, so -2.8 becomes
    // -1.4.
    ASSERT_EQ(session->Nudge(1, 0), std::nullopt);
    EXPECT_NE(session->beats().Write().find("z 60: fruit Banana, lane -1.4,"), std::string::npos);
    // Five lanes left of -1.4 would be -8.4, so the lane stops at -4.2; the 3 m forward still
    // apply in full.
    ASSERT_EQ(session->Nudge(-5, 3), std::nullopt);  // the outermost lane at most
    EXPECT_NE(session->beats().Write().find("z 63: fruit Banana, lane -4.2,"), std::string::npos);
    // A changer spans the track: across, it stays, and no undo step is made.
    ASSERT_EQ(session->Select("z56 changer Banana"), std::nullopt);
    const size_t before = session->beats().Write().size();
    ASSERT_EQ(session->Nudge(1, 0), std::nullopt);
    EXPECT_EQ(session->beats().Write().size(), before);
    EXPECT_NE(session->beats().Write().find("z 56: changer Banana\n"), std::string::npos);
    // This undo reverts the fruit's second nudge, which proves that the changer's nudge left no
    // step behind.
    ASSERT_TRUE(session->Undo());
    EXPECT_NE(session->beats().Write().find("z 60: fruit Banana, lane -1.4,"), std::string::npos);
}

TEST_F(EditSessionTest, ABeatPlacedAndSavedIsStillShownAfterAPlay) {
    ASSERT_EQ(session->Place("soldier", 120, 0), std::nullopt);
    ASSERT_EQ(session->Save(), std::nullopt) << session->status();
    ASSERT_EQ(session->Play(), std::nullopt);
    // One frame of play is enough here, since the test is about the scene that Stop puts back.
    world->Frame();
    session->Update();
    session->Stop();
    // The game still plays the copy it read at the start; the saved soldier is laid onto it again.
    const editor::Beat* soldier = session->beats().FindByGroup("z120 soldier lane0");
    ASSERT_NE(soldier, nullptr);
    engine::GameObject* group = session->GroupOf(soldier->id);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->activeInHierarchy());
    EXPECT_EQ(group->transform().childCount(), 1);
    // And every beat read from the file still has its one group.
    std::set<engine::GameObject*> groups;
    for (const auto& [id, name] : session->beats().GroupNames()) groups.insert(session->GroupOf(id));
    EXPECT_EQ(groups.size(), session->beats().size());
    EXPECT_EQ(groups.count(nullptr), 0u);
}

TEST_F(EditSessionTest, AfterASaveTheLiveSceneShowsWhatTheSavedFileHolds) {
    ASSERT_EQ(session->Select("z20 coins lane0"), std::nullopt);
    ASSERT_EQ(session->Set("count", "5"), std::nullopt);
    // Ids are held across the save instead of group pointers, because the groups are looked up
    // again once the scene shows the saved layout.
    const uint64_t coins = *session->selected();
    EXPECT_EQ(session->GroupOf(coins)->transform().childCount(), 3) << "a generated row keeps its pieces until saved";
    // The shipped data has no coin template for the palette's row to show before the save.
    ASSERT_EQ(session->Place("coins", 140, 1.4), std::nullopt);
    const uint64_t placed = *session->selected();
    ASSERT_EQ(session->Save(), std::nullopt) << session->status();
    ASSERT_NE(session->GroupOf(coins), nullptr);
    EXPECT_EQ(session->GroupOf(coins)->transform().childCount(), 5);
    ASSERT_NE(session->GroupOf(placed), nullptr);
    // No count was given, so the row gets 4 coins, the number a placed row is written with.
    EXPECT_EQ(session->GroupOf(placed)->transform().childCount(), 4);
    EXPECT_EQ(session->GroupOf(placed)->name, "z140 coins lane1.4");
    // And they still move and undo as any other.
    ASSERT_EQ(session->Move(150, 1.4), std::nullopt);
    EXPECT_NEAR(OnPath(session->GroupOf(placed)->transform().GetChild(0)->position()).first, 150, 0.2f);
    ASSERT_TRUE(session->Undo());
    EXPECT_NEAR(OnPath(session->GroupOf(placed)->transform().GetChild(0)->position()).first, 140, 0.2f);
}

TEST_F(EditSessionTest, TheEndingAreaStartsWhereTheLayoutsGroundEnds) {
    // Read from the layout's own ground tiles: where the layouts were laid to end, and the track's width.
    const layout_test::Routes routes = layout_test::ShippedRoutes();
    EXPECT_NEAR(session->limits().layoutEnd, routes.layoutEnd, 1.0f);
    EXPECT_FLOAT_EQ(session->limits().trackWidth, routes.trackWidth);
}

// In edit mode a layout changed on disk (by hand, or by the generator run outside) shows at once, and the
// edits not yet saved are laid onto the fresh scene as after a play; the editor's own save is not taken
// for such a change.
TEST_F(EditSessionTest, ALayoutChangedOnDiskShowsAtOnceWithTheEditsKept) {
    world->resources().Watch(*world);
    // Captures log messages from before the first edit, so a reload that happens too early would
    // be seen.
    engine::CaptureLogSink log;
    ASSERT_EQ(session->Select("z60 fruit Banana lane-2.8"), std::nullopt);
    ASSERT_EQ(session->Move(80, -2.8), std::nullopt);
    const uint64_t fruit = *session->selected();
    // Runs n turns of editor and world. With kPollFrames turns the session has time to notice a
    // changed file.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            session->Update();
            world->Frame();
        }
    };
    frames(EditSession::kPollFrames);
    // The empty check comes first because indexing an empty list would be out of range.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Info).empty() ||
                log.Texts(engine::LogLevel::Info)[0].find("reloaded") == std::string::npos)
        << "nothing changed on disk yet";

    // A hand-made object added to the layout's file.
    Json layout = Json::parse(ReadText(content.LayoutFile()));
    layout["children"].push_back({{"name", "HandMade"}, {"position", {0, 0, 30}}});
    {
        // The inner scope closes the stream, so the whole file is on disk before the next frames
        // look for a change.
        std::ofstream out(content.LayoutFile());
        out << layout.dump(1);
    }
    frames(EditSession::kPollFrames);
    LoadLevel* loader = LoadLevel::instance(*world).get();
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->transform().Find("Level1/HandMade"), nullptr) << "the changed file is not in the view";
    ASSERT_NE(session->GroupOf(fruit), nullptr);
    // The file on disk still has this row at 60, so finding it at 80 shows that the unsaved move
    // was applied again to the reloaded scene.
    EXPECT_NEAR(OnPath(session->GroupOf(fruit)->transform().GetChild(0)->position()).first, 80, 0.3f)
        << "the move made before the change is lost";
    // Reloading is not saving: the move is still waiting to be written.
    EXPECT_TRUE(session->dirty());
}
