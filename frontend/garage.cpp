/*
 * Runs the garage screen, where the player steps through the tractors, buys the one on display and
 * takes an owned one on to the level selection. All of it hangs on carindex: browsing moves it,
 * then the model, name and buttons are redrawn from the lists at that index. Cash and ownership
 * live in the preference store, so repaints read them from there. Both ways of buying go through
 * Buy, which pays in one transaction and updates the screen only once the save is kept.
 */
#include "frontend/garage.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/services/prefs.h"
#include "platform/services/toast.h"
#include "platform/ui/widgets.h"

namespace game {

template <class T>
T VehicleSelection::Entry(const std::vector<T>& list) const {
    // An index past a short list gives the type's zero value: with 5 speeds for 6 tractors,
    // carindex 5 reads 0 and the bar glides to 0.
    if (carindex < 0 || carindex >= static_cast<int>(list.size())) return T{};
    return list[static_cast<std::size_t>(carindex)];
}

void VehicleSelection::OnEnable() {
    instance = this;
    // The stat bars move by deltaTime, so a stopped time scale carried in from another scene would
    // hold them still.
    eng::Time::SetTimeScale(1);
    const std::size_t n = Cars.size();
    const std::pair<const char*, std::size_t> lists[] = {
        {"Price", Price.size()},           {"Name", Name.size()},
        {"SpeedValue", SpeedValue.size()}, {"AccelerationValue", AccelerationValue.size()},
        {"HandleValue", HandleValue.size()}, {"GripValue", GripValue.size()}};
    // A short list is only logged, since Entry covers the gap. The exception is a missing display
    // model, on which ShowModel throws.
    for (auto [name, size] : lists)
        if (size < n)
            eng::Log::Error("VehicleSelection." + std::string(name) + " has " + std::to_string(size) +
                            " entries for " + std::to_string(n) + " tractors");

    // This opening state is set without looking at carindex, so it fits only the first tractor,
    // where the scene starts.
    LeftBtn->SetActive(false);
    eng::PlayerPrefs::SetInt(keys::Car(0), 1);  // the first tractor is always owned
    EarningText->text = std::to_string(prefs::Int(keys::Earning));
    PriceText->text = "OWNED";
    NameText->text = Entry(Name);
    ShowModel();
}

void VehicleSelection::Start() {
    if (AdsManager::instance) AdsManager::instance->_DestroyCustomBannerAd();
    eng::AudioListener::SetPause(prefs::SoundOff());
}

void VehicleSelection::Update() {
    // The cash and the ownership as kept: a purchase not yet lasting is not shown as made.
    if (!eng::PlayerPrefs::Saving()) {
        EarningText->text = std::to_string(prefs::Int(keys::Earning));
        // Only the owned state is repainted here; the price and buy button of a tractor not owned
        // come from ShowOwnership.
        if (Owned()) {
            PriceText->text = "OWNED";
            buyBtn->SetActive(false);
            selectbtn->SetActive(true);
        }
    }
    // The bars glide towards the displayed tractor's values.
    const float step = std::min(1.0f, 3.0f * eng::Time::deltaTime());
    // Each frame closes a share of the gap that is left: at 60 frames a second step is 0.05, so a
    // bar at 0 aiming for 0.8 first moves to 0.04. The cap at 1 keeps a frame longer than a third
    // of a second from overshooting.
    const std::pair<eng::Ref<eng::Slider>*, float> bars[] = {{&Speed, Entry(SpeedValue)},
                                                             {&Acceleration, Entry(AccelerationValue)},
                                                             {&Handle, Entry(HandleValue)},
                                                             {&Grip, Entry(GripValue)}};
    // The glide starts from the bar's present value, so changing tractor halfway simply bends it
    // towards the new target.
    for (auto [bar, target] : bars) (*bar)->SetValue((*bar)->value() + (target - (*bar)->value()) * step);
}

void VehicleSelection::Click() { BtnClick->Play(); }

bool VehicleSelection::Owned() const { return prefs::Int(keys::Car(carindex)) == 1; }

// Replaces the model on display with the current tractor's, standing on the spawn point.
void VehicleSelection::ShowModel() {
    if (TempCar) eng::Destroy(*TempCar);
    // Cleared before the lookup below can throw, so TempCar does not go on naming the destroyed
    // model.
    TempCar = {};
    const eng::TemplateRef model = Entry(Cars);
    if (!model) throw eng::MissingReference("VehicleSelection.Cars[" + std::to_string(carindex) + "]");
    const eng::Transform& at = SpawnPoint->transform();
    TempCar = eng::Instantiate(*model, at.position(), at.rotation());
}

void VehicleSelection::ShowOwnership() {
    // One read of the store drives all four items, so buy and select never show together after
    // this call.
    const bool owned = Owned();
    buyBtn->SetActive(!owned);
    TuneButton->SetActive(owned);
    selectbtn->SetActive(owned);
    PriceText->text = owned ? "OWNED" : "BUY: " + std::to_string(Entry(Price));
}

// Browsing stops at both ends: left is hidden on the first tractor, right on the last.
void VehicleSelection::LeftBtnFun() {
    Click();
    if (carindex >= 1) {
        --carindex;
        ShowModel();
        NameText->text = Entry(Name);
        RightBtn->SetActive(true);
    }
    // Tested after the step: from 1, carindex has just become 0, so the left arrow goes at once.
    if (carindex <= 0) {
        LeftBtn->SetActive(false);
        RightBtn->SetActive(true);
    }
    ShowOwnership();
}

void VehicleSelection::RightBtnFun() {
    Click();
    // With six tractors last is 5, so a press at 4 steps to 5 and hides the right arrow. An empty
    // list gives -1 and no step.
    const int last = static_cast<int>(Cars.size()) - 1;
    if (carindex < last) {
        ++carindex;
        ShowModel();
        NameText->text = Entry(Name);
        LeftBtn->SetActive(true);
    }
    if (carindex >= last) {
        RightBtn->SetActive(false);
        LeftBtn->SetActive(true);
    }
    ShowOwnership();
}

// The result tells only whether the cash sufficed; the screen follows later, through the callback
// given to AfterSaved.
bool VehicleSelection::Buy(std::function<void()> shown) {
    const int price = Entry(Price);
    int cash;
    {
        // The cash is read, tested and paid in one transaction, with ownership: a game
        // killed halfway never owns an unpaid tractor, and another copy of the game paying
        // or buying meanwhile is counted, not overwritten.
        eng::PrefsTransaction save;
        cash = prefs::Int(keys::Earning);
        // A tractor already owned costs nothing and still counts as success, so a second press
        // during the save does not pay twice.
        if (!Owned()) {
            // Leaves before either write, so a refusal changes nothing in the store and `shown` is
            // not called.
            if (cash < price) return false;
            eng::PlayerPrefs::SetInt(keys::Car(carindex), 1);
            // A negative price counts as 0 instead of adding cash. With 500 in cash and a price of
            // 300, 200 is stored.
            cash = prefs::SaturatingAdd(cash, -std::max(price, 0));
            eng::PlayerPrefs::SetInt(keys::Earning, cash);
        }
    }
    // Whichever tractor is on display by then: the player may browse on meanwhile.
    eng::AfterSaved(*this, [this, shown = std::move(shown)] {
        // Read again, because the sum worked out above may be out of date by the time the save is
        // kept.
        EarningText->text = std::to_string(prefs::Int(keys::Earning));
        ShowOwnership();
        if (shown) shown();
    });
    return true;
}

void VehicleSelection::BuyBtn() {
    Click();
    auto toast = [](const char* text) { eng::Toast::Show(text, 1, eng::ToastPosition::Bottom); };
    // The refusal shows at once, the success message only after the save.
    if (!Buy([toast] { toast("Vehicle Unlocked"); })) toast("Not Enough Cash");
}

// The confirmation's own switch has put the unlock panel up; it waits for the purchase to
// be kept, and stays under the warning when the cash falls short.
void VehicleSelection::UnlockYes() {
    // Remembered before hiding, so both outcomes put the panel back as the button's switch left
    // it.
    const bool panel = UnlockSuccessfullInfo->activeSelf();
    UnlockSuccessfullInfo->SetActive(false);
    const bool paid = Buy([this, panel] { UnlockSuccessfullInfo->SetActive(panel); });
    if (paid) return;
    // Buy does not run its callback on a refusal, so the panel has to be restored here.
    UnlockSuccessfullInfo->SetActive(panel);
    WarningPanel->SetActive(true);
}

void VehicleSelection::SelectBtn() {
    Click();
    // Stored before the scene changes, so the next scene can read it. Relies on selectbtn being up
    // only for an owned tractor.
    eng::PlayerPrefs::SetInt(keys::SelectedTractor, carindex);
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
    LoadingManager::instance->LoadScene(scenes::LevelSelection);
}

void VehicleSelection::BackToMain() {
    Click();
    LoadingManager::instance->LoadScene(scenes::MainMenu);
}

void VehicleSelection::InsufficeintCashOkButton() {
    WarningPanel->SetActive(false);
    MainSelectionPanel->SetActive(true);
}

void VehicleSelection::InfoPanelOkButton() {
    UnlockSuccessfullInfo->SetActive(false);
    MainSelectionPanel->SetActive(true);
    if (Owned()) {
        PriceText->text = "OWNED";
        buyBtn->SetActive(false);
        selectbtn->SetActive(true);
    } else {
        buyBtn->SetActive(true);
        selectbtn->SetActive(false);
        PriceText->text = "BUY: " + std::to_string(Entry(Price)) + " $";
    }
}

void VehicleSelection::FreeCashVideo() {
    Click();
    // No cash is added here; whatever reaches the store shows through Update, which rereads it.
    if (AdsManager::instance) AdsManager::instance->_ShowRewardedAd();
}

void VehicleSelection::PlayBtnSound() { Click(); }

void RegisterGarageTypes(eng::TypeRegistry& registry) {
    using V = VehicleSelection;
    // Scene files find fields and operations by these strings, so changing one means changing the
    // scenes that use it.
    registry.Register<V>("VehicleSelection")
        .Field("Cars", &V::Cars)
        .Field("Price", &V::Price)
        .Field("Name", &V::Name)
        .Field("SpeedValue", &V::SpeedValue)
        .Field("AccelerationValue", &V::AccelerationValue)
        .Field("HandleValue", &V::HandleValue)
        .Field("GripValue", &V::GripValue)
        .Field("BtnClick", &V::BtnClick)
        .Field("UnlockSuccessfullInfo", &V::UnlockSuccessfullInfo)
        .Field("MainSelectionPanel", &V::MainSelectionPanel)
        .Field("WarningPanel", &V::WarningPanel)
        .Field("SpawnPoint", &V::SpawnPoint)
        .Field("Speed", &V::Speed)
        .Field("Acceleration", &V::Acceleration)
        .Field("Handle", &V::Handle)
        .Field("Grip", &V::Grip)
        .Field("PriceText", &V::PriceText)
        .Field("NameText", &V::NameText)
        .Field("TuneButton", &V::TuneButton)
        .Field("EarningText", &V::EarningText)
        .Field("LeftBtn", &V::LeftBtn)
        .Field("RightBtn", &V::RightBtn)
        .Field("carindex", &V::carindex)
        .Field("selectbtn", &V::selectbtn)
        .Field("buyBtn", &V::buyBtn)
        .Operation("LeftBtnFun", &V::LeftBtnFun)
        .Operation("RightBtnFun", &V::RightBtnFun)
        .Operation("BuyBtn", &V::BuyBtn)
        .Operation("UnlockYes", &V::UnlockYes)
        .Operation("SelectBtn", &V::SelectBtn)
        .Operation("BackToMain", &V::BackToMain)
        .Operation("InsufficeintCashOkButton", &V::InsufficeintCashOkButton)
        .Operation("InfoPanelOkButton", &V::InfoPanelOkButton)
        .Operation("FreeCashVideo", &V::FreeCashVideo)
        .Operation("PlayBtnSound", &V::PlayBtnSound);
}

}  // namespace game
