#include "frontend/register.h"

#include "frontend/daily_rewards.h"
#include "frontend/garage.h"
#include "frontend/levels.h"
#include "frontend/loading.h"
#include "frontend/level_complete_panel.h"
#include "frontend/main_menu.h"
#include "frontend/menu_choices.h"
#include "frontend/menu_farm.h"
#include "frontend/reward_calendar_look.h"
#include "frontend/sounds.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

void RegisterMenuTypes(eng::TypeRegistry& registry) {
    using M = MainMenuUI;
    registry.Register<M>("MainMenuUI")
        .Field("CashText", &M::CashText)
        .Field("MainBG", &M::MainBG)
        .Field("AboutUsBG", &M::AboutUsBG)
        .Field("SettingsBG", &M::SettingsBG)
        .Field("RateusBG", &M::RateusBG)
        .Field("PrivacyPanel", &M::PrivacyPanel)
        .Field("PrivacyPolicyURL", &M::PrivacyPolicyURL)
        .Field("PlaystoreAccountURL", &M::PlaystoreAccountURL)
        .Field("StorePageURL", &M::StorePageURL)
        .Field("ClickSound", &M::ClickSound)
        .Field("SoundOnButton", &M::SoundOnButton)
        .Field("SoundOffButton", &M::SoundOffButton)
        .Field("DiamondText", &M::DiamondText)
        .Field("DiamondsKey", &M::DiamondsKey)
        .Operation("FreeCash", &M::FreeCash)
        .Operation("AboutUs", &M::AboutUs)
        .Operation("AboutUsBack", &M::AboutUsBack)
        .Operation("Settings", &M::Settings)
        .Operation("SettingsBack", &M::SettingsBack)
        .Operation("MoreGamesButtonPressed", &M::MoreGamesButtonPressed)
        .Operation("RateUsButtonPressed", &M::RateUsButtonPressed)
        .Operation("RateNow", &M::RateNow)
        .Operation("RateUsLater", &M::RateUsLater)
        .Operation("PlayButtonPressed", &M::PlayButtonPressed)
        .Operation("GarageButtonPressed", &M::GarageButtonPressed)
        .Operation("SoundOnButtonPressed", &M::SoundOnButtonPressed)
        .Operation("SoundOffButtonPressed", &M::SoundOffButtonPressed)
        .Operation("LowQualityButtonPressed", &M::LowQualityButtonPressed)
        .Operation("MediumQualityButtonPressed", &M::MediumQualityButtonPressed)
        .Operation("HighQualityButtonPressed", &M::HighQualityButtonPressed)
        .Operation("UltraQualityButtonPressed", &M::UltraQualityButtonPressed)
        .Operation("PrivacyPolicyButtonPressed", &M::PrivacyPolicyButtonPressed)
        .Operation("PrivacyAccept", &M::PrivacyAccept)
        .Operation("Exit", &M::Exit);
    registry.Register<ChoiceMark>("ChoiceMark")
        .Field("qualityLevel", &ChoiceMark::qualityLevel)
        .Field("text", &ChoiceMark::text)
        .Field("image", &ChoiceMark::image)
        .Field("frame", &ChoiceMark::frame)
        .Field("label", &ChoiceMark::label);
    using R = LevelCompleteReport;
    registry.Register<R>("LevelCompleteReport")
        .Field("heading", &R::heading)
        .Field("kind", &R::kind)
        .Field("kindIcon", &R::kindIcon)
        .Field("gain", &R::gain)
        .Field("cash", &R::cash)
        .Field("next", &R::next)
        .Field("jingle", &R::jingle)
        .Field("confetti", &R::confetti)
        .Field("countSeconds", &R::countSeconds)
        .Field("confettiSeconds", &R::confettiSeconds);
    using L = RewardCalendarLook;
    registry.Register<L>("RewardCalendarLook")
        .Field("rewards", &L::rewards)
        .Field("claimedMarks", &L::claimedMarks)
        .Field("countdowns", &L::countdowns)
        .Field("flyer", &L::flyer)
        .Field("cashCounter", &L::cashCounter)
        .Field("cashText", &L::cashText)
        .Field("diamondCounter", &L::diamondCounter)
        .Field("diamondText", &L::diamondText)
        .Field("cashKey", &L::cashKey)
        .Field("diamondKey", &L::diamondKey)
        .Field("flightSeconds", &L::flightSeconds);
    registry.Register<YardTractor>("YardTractor").Field("Tractors", &YardTractor::Tractors).Field("spot", &YardTractor::spot);
    using S = MainMenu_SettingsScreen;
    registry.Register<S>("MainMenu_SettingsScreen")
        .Field("LowText", &S::LowText)
        .Field("MediumText", &S::MediumText)
        .Field("HighText", &S::HighText)
        .Field("Tilt", &S::Tilt)
        .Field("Arrows", &S::Arrows)
        .Field("Steering", &S::Steering)
        .Field("SoundOn", &S::SoundOn)
        .Field("SoundOff", &S::SoundOff)
        .Operation("Low", &S::Low)
        .Operation("Medium", &S::Medium)
        .Operation("High", &S::High)
        .Operation("Ultra", &S::Ultra)
        .Operation("TiltControls", &S::TiltControls)
        .Operation("ArrowsControls", &S::ArrowsControls)
        .Operation("SteeringControls", &S::SteeringControls)
        .Operation("PauseSound", &S::PauseSound)
        .Operation("ResumeSound", &S::ResumeSound);
}

void RegisterGarageTypes(eng::TypeRegistry& registry) {
    using V = VehicleSelection;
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

void RegisterLevelSelectionTypes(eng::TypeRegistry& registry) {
    registry.Register<ButtonScript>("ButtonScript")
        .Field("Btn", &ButtonScript::Btn)
        .Field("img", &ButtonScript::img)
        .Field("txt", &ButtonScript::txt)
        .Field("kindIcon", &ButtonScript::kindIcon)
        .Field("doneMark", &ButtonScript::doneMark)
        .Field("lockMark", &ButtonScript::lockMark)
        .Field("nextMark", &ButtonScript::nextMark);
    using P = LevelPages;
    registry.Register<P>("LevelPages")
        .Field("buttons", &P::buttons)
        .Field("perPage", &P::perPage)
        .Field("previous", &P::previous)
        .Field("next", &P::next)
        .Field("label", &P::label)
        .Operation("NextPage", &P::NextPage)
        .Operation("PreviousPage", &P::PreviousPage);
    using M = MissionsManager;
    registry.Register<M>("MissionsManager")
        .Field("NextBtn", &M::NextBtn)
        .Field("Levels", &M::Levels)
        .Field("Cotton_Lvls", &M::Cotton_Lvls)
        .Field("Cotton_NextBtn", &M::Cotton_NextBtn)
        .Field("Wheat_Screen", &M::Wheat_Screen)
        .Field("Cotton_Screen", &M::Cotton_Screen)
        .Field("Mode_Screen", &M::Mode_Screen)
        .Field("LockedColor", &M::LockedColor)
        .Field("UnlockedColor", &M::UnlockedColor)
        .Field("SelectedColor", &M::SelectedColor)
        .Field("Clear_Lvl_screen", &M::Clear_Lvl_screen)
        .Field("lockedicon", &M::lockedicon)
        .Field("LevelFiles", &M::LevelFiles)
        .Field("Cotton_LevelFiles", &M::Cotton_LevelFiles)
        .Field("WheatPages", &M::WheatPages)
        .Field("CottonPages", &M::CottonPages)
        .Operation("SelectMode", &M::SelectMode)
        .Operation("SelectLevel", &M::SelectLevel)
        .Operation("Select_Cotton_Level", &M::Select_Cotton_Level)
        .Operation("Next", &M::Next)
        .Operation("Next_Cotton", &M::Next_Cotton)
        .Operation("BackToGarage", &M::BackToGarage);
}

void RegisterDailyRewardTypes(eng::TypeRegistry& registry) {
    using C = Pell_CustomRewardMethods;
    registry.Register<C>("Pell_CustomRewardMethods")
        .Field("cashRewardID", &C::cashRewardID)
        .Field("diamondRewardID", &C::diamondRewardID)
        .Operation("GiveCashReward", &C::GiveCashReward)
        .Operation("GiveDiamondReward", &C::GiveDiamondReward);
    using B = Pell_DailyRewardButton;
    registry.Register<B>("Pell_DailyRewardButton")
        .Field("rewardType", &B::rewardType, 3)
        .Field("rewardDay", &B::rewardDay, 7)
        .Field("rewardValue", &B::rewardValue)
        .Field("rewardIcon", &B::rewardIcon)
        .Field("rewardText", &B::rewardText)
        .Field("dayText", &B::dayText);
    using D = Pell_DailyRewards;
    registry.Register<D>("Pell_DailyRewards")
        .Field("rewardsCanvas", &D::rewardsCanvas)
        .Field("remainingTimeObject", &D::remainingTimeObject)
        .Field("claimButton", &D::claimButton)
        .Field("iconCashSprite", &D::iconCashSprite)
        .Field("iconDiamondSprite", &D::iconDiamondSprite)
        .Field("iconSpecialSprite", &D::iconSpecialSprite)
        .Field("rewardMethods", &D::rewardMethods)
        .Field("rewardsButton", &D::rewardsButton)
        .Field("Timer", &D::Timer)
        .Field("checkForRewardDelay", &D::checkForRewardDelay)
        .Operation("OpenDailyRewards", &D::OpenDailyRewards)
        .Operation("CloseDailyRewards", &D::CloseDailyRewards)
        .Operation("ClaimReward", &D::ClaimReward);
}

}  // namespace

void RegisterFrontendTypes(eng::TypeRegistry& registry) {
    registry.Register<Splash>("Splash")
        .Field("LoadingSceneName", &Splash::LoadingSceneName)
        .Field("loadingText", &Splash::loadingText)
        .Field("sliderBar", &Splash::sliderBar);
    registry.Register<LoadingManager>("LoadingManager")
        .Field("LoadingPanel", &LoadingManager::LoadingPanel)
        .Field("sliderBar", &LoadingManager::sliderBar);
    registry.Register<LoadingImage>("LoadingImage").Field("Dots", &LoadingImage::Dots);
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<Loader_Script>("Loader_Script").Field("SUV", &Loader_Script::SUV);
    registry.Register<LevelsManager>("LevelsManager")
        .Field("Levels", &LevelsManager::Levels)
        .Field("Testing", &LevelsManager::Testing)
        .Field("TestLevel", &LevelsManager::TestLevel)
        .Field("nextBtn", &LevelsManager::nextBtn);
    RegisterMenuTypes(registry);
    RegisterGarageTypes(registry);
    RegisterLevelSelectionTypes(registry);
    RegisterDailyRewardTypes(registry);
    registry.Register<Sounds>("Sounds")
        .Field("BgMusic", &Sounds::BgMusic)
        .Field("Music", &Sounds::Music)
        .Field("LowSFX", &Sounds::LowSFX)
        .Field("HighSFX", &Sounds::HighSFX)
        .Field("LevelComplete", &Sounds::LevelComplete)
        .Field("OutOfFuel", &Sounds::OutOfFuel)
        .Field("MachineConnected", &Sounds::MachineConnected)
        .Field("MachineDetached", &Sounds::MachineDetached);
}

}  // namespace game
