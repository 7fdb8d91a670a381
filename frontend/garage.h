// VehicleSelection: the garage scene's controller. The player browses the tractor catalogue
// (parallel designer arrays indexed by tractor number, the same order as the gameplay's
// tractor templates), buys with the cash under "Earning" and selects an owned tractor into
// "SELECTEDTRACTOR" before the level selection opens. Only one display model exists at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class AudioSource;
class Slider;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class VehicleSelection : public eng::Behaviour {
public:
    static inline eng::Ref<VehicleSelection> instance;  // set each time the garage opens

    // The catalogue, one entry per tractor; every list covers every index of `Cars`.
    std::vector<eng::TemplateRef> Cars;  // display model of each tractor
    std::vector<int> Price;              // cash
    std::vector<std::string> Name;
    std::vector<float> SpeedValue;  // targets of the four stat bars
    std::vector<float> AccelerationValue;
    std::vector<float> HandleValue;
    std::vector<float> GripValue;

    eng::Ref<eng::AudioSource> BtnClick;
    eng::Ref<eng::GameObject> UnlockSuccessfullInfo;
    eng::Ref<eng::GameObject> MainSelectionPanel;
    eng::Ref<eng::GameObject> WarningPanel;
    eng::Ref<eng::GameObject> SpawnPoint;
    eng::Ref<eng::Slider> Speed;
    eng::Ref<eng::Slider> Acceleration;
    eng::Ref<eng::Slider> Handle;
    eng::Ref<eng::Slider> Grip;
    eng::Ref<eng::Text> PriceText;
    eng::Ref<eng::Text> NameText;
    eng::Ref<eng::GameObject> TuneButton;
    eng::Ref<eng::Text> EarningText;
    eng::Ref<eng::GameObject> LeftBtn;
    eng::Ref<eng::GameObject> RightBtn;
    int carindex = 0;  // the tractor on display; the scene starts it at the first one
    eng::Ref<eng::GameObject> selectbtn;
    eng::Ref<eng::GameObject> buyBtn;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void LeftBtnFun();
    void RightBtnFun();
    void BuyBtn();
    void UnlockYes();
    void SelectBtn();
    void BackToMain();
    void InsufficeintCashOkButton();
    void InfoPanelOkButton();
    void FreeCashVideo();
    void PlayBtnSound();

    // The model on display now (for tests and the desktop view).
    eng::GameObject* displayed() const { return TempCar.get(); }

private:
    void Click();
    bool Owned() const;
    void ShowModel();
    void ShowOwnership();
    // Pays for the displayed tractor when the cash covers it; false when it does not. The
    // garage shows it bought, and then calls `shown`, once the purchase is lasting.
    bool Buy(std::function<void()> shown);
    // The catalogue entry of the displayed tractor, or 0 where the scene's list is short
    // (a scene fault, logged once when the garage opens).
    template <class T>
    T Entry(const std::vector<T>& list) const;

    eng::Ref<eng::GameObject> TempCar;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterGarageTypes(eng::TypeRegistry& registry);

}  // namespace game
