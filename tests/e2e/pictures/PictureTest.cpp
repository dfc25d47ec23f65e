// What a player sees, checked on screenshots of the real game (SDL's offscreen driver): the pick-ups differ
// in outline, not only in colour; every pick-up and the runner stand on a shadow; the menu keeps its
// rounded, shadowed style at the phone's two sizes; the runner grows on screen as it eats; a wall breaks
// into flying bricks and dust. Each check compares regions of a picture, never exact pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../E2eSupport.h"
#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/TutorialsSeen.h"

namespace {

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    float Saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const unsigned char* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    // The mean brightness of a square patch of side 2 * half + 1.
    float Luma(int x, int y, int half = 4) const {
        float sum = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) sum += At(x + dx, y + dy).Luma();
        return sum / static_cast<float>((2 * half + 1) * (2 * half + 1));
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

// One connected patch of marked pixels: its box and its area.
struct Blob {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, area = 0;
    float cx() const { return 0.5f * static_cast<float>(x0 + x1); }
    float cy() const { return 0.5f * static_cast<float>(y0 + y1); }
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    float Aspect() const { return static_cast<float>(h()) / static_cast<float>(w()); }
    float Fill() const { return static_cast<float>(area) / static_cast<float>(w() * h()); }
};

template <class Pred>
std::vector<Blob> Blobs(const Picture& p, Pred marked, int minArea) {
    std::vector<char> seen(static_cast<size_t>(p.width * p.height), 0);
    std::vector<Blob> out;
    std::vector<int> stack;
    for (int start = 0; start < p.width * p.height; ++start) {
        if (seen[static_cast<size_t>(start)] || !marked(p.At(start % p.width, start / p.width))) continue;
        Blob b;
        stack.assign(1, start);
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % p.width, y = i / p.width;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
            ++b.area;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= p.width || n[1] >= p.height) continue;
                const int j = n[1] * p.width + n[0];
                if (seen[static_cast<size_t>(j)] || !marked(p.At(n[0], n[1]))) continue;
                seen[static_cast<size_t>(j)] = 1;
                stack.push_back(j);
            }
        }
        if (b.area >= minArea) out.push_back(b);
    }
    return out;
}

// Under the sanitizers the GL driver's own allocations cannot be told apart from ours (see ScreenshotTest).
const std::string kEnv =
    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";

// A moment of the game: a scene, optionally played by a script (the first run's unless named), after a
// number of frames; a returning player's save has seen every tutorial, so no popup stops a long run.
struct Moment {
    std::string scene;
    bool scripted;
    int frames;
    int width = 540, height = 960;
    std::string script = "first_run.txt";
    bool returning = false;
    // A returning player's ordinary levels won; with `bonusDue` the bonus level comes next.
    int levelsWon = 0;
    bool bonusDue = false;
    std::string Key() const {
        return scene + (scripted ? "+" + script : "") + (returning ? "+returning" : "") + "+won" +
               std::to_string(levelsWon) + (bonusDue ? "+bonus" : "") + "@" + std::to_string(frames) + "/" +
               std::to_string(width);
    }
};

// Each moment is rendered once for the whole suite; the game is deterministic at its fixed frame time.
class Pictures : public ::testing::Test {
protected:
    static const Picture& Shot(const Moment& m) { return *Shots({m})[0]; }

    // Renders the moments not rendered yet side by side (one process each), so long runs cost one wait.
    static std::vector<const Picture*> Shots(const std::vector<Moment>& moments) {
        static std::map<std::string, Picture> cache;
        static int made = 0;
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) / ("gobble-pictures-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::vector<std::pair<const Moment*, std::string>> todo;
        std::string all;
        for (const Moment& m : moments) {
            if (cache.count(m.Key()) || std::any_of(todo.begin(), todo.end(),
                                                    [&](const auto& t) { return t.first->Key() == m.Key(); }))
                continue;
            const std::string name = std::to_string(made++);
            const std::filesystem::path save = dir / ("save" + name);
            if (m.returning) {
                std::filesystem::create_directories(save);
                std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(save / "prefs.db");
                if (!prefs) ADD_FAILURE() << "the returning player's save does not open";
                if (prefs) {
                    tutorial_test::MarkTutorialsSeen(*prefs);
                    prefs->SetInt(SaveKeys::kLevel, m.levelsWon);
                    prefs->SetInt(SaveKeys::kBonusLevelCount, m.bonusDue ? 0 : 1);
                }
            }
            std::string cmd = kEnv + " " + Quote(GOBBLE_DESKTOP_EXE) + " --content " +
                              Quote(GOBBLE_PROJECT_DATA_DIR) + " --scene " + m.scene + " --width " +
                              std::to_string(m.width) + " --height " + std::to_string(m.height) +
                              " --frames " + std::to_string(m.frames) + " --screenshot " +
                              Quote((dir / (name + ".png")).string()) + " --data " + Quote(save.string());
            if (m.scripted)
                cmd += " --script " + Quote(std::string(GOBBLE_PROJECT_DATA_DIR) + "/scripts/" + m.script);
            cmd += " >" + Quote((dir / (name + ".txt")).string()) + " 2>&1";
            all += "(" + cmd + ") & ";
            todo.emplace_back(&m, name);
        }
        if (!todo.empty()) RunCommand(all + "wait");
        for (const auto& [m, name] : todo) {
            Picture p;
            const std::filesystem::path shot = dir / (name + ".png");
            int n = 0;
            if (unsigned char* data = stbi_load(shot.string().c_str(), &p.width, &p.height, &n, 4)) {
                p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
                stbi_image_free(data);
            }
            if (p.rgba.empty())
                ADD_FAILURE() << m->Key() << ": no picture\n" << ReadFile(dir / (name + ".txt"));
            cache.emplace(m->Key(), std::move(p));
        }
        std::vector<const Picture*> out;
        for (const Moment& m : moments) out.push_back(&cache.at(m.Key()));
        return out;
    }
};

// Pick-ups stand out from the showcase's grey stage by colour; the stage, its shadows and the sky do not.
bool PickUpPixel(const Rgb& c) {
    const bool sky = c.b > c.r + 60 && c.b > c.g + 20;
    return c.Saturation() > 60 && !sky;
}

// The showcase's pick-ups in its rows, near to far (bottom of the screen up), left to right.
std::map<std::string, Blob> ShowcaseItems(const Picture& p) {
    std::vector<Blob> blobs = Blobs(p, PickUpPixel, 400);
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.cy() > b.cy(); });
    const std::vector<std::vector<std::string>> rows = {
        {"Apple", "Banana", "WaterMelon"}, {"Goat", "Key", "Coin"}, {"G_Apple"}};
    std::map<std::string, Blob> items;
    size_t at = 0;
    for (const auto& row : rows) {
        if (at + row.size() > blobs.size()) break;
        std::vector<Blob> cells(blobs.begin() + static_cast<long>(at),
                                blobs.begin() + static_cast<long>(at + row.size()));
        std::sort(cells.begin(), cells.end(), [](const Blob& a, const Blob& b) { return a.cx() < b.cx(); });
        for (size_t k = 0; k < row.size(); ++k) items[row[k]] = cells[k];
        at += row.size();
    }
    return items;
}

const Moment kShowcase{"showcase", false, 2};

TEST_F(Pictures, PickUpsDifferInOutlineNotOnlyInColour) {
    const Picture& p = Shot(kShowcase);
    ASSERT_FALSE(p.rgba.empty());
    std::map<std::string, Blob> items = ShowcaseItems(p);
    ASSERT_EQ(items.size(), 7u) << "one patch per pick-up on the stage";
    // A player who cannot tell the colours apart still tells these apart: by the outline's proportions
    // or by how much of its box the outline fills.
    const std::pair<const char*, const char*> mustDiffer[] = {
        {"Apple", "Banana"},      {"Apple", "WaterMelon"}, {"Apple", "Goat"},
        {"Banana", "WaterMelon"}, {"Banana", "Goat"},      {"WaterMelon", "Goat"},
        {"Coin", "Key"},          {"Coin", "Goat"},        {"Key", "Apple"}};
    for (const auto& [a, b] : mustDiffer) {
        const Blob& x = items[a];
        const Blob& y = items[b];
        const bool differ =
            std::abs(std::log(x.Aspect() / y.Aspect())) > 0.2f || std::abs(x.Fill() - y.Fill()) > 0.12f;
        EXPECT_TRUE(differ) << a << " (aspect " << x.Aspect() << ", fill " << x.Fill() << ") and " << b
                            << " (aspect " << y.Aspect() << ", fill " << y.Fill() << ") have one outline";
    }
}

// Half a second on, the coin has turned toward edge-on and the key has turned too: their outlines narrow.
TEST_F(Pictures, CoinsSpinAndKeysTurn) {
    const Picture& first = Shot(kShowcase);
    const Picture& later = Shot({"showcase", false, 30});
    ASSERT_FALSE(first.rgba.empty());
    ASSERT_FALSE(later.rgba.empty());
    std::map<std::string, Blob> a = ShowcaseItems(first), b = ShowcaseItems(later);
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_LT(b["Coin"].w(), a["Coin"].w() * 2 / 3) << "coin " << a["Coin"].w() << " then " << b["Coin"].w();
    EXPECT_LT(b["Key"].w(), a["Key"].w() * 9 / 10) << "key " << a["Key"].w() << " then " << b["Key"].w();
    // The fruit hold still: the same outline both times.
    EXPECT_NEAR(b["Apple"].w(), a["Apple"].w(), 2);
}

TEST_F(Pictures, EveryPickUpStandsOnASoftShadow) {
    const Picture& p = Shot(kShowcase);
    ASSERT_FALSE(p.rgba.empty());
    for (const auto& [name, b] : ShowcaseItems(p)) {
        // The camera looks down from in front: the blob under the pick-up shows just below its outline.
        float darkest = 1e9f;
        for (int y = b.y1 + 4; y < b.y1 + 60; y += 4)
            darkest = std::min(darkest, p.Luma(static_cast<int>(b.cx()), y, 3));
        // The bare stage level with the shadow, well to the side of every pick-up of the row.
        const float stage = p.Luma(static_cast<int>(b.cx()) + b.w() / 2 + 40, b.y1 + 30, 3);
        EXPECT_LT(darkest, 0.85f * stage) << name << ": shadow " << darkest << ", stage " << stage;
        // Soft: the blob's middle is darker than its rim, which fades into the stage.
        const float rim = p.Luma(static_cast<int>(b.cx()) + b.w() / 2 - 2, b.y1 + 20, 1);
        EXPECT_GT(rim, darkest + 4) << name;
    }
}

// The start button's corner pixel shows what is behind the button; a little inside, along its edge, the
// button's own colour: the corner is round. Its label is light with a dark shadow.
struct MenuCase {
    int width, height;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class MenuStyle : public Pictures, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuStyle, StartButtonIsRoundedAndItsLabelHasAShadow) {
    const MenuCase c = GetParam();
    const Picture& p = Shot({"game", true, 30, c.width, c.height});
    ASSERT_FALSE(p.rgba.empty());
    ASSERT_EQ(p.width, c.width);
    // The canvas's 720 x 1280 reference, matched half by width and half by height.
    const float scale =
        std::sqrt(static_cast<float>(c.width) / 720.0f * static_cast<float>(c.height) / 1280.0f);
    // The button: 420 x 112 with its centre 0.234 of the height up from the bottom edge.
    const float cx = 0.5f * static_cast<float>(c.width), cy = 0.766f * static_cast<float>(c.height);
    const float hw = 210 * scale, hh = 56 * scale;
    auto orange = [](const Rgb& k) { return k.r > 200 && k.g > 80 && k.g < 150 && k.b < 110; };
    const int inset = static_cast<int>(std::ceil(2 * scale));
    EXPECT_TRUE(orange(p.At(static_cast<int>(cx), static_cast<int>(cy - hh) + inset + 2)))
        << "the button is where the menu puts it";
    EXPECT_FALSE(orange(p.At(static_cast<int>(cx - hw) + inset, static_cast<int>(cy - hh) + inset)))
        << "a square corner";
    EXPECT_TRUE(orange(p.At(static_cast<int>(cx - hw) + inset, static_cast<int>(cy)))) << "the left edge";
    // The label: light letters, and under them the darker copy that keeps them readable over bright scenes.
    const int x0 = static_cast<int>(cx - hw), x1 = static_cast<int>(cx + hw);
    const int y0 = static_cast<int>(cy - hh), y1 = static_cast<int>(cy + hh);
    const float area = (2 * hw) * (2 * hh);
    const int light =
        p.Count(x0, y0, x1, y1, [](const Rgb& k) { return k.r > 235 && k.g > 225 && k.b > 215; });
    const int shaded =
        p.Count(x0, y0, x1, y1, [](const Rgb& k) { return k.r > 120 && k.r < 200 && k.g < 90 && k.b < 70; });
    EXPECT_GT(light, 0.02f * area);
    EXPECT_GT(shaded, 0.01f * area);
    // The coin counter's icon in the top-right corner: gold rim and face.
    const int gold = p.Count(c.width * 3 / 4, 0, c.width, c.height / 8,
                             [](const Rgb& k) { return k.r > 200 && k.g > 140 && k.g < 215 && k.b < 90; });
    EXPECT_GT(gold, static_cast<int>(600 * scale * scale));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MenuStyle, ::testing::Values(MenuCase{540, 960}, MenuCase{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The runner's dress and shorts: a saturated blue that neither the track, the fruit nor the sky has.
bool RunnerPixel(const Rgb& c) {
    return c.b > c.g + 50 && c.b > c.r + 50 && c.g < 190;
}

// Before the first apple row and after it (the first run's script: start at 1 s, then straight on).
const Moment kBeforeEating{"game", true, 200};
const Moment kAfterEating{"game", true, 560};

TEST_F(Pictures, TheRunnerCoversMoreOfTheScreenAfterEating) {
    const Picture& before = Shot(kBeforeEating);
    const Picture& after = Shot(kAfterEating);
    ASSERT_FALSE(before.rgba.empty());
    ASSERT_FALSE(after.rgba.empty());
    const int a = before.Count(100, 200, 440, 760, RunnerPixel);
    const int b = after.Count(100, 200, 440, 760, RunnerPixel);
    EXPECT_GT(a, 1200) << "the runner is on screen";
    EXPECT_GT(b, a * 13 / 10) << "before " << a << " after " << b;
}

// The bonus level after the fifth: its side view looks ahead of the runner, and still shows the runner
// between the HUD and the banner, early in the run and later, at both phone sizes.
TEST_F(Pictures, TheBonusViewKeepsTheRunnerOnScreen) {
    const std::string script = "start_run.txt";
    const std::vector<Moment> moments = {{"game", true, 600, 540, 960, script, true, 5, true},
                                         {"game", true, 1200, 540, 960, script, true, 5, true},
                                         {"game", true, 600, 1080, 1920, script, true, 5, true}};
    const std::vector<const Picture*> shots = Shots(moments);
    for (size_t i = 0; i < shots.size(); ++i) {
        const Picture& p = *shots[i];
        ASSERT_FALSE(p.rgba.empty());
        const int top = p.height * 150 / 960, bottom = p.height * 870 / 960;
        std::vector<Blob> runner = Blobs(p, RunnerPixel, p.width * p.width / 400);
        ASSERT_FALSE(runner.empty()) << moments[i].Key() << ": the runner is off screen";
        const Blob& r = *std::max_element(runner.begin(), runner.end(),
                                          [](const Blob& x, const Blob& y) { return x.area < y.area; });
        EXPECT_GT(r.x0, 0) << moments[i].Key() << ": the runner is cut by the left edge";
        EXPECT_LT(r.x1, p.width - 1) << moments[i].Key();
        EXPECT_GT(r.y0, top) << moments[i].Key() << ": under the HUD";
        EXPECT_LT(r.y1, bottom) << moments[i].Key() << ": behind the banner";
    }
}

TEST_F(Pictures, TheRunnerStandsOnAShadowDarkerThanTheTrack) {
    const Picture& p = Shot(kBeforeEating);
    ASSERT_FALSE(p.rgba.empty());
    std::vector<Blob> runner = Blobs(p, RunnerPixel, 1000);
    ASSERT_FALSE(runner.empty());
    const Blob& r = *std::max_element(runner.begin(), runner.end(),
                                      [](const Blob& x, const Blob& y) { return x.area < y.area; });
    // Below the shorts, down past the feet where the blob shows, against the same rows of track further out.
    float darkest = 1e9f, track = 1e9f;
    for (int y = r.y1 + 1; y <= r.y1 + (r.y1 - r.y0) * 6 / 5; y += 3) {
        for (int x = r.x0 - 10; x <= r.x1 + 10; x += 2) {
            if (!RunnerPixel(p.At(x, y))) darkest = std::min(darkest, p.Luma(x, y, 1));
        }
        track = std::min({track, p.Luma(r.x0 - 90, y, 1), p.Luma(r.x1 + 90, y, 1)});
    }
    EXPECT_LT(darkest, 0.75f * track) << "shadow " << darkest << " track " << track;
}

// The runner's shoes: orange, unlike the track, the red fruit, the gold coins and the sky.
bool ShoePixel(const Rgb& c) {
    return c.r > 190 && c.g > 80 && c.g < 170 && c.b < 110;
}

TEST_F(Pictures, TheRunnersFeetMoveMidStride) {
    // A tenth of a second apart the camera has followed the runner, so what changes is its pose.
    const std::vector<const Picture*> shots =
        Shots({kBeforeEating, {"game", true, kBeforeEating.frames + 6}});
    const Picture& a = *shots[0];
    const Picture& b = *shots[1];
    ASSERT_FALSE(a.rgba.empty());
    ASSERT_FALSE(b.rgba.empty());
    std::vector<Blob> runner = Blobs(a, RunnerPixel, 1000);
    ASSERT_FALSE(runner.empty());
    const Blob& r = *std::max_element(runner.begin(), runner.end(),
                                      [](const Blob& x, const Blob& y) { return x.area < y.area; });
    const int x0 = std::max(0, r.x0 - 40), x1 = std::min(a.width - 1, r.x1 + 40);
    const int y0 = r.y0, y1 = std::min(a.height - 1, r.y1 + r.h() * 3 / 2);
    int shoes = 0, changed = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const bool inA = ShoePixel(a.At(x, y)), inB = ShoePixel(b.At(x, y));
            shoes += inA ? 1 : 0;
            changed += inA != inB ? 1 : 0;
        }
    }
    EXPECT_GT(shoes, 100) << "the shoes are on screen";
    EXPECT_GT(changed, shoes / 3) << "shoe pixels " << shoes << ", changed " << changed;
}

// The boss bar's fill: the interface's own red, drawn unlit, unlike the boss's shaded orange.
bool BossBarPixel(const Rgb& c) {
    return std::abs(c.r - 229) < 14 && std::abs(c.g - 57) < 14 && std::abs(c.b - 53) < 14;
}

int BossBarWidth(const Picture& p) {
    int widest = 0;
    for (int y = p.height * 80 / 960; y < p.height * 115 / 960; ++y) {
        int run = 0;
        for (int x = 0; x < p.width; ++x) run += BossBarPixel(p.At(x, y)) ? 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

TEST_F(Pictures, TheFightShowsTheBossBarFallingUnderTheTaps) {
    // The first level played to its fight and tapped at (the script taps from 29 s on).
    // A small window: the run to the fight is long, and the bar and the boss read at any size.
    Moment early{"game", true, 35 * 60, 270, 480, "boss_fight.txt", true};
    Moment later = early;
    later.frames = 37 * 60;
    const std::vector<const Picture*> shots = Shots({early, later});
    const Picture& a = *shots[0];
    const Picture& b = *shots[1];
    ASSERT_FALSE(a.rgba.empty());
    ASSERT_FALSE(b.rgba.empty());
    const int before = BossBarWidth(a), after = BossBarWidth(b);
    EXPECT_GT(before, a.width / 9) << "the boss bar is on screen";
    EXPECT_LT(after, before * 3 / 4) << "before " << before << " after " << after;
    // The boss stands beside the runner, above the tap prompt: its shaded orange shows there.
    const int boss = a.Count(0, 0, a.width, a.height * 3 / 5, [](const Rgb& c) {
        return c.r > 120 && c.g < c.r * 0.6f && c.b < c.r * 0.35f && !BossBarPixel(c);
    });
    EXPECT_GT(boss, a.width * a.height / 150) << "boss pixels " << boss;
}

// Brick-coloured pixels: warm, light, unlike the green track, the blue runner and the red apples.
bool BrickPixel(const Rgb& c) {
    return c.r > 140 && c.r > c.g + 15 && c.g > c.b + 15 && c.g > 90 && c.r - c.b < 130;
}
// The dust: light and grey.
bool DustPixel(const Rgb& c) {
    return c.r > 150 && c.Saturation() < 30;
}

TEST_F(Pictures, TheWallBreaksIntoFlyingBricksAndDust) {
    const Picture& intact = Shot(kAfterEating);
    const Picture& broken = Shot({"game", true, 640});
    ASSERT_FALSE(intact.rgba.empty());
    ASSERT_FALSE(broken.rgba.empty());
    const int bricksBefore = intact.Count(0, 250, 540, 870, BrickPixel);
    const int bricksAfter = broken.Count(0, 250, 540, 870, BrickPixel);
    EXPECT_GT(bricksBefore, 4000) << "the wall stands ahead in bricks";
    EXPECT_GT(bricksAfter, bricksBefore * 3 / 2) << "before " << bricksBefore << " after " << bricksAfter;
    // The lower half of the screen is track and runner before; the burst puts dust there.
    EXPECT_LT(intact.Count(0, 400, 540, 870, DustPixel), 200);
    EXPECT_GT(broken.Count(0, 400, 540, 870, DustPixel), 1500);
}

}  // namespace
