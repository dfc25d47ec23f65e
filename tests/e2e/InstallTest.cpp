// The installed game (cmake --install, as the CPack archive holds it) runs from wherever its folder is
// moved: it plays the content installed beside it, not the checkout's it was built from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "E2eSupport.h"

namespace {

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunCommand;

TEST(InstalledGame, PlaysALevelWhereverItsFolderIsMoved) {
    const std::filesystem::path dir = e2e::ScratchDir();
    // The installed tree is a copy of the programs: it goes when the test ends, passed or not.
    struct Remove {
        std::filesystem::path dir;
        ~Remove() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } remove{dir};
    const std::filesystem::path out = dir / "out.txt";
    ASSERT_EQ(
        RunCommand(Quote(GOBBLE_CMAKE_COMMAND) + " --install " + Quote(GOBBLE_BINARY_DIR) + " --strip --prefix " +
                   Quote((dir / "installed").string()) + " >" + Quote(out.string()) + " 2>&1"),
        0)
        << ReadFile(out);
    const std::filesystem::path moved = dir / "moved" / "elsewhere";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::rename(dir / "installed", moved);
    // Nothing points the programs at any content: they find their own.
    const std::string env = "env -u GOBBLE_DATA ";
    const std::string headless = env + Quote((moved / "bin" / "gobblerun-headless").string()) + " --data " +
                                 Quote((dir / "save").string());
    ASSERT_EQ(RunCommand(headless + " --bot --levels 1 >" + Quote(out.string()) + " 2>&1"), 0)
        << ReadFile(out);
    EXPECT_NE(ReadFile(out).find(" won "), std::string::npos) << ReadFile(out);
#ifdef GOBBLE_DESKTOP_EXE
    if (std::filesystem::exists(GOBBLE_UI_FONT)) {
        EXPECT_TRUE(std::filesystem::exists(moved / "share/gobblerun/data/fonts/ui.ttc"))
            << "the UI font goes along";
    }
    const std::string shot = (dir / "shot.png").string();
    EXPECT_EQ(RunCommand(env +
                         "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                         "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                         Quote((moved / "bin" / "gobblerun").string()) +
                         " --scene game --frames 2 --screenshot " + Quote(shot) + " --data " +
                         Quote((dir / "save").string()) + " >" + Quote(out.string()) + " 2>&1"),
              0)
        << ReadFile(out);
    EXPECT_TRUE(std::filesystem::exists(shot));
#endif
    // Without its game scene the moved game has no level to load: the checkout's is not what it played.
    std::filesystem::remove(moved / "share/gobblerun/data/scenes/game.json");
    EXPECT_EQ(RunCommand(headless + " --scene game --frames 1 >" + Quote(out.string()) + " 2>&1"), 1)
        << ReadFile(out);
}

}  // namespace
