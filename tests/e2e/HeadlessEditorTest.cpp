// The headless game in edit mode, as a script drives it: a refused save fails the run with the rule and the
// beat named and leaves the files alone; with the shipped layout generator, a coin row placed in Level1 is
// saved as one line and one group and is in the next run's live scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#ifdef GOBBLE_DESKTOP_EXE
#include <stb_image.h>
#endif

#include "e2e/E2eSupport.h"
#include "editor/EditorContent.h"
#include "platform/scene/SceneLoader.h"

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;
using editor_test::EditorContent;

namespace {

namespace fs = std::filesystem;

// The headless game on `content`, saving into dir/save, the script's text written to dir/script.txt.
int EditRun(const fs::path& dir, const fs::path& content, const std::string& script, const std::string& args = "") {
    std::ofstream(dir / "script.txt") << script;
    return RunCommand(Quote(GOBBLE_HEADLESS_EXE) + " --content " + Quote(content.string()) + " --data " +
                      Quote((dir / "save").string()) + " --script " + Quote((dir / "script.txt").string()) + " " + args +
                      " >" + Quote((dir / "out.txt").string()) + " 2>&1");
}

std::vector<std::string> ContentGroups(const fs::path& layout) {
    engine::Json j;
    std::string error;
    EXPECT_TRUE(engine::ReadJsonFile(layout, j, error)) << error;
    std::vector<std::string> names;
    for (const engine::Json& c : j["children"]) {
        if (c["name"] != "Content") continue;
        for (const engine::Json& g : c["children"]) names.push_back(g["name"].get<std::string>());
    }
    return names;
}

}  // namespace

TEST(HeadlessEditor, ARefusedSaveFailsTheRunNamesTheRuleAndTheBeatAndWritesNothing) {
    EditorContent content;
    const auto dir = e2e::ScratchDir();
    const std::string list = ReadFile(content.ListFile()), layout = ReadFile(content.LayoutFile());
    const int status = EditRun(dir, content.dir(), "f3 edit place coins 30 7.5\nf4 edit save\n", "--edit --level 1 --frames 8");
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("save refused, nothing written: beat 'z30 coins lane7.5'"), std::string::npos) << out;
    EXPECT_NE(out.find("off the track"), std::string::npos) << out;
    EXPECT_EQ(ReadFile(content.ListFile()), list);
    EXPECT_EQ(ReadFile(content.LayoutFile()), layout);
}

TEST(HeadlessEditor, EditingALevelWithoutABeatListSaysWhichFileIsMissing) {
    EditorContent content;
    fs::remove(content.ListFile());
    const auto dir = e2e::ScratchDir();
    const int status = EditRun(dir, content.dir(), "", "--edit --level 1 --frames 2");
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("--edit: " + content.ListFile().string() + ": cannot be read"), std::string::npos) << out;
}

// The shipped generator writes the saved layout; until it reads beat lists (`--only` and data/layouts)
// there is nothing of it to run.
TEST(HeadlessEditor, TheShippedGeneratorSavesAPlacedCoinRowThatTheNextRunHas) {
    const fs::path source = fs::path(GOBBLE_SOURCE_DIR);
    if (!fs::exists(source / "data" / "layouts" / "Level1.txt") ||
        ReadFile(source / "tools" / "make_layouts.py").find("--only") == std::string::npos)
        GTEST_SKIP() << "tools/make_layouts.py does not write layouts from beat lists in this tree";
    // The shipped content seen through links, but for the two files a save replaces.
    const auto dir = e2e::ScratchDir();
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const auto& e : fs::directory_iterator(source / "data")) {
        const std::string name = e.path().filename().string();
        if (name != "layouts" && name != "resources") fs::create_symlink(e.path(), content / name);
    }
    fs::copy(source / "data" / "layouts", content / "layouts");
    fs::create_directories(content / "resources");
    for (const auto& e : fs::directory_iterator(source / "data" / "resources")) {
        if (e.path().filename() != "NewLevelsMain") fs::create_symlink(e.path(), content / "resources" / e.path().filename());
    }
    fs::copy(source / "data" / "resources" / "NewLevelsMain", content / "resources" / "NewLevelsMain");
    const fs::path listFile = content / "layouts" / "Level1.txt";
    const fs::path layoutFile = content / "resources" / "NewLevelsMain" / "Level1.json";
    const std::string listBefore = ReadFile(listFile);
    std::vector<std::string> groups = ContentGroups(layoutFile);

    ASSERT_EQ(EditRun(dir, content, "f3 edit place coins 150 0\nf4 edit save\n", "--edit --level 1 --frames 8"), 0)
        << ReadFile(dir / "out.txt");
    // One line more in the list, one group more in the layout.
    const std::string listAfter = ReadFile(listFile);
    EXPECT_EQ(listAfter.size(), listBefore.size() + std::string("z 150: coins, lane 0, count 4\n").size());
    EXPECT_NE(listAfter.find("z 150: coins, lane 0, count 4\n"), std::string::npos);
    groups.push_back("z150 coins lane0");
    std::vector<std::string> after = ContentGroups(layoutFile);
    std::sort(groups.begin(), groups.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, groups);

    fs::remove_all(dir / "save");
    ASSERT_EQ(EditRun(dir, content, "", "--scene game --frames 30 --dump " + Quote((dir / "dump.json").string())), 0)
        << ReadFile(dir / "out.txt");
    EXPECT_NE(ReadFile(dir / "dump.json").find("\"z150 coins lane0\""), std::string::npos);
}

#ifdef GOBBLE_DESKTOP_EXE
// The window in edit mode: the panels stand over the view (the game's own screens stay hidden), at a phone's
// size and at a desktop's.
TEST(DesktopEditor, ThePanelsAreDrawnOverTheViewAtBothSizes) {
    EditorContent content;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto dir = e2e::ScratchDir();
        std::ofstream(dir / "script.txt") << "f2 edit select Level1/Content/z20 coins lane0\n";
        const fs::path shot = dir / "shot.png";
        const int status = RunCommand(
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
            Quote(GOBBLE_DESKTOP_EXE) + " --edit --content " + Quote(content.dir().string()) + " --data " +
            Quote((dir / "save").string()) + " --script " + Quote((dir / "script.txt").string()) + " --width " +
            std::to_string(w) + " --height " + std::to_string(h) + " --frames 6 --screenshot " + Quote(shot.string()) +
            " >" + Quote((dir / "out.txt").string()) + " 2>&1");
        const std::string out = ReadFile(dir / "out.txt");
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("OpenGL reported errors"), std::string::npos) << out;
        int iw = 0, ih = 0, n = 0;
        unsigned char* px = stbi_load(shot.string().c_str(), &iw, &ih, &n, 4);
        ASSERT_NE(px, nullptr);
        ASSERT_EQ(iw, w);
        ASSERT_EQ(ih, h);
        // The Layout panel's dark ground fills the left edge below the tool bar (the track and the sky,
        // bright, would show there without it).
        double sum = 0;
        int count = 0;
        for (int y = 120; y < 400; y += 7) {
            for (int x = 4; x < 200; x += 7) {
                const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++count;
            }
        }
        stbi_image_free(px);
        EXPECT_LT(sum / count, 80.0);
    }
}
#endif
