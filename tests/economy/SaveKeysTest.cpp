// The saved game state's keys and flag accessors on a fresh store.
#include <gtest/gtest.h>

#include "economy/Keystash2.h"
#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"

namespace {

// A key that was never written reads as 0 or 0.0f through the getters, just like a stored zero;
// HasKey is what tells the two apart.
TEST(SaveKeysTest, AFreshStoreStartsAtLevelOneWithNothingSaved) {
    auto prefs = engine::Prefs::InMemory();
    EXPECT_EQ(prefs->GetInt(SaveKeys::kCoins), 0);
    EXPECT_EQ(prefs->GetInt(SaveKeys::kLevel), 0);
    EXPECT_EQ(prefs->GetInt(SaveKeys::kKeys), 0);
    EXPECT_EQ(prefs->GetFloat(SaveKeys::kBGMVal), 0.0f);
    EXPECT_FALSE(prefs->HasKey(SaveKeys::kBonusLevelCount));
}

// The index follows the prefix in plain decimal, with no padding or separator, and zero is written
// out too, giving "Hat0".
TEST(SaveKeysTest, CompositeKeysAppendTheDecimalIndex) {
    EXPECT_EQ(SaveKeys::Indexed(SaveKeys::kHatUnlockedPrefix, 3), "HatUnlocked3");
    EXPECT_EQ(SaveKeys::Indexed(SaveKeys::kDialogueAlreadyShownPrefix, 10), "DialogueAlreadyShown10");
    EXPECT_EQ(SaveKeys::Indexed(SaveKeys::kHatPrefix, 0), "Hat0");
    // "HAT" and "Hat" + N, and the toggle "Vib" and "Vibrator", are different keys.
    EXPECT_NE(SaveKeys::kHat, SaveKeys::kHatPrefix);
    EXPECT_NE(SaveKeys::kVib, SaveKeys::kVibrator);
}

TEST(SaveKeysTest, FlagsReadTrueOnlyForAStoredOne) {
    auto prefs = engine::Prefs::InMemory();
    const std::string key = SaveKeys::Indexed(SaveKeys::kDialogueAlreadyShownPrefix, 1);
    EXPECT_FALSE(Keystash2::GetBool(*prefs, key));
    // A flag is kept as an int, 1 for true and 0 for false, so GetInt can read the same key.
    Keystash2::SetBool(*prefs, key, true);
    EXPECT_EQ(prefs->GetInt(key), 1);
    EXPECT_TRUE(Keystash2::GetBool(*prefs, key));
    Keystash2::SetBool(*prefs, key, false);
    EXPECT_EQ(prefs->GetInt(key), 0);
    // The reader compares with 1 instead of testing for nonzero, so a stored 2 reads as false.
    prefs->SetInt(key, 2);
    EXPECT_FALSE(Keystash2::GetBool(*prefs, key));
}

}  // namespace
