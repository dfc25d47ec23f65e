// A hostile native side in the game scene: a script speaking for it reaches the receiver "TovReceive" and
// nothing else, however many operations the scene's objects register.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/SaveKeys.h"
#include "flow/GameAtLevel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"

namespace {

TEST(NativeGateTest, AScriptedNativeMessageCannotPlayTheBossFightsClaimFromTheMenu) {
    engine::CaptureLogSink log;
    engine::World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 1, 4), std::nullopt);
    OrbiSDKCallback::InitCallback(world);
    int rewards = 0;
    // Counting payload "1" alone means the final tally of one shows that the third scripted
    // message arrived with its text intact, and arrived once.
    OrbiSDKInterface::Instance(world).OnRewardVideo = [&](const std::string& code) { rewards += code == "1" ? 1 : 0; };
    const int coins = world.prefs().GetInt(SaveKeys::kCoins);

    std::string error;
    // The number after "f" is the frame, so the receiver's message comes after both refused ones.
    // It therefore also shows that a refused message does not stop the rest of the script.
    auto script = engine::InputScript::Parse(
        "f1 native BossFight loadthescene x\n"
        "f2 native BossFight loadthescene x\n"
        "f3 native TovReceive recieveMessageFromAndroid {\"type\": 7, \"msg\": \"1\"}\n",
        error);
    ASSERT_TRUE(script) << error;
    engine::Input::Of(world).SetScript(std::move(*script));
    // Ten frames run well past f3, the last scripted frame, so the checks below see the result of
    // all three messages.
    world.RunFrames(10);

    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kLevel), 0);
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), coins);
    EXPECT_EQ(rewards, 1) << "the receiver is still reached";
    const std::string dropped =
        "Native message for 'BossFight' operation 'loadthescene' dropped: not a receiver of the native side";
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // The comparison takes whole strings, so 2 means one error per refused message. Other errors
    // in the log do not disturb the count.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), dropped), 2);
}

}  // namespace
