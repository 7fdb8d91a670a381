// The garage in the shipped scene: ownership, the price label in each of its forms, buying
// with cash (exactly enough included) through the confirmation, the unlock panel and the
// warning, every tractor bought and selected through the buttons, prices that the levels' pay
// reaches one after another along both series, browsing without wrapping, selecting, the
// camera orbiting the tractor on display, and the gameplay placing the selected tractor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "frontend/garage.h"
#include "frontend/levels.h"
#include "levelplay/gameplay_manager.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/services/toast.h"
#include "platform/ui/pointer.h"
#include "platform/vehicle/car_controller.h"
#include "screens.h"
#include "vehicles/cameras.h"

namespace {

using game::keys::Earning;

// Each test writes the store while another scene is open and then opens the garage, so the garage
// starts from known values. Later steps go through the on-screen buttons, or straight to the
// garage object where a test wants one particular method.
class Garage : public screens::ScreenTest {
protected:
    // The cash is written between the two scene changes: after the splash has replaced whatever
    // the previous case left open, and before the garage is built. A garage opened first would
    // start with the old amount.
    void OpenWithCash(int cash) {
        Open("Splash");
        eng::PlayerPrefs::SetInt(Earning, cash);
        Open("Garage");
    }
    game::VehicleSelection& garage() { return *game::VehicleSelection::instance; }
    // Only steps to the right, so the target must not lie left of the tractor on display, and it
    // must exist: past the last one, 3, the index would stop rising and the loop would not end.
    void BrowseTo(int index) {
        while (garage().carindex < index) Press("btn_right");
    }
    int Models() {
        // Counts only "Look" objects without a parent, so one nested inside another object does
        // not add to the number of displayed models.
        int n = 0;
        for (auto* t : engine().FindObjectsOfType<eng::Transform>())
            if (t->gameObject().name == "Look" && !t->parent()) ++n;
        return n;
    }
};

TEST_F(Garage, FreshStoreOwnsTheFirstTractorOnly) {
    OpenWithCash(0);
    // With no cash at all, the first tractor can only be owned because the store gives it away.
    EXPECT_EQ(Stored(game::keys::Car(0)), 1);
    EXPECT_EQ(TextOf("price_text"), "OWNED");
    EXPECT_TRUE(Shown("btn_select"));
    EXPECT_FALSE(Shown("btn_buy"));
    EXPECT_FALSE(Shown("btn_left"));
    EXPECT_TRUE(Shown("btn_right"));
    EXPECT_EQ(TextOf("name_text"), "RED FARMER");
    EXPECT_EQ(Models(), 1);
}

TEST_F(Garage, PriceLabelForms) {
    OpenWithCash(0);
    struct Case {
        int tractor;
        const char* browsed;  // after browsing to it
        const char* afterInfoPanel;
    } cases[] = {{1, "BUY: 1500", "BUY: 1500 $"}, {4, "BUY: 3000", "BUY: 3000 $"}, {7, "BUY: 3900", "BUY: 3900 $"}};
    for (const Case& c : cases) {
        BrowseTo(c.tractor);
        EXPECT_EQ(TextOf("price_text"), c.browsed);
        EXPECT_TRUE(Shown("btn_buy"));
        EXPECT_FALSE(Shown("btn_select"));
        EXPECT_FALSE(Shown("btn_tune"));
        garage().InfoPanelOkButton();
        EXPECT_EQ(TextOf("price_text"), c.afterInfoPanel);
    }
}

TEST_F(Garage, BuyingTakesThePriceWhenTheCashCoversIt) {
    struct Case {
        int cash, tractor;
        bool bought;
        int cashAfter;
        const char* toast;
    } cases[] = {{1500, 1, true, 0, "Vehicle Unlocked"},
                 {1499, 1, false, 1499, "Not Enough Cash"},
                 {20000, 7, true, 16100, "Vehicle Unlocked"},
                 {0, 2, false, 0, "Not Enough Cash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        OpenWithCash(c.cash);
        eng::PlayerPrefs::SetInt(game::keys::Car(c.tractor), 0);
        BrowseTo(c.tractor);
        garage().BuyBtn();
        game().Frames(1);
        EXPECT_EQ(Stored(game::keys::Car(c.tractor)), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(Earning), c.cashAfter);
        EXPECT_EQ(TextOf("earning_text"), std::to_string(c.cashAfter));
        EXPECT_EQ(engine().Get<eng::ToastService>().text(), c.toast);
        EXPECT_EQ(Shown("btn_select"), c.bought);
        EXPECT_EQ(Shown("btn_buy"), !c.bought);
        if (c.bought) {
            EXPECT_EQ(TextOf("price_text"), "OWNED");
        }
    }
}

TEST_F(Garage, BuyAsksFirstYesBuysAndTooLittleCashWarns) {
    struct Case {
        int cash, tractor;
        bool bought;
        const char* priceAfter;  // once the last panel is closed
    } cases[] = {{1500, 1, true, "OWNED"},
                 {1499, 1, false, "BUY: 1500 $"},
                 {3900, 7, true, "OWNED"},
                 {0, 2, false, "BUY: 2000 $"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        OpenWithCash(c.cash);
        eng::PlayerPrefs::SetInt(game::keys::Car(c.tractor), 0);
        BrowseTo(c.tractor);
        Press("btn_buy");
        EXPECT_TRUE(Shown("confirm_panel"));
        EXPECT_FALSE(Shown("main_panel"));
        EXPECT_EQ(Stored(game::keys::Car(c.tractor)), 0) << "BUY alone buys nothing";
        EXPECT_EQ(Stored(Earning), c.cash);

        Press("btn_confirm_yes");
        EXPECT_FALSE(Shown("confirm_panel"));
        EXPECT_EQ(Stored(game::keys::Car(c.tractor)), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(Earning), c.bought ? c.cash - garage().Price[c.tractor] : c.cash);
        EXPECT_EQ(engine().Get<eng::ToastService>().text(), "") << "the panels speak, not toasts";
        if (c.bought) {
            EXPECT_TRUE(Shown("unlock_info"));
            EXPECT_FALSE(Shown("warning_panel"));
            Press("btn_unlock_ok");
        } else {
            EXPECT_TRUE(Shown("warning_panel"));
            const auto order = eng::WidgetDrawOrder(engine());
            EXPECT_GT(std::find(order.begin(), order.end(), &Object("warning_panel")),
                      std::find(order.begin(), order.end(), &Object("unlock_info")))
                << "the warning is drawn over the unlock panel";
            Press("btn_warning_ok");
        }
        EXPECT_FALSE(Shown("unlock_info"));
        EXPECT_FALSE(Shown("warning_panel"));
        EXPECT_TRUE(Shown("main_panel"));
        EXPECT_EQ(TextOf("price_text"), c.priceAfter);
        EXPECT_EQ(Shown("btn_select"), c.bought);
        EXPECT_EQ(Shown("btn_buy"), !c.bought);
    }
}

// In the browser a purchase lasts only once its copy is in IndexedDB, frames later: until
// then the garage shows the tractor for sale and the cash unspent, whichever way it was
// bought, so a page closed meanwhile never showed a purchase it lost.
TEST_F(Garage, APurchaseShowsAsMadeOnlyOnceItIsKept) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        const char* told;  // the toast, or the panel that says it
    } cases[] = {
        {"BUY on the confirmation's YES", {"btn_buy", "btn_confirm_yes"}, "unlock_info"},
        {"the buy button alone", {}, "Vehicle Unlocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch("Splash");
        eng::PlayerPrefs::SetInt(Earning, 2000);
        eng::PlayerPrefs::SetInt(game::keys::Car(1), 0);  // the last case's purchase undone
        Open("Garage");
        BrowseTo(1);
        HoldSaving();
        if (c.presses.empty()) {
            garage().BuyBtn();
            game().Frames(1);
        }
        for (const char* name : c.presses) Press(name);
        game().Frames(5);
        auto told = [&] {
            return c.presses.empty() ? engine().Get<eng::ToastService>().text() == c.told : Shown(c.told);
        };
        EXPECT_EQ(Stored(game::keys::Car(1)), 1) << "bought, not yet lasting";
        EXPECT_EQ(TextOf("earning_text"), "2000");
        EXPECT_EQ(TextOf("price_text"), "BUY: 1500");
        EXPECT_FALSE(Object("btn_select").activeSelf());
        EXPECT_FALSE(told());

        FinishSaving();
        game().Frames(2);
        EXPECT_EQ(TextOf("earning_text"), "500");
        EXPECT_EQ(TextOf("price_text"), "OWNED");
        EXPECT_TRUE(Object("btn_select").activeSelf());
        EXPECT_TRUE(told());
    }
}

TEST_F(Garage, NoOnTheConfirmationGoesBackWithoutBuying) {
    OpenWithCash(20000);
    BrowseTo(1);
    Press("btn_buy");
    Press("btn_confirm_no");
    EXPECT_FALSE(Shown("confirm_panel"));
    EXPECT_TRUE(Shown("main_panel"));
    EXPECT_TRUE(Shown("btn_buy"));
    EXPECT_EQ(Stored(game::keys::Car(1)), 0);
    EXPECT_EQ(Stored(Earning), 20000);
}

TEST_F(Garage, TheCameraCirclesTheTractorAndTurnsOnAfterADrag) {
    OpenWithCash(0);
    auto& orbit = Object("camera").GetRequiredComponent<game::DragMouseOrbitAutomated>();
    const eng::Vector3 centre = orbit.target->position();
    auto yaw = [&] { return Object("camera").transform().eulerAngles().y; };
    game().Step(0.5);
    float before = yaw();
    // A drag to the left turns the view that way ...
    engine().input().SetMouseButton(0, true);
    game().Frames(1);
    engine().input().SetAxis("Mouse X", -1);
    game().Step(0.3);
    engine().input().SetAxis("Mouse X", 0);
    engine().input().SetMouseButton(0, false);
    game().Frames(1);
    EXPECT_LT(eng::Mathf::DeltaAngle(before, yaw()), -10.0f);
    // ... and once it has died away the view goes on turning left on its own, round the
    // tractor and inside the shed's walls.
    game().Step(3);
    before = yaw();
    game().Step(2);
    EXPECT_LT(eng::Mathf::DeltaAngle(before, yaw()), -1.0f);
    const eng::Vector3 at = Object("camera").transform().position();
    EXPECT_NEAR(eng::Vector3::Distance(at, centre), orbit.distance, 1e-3f);
    EXPECT_LT(std::hypot(at.x, at.z), 9.5f) << "inside the walls, 10 m out";
}

TEST_F(Garage, UnlockYesShowsTheWarningInsteadOfAToast) {
    OpenWithCash(100);
    BrowseTo(1);
    // Calls the method itself instead of pressing the buy button, because the two answer a
    // shortage differently. Here 100 is far below the 1500 asked.
    garage().UnlockYes();
    EXPECT_TRUE(Shown("warning_panel"));
    EXPECT_EQ(Stored(game::keys::Car(1)), 0);
    Press("btn_warning_ok");
    EXPECT_FALSE(Shown("warning_panel"));
}

TEST_F(Garage, BrowsingStopsAtBothEndsWithOneModelOnDisplay) {
    OpenWithCash(0);
    Press("btn_right");
    Press("btn_left");
    EXPECT_EQ(garage().carindex, 0);
    EXPECT_FALSE(Shown("btn_left"));
    EXPECT_TRUE(Shown("btn_right"));
    const int last = static_cast<int>(garage().Cars.size()) - 1;
    BrowseTo(last);
    EXPECT_FALSE(Shown("btn_right"));
    EXPECT_EQ(TextOf("name_text"), "ORANGE TITAN");
    EXPECT_EQ(Models(), 1);
    Press("btn_left");
    EXPECT_TRUE(Shown("btn_right"));
    EXPECT_EQ(garage().carindex, last - 1);
    // The bars glide to the displayed tractor's values.
    game().Step(3);
    auto& speed = Object("speed_bar").GetRequiredComponent<eng::Slider>();
    EXPECT_NEAR(speed.value(), garage().SpeedValue[last - 1], 0.01f);
}

// Every tractor of the catalogue, bought with exactly its price through BUY, YES and OK and
// then selected: it shows its own model and name, takes all the cash, is stored as owned
// and as the tractor to drive, and the gameplay places its own template.
TEST_F(Garage, EveryTractorIsBoughtAndSelectedThroughTheButtons) {
    OpenWithCash(0);
    const std::vector<int> prices = garage().Price;
    const int n = static_cast<int>(garage().Cars.size());
    ASSERT_GE(n, 6);
    std::set<std::string> names, models{"tractor_red"};
    for (int tractor = 1; tractor < n; ++tractor) {
        SCOPED_TRACE(tractor);
        OpenWithCash(prices[tractor]);
        BrowseTo(tractor);
        EXPECT_TRUE(names.insert(TextOf("name_text")).second) << "a name of its own";
        std::string shown;
        for (auto* r : engine().FindObjectsOfType<eng::MeshRenderer>())
            if (r->gameObject().name == "Look") shown = r->model;
        EXPECT_TRUE(models.insert(shown).second) << "a model of its own: " << shown;
        Press("btn_buy");
        Press("btn_confirm_yes");
        Press("btn_unlock_ok");
        EXPECT_EQ(Stored(game::keys::Car(tractor)), 1);
        EXPECT_EQ(Stored(Earning), 0);
        EXPECT_EQ(TextOf("price_text"), "OWNED");
        Press("btn_select");
        EXPECT_EQ(Stored(game::keys::SelectedTractor), tractor);
        Open("Gameplay");
        ASSERT_TRUE(game::GameplayManager::instance->CurrentTractor);
        std::string drawn;
        for (auto* r : game::GameplayManager::instance->CurrentTractor->GetComponentsInChildren<eng::MeshRenderer>())
            if (r->model.rfind("tractor_", 0) == 0) drawn = r->model;
        EXPECT_EQ(drawn, shown) << "the gameplay places the tractor bought";
    }
}

// A player who finishes each level of both series once, in order, and buys the next tractor
// as soon as the cash covers it: the first comes after the first level and the whole garage
// before the run ends, with never more than a fifth of the run between two purchases.
TEST_F(Garage, TheLevelsPayForTheNextTractorEveryFewLevels) {
    int levels[2] = {0, 0};
    const char* scenes[2] = {"Gameplay", "C_Gameplay"};
    for (int series = 0; series < 2; ++series) {
        Open("Splash");
        Open(scenes[series]);
        ASSERT_TRUE(game::LevelsManager::instance);
        levels[series] = static_cast<int>(game::LevelsManager::instance->Levels.size());
    }
    OpenWithCash(0);
    const std::vector<int> prices = garage().Price;
    const int run = levels[0] + levels[1];
    // The first run's cash and the first day's reward come before any level.
    int cash = 100 + 1500, next = 1, played = 0, lastBuy = 0, longestWait = 0;
    for (int series = 0; series < 2; ++series)
        for (int level = 0; level < levels[series]; ++level) {
            cash += game::LevelPay(level);
            ++played;
            while (next < static_cast<int>(prices.size()) && cash >= prices[next]) {
                cash -= prices[next++];
                longestWait = std::max(longestWait, played - lastBuy);
                lastBuy = played;
            }
        }
    EXPECT_EQ(next, static_cast<int>(prices.size())) << "the run of " << run << " levels leaves tractors unbought";
    EXPECT_LE(longestWait, std::max(3, run / 5)) << "levels between two purchases";
    for (std::size_t i = 2; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]) << "prices rise along the row";
}

TEST_F(Garage, BoughtTractorIsOwnedOnTheNextVisitAndSelectOpensTheLevelSelection) {
    OpenWithCash(5000);
    BrowseTo(2);
    Press("btn_buy");
    Press("btn_confirm_yes");
    Press("btn_unlock_ok");
    Open("MainMenu");
    Open("Garage");
    EXPECT_EQ(garage().carindex, 0) << "the garage opens on the first tractor";
    BrowseTo(2);
    EXPECT_EQ(TextOf("price_text"), "OWNED");
    Press("btn_select");
    EXPECT_EQ(Stored(game::keys::SelectedTractor), 2);
    EXPECT_TRUE(Shown("loading_panel"));
    game().Step(6);
    EXPECT_EQ(engine().activeSceneName(), "LevelSelection");
}

TEST_F(Garage, TheGameplayPlacesTheSelectedTractorAndEachDrivesDifferently) {
    OpenWithCash(0);
    const std::size_t n = garage().Cars.size();
    std::set<float> masses, engines, speeds, locks;
    for (std::size_t tractor = 0; tractor < n; ++tractor) {
        Open("Splash");
        eng::PlayerPrefs::SetInt(game::keys::SelectedTractor, static_cast<int>(tractor));
        Open("Gameplay");
        ASSERT_EQ(game::GameplayManager::instance->Tractors.size(), n) << "one template for each tractor the garage sells";
        ASSERT_TRUE(game::GameplayManager::instance->CurrentTractor);
        eng::GameObject& placed = *game::GameplayManager::instance->CurrentTractor;
        auto& car = placed.GetRequiredComponent<eng::CarController>();
        masses.insert(placed.GetRequiredComponent<eng::Rigidbody>().mass);
        engines.insert(car.engineForce);
        speeds.insert(car.maxspeed);
        locks.insert(car.steerAngle);
    }
    EXPECT_EQ(masses.size(), n);
    EXPECT_EQ(engines.size(), n);
    EXPECT_GE(speeds.size(), n - 2);
    EXPECT_GE(locks.size(), n / 2);
}

}  // namespace
