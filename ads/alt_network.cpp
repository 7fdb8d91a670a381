/*
 * Starts the second ad network and keeps its one interstitial loaded or retrying. AdsInitializer
 * starts the network; success opens canShowAd and triggers the first load on the AltInterstitial
 * beside it. A failed load schedules another after a growing pause, and a failed show loads again
 * at once. The callbacks hold references that are tested before use, since an answer can arrive
 * after its component is gone.
 */
#include "ads/alt_network.h"

#include "platform/core/log.h"
#include "platform/data/registry.h"
#include "platform/services/second_ad_network.h"

namespace game {

namespace {
eng::SecondAdNetwork& Network(const eng::Component& c) { return c.gameObject().engine().Get<eng::SecondAdNetwork>(); }
}  // namespace

// --- AdsInitializer ---------------------------------------------------------------------------

void AdsInitializer::Start() {
    eng::SecondAdNetwork& network = Network(*this);
    const std::string& gameId = network.runningOnIPhone ? iOSGameId : androidGameId;
    eng::Ref<AdsInitializer> self(this);
    network.Initialize(
        gameId, testMode, [self] { if (self) self->InitializationComplete(); },
        [self](const std::string& message) { if (self) self->InitializationFailed(message); });
}

void AdsInitializer::InitializationComplete() {
    canShowAd = true;
    // Without an AltInterstitial on the object nothing is loaded, but canShowAd stays true.
    if (auto* loader = gameObject().GetComponent<AltInterstitial>()) loader->LoadAd();
}

void AdsInitializer::InitializationFailed(const std::string& message) {
    canShowAd = false;
    eng::Log::Warning("Second ad network failed to start: " + message);
}

// --- AltInterstitial --------------------------------------------------------------------------

void AltInterstitial::Awake() {
    eng::SecondAdNetwork* network = gameObject().engine().Find<eng::SecondAdNetwork>();
    // Find may give null, unlike the Network helper's use here; with no network the Android unit
    // is chosen.
    adUnitId_ = network && network->runningOnIPhone ? iOSAdUnitId : androidAdUnitId;
}

void AltInterstitial::LoadAd() {
    // A load asked for now replaces the waiting reload, so the two never run one after the other.
    if (reload_) {
        StopRoutine(reload_);
        reload_ = {};
    }
    eng::Ref<AltInterstitial> self(this);
    adLoaded_ = false;
    Network(*this).Load(
        adUnitId_,
        [self](const std::string&) {
            if (!self) return;
            self->adLoaded_ = true;
            self->reloadPacing_.Reset();
        },
        [self](const std::string&, const std::string&) {
            // While a reload is waiting, further failures are ignored and take no pause. Otherwise
            // failures in a row wait 2, 4, 8 s and so on up to 60; one success returns the next
            // wait to 2 s.
            if (!self || self->reload_) return;
            self->reload_ = self->StartRoutine(self->ReloadAfter(self->reloadPacing_.TakePause()));
        });
}

void AltInterstitial::ShowAd() {
    eng::Ref<AltInterstitial> self(this);
    eng::SecondNetworkShowListener listener;
    // A failed show loads again; a completed one does not.
    listener.onFailure = [self](const std::string&, const std::string&) { if (self) self->LoadAd(); };
    adLoaded_ = false;
    Network(*this).Show(adUnitId_, std::move(listener));
}

eng::Routine AltInterstitial::ReloadAfter(double seconds) {
    co_await eng::WaitUnscaled(seconds);
    // Must be cleared before LoadAd, which would otherwise find the handle set and stop the very
    // routine that is calling it.
    reload_ = {};
    LoadAd();
}

void RegisterAltNetworkTypes(eng::TypeRegistry& registry) {
    registry.Register<AdsInitializer>("AdsInitializer")
        .Field("androidGameId", &AdsInitializer::androidGameId)
        .Field("iOSGameId", &AdsInitializer::iOSGameId)
        .Field("testAndroidGameId", &AdsInitializer::testAndroidGameId)
        .Field("testIOSGameId", &AdsInitializer::testIOSGameId)
        .Field("testMode", &AdsInitializer::testMode);

    registry.Register<AltInterstitial>("AltInterstitial")
        .Field("androidAdUnitId", &AltInterstitial::androidAdUnitId)
        .Field("iOSAdUnitId", &AltInterstitial::iOSAdUnitId)
        .Operation("LoadAd", &AltInterstitial::LoadAd)
        .Operation("ShowAd", &AltInterstitial::ShowAd);
}

}  // namespace game
