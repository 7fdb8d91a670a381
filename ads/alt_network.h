// The second ad network's two game components, on the ads facade's object: AdsInitializer
// starts the network before the first frame with this platform's game identifier and the
// test flag; AltInterstitial loads and shows its one interstitial unit. AdsManager fills
// in the identifiers and the test flag when it is created, and shows through _ShowAltAd.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "ads/waterfall.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class AltInterstitial;

class AdsInitializer : public eng::Behaviour {
public:
    // --- settings ---
    std::string androidGameId;  // live identifiers; AdsManager copies AltAdsID into both
    std::string iOSGameId;
    std::string testAndroidGameId;  // the network's test-mode game identifiers
    std::string testIOSGameId;
    bool testMode = false;

    // Set once the network is up; cleared when it failed to start.
    bool canShowAd = false;

    void Start() override;

private:
    void InitializationComplete();
    void InitializationFailed(const std::string& message);
};

class AltInterstitial : public eng::Behaviour {
public:
    // --- settings: the network's placement per platform ---
    std::string androidAdUnitId = "Interstitial_Android";
    std::string iOSAdUnitId = "Interstitial_iOS";

    void Awake() override;
    void LoadAd();
    void ShowAd();

    const std::string& adUnitId() const { return adUnitId_; }
    bool adLoaded() const { return adLoaded_; }

private:
    eng::Routine ReloadAfter(double seconds);

    std::string adUnitId_;
    bool adLoaded_ = false;
    // Reloads after failed loads wait like the advert waterfall does (2 s doubling to 60 s),
    // so a device without a network does not ask again every fraction of a second.
    WaterfallPacing reloadPacing_;
    eng::RoutineHandle reload_;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterAltNetworkTypes(eng::TypeRegistry& registry);

}  // namespace game
