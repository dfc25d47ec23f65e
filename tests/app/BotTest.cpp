// The bot on the shipped game scene, in process: it plays the first level to a claimed win, and with the
// level's own content cleared it steers around what hurts and toward what pays, one thing at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/bot/Bot.h"
#include "economy/SaveKeys.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Each test gets its own world with the game scene loaded and its own bot, so a save or a cleared
// level in one test does not reach the next. An error from the load fails SetUp, and gtest then
// skips the test body.
class BotOnTheGameScene : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt); }

    // Plays up to `frames` frames; true as soon as `done` holds.
    bool Play(int frames, const std::function<bool()>& done) {
        // The bot acts first, the world then runs the frame, and done looks at the state after
        // both. A callback that keeps returning false simply runs the full number of frames.
        for (int i = 0; i < frames; ++i) {
            bot.Step();
            world.Frame();
            if (done()) return true;
        }
        return false;
    }

    // Declared before the bot, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the world outlives the bot.
    World world;
    bot::Bot bot{world};
};

TEST_F(BotOnTheGameScene, PlaysTheFirstLevelToAClaimedWin) {
    // Play returns only a bool, so the lambda keeps the report here on the frame that TakeReport
    // first gives one. The limit is 120 * 60 = 7200 frames.
    std::optional<bot::LevelReport> report;
    ASSERT_TRUE(Play(120 * 60, [&] { return (report = bot.TakeReport()).has_value(); }));
    EXPECT_TRUE(report->won) << bot::FormatReport(*report);
    EXPECT_EQ(report->ending, "boss");
    EXPECT_EQ(report->level, 1);
    EXPECT_EQ(report->savedLevel, 1);
    // The pay-out is text, so the saved number is turned into plain digits to compare. They can
    // only be equal because the save started with no coins.
    EXPECT_EQ(std::to_string(report->savedCoins), report->payout) << "a fresh save holds the one pay-out";
    EXPECT_NE(report->fruit, "-");
    EXPECT_GT(report->frames, 60 * 30);
    const std::string line = bot::FormatReport(*report);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(line.rfind("level 1 layout ", 0), 0u) << line;
    EXPECT_NE(line.find(" saved Coins=" + report->payout + " Level=1 BonusLevelCount="), std::string::npos)
        << line;
}

TEST_F(BotOnTheGameScene, WaitsWhileSomethingDrawnOverTheStartButtonTakesTheTap) {
    GameObject& cover = world.CreateObject("Cover", &world.FindByPath("Canvas")->transform());
    // Anchors at opposite corners with no extra size stretch the cover over the whole canvas, so
    // it lies over the start button wherever that is.
    auto* rect = cover.AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    cover.AddComponent<Image>();
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The result is dropped on purpose: these 300 frames only give the bot time to tap if it is
    // going to.
    Play(60 * 5, [] { return false; });
    EXPECT_EQ(bot.phase(), bot::Bot::Phase::Menu);
    EXPECT_TRUE(world.FindByPath("Canvas/Menu")->activeInHierarchy()) << "the cover took no click";

    cover.SetActive(false);
    // The phase tells what the bot believes, the hidden menu tells that the game took the click,
    // so both are waited for.
    EXPECT_TRUE(Play(60, [&] { return bot.phase() == bot::Bot::Phase::Run; }));
    EXPECT_TRUE(Play(60 * 3, [&] { return !world.FindByPath("Canvas/Menu")->activeInHierarchy(); }))
        << "the tap reached the button";
}

TEST_F(BotOnTheGameScene, AWallOfBlocksAcrossTheTrackEndsTheLevelInADeath) {
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Play(60 * 20, [&] { return bot.phase() == bot::Bot::Phase::Run; }));
    // The runner's parent carries the position and heading along the track, and the block is
    // placed from it, not from the runner's own lane.
    Transform& path = *player->transform().parent();
    GameObject& block = world.CreateObject("Barrier");
    block.tag = "Obstracle";
    block.transform().SetPosition(path.position() + path.forward() * 15.0f + Vec3(0, 1, 0));
    block.transform().SetRotation(path.rotation());
    // The block is 2 high and centred 1 above the path, so it stands from 0 to 2. Its width of 14
    // reaches 7 to each side, well past the 3.2 the steering tests keep to, which leaves no way
    // round.
    block.transform().SetLocalScale({14, 2, 1});
    block.AddComponent<BoxCollider>();
    std::optional<bot::LevelReport> report;
    ASSERT_TRUE(Play(60 * 10, [&] { return (report = bot.TakeReport()).has_value(); }));
    EXPECT_EQ(report->ending, "death");
    EXPECT_FALSE(report->won);
    EXPECT_EQ(report->savedLevel, 0);
    EXPECT_EQ(bot.phase(), bot::Bot::Phase::Over);
    EXPECT_NE(bot::FormatReport(*report).find(" lost"), std::string::npos);
}

// A save with three keys opens the chest screen over the menu at start-up: the bot spends the keys on
// chests, claims what they held, and only then starts the run.
TEST(BotOnTheChestScreen, OpensAChestPerKeyAndClaimsBeforeItStarts) {
    World world;
    // Set before the scene loads, because the chest screen opens from the keys found at start-up.
    world.prefs().SetInt(SaveKeys::kKeys, 3);
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    GameObject* panel = world.FindByPath("Canvas/chestpanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    bot::Bot bot(world);
    bool running = false;
    for (int i = 0; i < 60 * 20 && !running; ++i) {
        bot.Step();
        world.Frame();
        running = bot.phase() == bot::Bot::Phase::Run;
    }
    ASSERT_TRUE(running) << "the chest screen kept the bot from Start";
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kKeys), 0);

    // Each key opened one chest: a coin chest shows its coins, the gift chest unlocks a hat instead.
    int coinChests = 0, coins = 0;
    for (Transform* chest : panel->transform().children()) {
        Transform* bonus = chest->Find("Bonus");
        // Only a chest that shows its Bonus text counts as a coin chest. Children without one, and
        // chests still closed or holding the gift, are passed over.
        if (!bonus || !bonus->gameObject().activeSelf()) continue;
        ++coinChests;
        coins += std::stoi(bonus->gameObject().GetComponent<Text>()->text);
    }
    int gifts = 0;
    // Counts every unlocked hat with an index from 0 to 63. A hat with a higher index would be
    // missed and the sum below would fall short of 3.
    for (int hat = 0; hat < 64; ++hat)
        gifts += world.prefs().GetInt(SaveKeys::Indexed(SaveKeys::kHatUnlockedPrefix, hat)) != 0;
    // Three keys must give three openings of either sort, for example two coin chests and one hat.
    EXPECT_EQ(coinChests + gifts, 3);
    EXPECT_EQ(world.prefs().GetInt(SaveKeys::kCoins), coins) << "the claim banks what the chests showed";
    EXPECT_GE(coins, 100 * coinChests);
}

struct Placed {
    const char* what;
    const char* tag;
    bool fruit;   // on the pick-up layer, met as a trigger
    Vec3 size;    // the box the thing occupies
    float side;   // across the path from the runner's lane
    bool wanted;  // the bot should run into it
};

// gtest prints the parameter through this in its messages, in place of the raw bytes of the
// struct.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << p.what;
}

// The fixture is a Test already, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class BotSteering : public BotOnTheGameScene, public ::testing::WithParamInterface<Placed> {};

TEST_P(BotSteering, MeetsOrMissesAThingPlacedAhead) {
    const Placed& p = GetParam();
    GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Running, past the apple changer at the start.
    ASSERT_TRUE(
        Play(60 * 20, [&] { return bot.phase() == bot::Bot::Phase::Run && bot.fruitKind() == "Apple"; }))
        << "kind '" << bot.fruitKind() << "'";
    GameObject* level = world.Find("Content");
    ASSERT_NE(level, nullptr);
    for (Transform* child : level->transform().children()) world.Destroy(&child->gameObject());
    // Frames go by here and the runner moves on, so the path's pose is read only after them.
    Play(2, [] { return false; });

    Transform& path = *player->transform().parent();
    const float x = player->transform().localPosition().x;
    float lateral = x + p.side;
    // Mirrors the thing to the other side when it would lie too far out. From x = 2 a side of 2.5
    // gives 4.5, beyond 3.2, so it goes to -0.5; from x = 0 it stays at 2.5.
    if (std::abs(lateral) > 3.2f) lateral = x - p.side;
    GameObject& thing = world.CreateObject(std::string("Placed ") + p.what);
    thing.tag = p.tag;
    if (p.fruit) thing.layer = world.layers().NameToLayer("Collectables");
    thing.transform().SetPosition(path.position() + path.forward() * 22.0f + path.right() * lateral +
                                  Vec3(0, p.size.y * 0.5f, 0));
    thing.transform().SetRotation(path.rotation());
    thing.transform().SetLocalScale(p.size);
    // Fruit and coins are met as triggers, the wrong fruit included; the block, the blade and the
    // hole stay solid.
    thing.AddComponent<BoxCollider>()->isTrigger = p.fruit || p.wanted;
    // Turns false once the object is destroyed, which is how the test sees that the thing was
    // picked up. The plain reference must not be used after that.
    Ref<GameObject> placed(&thing);

    float nearest = 1e9f;
    Play(60 * 6, [&] {
        if (!placed) return true;
        const Vec3 rel = placed->transform().position() - player->transform().position();
        const float ahead = glm::dot(rel, path.forward());
        // Measured across the runner's heading where the two pass: the track may bend on the way there.
        if (std::abs(ahead) < 1.0f) nearest = std::min(nearest, std::abs(glm::dot(rel, path.right())));
        return ahead < -2.0f;
    });
    // Half of both widths together: centres nearer than this overlap sideways. For the 1.2 wide
    // block and a runner 1 wide it is 0.6 + 0.5 = 1.1.
    const float reach = 0.5f * p.size.x + 0.5f * player->transform().localScale().x;
    if (p.wanted) {
        EXPECT_FALSE(placed) << "not met; nearest " << nearest;
    } else {
        EXPECT_TRUE(placed) << "met it";
        EXPECT_GT(nearest, reach) << "brushed past it";
    }
    EXPECT_FALSE(world.FindByPath("Canvas/dead")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BotSteering,
    ::testing::Values(
        Placed{"a block in its lane", "Obstracle", false, {1.2f, 2, 1.2f}, 0, false},
        Placed{"a blade in its lane", "MovingBlades", false, {2.4f, 0.6f, 0.3f}, 0, false},
        Placed{"a hole in its lane", "Hole", false, {2.2f, 0.1f, 1}, 0, false},
        Placed{"a fruit of another kind in its lane", "Banana", true, {0.8f, 0.8f, 0.8f}, 0, false},
        Placed{"a fruit of its kind to the side", "Apple", true, {0.8f, 0.8f, 0.8f}, 2.5f, true},
        Placed{"a goat to the side", "Goat", true, {0.8f, 0.8f, 0.8f}, -2.5f, true},
        Placed{"a coin to the side", "coin", false, {0.6f, 0.6f, 0.1f}, 2.5f, true}),
    [](const ::testing::TestParamInfo<Placed>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // gtest takes only letters, digits and underscores in these names, so "a goat to the
            // side" becomes "a_goat_to_the_side". The cast is needed because isalnum is undefined
            // for negative values.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
