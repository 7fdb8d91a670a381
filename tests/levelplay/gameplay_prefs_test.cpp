// The game's keys over the preference store: the owned-tractor keys and the typed reads.
#include <gtest/gtest.h>

#include "levelplay/prefs_keys.h"
#include "testkit/headless.h"

namespace {

namespace keys = game::keys;
namespace prefs = game::prefs;

TEST(GamePrefs, OwnedTractorKeysAreDecimalWithoutLeadingZeros) {
    EXPECT_EQ(keys::Car(0), "Car0");
    EXPECT_EQ(keys::Car(7), "Car7");
    EXPECT_EQ(keys::Car(10), "Car10");
}

TEST(GamePrefs, KeysDifferingInCaseAreDifferentKeys) {
    testkit::HeadlessGame game;
    // The lower-case key is written first, so a store that ignored case would answer 1 to the read
    // of Car0 below; a key that was never written reads as 0.
    eng::PlayerPrefs::SetInt("car0", 1);
    EXPECT_EQ(prefs::Int(keys::Car(0)), 0);
    eng::PlayerPrefs::SetInt(keys::Car(0), 1);
    EXPECT_EQ(prefs::Int(keys::Car(0)), 1);
}

TEST(GamePrefs, TypedReadsOfAFreshStore) {
    testkit::HeadlessGame game;
    EXPECT_EQ(prefs::SelectedLevel(), 0);
    EXPECT_FALSE(prefs::SoundOff());
    EXPECT_FALSE(prefs::CottonSeriesScene());
    // The store starts without this key, so the sum runs 0, 300, 600: Add builds on the stored
    // value and does not overwrite it.
    prefs::Add(keys::Earning, 300);
    prefs::Add(keys::Earning, 300);
    EXPECT_EQ(prefs::Int(keys::Earning), 600);
}

TEST(GamePrefs, AnyNonZeroValueMutesAndPicksTheCottonScene) {
    testkit::HeadlessGame game;
    // 2 and -1 are here because a test for exactly 1, or for values above 0, would pass the first
    // case alone.
    for (int value : {1, 2, -1}) {
        SCOPED_TRACE(value);
        eng::PlayerPrefs::SetInt(keys::GameSound, value);
        eng::PlayerPrefs::SetInt(keys::Mode, value);
        EXPECT_TRUE(prefs::SoundOff());
        EXPECT_TRUE(prefs::CottonSeriesScene());
    }
}

}  // namespace
