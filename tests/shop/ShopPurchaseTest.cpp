// The shop's item buttons: the coin purchase of every kind at exactly the price and one coin short, the
// three controls of the store items, choosing an owned item, the advert unlocks, and a purchase cut off
// by a killed process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "platform/services/NativeHost.h"
#include "sdk/ChannelLoopback.h"
#include "sdk/MineSDKManager.h"
#include "sdk/SDKManager.h"
#include "shop/CoinPurchase.h"
#include "shop/ShopScene.h"

namespace {

using namespace shoptest;

// The protected base puts the scene's members within reach of the test bodies. StartUp is left to
// the tests, so they can save values first where the start is meant to see them.
class ShopPurchaseTest : public ::testing::Test, protected ShopScene {};

// One row of the purchase test. The callbacks take the scene as an argument because the test
// builds a new one for every kind, so a row must not hold on to objects of its own.
struct KindCase {
    const char* kind;
    std::function<void(ShopScene&)> click;
    std::function<ItemObjects&(ShopScene&)> item;
    // Saved keys the purchase writes besides "Coins", the item's own key and "active_item".
    std::map<std::string, int32_t> writes;
};

// The three kinds of clothing expect their index and a gate at 1. Kick and victory expect just
// their number under a Last_Txt key, since buying one of them is not yet choosing it.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"hat",
         [](ShopScene& s) { s.hat.object->GetComponent<HatButton>()->ButtonClicked(); },
         [](ShopScene& s) -> ItemObjects& { return s.hat; },
         {{"HAT", 1}, {"ActivatedGame", 1}}},
        {"dress",
         [](ShopScene& s) { s.dress.object->GetComponent<DressButton>()->ButtonClicked(); },
         [](ShopScene& s) -> ItemObjects& { return s.dress; },
         {{"Dress_mat", 2}, {"ActivatedGame3", 1}}},
        {"shorts",
         [](ShopScene& s) { s.shorts.object->GetComponent<ShortButton>()->ButtonClicked(); },
         [](ShopScene& s) -> ItemObjects& { return s.shorts; },
         {{"Short_mat", 3}, {"ActivatedGame4", 1}}},
        {"kick",
         [](ShopScene& s) { s.kick.object->GetComponent<KickButton>()->ButtonClicked(); },
         [](ShopScene& s) -> ItemObjects& { return s.kick; },
         {{"Last_Txt1", 2}}},
        {"victory",
         [](ShopScene& s) { s.poseButton->ButtonClicked(); },
         [](ShopScene& s) -> ItemObjects& { return s.pose; },
         {{"Last_Txt2", 4}}},
    };
    return kinds;
}

TEST_F(ShopPurchaseTest, EveryKindSellsAtExactlyThePriceAndRefusesOneCoinShort) {
    for (const KindCase& c : Kinds()) {
        SCOPED_TRACE(c.kind);
        // A new scene for every kind keeps coins, owned items and the tip of one kind from
        // reaching the next.
        ShopScene s;
        s.StartUp();
        ItemObjects& item = c.item(s);

        // One coin below the price is the nearest balance that must be refused. The full dump is
        // compared, so a stray write to some unrelated key would show as well.
        s.world.prefs().SetInt(SaveKeys::kCoins, kPrice - 1);
        const std::string before = s.world.prefs().DumpJson();
        c.click(s);
        EXPECT_EQ(s.world.prefs().DumpJson(), before) << "a refused purchase changes no key";
        // The text means "not enough diamonds" and is the refusal shown for too few coins.
        EXPECT_EQ(s.Tip(), "钻石不足");
        EXPECT_TRUE(s.tips->TipsText->activeSelf());
        // With 120 frames to two seconds, 119 frames end just before the tip is due to go and the
        // three more pass that point, which leaves a small margin for rounding of the frame time.
        s.world.RunFrames(119);
        EXPECT_TRUE(s.tips->TipsText->activeSelf()) << "the refusal shows for two seconds";
        s.world.RunFrames(3);
        EXPECT_FALSE(s.tips->TipsText->activeSelf());

        // Exactly the price must be enough and leave 0, so the comparison has to accept equality.
        s.world.prefs().SetInt(SaveKeys::kCoins, kPrice);
        c.click(s);
        EXPECT_EQ(s.Coins(), 0);
        EXPECT_EQ(s.balance->text, "0");
        EXPECT_EQ(s.Key(item.item->itemName), 1);
        EXPECT_EQ(s.Key(SaveKeys::kActiveItem), item.item->id);
        for (const auto& [key, value] : c.writes) EXPECT_EQ(s.Key(key), value) << key;
        // The store item shows its in-use control from the next frame.
        s.world.Frame();
        EXPECT_EQ(item.item->State, ShopItem::state::active);
        EXPECT_FALSE(s.Shown(item.buy));
        EXPECT_FALSE(s.Shown(item.use));
        EXPECT_TRUE(s.Shown(item.inUse));
    }
}

TEST_F(ShopPurchaseTest, APurchaseRefreshesThePreviewOnly) {
    StartUp();
    // Enough for three purchases at the one price shared by the kinds.
    world.prefs().SetInt(SaveKeys::kCoins, 3 * kPrice);
    hat.object->GetComponent<HatButton>()->ButtonClicked();
    dress.object->GetComponent<DressButton>()->ButtonClicked();
    shorts.object->GetComponent<ShortButton>()->ButtonClicked();
    EXPECT_TRUE(preview.hats[1]->activeSelf());
    EXPECT_EQ(preview.dress->sharedMaterial, look->Dresses[2]);
    // Shorts take their material from the Dresses table too: number 3 there, next to the dress
    // with number 2.
    EXPECT_EQ(preview.shorts->sharedMaterial, look->Dresses[3]);
    // The running character changes when the shop is left, not before.
    EXPECT_FALSE(player.hats[1]->activeSelf());
    // The renderer of the running character has had no material set so far, so null shows that the
    // purchase did not touch it.
    EXPECT_EQ(player.dress->sharedMaterial, nullptr);
}

// One store item is in use at a time across the kinds: buying a dress after a hat turns the hat
// from active to bought, although the two are worn on different parts.
TEST_F(ShopPurchaseTest, TheLaterPurchaseIsInUseAndTheEarlierOneOffersItsUseControl) {
    StartUp();
    world.prefs().SetInt(SaveKeys::kCoins, 2 * kPrice);
    hat.object->GetComponent<HatButton>()->ButtonClicked();
    dress.object->GetComponent<DressButton>()->ButtonClicked();
    world.Frame();
    EXPECT_EQ(hat.item->State, ShopItem::state::bought);
    EXPECT_EQ(std::vector<bool>({Shown(hat.buy), Shown(hat.use), Shown(hat.inUse)}),
              std::vector<bool>({false, true, false}));
    EXPECT_EQ(dress.item->State, ShopItem::state::active);
    // Putting the first to use again makes it the one in use.
    hat.object->GetComponent<HatButton>()->Buyed();
    // Two separate steps are needed: Buyed stores which hat is chosen, while UseItem makes it the
    // store item in use.
    hat.item->UseItem();
    world.Frame();
    EXPECT_EQ(hat.item->State, ShopItem::state::active);
    EXPECT_EQ(dress.item->State, ShopItem::state::bought);
    // The kick was not bought, so changing the item in use must leave it locked with its buy
    // control showing.
    EXPECT_EQ(kick.item->State, ShopItem::state::locked);
    EXPECT_EQ(std::vector<bool>({Shown(kick.buy), Shown(kick.use), Shown(kick.inUse)}),
              std::vector<bool>({true, false, false}));
}

TEST_F(ShopPurchaseTest, TheBuyControlFollowsTheStoreBalanceNotTheCoins) {
    world.prefs().SetInt(SaveKeys::kCoins, 10 * kPrice);
    StartUp();
    // The coins would pay ten times over, yet the control is disabled with the store's own balance
    // one short. It turns on at equality, in the frame after the balance changes.
    store->money = kPrice - 1;
    world.Frame();
    EXPECT_FALSE(hat.buy->GetComponent<engine::Button>()->interactable);
    store->money = kPrice;
    world.Frame();
    EXPECT_TRUE(hat.buy->GetComponent<engine::Button>()->interactable);
}

TEST_F(ShopPurchaseTest, ChoosingAnOwnedItemStoresItsIndexAndTheGateTheCharacterReads) {
    StartUp();
    struct Choice {
        // An action together with the saved keys it must leave behind.
        std::function<void()> choose;
        std::map<std::string, int32_t> writes;
    };
    KickButton* k = kick.object->GetComponent<KickButton>();
    // Choosing owned clothing expects its gate at 0, where a purchase expects 1; choosing a kick
    // or victory pose expects its gate at 1. After the wipe in the loop, a key that was not
    // written also reads 0, so a zero here covers both cases.
    const std::vector<Choice> choices = {
        {[&] { hat.object->GetComponent<HatButton>()->Buyed(); }, {{"HAT", 1}, {"ActivatedGame", 0}}},
        {[&] { dress.object->GetComponent<DressButton>()->Buyed(); },
         {{"Dress_mat", 2}, {"ActivatedGame3", 0}}},
        {[&] { shorts.object->GetComponent<ShortButton>()->Buyed(); },
         {{"Short_mat", 3}, {"ActivatedGame4", 0}}},
        {[&] { k->K0(); }, {{"KICK", 0}, {"ActivatedGame1", 1}}},
        {[&] { k->K4(); }, {{"KICK", 4}, {"ActivatedGame1", 1}}},
        {[&] { poseButton->V5(); }, {{"VICTORY", 5}, {"ActivatedGame2", 1}}},
        {[&] { poseButton->V3(); }, {{"VICTORY", 3}, {"ActivatedGame2", 1}}},
        {[&] { kick.item->UseItem(); }, {{"Last_Txt1", 2}, {"Last_Txt2", 0}, {"active_item", 4}}},
        {[&] { pose.item->UseItem(); }, {{"Last_Txt1", 0}, {"Last_Txt2", 4}, {"active_item", 5}}},
    };
    for (size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(i);
        // Wiping before every choice keeps a gate or index from an earlier one from passing as the
        // work of this one.
        world.prefs().DeleteAll();
        choices[i].choose();
        for (const auto& [key, value] : choices[i].writes) EXPECT_EQ(Key(key), value) << key;
        EXPECT_EQ(Coins(), 0);
    }
    // The kick chosen with its gate set reaches the character when the shop is left.
    k->K3();
    // Everything applies the saved choice to the character: K3 stored 3, so the "Kick" clip must
    // be entry 3 of the table.
    look->Everything();
    EXPECT_EQ(player.animator->overrideController()->GetClip("Kick"), look->KickAnimClips[3]);
}

class ShopAdvertTest : public ShopPurchaseTest {
protected:
    // Puts a host in place that answers advert requests. Platform and host are set before the
    // manager is first asked for, so that it comes up with them; tests call this before StartUp.
    void UseLoopback() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        engine::NativeBridge::Of(world).SetHost(MakeChannelLoopback());
        SDKManager::Instance(world);
    }
};

TEST_F(ShopAdvertTest, AGrantedAdvertUnlocksAKickOrAPoseForNothing) {
    UseLoopback();
    StartUp();
    // An arbitrary balance that must still be 50 after both unlocks, which shows that an advert
    // costs no coins.
    world.prefs().SetInt(SaveKeys::kCoins, 50);
    kick.object->GetComponent<KickButton>()->AdButtonClicked();
    // The reward is looked for after a frame and not straight after the click.
    world.Frame();
    EXPECT_EQ(Key("Kick2"), 1);
    EXPECT_EQ(Key(SaveKeys::kLastTxt1), 2);
    EXPECT_EQ(Key(SaveKeys::kActiveItem), 4);
    poseButton->AdButtonClicked();
    world.Frame();
    EXPECT_EQ(Key("Pose4"), 1);
    EXPECT_EQ(Key(SaveKeys::kLastTxt2), 4);
    EXPECT_EQ(Key(SaveKeys::kActiveItem), 5);
    EXPECT_EQ(Coins(), 50);
    // An unlock is no choice: the gates stay as they were.
    EXPECT_EQ(Key(SaveKeys::kActivatedGame1), 0);
    EXPECT_EQ(Key(SaveKeys::kActivatedGame2), 0);
}

TEST_F(ShopAdvertTest, ADeclinedOrMissingAdvertUnlocksNothing) {
    // The desktop default never answers a request: the player closed the video.
    StartUp();
    const std::string before = world.prefs().DumpJson();
    kick.object->GetComponent<KickButton>()->AdButtonClicked();
    poseButton->AdButtonClicked();
    world.RunFrames(10);
    // Both clicks must really have asked for an advert; otherwise the unchanged saved state below
    // would prove nothing.
    EXPECT_EQ(MineSDKManager::Instance(world).requests(),
              (std::deque<std::string>{"ShowReward()", "ShowReward()"}));
    EXPECT_EQ(world.prefs().DumpJson(), before);
    EXPECT_EQ(kick.item->State, ShopItem::state::locked);
}

// Ends the process the moment its object is shown: a kill in the middle of a purchase.
class KillOnShow : public engine::Component {
public:
    // _exit ends the process without running destructors or exit handlers, so whatever the file
    // holds afterwards was stored before this point and not by an orderly shutdown.
    void OnEnable() override { _exit(kExitCode); }
    static constexpr int kExitCode = 7;
};

class ShopKillTest : public ::testing::Test {
protected:
    // The process id and test name keep runs in parallel out of each other's directory. Leftovers
    // from an earlier run are removed first, as an old file would bring its own keys.
    ShopKillTest() {
        dir = std::filesystem::temp_directory_path() /
              ("gobble-shop-kill-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    ~ShopKillTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path File() const { return dir / "prefs.db"; }

    // The shop on the store file, its hat bought with `coins`; `kill` runs inside the purchase's preview
    // refresh, after the saved writes and before the call returns.
    static void BuyHatAndDie(const std::filesystem::path& file, int32_t coins, bool killInPreview) {
        ShopScene s;
        // The file must be in place before the coins are saved and the shop starts, or those
        // writes would go to the world's default store and be lost to the parent.
        s.world.SetPrefs(engine::Prefs::Open(file));
        s.world.prefs().SetInt(SaveKeys::kCoins, coins);
        s.StartUp();
        // The preview's hat is put on display by the purchase, and that runs OnEnable. The process
        // thus dies inside ButtonClicked, before the line after the call is reached.
        if (killInPreview) s.preview.hats[1]->AddComponent<KillOnShow>();
        s.hat.object->GetComponent<HatButton>()->ButtonClicked();
        // Reached when nothing was planted in the preview. The exit code is the same in both
        // cases, so the caller can expect one value, and the scene's destructors are skipped here
        // too.
        _exit(KillOnShow::kExitCode);
    }
    std::filesystem::path dir;
};

TEST_F(ShopKillTest, AProcessKilledDuringOrRightAfterAPurchaseKeepsTheItemAndTheLowerBalance) {
    for (bool inPreview : {true, false}) {
        SCOPED_TRACE(inPreview ? "killed while the preview changes" : "killed after the call");
        // The second pass must not find the hat saved by the first, as the purchase being tested
        // has to write it.
        std::filesystem::remove_all(dir);
        // The statement runs in a child process, so the kill does not end the test itself. The
        // parent opens the file afterwards, as a restarted game would.
        EXPECT_EXIT(BuyHatAndDie(File(), 1000, inPreview), ::testing::ExitedWithCode(KillOnShow::kExitCode),
                    "");
        auto prefs = engine::Prefs::Open(File());
        EXPECT_EQ(prefs->GetInt(SaveKeys::kCoins), 1000 - ShopScene::kPrice);
        EXPECT_EQ(prefs->GetInt("Hat1"), 1);
        EXPECT_EQ(prefs->GetInt(SaveKeys::kHat), 1);
        EXPECT_EQ(prefs->GetInt(SaveKeys::kActivatedGame), 1);
        EXPECT_EQ(prefs->GetInt(SaveKeys::kActiveItem), 1);
    }
}

TEST_F(ShopKillTest, AProcessKilledInsideTheBatchKeepsNeitherTheItemNorTheLowerBalance) {
    EXPECT_EXIT(
        {
            auto prefs = engine::Prefs::Open(File());
            prefs->SetInt(SaveKeys::kCoins, 1000);
            engine::World world;
            world.SetPrefs(std::move(prefs));
            // The kill lands between the price taken and the item's keys.
            shop::CoinPurchase(world, 300, nullptr, [](engine::Prefs& p) {
                // By now the batch has taken the 300 and set the hat's key, but it has not
                // finished. A kill here must drop both writes together, so that coins are not lost
                // without an item.
                p.SetInt(SaveKeys::kHat, 1);
                _exit(KillOnShow::kExitCode);
            });
        },
        ::testing::ExitedWithCode(KillOnShow::kExitCode), "");
    auto prefs = engine::Prefs::Open(File());
    // The full 1000 and not 700: the price taken inside the unfinished batch did not reach the
    // file.
    EXPECT_EQ(prefs->GetInt(SaveKeys::kCoins), 1000);
    EXPECT_FALSE(prefs->HasKey(SaveKeys::kHat));
}

TEST(CoinSumTest, SumsStopAtTheInt32Bounds) {
    // Columns are the two terms and the expected sum. The second row would pass the upper bound by
    // 189 and the third the lower bound by 1, so both stop there. The last has extreme terms but a
    // sum of -1 that fits, and must come out exact.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> cases = {
        {5, 7, 12},
        {INT32_MAX - 10, 199, INT32_MAX},
        {INT32_MIN + 5, -6, INT32_MIN},
        {INT32_MAX, INT32_MIN, -1},
    };
    for (auto [a, b, sum] : cases) EXPECT_EQ(shop::SaturatingAdd(a, b), sum) << a << " + " << b;
}

TEST_F(ShopPurchaseTest, ANegativePriceFromABadLayoutNeverWrapsTheBalance) {
    StartUp();
    // Taking away a price of -100 adds 100 to a balance that has room for 5, so the sum has to
    // stop at the upper bound.
    world.prefs().SetInt(SaveKeys::kCoins, INT32_MAX - 5);
    hat.object->GetComponent<HatButton>()->BuyAmount = -100;
    hat.object->GetComponent<HatButton>()->ButtonClicked();
    EXPECT_EQ(Coins(), INT32_MAX);
    world.prefs().SetInt(SaveKeys::kCoins, 0);
    // The lowest int32 has no positive counterpart: its negation is one above INT32_MAX. Even from
    // 0 coins the result must stop at the bound, so the price cannot simply be negated in 32 bits
    // first.
    hat.object->GetComponent<HatButton>()->BuyAmount = INT32_MIN;
    hat.object->GetComponent<HatButton>()->ButtonClicked();
    EXPECT_EQ(Coins(), INT32_MAX);
}

}  // namespace
