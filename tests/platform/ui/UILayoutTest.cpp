// UI layout (anchored rectangles on any screen size), draw order and hit-testing, rich-text runs and
// image fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// screen and expected are in screen pixels, while position and sizeDelta are in canvas units,
// which the canvas scale turns into pixels. y grows upwards: an anchor of 0 is the bottom edge and
// 1 the top.
struct LayoutCase {
    const char* name;
    Vec2 screen;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    ScreenRect expected;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectangleForTheScreenSize) {
    const LayoutCase& c = GetParam();
    World world;
    UISystem::Of(world).SetScreenSize(c.screen);
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>()->matchWidthOrHeight = c.match;
    GameObject& e = world.CreateObject("Element", &root.transform());
    auto* rt = e.AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    // Read straight after the fields are set, with no frame in between, so the rectangle has to
    // follow the current field values.
    const ScreenRect r = rt->screenRect();
    // The tolerance covers float rounding, mainly in the case whose scale is a square root.
    EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01f);
}

// The canvas is made for 1080 x 1920.
const float kTall = std::sqrt(1.25f);  // 1080 x 2400 with width and height matched half and half
// With match 0.5 the scale is the square root of the width ratio times the height ratio. For 1080
// x 2400 that is 1 times 1.25, giving about 1.118. Anchors at opposite corners make sizeDelta a
// difference from the parent's size, so -40 leaves 20 units on each side, about 22.4 pixels. In
// TopRightCorner the pivot sits 10 in from the corner: x runs from 1080 - 10 - 100 = 970 to 1070.
// MatchWidth ignores the height, so its scale is 540 / 1080 = 0.5 and the box is 100 x 50 around
// (270, 960).
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"Centred",
                   {1080, 1920},
                   0.5f,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {{440, 910}, {640, 1010}}},
        LayoutCase{"HalfSizeScreen",
                   {540, 960},
                   0.5f,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {{220, 455}, {320, 505}}},
        LayoutCase{"Offset",
                   {1080, 1920},
                   0.5f,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {100, -50},
                   {200, 100},
                   {{540, 860}, {740, 960}}},
        LayoutCase{"TopRightCorner",
                   {1080, 1920},
                   0.5f,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {{970, 1860}, {1070, 1910}}},
        LayoutCase{"StretchedWithMargins",
                   {1080, 2400},
                   0.5f,
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {-40, -40},
                   {{20 * kTall, 20 * kTall}, {1080 - 20 * kTall, 2400 - 20 * kTall}}},
        // Matching the width on a narrow screen: everything at half size, centred in the height.
        LayoutCase{"MatchWidth",
                   {540, 1920},
                   0.0f,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {{220, 935}, {320, 985}}},
        LayoutCase{"BottomBar",
                   {1080, 1920},
                   0.5f,
                   {0, 0},
                   {1, 0},
                   {.5f, 0},
                   {0, 30},
                   {0, 120},
                   {{0, 30}, {1080, 150}}}),
    [](const auto& info) { return std::string(info.param.name); });

class UITest : public ::testing::Test {
protected:
    // No screen size is set, and the expected numbers in these tests hold for 1080 x 1920. There
    // one canvas unit is one pixel and the canvas centre is (540, 960).
    UITest() {
        GameObject& c = world.CreateObject("Canvas");
        canvas = c.AddComponent<Canvas>();
    }
    // A rectangle centred at `at` (reference pixels from the canvas centre) of `size`.
    GameObject& Box(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        // Siblings are drawn in creation order, so the order in which a test makes its boxes
        // decides which one is on top.
        GameObject& o = world.CreateObject(name, parent ? &parent->transform() : &canvas->transform());
        auto* rt = o.AddComponent<RectTransform>();
        // Anchors and pivot keep their defaults, which place the box around the parent's centre;
        // tests that need others change them afterwards.
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return o;
    }
    GameObject& ImageBox(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = Box(name, at, size, parent);
        o.AddComponent<Image>();
        return o;
    }
    // Gives nullptr both when nothing is hit and when the hit graphic has no handler. A test that
    // must tell these apart calls Raycast itself.
    GameObject* HandlerAt(Vec2 p) { return UISystem::Of(world).Raycast(p).handler; }

    World world;
    Canvas* canvas = nullptr;
};

TEST_F(UITest, NestedRectanglesFollowTheirParentAndItsScale) {
    GameObject& panel = Box("Panel", {0, 0}, {400, 400});
    GameObject& corner = Box("Corner", {0, 0}, {50, 50}, &panel);
    auto* rt = corner.GetComponent<RectTransform>();
    // Anchors and pivot at zero pin the child's lower left corner to the panel's. The panel spans
    // 340 to 740 across and 760 to 1160 up, so the child starts at (340, 760).
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0, 0);
    EXPECT_EQ(rt->screenRect(), (ScreenRect{{340, 760}, {390, 810}}));
    // A pop-in animation scales the panel about its pivot; children scale with it.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale about the panel's centre (540, 960) moves its corner from 200 away to 100 away,
    // to (440, 860), and the child's 50 units cover 25 pixels.
    EXPECT_EQ(rt->screenRect(), (ScreenRect{{440, 860}, {465, 885}}));
    EXPECT_EQ(rt->rectSize(), Vec2(50, 50)) << "the size in canvas units does not scale";
}

TEST_F(UITest, SetSizeKeepsTheAnchors) {
    GameObject& bar = Box("Bar", {0, 0}, {0, 0});
    auto* rt = bar.GetComponent<RectTransform>();
    rt->anchorMin = {0.25f, 0.5f};
    rt->anchorMax = {0.75f, 0.5f};
    // The anchors span half of the 1080 wide canvas, 540 units, and sizeDelta is added to that
    // span. To reach a width of 82 it must become 82 - 540 = -458. Vertically the anchors
    // coincide, so sizeDelta is the height itself.
    rt->SetSize({82, 90});
    EXPECT_EQ(rt->rectSize(), Vec2(82, 90));
    EXPECT_EQ(rt->anchorMin, Vec2(0.25f, 0.5f));
    EXPECT_EQ(rt->sizeDelta, Vec2(82 - 540, 90));
}

TEST_F(UITest, TheTopmostTouchableElementTakesTheTouch) {
    GameObject& back = ImageBox("Back", {0, 0}, {300, 300});
    back.AddComponent<Button>();
    GameObject& front = ImageBox("Front", {100, 0}, {300, 300});
    front.AddComponent<Button>();
    // Back covers x from 390 to 690 and Front from 490 to 790, so 590 lies in both and 400 in Back
    // alone.
    const Vec2 overlap{590, 960}, backOnly{400, 960};
    EXPECT_EQ(HandlerAt(overlap), &front) << "the later sibling is drawn on top";
    EXPECT_EQ(HandlerAt(backOnly), &back);
    EXPECT_EQ(HandlerAt({10, 10}), nullptr);

    // A label over the buttons lets touches through; a panel image stops them even without a handler.
    GameObject& label = Box("Label", {0, 0}, {1000, 1000});
    label.AddComponent<Text>();
    EXPECT_EQ(HandlerAt(overlap), &front);
    GameObject& blocker = ImageBox("Blocker", {0, 0}, {1000, 1000});
    // The full result is needed here: graphic shows that the blocker stopped the touch, while a
    // null handler alone would look like a miss.
    const auto hit = UISystem::Of(world).Raycast(overlap);
    EXPECT_EQ(hit.graphic, blocker.GetComponent<Image>());
    EXPECT_EQ(hit.handler, nullptr);
    blocker.SetActive(false);
    EXPECT_EQ(HandlerAt(overlap), &front);

    // The touch goes to the nearest handler among the hit element and its ancestors.
    GameObject& icon = ImageBox("Icon", {0, 0}, {20, 20}, &back);
    // Front covers the icon's centre and is drawn after Back and its children, so it would take
    // the touch if left active. The icon has no Button of its own, which sends the touch up to
    // Back.
    front.SetActive(false);
    EXPECT_EQ(HandlerAt(icon.GetComponent<RectTransform>()->screenRect().center()), &back);
}

TEST_F(UITest, HigherCanvasesDrawAndTakeTouchesFirst) {
    GameObject& popupRoot = world.CreateObject("Popup");
    // The sorting order outranks creation order across canvases, which is why the Hud made further
    // down stays beneath this popup.
    popupRoot.AddComponent<Canvas>()->sortingOrder = 5;
    GameObject& popupButton = world.CreateObject("Ok", &popupRoot.transform());
    popupButton.AddComponent<RectTransform>()->sizeDelta = {500, 500};
    popupButton.AddComponent<Image>();
    popupButton.AddComponent<Button>();
    // Created later but on the lower canvas.
    GameObject& hud = ImageBox("Hud", {0, 0}, {500, 500});
    hud.AddComponent<Button>();
    EXPECT_EQ(HandlerAt({540, 960}), &popupButton);
    const auto draw = UISystem::Of(world).DrawList();
    // Just the two images count as entries, since the canvases and buttons draw nothing
    // themselves. The list runs from back to front, so its last entry is the topmost graphic.
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw.back().graphic, popupButton.GetComponent<Image>());

    popupRoot.SetActive(false);
    EXPECT_EQ(HandlerAt({540, 960}), &hud);
    world.Destroy(&popupRoot);
    world.Frame();
    // The same answer as before the destruction, now with the popup canvas gone instead of
    // inactive: the UI system must not go on using a canvas that was destroyed.
    EXPECT_EQ(HandlerAt({540, 960}), &hud);
}

TEST_F(UITest, ADisabledImageIsNeitherDrawnNorTouched) {
    GameObject& b = ImageBox("B", {0, 0}, {100, 100});
    b.AddComponent<Button>();
    // The Button stays enabled. Touches find a handler through a graphic, so switching off the
    // image also puts the button out of reach.
    b.GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(UISystem::Of(world).DrawList().empty());
    EXPECT_EQ(HandlerAt({540, 960}), nullptr);
}

// Each expected run lists its text, bold, italic, colour and font size, in that order.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> expected;
};

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, Runs) {
    const RichCase& c = GetParam();
    World world;
    auto* label = world.CreateObject("Label").AddComponent<Text>();
    label->text = c.text;
    // Set explicitly because runs outside a size tag take the label's own size, the 30 in the
    // expected values. The colour is left at its default, which the cases expect to be white.
    label->fontSize = 30;
    EXPECT_EQ(label->runs(), c.expected);
    EXPECT_EQ(label->text, c.text) << "the string is kept as written";
}

// A tag takes effect when it is known, has a usable value and is closed in the right order;
// otherwise it stays in the text. In Crossed, the italic pair holds, so "<b>x" is plain text and
// "y</b>z" is italic with the stray close kept. Nested tags add up: y has the red and the 50 from
// outside plus its own italic. No empty runs appear between adjacent tags, and an empty string
// gives no runs at all. The short #F00 equals #FF0000, and alpha 80 in hex is 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Collect 5 \n Food", {{"Collect 5 \n Food", false, false, kWhite, 30}}},
        RichCase{"Empty", "", {}},
        RichCase{"Bold",
                 "a<b>b</b>c",
                 {{"a", false, false, kWhite, 30},
                  {"b", true, false, kWhite, 30},
                  {"c", false, false, kWhite, 30}}},
        RichCase{"Nested",
                 "<color=#FF0000><size=50>x<i>y</i></size></color>",
                 {{"x", false, false, kRed, 50}, {"y", false, true, kRed, 50}}},
        RichCase{"NamedColourWithAlpha",
                 "<color=red>r</color><color=#00FF0080>g</color>",
                 {{"r", false, false, kRed, 30}, {"g", false, false, Color::FromRgb8(0, 255, 0, 128), 30}}},
        RichCase{"QuotedValue", "<color=\"#F00\">r</color>", {{"r", false, false, kRed, 30}}},
        RichCase{"Unclosed", "<b>all", {{"<b>all", false, false, kWhite, 30}}},
        RichCase{"StrayClose", "x</b>y", {{"x</b>y", false, false, kWhite, 30}}},
        RichCase{"Crossed",
                 "<b>x<i>y</b>z</i>",
                 {{"<b>x", false, false, kWhite, 30}, {"y</b>z", false, true, kWhite, 30}}},
        RichCase{"BadValues",
                 "<color=nothex>a</color><size=0>b</size>",
                 {{"<color=nothex>a</color><size=0>b</size>", false, false, kWhite, 30}}},
        RichCase{"UnknownTag", "<u>a</u>", {{"<u>a</u>", false, false, kWhite, 30}}},
        RichCase{"AngleBrackets", "1 < 2 > 0 <", {{"1 < 2 > 0 <", false, false, kWhite, 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, OffKeepsTagsAsText) {
    World world;
    auto* label = world.CreateObject("Label").AddComponent<Text>();
    label->text = "<b>x</b>";
    label->richText = false;
    // An assertion that stops the test, because the next line indexes the first run.
    ASSERT_EQ(label->runs().size(), 1u);
    EXPECT_EQ(label->runs()[0].text, "<b>x</b>");
    // runs() was already called with the switch off. A result kept from that call would be wrong
    // now, so a change of either richText or text has to be noticed on the next read.
    label->richText = true;
    EXPECT_EQ(label->plainText(), "x") << "runs follow the switch";
    label->text = "<i>y</i>";
    EXPECT_TRUE(label->runs()[0].italic) << "and the string";
}

TEST(ImageFill, ClampedAndCut) {
    World world;
    auto* img = world.CreateObject("Ring").AddComponent<Image>();
    img->type = Image::Type::Filled;
    // Out-of-range amounts are pulled to the nearest end instead of being refused: 1.7 becomes 1
    // and -3 becomes 0.
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f) << "1 and above show the whole image";
    img->SetFillAmount(-3);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    img->SetFillAmount(0.25f);
    EXPECT_EQ(img->RadialFraction(), 0.25f);
    // What fillOrigin means depends on how the image is filled: here 2 gives a start angle of 0
    // degrees, while in the straight fills below it picks an edge.
    img->fillOrigin = 2;
    EXPECT_EQ(img->RadialStartDegrees(), 0.0f) << "from the top";

    // Width and height differ so that a mixed-up axis would show. At a fill of 0.25, a horizontal
    // cut is 25 wide and a vertical one 12.5 high.
    const ScreenRect full{{0, 0}, {100, 50}};
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    EXPECT_EQ(img->FilledRect(full), (ScreenRect{{0, 0}, {25, 50}}));
    // Origin 1 keeps the right end: the visible part starts at 100 - 25 = 75.
    img->fillOrigin = 1;
    EXPECT_EQ(img->FilledRect(full), (ScreenRect{{75, 0}, {100, 50}}));
    img->fillMethod = Image::FillMethod::Vertical;
    // For a vertical fill, origin 0 keeps the edge with the lowest y, and the full width remains.
    img->fillOrigin = 0;
    EXPECT_EQ(img->FilledRect(full), (ScreenRect{{0, 0}, {100, 12.5f}}));
    // The fill amount is still 0.25, but it counts only for the Filled type. A Simple image shows
    // its whole rectangle and reports a radial fraction of 1.
    img->type = Image::Type::Simple;
    EXPECT_EQ(img->FilledRect(full), full);
    EXPECT_EQ(img->RadialFraction(), 1.0f);
}

}  // namespace
