// The world both programs start: the save it opens and how it reads what an edited save holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/common/AppOptions.h"
#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace {

// The folder name joins the process id with a random number, so runs side by side, or one after a
// crash, start without an old save.
TEST(MakeWorldTest, NegativeCoinsAndKeysInTheSaveReadAsNone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("gobble-makeworld-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    {
        // The inner block closes this handle before the world opens the same database.
        auto prefs = engine::Prefs::Open(dir / "prefs.db");
        prefs->SetInt(SaveKeys::kCoins, -40);
        prefs->SetInt(SaveKeys::kKeys, -2);
        prefs->SetInt(SaveKeys::kBonusLevelCount, -3);  // a countdown that runs below 0 in play
    }
    {
        // The sink has to exist before MakeWorld(), because the warnings are logged while the save
        // is being opened.
        engine::CaptureLogSink log;
        app::AppOptions options;
        options.dataDir = dir.string();
        auto world = app::MakeWorld(options);
        engine::Prefs& prefs = world->prefs();
        EXPECT_EQ(prefs.GetInt(SaveKeys::kCoins), 0);
        EXPECT_EQ(prefs.GetInt(SaveKeys::kKeys), 0);
        EXPECT_EQ(prefs.GetInt(SaveKeys::kBonusLevelCount), -3);
        // One warning each for the coins and the keys. The bonus countdown is legitimately
        // negative and must cause none.
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
        // The correction applies to the loaded values only and must not get in the way of later
        // writes.
        prefs.SetInt(SaveKeys::kCoins, 25);
        EXPECT_EQ(prefs.GetInt(SaveKeys::kCoins), 25);
    }
    std::error_code ec;
    // With an error code, a failed clean-up does not throw and so cannot fail the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
