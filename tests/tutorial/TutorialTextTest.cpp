// The paged help text: it opens on page 0 with the previous control hidden, steps one page per press
// without running off either end, and the next control goes away from the ninth page on.
#include "tutorial/tutorialText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using engine::CaptureLogSink;
using engine::LogLevel;

class TutorialTextTest : public ::testing::Test {
protected:
    // The help panel, laid out inactive as a scene would have it, with `count` pages all shown.
    tutorialText& Help(int count) {
        engine::GameObject& panel = world.CreateObject("Help");
        panel.SetActive(false);
        help = panel.AddComponent<tutorialText>();
        for (int i = 0; i < count; ++i) {
            pages.push_back(&world.CreateObject("Page" + std::to_string(i), &panel.transform()));
            help->TutorialText.emplace_back(pages.back());
        }
        next = &world.CreateObject("Next", &panel.transform());
        previous = &world.CreateObject("Previous", &panel.transform());
        help->NextButton = engine::Ref(next);
        help->PreviousButton = engine::Ref(previous);
        panel.SetActive(true);
        return *help;
    }
    // Which pages show, as "0100...".
    std::string Shown() const {
        std::string s;
        for (auto* p : pages) s += p->activeSelf() ? '1' : '0';
        return s;
    }

    engine::World world;
    tutorialText* help = nullptr;
    std::vector<engine::GameObject*> pages;
    engine::GameObject* next = nullptr;
    engine::GameObject* previous = nullptr;
};

TEST_F(TutorialTextTest, OpensOnTheFirstPageWithThePreviousControlHidden) {
    tutorialText& h = Help(3);
    EXPECT_EQ(h.ID, 0);
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    // The laid-out pages other than the first are left as they were; stepping hides the one it leaves.
    EXPECT_TRUE(pages[0]->activeSelf());
    h.NextMessage();
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf());
}

TEST_F(TutorialTextTest, StepsForwardToTheLastPageAndStopsThere) {
    struct Case {
        int pages;
        int presses;
        int id;            // page shown after the presses
        bool nextShown;    // the next control hides from index 8 on
        int pressedLines;  // one "Pressed" per page actually turned
    };
    const Case cases[] = {
        {3, 5, 2, true, 2},  // with fewer than nine pages the next control never hides
        {9, 7, 7, true, 7},      {9, 8, 8, false, 8},   // the ninth page of nine
        {9, 12, 8, false, 8},    {12, 8, 8, false, 8},  // more pages: it hides at index 8 all the same
        {12, 10, 10, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, " + std::to_string(c.presses) + " presses");
        pages.clear();
        tutorialText& h = Help(c.pages);
        for (auto* p : pages) p->SetActive(false);
        pages[0]->SetActive(true);
        CaptureLogSink log;
        for (int i = 0; i < c.presses; ++i) h.NextMessage();
        EXPECT_EQ(h.ID, c.id);
        EXPECT_EQ(next->activeSelf(), c.nextShown);
        EXPECT_TRUE(previous->activeSelf());
        std::string expected(static_cast<size_t>(c.pages), '0');
        expected[static_cast<size_t>(c.id)] = '1';
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  std::vector<std::string>(static_cast<size_t>(c.pressedLines), "Pressed"));
    }
}

TEST_F(TutorialTextTest, StepsBackToTheFirstPageAndHidesThePreviousControlThere) {
    tutorialText& h = Help(10);
    for (auto* p : pages) p->SetActive(false);
    pages[0]->SetActive(true);
    for (int i = 0; i < 9; ++i) h.NextMessage();
    ASSERT_EQ(h.ID, 9);
    ASSERT_FALSE(next->activeSelf());
    h.PreviousMessage();
    EXPECT_EQ(h.ID, 8);
    EXPECT_TRUE(next->activeSelf()) << "every step back shows the next control";
    for (int i = 0; i < 8; ++i) h.PreviousMessage();
    EXPECT_EQ(h.ID, 0);
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_EQ(Shown(), "1000000000");
}

TEST_F(TutorialTextTest, PreviousOnTheFirstPageOnlyShowsTheNextControl) {
    tutorialText& h = Help(9);
    next->SetActive(false);
    CaptureLogSink log;
    h.PreviousMessage();
    EXPECT_EQ(h.ID, 0);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(previous->activeSelf());
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TutorialTextTest, NoPagesIsHarmless) {
    tutorialText& h = Help(0);
    h.NextMessage();
    h.PreviousMessage();
    EXPECT_EQ(h.ID, 0);
    EXPECT_TRUE(next->activeSelf());
}

}  // namespace
