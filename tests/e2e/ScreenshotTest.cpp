// gobblerun renders a small scene to a PNG (SDL's offscreen driver, no display needed) and the pixels
// show what the scene model says: a lit face brighter than the same material under ambient light alone,
// a far box tinted by the fog, a UI label drawn over its panel in a font with Chinese glyphs.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "E2eSupport.h"
#include "platform/core/Math.h"

namespace {

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1000, -1000, -1000};
        const unsigned char* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    // The mean of a 9 x 9 patch around (x, y).
    Rgb Patch(int x, int y) const {
        Rgb sum;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                Rgb c = At(x + dx, y + dy);
                sum.r += c.r / 81;
                sum.g += c.g / 81;
                sum.b += c.b / 81;
            }
        }
        return sum;
    }
};

Rgb FromJson(const nlohmann::json& j) {
    return {j[0].get<float>() * 255, j[1].get<float>() * 255, j[2].get<float>() * 255};
}

engine::Vec3 Vec(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The scene's own values, so the expectations follow the file.
struct SceneValues {
    Rgb boxColor, ambient, fogColor, sky, banner;
    engine::Vec3 sunRotation, boxRotation;
    float sunIntensity = 1;
};

SceneValues ReadScene() {
    auto scene =
        nlohmann::json::parse(ReadFile(std::string(GOBBLE_E2E_DATA_DIR) + "/scenes/render_check.json"));
    SceneValues v;
    for (const auto& o : scene["objects"]) {
        const auto& c = o["components"][0];
        const std::string name = o["name"];
        if (name == "NearBox") {
            v.boxColor = FromJson(c["material"]["color"]);
            v.boxRotation = Vec(o["rotation"]);
        }
        if (name == "Sun") {
            v.sunRotation = Vec(o["rotation"]);
            v.sunIntensity = c["intensity"].get<float>();
        }
        if (name == "Look") {
            v.ambient = FromJson(c["ambientLight"]);
            v.fogColor = FromJson(c["fogColor"]);
        }
        if (name == "Main Camera") v.sky = FromJson(c["backgroundColor"]);
    }
    for (const auto& o : scene["objects"]) {
        if (o["name"] == "Banner") v.banner = FromJson(o["components"][1]["color"]);
    }
    return v;
}

// No display needed: SDL renders through EGL. Under the sanitizers the GL driver's own allocations, made
// by libraries it unloads before the leak check runs, cannot be told apart from ours; leak checking is
// left to the tests that run in this process and to the headless app.
const std::string kEnv =
    "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";

class Screenshot : public ::testing::Test {
protected:
    // Renders the scene at 540 x 960; the audio driver is given so that no sound card is needed.
    int Render(const std::string& audioDriver = "dummy", int frames = 2, const std::string& extraEnv = "") {
        dir_ = e2e::ScratchDir();
        shot_ = dir_ / "shot.png";
        log_ = dir_ / "log.txt";
        std::string cmd = kEnv + " " + extraEnv + " SDL_AUDIODRIVER=" + audioDriver + " " +
                          Quote(GOBBLE_DESKTOP_EXE) + " --content " + Quote(GOBBLE_E2E_DATA_DIR) +
                          " --scene render_check --width 540 --height 960" + " --frames " +
                          std::to_string(frames) + " --screenshot " + Quote(shot_.string()) + " --data " +
                          Quote((dir_ / "save").string()) + " --log " + Quote(log_.string()) + " >" +
                          Quote((dir_ / "out.txt").string()) + " 2>&1";
        return RunCommand(cmd);
    }
    bool Load() {
        int n = 0;
        unsigned char* data = stbi_load(shot_.string().c_str(), &image_.width, &image_.height, &n, 4);
        if (!data) return false;
        image_.rgba.assign(data,
                           data + static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 4);
        stbi_image_free(data);
        return image_.width == 540 && image_.height == 960;
    }
    void RenderAndLoad() {
        ASSERT_EQ(Render(), 0) << ReadFile(dir_ / "out.txt");
        ASSERT_TRUE(Load()) << "no 540 x 960 screenshot at " << shot_;
    }

    std::filesystem::path dir_, shot_, log_;
    Image image_;
    SceneValues scene_ = ReadScene();
};

// Where things land in the 540 x 960 frame of render_check (camera, box placements and the banner's
// rectangle are in the scene file).
constexpr int kLitFace[2] = {100, 495};     // NearBox, the face turned toward the light
constexpr int kShadedFace[2] = {190, 495};  // NearBox, the face turned away from it
constexpr int kFarBox[2] = {445, 275};      // FarBox, 35 units out in the fog
constexpr int kBannerHeight = 120;          // 240 reference pixels on a canvas scaled by 0.5

// A white light of the scene's intensity on a face with outward normal `normal` (Lambert).
Rgb Lit(const SceneValues& s, engine::Vec3 normal) {
    const engine::Vec3 towardLight = -(engine::math::FromEuler(s.sunRotation) * engine::math::kForward);
    const float diffuse = std::max(0.0f, glm::dot(normal, towardLight)) * s.sunIntensity;
    auto channel = [&](float albedo, float ambient) {
        return std::min(255.0f, albedo * (ambient / 255 + diffuse));
    };
    return {channel(s.boxColor.r, s.ambient.r), channel(s.boxColor.g, s.ambient.g),
            channel(s.boxColor.b, s.ambient.b)};
}

TEST_F(Screenshot, LitFaceIsBrighterThanAmbientLightAlone) {
    ASSERT_NO_FATAL_FAILURE(RenderAndLoad());
    const engine::Quat box = engine::math::FromEuler(scene_.boxRotation);
    const engine::Vec3 frontNormal = box * engine::Vec3(0, 0, -1);
    const engine::Vec3 sideNormal = box * engine::Vec3(1, 0, 0);
    const Rgb ambientOnly{scene_.boxColor.r * scene_.ambient.r / 255,
                          scene_.boxColor.g * scene_.ambient.g / 255,
                          scene_.boxColor.b * scene_.ambient.b / 255};
    const Rgb expectedFront = Lit(scene_, frontNormal);
    // The scene is built so that the side faces away from the sun.
    ASSERT_NEAR(Lit(scene_, sideNormal).r, ambientOnly.r, 0.01);
    ASSERT_GT(expectedFront.r, ambientOnly.r + 60);

    const Rgb front = image_.Patch(kLitFace[0], kLitFace[1]);
    const Rgb side = image_.Patch(kShadedFace[0], kShadedFace[1]);
    // A mis-wound box shows its inside instead, whose faces catch the light differently.
    EXPECT_NEAR(front.r, expectedFront.r, 10) << "front " << front << " expected " << expectedFront;
    EXPECT_NEAR(front.g, expectedFront.g, 10) << "front " << front << " expected " << expectedFront;
    EXPECT_NEAR(side.r, ambientOnly.r, 8) << "side " << side << " ambient only " << ambientOnly;
    EXPECT_NEAR(side.g, ambientOnly.g, 8) << "side " << side << " ambient only " << ambientOnly;
}

TEST_F(Screenshot, FogTintsTheFarBox) {
    ASSERT_NO_FATAL_FAILURE(RenderAndLoad());
    const Rgb nearBox = image_.Patch(kLitFace[0], kLitFace[1]);
    const Rgb farBox = image_.Patch(kFarBox[0], kFarBox[1]);
    // Drawn (not the sky showing through) and well on its way to the fog colour, which the near box is not.
    EXPECT_GT(Distance(farBox, scene_.sky), 20) << "far " << farBox << " sky " << scene_.sky;
    EXPECT_LT(Distance(farBox, scene_.fogColor), 0.5f * Distance(nearBox, scene_.fogColor))
        << "far " << farBox << " near " << nearBox << " fog " << scene_.fogColor;
    EXPECT_GT(farBox.g, nearBox.g + 60) << "the red box takes the fog's green and blue";
}

TEST_F(Screenshot, UiLabelLeavesMarksOnItsPanel) {
    ASSERT_NO_FATAL_FAILURE(RenderAndLoad());
    int marked = 0, yellow = 0, white = 0;
    for (int y = 2; y < kBannerHeight - 2; ++y) {
        for (int x = 0; x < image_.width; ++x) {
            Rgb c = image_.At(x, y);
            if (Distance(c, scene_.banner) > 80) ++marked;
            if (c.r > 180 && c.g > 150 && c.b < 110) ++yellow;  // "Gobble" in the label's colour
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;   // "你好" in its <color> run
        }
    }
    EXPECT_GT(marked, 800);
    EXPECT_GT(yellow, 300);
    EXPECT_GT(white, 300);
    // Outside the text the panel keeps its colour.
    EXPECT_LT(Distance(image_.Patch(20, 60), scene_.banner), 4);
    const std::string log = ReadFile(log_);
    EXPECT_EQ(log.find("no glyph"), std::string::npos) << log;
}

TEST_F(Screenshot, SpriteImageShowsItsPictureTheRightWayUp) {
    ASSERT_NO_FATAL_FAILURE(RenderAndLoad());
    // Badge: 200 reference pixels square, 40 from the bottom-left corner, on a canvas scaled by 0.5; its
    // sprite has red, blue, green and white quarters (top left, top right, bottom left, bottom right).
    struct Quarter {
        int x, y;
        Rgb color;
    };
    for (const Quarter& q : {Quarter{45, 865, {255, 0, 0}}, Quarter{95, 865, {0, 0, 255}},
                             Quarter{45, 915, {0, 255, 0}}, Quarter{95, 915, {255, 255, 255}}}) {
        EXPECT_LT(Distance(image_.Patch(q.x, q.y), q.color), 40)
            << "at " << q.x << ", " << q.y << ": " << image_.Patch(q.x, q.y);
    }
}

TEST_F(Screenshot, TheDesktopCoreContextDrawsTheSamePicture) {
    ASSERT_NO_FATAL_FAILURE(RenderAndLoad());
    const Image es = image_;
    EXPECT_NE(ReadFile(log_).find("Rendering with OpenGL ES"), std::string::npos) << ReadFile(log_);
    ASSERT_EQ(Render("dummy", 2, "GOBBLE_GL_CONTEXT=core"), 0) << ReadFile(dir_ / "out.txt");
    ASSERT_TRUE(Load());
    const std::string log = ReadFile(log_);
    EXPECT_EQ(log.find("Rendering with OpenGL ES"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    int differing = 0;
    for (size_t i = 0; i < es.rgba.size(); ++i) differing += std::abs(es.rgba[i] - image_.rgba[i]) > 8;
    EXPECT_EQ(differing, 0);
}

TEST_F(Screenshot, NoSoundDeviceMeansOneWarningAndTheGameGoesOn) {
    ASSERT_EQ(Render("no_such_audio_driver"), 0) << ReadFile(dir_ / "out.txt");
    ASSERT_TRUE(Load());
    const std::string log = ReadFile(log_);
    EXPECT_EQ(e2e::CountOf(log, "[warning]"), 1) << log;
    EXPECT_NE(log.find("without sound"), std::string::npos) << log;
}

TEST_F(Screenshot, MissingSceneFailsWithoutAPicture) {
    dir_ = e2e::ScratchDir();
    std::string cmd = kEnv + " SDL_AUDIODRIVER=dummy " + Quote(GOBBLE_DESKTOP_EXE) + " --content " +
                      Quote(GOBBLE_E2E_DATA_DIR) + " --scene no_such_scene --screenshot " +
                      Quote((dir_ / "shot.png").string()) + " --data " + Quote((dir_ / "save").string()) +
                      " >/dev/null 2>&1";
    EXPECT_EQ(RunCommand(cmd), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png"));
}

// With no display at all and no video driver named, a screenshot still renders (off screen) and no window
// system is tried on the way, so nothing complains about a missing session.
TEST_F(Screenshot, RendersWithoutADisplayOrADriverNamedAndWithoutComplaint) {
    ASSERT_EQ(Render("dummy", 2, "SDL_VIDEODRIVER= DISPLAY= WAYLAND_DISPLAY= XDG_RUNTIME_DIR="), 0)
        << ReadFile(dir_ / "out.txt");
    EXPECT_TRUE(Load()) << "no 540 x 960 screenshot at " << shot_;
    const std::string out = ReadFile(dir_ / "out.txt");
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
}

// The first level in the window, played by its script: the menu's start button shows until the script
// presses it at 1 s, then the menu is gone and the run is under way.
TEST_F(Screenshot, TheScriptedStartButtonStartsTheRunInTheWindow) {
    const std::string script = std::string(GOBBLE_PROJECT_DATA_DIR) + "/scripts/first_run.txt";
    auto shoot = [&](int frames) -> Rgb {
        dir_ = e2e::ScratchDir();
        shot_ = dir_ / "shot.png";
        std::string cmd = kEnv + " SDL_AUDIODRIVER=dummy " + Quote(GOBBLE_DESKTOP_EXE) + " --content " +
                          Quote(GOBBLE_PROJECT_DATA_DIR) + " --scene game --script " + Quote(script) +
                          " --frames " + std::to_string(frames) + " --screenshot " + Quote(shot_.string()) +
                          " --data " + Quote((dir_ / "save").string()) + " >" +
                          Quote((dir_ / "out.txt").string()) + " 2>&1";
        EXPECT_EQ(RunCommand(cmd), 0) << ReadFile(dir_ / "out.txt");
        if (!Load()) return {-1, -1, -1};
        return image_.Patch(125, 730);  // inside the start button, clear of its label
    };
    const Rgb button{0xFF, 0x70, 0x43};
    EXPECT_LT(Distance(shoot(30), button), 40) << "the menu shows before the press";
    EXPECT_GT(Distance(shoot(120), button), 80) << "the menu is gone after the press";
}

}  // namespace
