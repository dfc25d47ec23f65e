// The tutorial zones: the zone's own tag picks the tutorial, its popup comes from the popup library by
// name, the game freezes until the close control resumes it, and each tutorial shows once per install,
// also after the game is started again on the same save file.
#include "tutorial/Tutorials.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "economy/Keystash2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Popup.h"
#include "tutorial/PopUpScript.h"

namespace {

using engine::CaptureLogSink;
using engine::LogLevel;

struct TutorialCase {
    const char* tag;
    const char* popupName;
    const char* flag;
};

// Every zone tag with the popup it opens and the flag that remembers it.
const TutorialCase kCases[] = {
    {"ColorDoorTut", "colorDoorTut", "DialogueAlreadyShown1"},
    {"DoorTut", "fireDespenserTut", "DialogueAlreadyShown2"},
    {"MCDoor", "multipleColorDoorTut", "DialogueAlreadyShown3"},
    {"SelectedFruitTut", "SelectedFruit", "DialogueAlreadyShown4"},
    {"CrushersTut", "CrushersTut", "DialogueAlreadyShown5"},
    {"MusicTilesTut", "MusicTilesTut", "DialogueAlreadyShown6"},
    {"JumpTut", "JumpTut", "DialogueAlreadyShown7"},
    {"SoldierTut", "SoldierTut", "DialogueAlreadyShown8"},
    {"PathClearTut", "PathClearTut", "DialogueAlreadyShown9"},
    {"BarrelMoveTut", "BarrelMoveTut", "DialogueAlreadyShown10"},
};

// A popup host with every tutorial popup (closed), and zones made on demand.
class TutorialWorld {
public:
    explicit TutorialWorld(std::unique_ptr<engine::Prefs> prefs = nullptr) {
        engine::WorldOptions options;
        options.prefs = std::move(prefs);
        w = std::make_unique<engine::World>(std::move(options));
        engine::GameObject& host = w->CreateObject("PopupHost");
        script = host.AddComponent<PopUpScript>();
        for (const TutorialCase& c : kCases) {
            engine::GameObject& p = w->CreateObject(c.popupName, &host.transform());
            p.AddComponent<engine::Popup>();
            p.SetActive(false);
        }
        engine::GameObject& visitor = w->CreateObject("Runner");
        visitor.tag = "Player";
        runner = visitor.AddComponent<engine::BoxCollider>();
    }

    Tutorials& Zone(const std::string& tag) {
        engine::GameObject& z = w->CreateObject(tag + "Zone");
        z.tag = tag;
        z.AddComponent<engine::BoxCollider>()->isTrigger = true;
        Tutorials* t = z.AddComponent<Tutorials>();
        t->popup = engine::Ref(script);
        return *t;
    }

    engine::Popup* PopupNamed(const std::string& name) const {
        engine::GameObject* o = w->FindByPath("PopupHost/" + name);
        return o ? o->GetComponent<engine::Popup>() : nullptr;
    }

    int OpenPopups() const {
        int open = 0;
        for (const TutorialCase& c : kCases) open += PopupNamed(c.popupName)->isOpen() ? 1 : 0;
        return open;
    }

    std::unique_ptr<engine::World> w;
    PopUpScript* script = nullptr;
    engine::Collider* runner = nullptr;
};

TEST(TutorialsTest, EachZoneTagOpensItsPopupStoresItsFlagAndFreezesTheGame) {
    for (const TutorialCase& c : kCases) {
        SCOPED_TRACE(c.tag);
        TutorialWorld t;
        Tutorials& zone = t.Zone(c.tag);
        t.w->Frame();
        zone.OnTriggerEnter(*t.runner);
        EXPECT_EQ(t.w->time().timeScale, 0);
        EXPECT_TRUE(Keystash2::GetBool(t.w->prefs(), c.flag));
        EXPECT_EQ(t.w->prefs().GetInt(c.flag), 1);
        ASSERT_NE(t.script->m_popup.get(), nullptr);
        EXPECT_EQ(t.script->m_popup->name(), c.popupName);
        EXPECT_TRUE(t.script->m_popup->isOpen());
        EXPECT_EQ(t.OpenPopups(), 1) << "only its own popup opens";
        // No other tutorial counts as seen.
        for (const TutorialCase& other : kCases) {
            if (&other != &c) {
                EXPECT_FALSE(t.w->prefs().HasKey(other.flag)) << other.flag;
            }
        }
    }
}

TEST(TutorialsTest, TheGameStaysFrozenWhileThePopupIsUpAndRunsAgainOnceClosed) {
    TutorialWorld t;
    Tutorials& zone = t.Zone("JumpTut");
    t.w->Frame();
    const double before = t.w->time().time;
    zone.OnTriggerEnter(*t.runner);
    engine::Popup* popup = t.PopupNamed("JumpTut");
    t.w->RunFrames(60);
    EXPECT_EQ(t.w->time().time, before) << "no game time passes while the popup is up";
    // The popup's own animation runs on unscaled time, so it opens fully while the game is frozen.
    EXPECT_EQ(popup->state(), engine::Popup::State::Shown);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    // The close control: the popup goes with its animation, the game runs again.
    t.script->TerminatePopUp();
    zone.ResumeGame();
    EXPECT_EQ(t.w->time().timeScale, 1);
    t.w->RunFrames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_GT(t.w->time().time, before + 0.5);
}

TEST(TutorialsTest, ASecondEntryOnlyLogsSeenAndTimeKeepsRunning) {
    TutorialWorld t;
    Tutorials& zone = t.Zone("DoorTut");
    t.w->Frame();
    zone.OnTriggerEnter(*t.runner);
    t.script->TerminatePopUp();
    zone.ResumeGame();
    t.w->RunFrames(30);

    CaptureLogSink log;
    zone.OnTriggerEnter(*t.runner);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Seen"});
    EXPECT_EQ(t.w->time().timeScale, 1);
    EXPECT_EQ(t.OpenPopups(), 0);
    // Another zone of the same kind later in the run is the same tutorial.
    Tutorials& again = t.Zone("DoorTut");
    t.w->Frame();
    again.OnTriggerEnter(*t.runner);
    EXPECT_EQ(t.w->time().timeScale, 1);
    EXPECT_EQ(t.OpenPopups(), 0);
}

TEST(TutorialsTest, AZoneWithAnUnknownTagShowsNothingStoresNothingAndWarnsOnce) {
    TutorialWorld t;
    for (const char* tag : {"Untagged", "jumptut", "JumpTut "}) {
        SCOPED_TRACE(tag);
        Tutorials& zone = t.Zone(tag);
        t.w->Frame();
        CaptureLogSink log;
        zone.OnTriggerEnter(*t.runner);
        zone.OnTriggerEnter(*t.runner);
        EXPECT_EQ(t.w->time().timeScale, 1);
        EXPECT_EQ(t.script->m_popup.get(), nullptr);
        EXPECT_EQ(t.OpenPopups(), 0);
        EXPECT_EQ(t.w->prefs().DumpJson(), "{}");
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find(tag), std::string::npos);
    }
}

TEST(TutorialsTest, AMissingPopupStillMarksTheTutorialSeenAndFreezes) {
    struct Case {
        const char* what;
        bool renamePopup;  // the library has no popup of that name
        bool noScript;     // the zone's popup field is empty and the scene has no active popup host
    };
    for (Case c : {Case{"no popup of that name", true, false}, Case{"no popup script", false, true}}) {
        SCOPED_TRACE(c.what);
        TutorialWorld t;
        if (c.renamePopup) t.script->soldierTut = "NoSuchPopup";
        Tutorials& zone = t.Zone("SoldierTut");
        if (c.noScript) {
            zone.popup = nullptr;
            t.script->gameObject().SetActive(false);
        }
        t.w->Frame();
        zone.OnTriggerEnter(*t.runner);
        EXPECT_TRUE(Keystash2::GetBool(t.w->prefs(), "DialogueAlreadyShown8"));
        EXPECT_EQ(t.w->time().timeScale, 0);
        EXPECT_EQ(t.script->m_popup.get(), nullptr);
        EXPECT_EQ(t.OpenPopups(), 0);
        // Closing with nothing shown is harmless.
        t.script->TerminatePopUp();
    }
}

TEST(TutorialsTest, OnlyAStoredOneCountsAsSeen) {
    // A flag written by something else as 2 or -1 is not "true": the tutorial still shows.
    for (int32_t stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        TutorialWorld t;
        t.w->prefs().SetInt("DialogueAlreadyShown6", stored);
        Tutorials& zone = t.Zone("MusicTilesTut");
        t.w->Frame();
        zone.OnTriggerEnter(*t.runner);
        EXPECT_TRUE(t.PopupNamed("MusicTilesTut")->isOpen());
        EXPECT_EQ(t.w->prefs().GetInt("DialogueAlreadyShown6"), 1);
    }
}

class TutorialsOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("gobble-tutorials-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(TutorialsOnDiskTest, EachTutorialShowsOncePerInstallAcrossARestart) {
    const std::filesystem::path file = dir / "prefs.db";
    {
        TutorialWorld first(engine::Prefs::Open(file));
        Tutorials& zone = first.Zone("CrushersTut");
        first.w->Frame();
        zone.OnTriggerEnter(*first.runner);
        EXPECT_TRUE(first.PopupNamed("CrushersTut")->isOpen());
    }
    // The game starts again on the same save file: that tutorial is seen, the others are not.
    TutorialWorld second(engine::Prefs::Open(file));
    Tutorials& crushers = second.Zone("CrushersTut");
    Tutorials& barrels = second.Zone("BarrelMoveTut");
    second.w->Frame();
    CaptureLogSink log;
    crushers.OnTriggerEnter(*second.runner);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Seen"});
    EXPECT_EQ(second.w->time().timeScale, 1);
    EXPECT_FALSE(second.PopupNamed("CrushersTut")->isOpen());
    barrels.OnTriggerEnter(*second.runner);
    EXPECT_TRUE(second.PopupNamed("BarrelMoveTut")->isOpen());
    EXPECT_EQ(second.w->time().timeScale, 0);
}

}  // namespace
