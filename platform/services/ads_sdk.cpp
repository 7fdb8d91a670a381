/*
 * Simulates an advert SDK in memory: advert objects ask for loads and shows, and each result comes
 * back later as an event. A shared core holds one record per native advert, the queue of posted
 * events and the single full-screen slot. Advert objects hold the core weakly, so their calls do
 * nothing once the SDK is gone. LoadAd posts its answer with a delay, and OnAnimationPass, run
 * once per frame, delivers what is due to the handlers. The screen queries read the same records,
 * so they show changes at once, ahead of the events.
 */
#include "platform/services/ads_sdk.h"

#include <algorithm>

namespace eng {

// Takes one unit of `size` as one pixel. A 320x50 banner at Bottom on a 1280x720 screen gets x =
// (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. An advert larger than the screen gets negative
// coordinates, not a smaller size.
AdRect PlaceAdvert(AdSize size, AdPosition position, int screenWidth, int screenHeight) {
    int w = size.width, h = size.height;
    int left = 0, centreX = (screenWidth - w) / 2, right = screenWidth - w;
    int top = 0, centreY = (screenHeight - h) / 2, bottom = screenHeight - h;
    switch (position) {
        case AdPosition::Top: return {centreX, top, w, h};
        case AdPosition::Bottom: return {centreX, bottom, w, h};
        case AdPosition::TopLeft: return {left, top, w, h};
        case AdPosition::TopRight: return {right, top, w, h};
        case AdPosition::BottomLeft: return {left, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: break;
    }
    return {centreX, centreY, w, h};
}

namespace detail {

enum class AdEvent { Loaded, FailedToLoad, Closed, Reward, InitComplete };

struct AdsSdkCore {
    enum class State { Created, Loading, Loaded, Failed };
    struct Record {
        AdFormat format;
        std::string unitId;
        AdSize size;
        AdPosition position;
        State state = State::Created;
        bool destroyed = false;
        bool shown = false;    // full-screen adverts show once
        bool visible = false;  // banners
        AdvertObject* listener = nullptr;
    };
    struct Pending {
        double due;
        std::uint64_t seq;
        std::uint64_t id;  // 0 for the initialisation
        AdEvent kind;
    };
    struct OnScreen {
        std::uint64_t id = 0;
        double rewardAt = 0;  // when the close button comes (and, for a rewarded one, the reward)
        bool rewarded = false;
        bool closeButton = false;
    };

    const TimeState* time;
    SimulatedAdNetwork network;
    // Ordered by id, so walking it gives creation order. Adding a record leaves pointers to the
    // others valid.
    std::map<std::uint64_t, Record> records;
    std::vector<Pending> pending;
    std::vector<AdLoadRecord> loads;
    std::optional<OnScreen> screen;
    std::function<void(const InitializationStatus&)> onInitialized;
    bool initialized = false;
    // Starts at 1 because 0 in a Pending stands for the initialisation.
    std::uint64_t nextId = 1;
    std::uint64_t nextSeq = 1;
    const AdsSdk* owner = nullptr;

    double Now() const { return time->unscaledTime; }
    void Post(std::uint64_t id, AdEvent kind, double delay) { pending.push_back({Now() + delay, nextSeq++, id, kind}); }

    // A destroyed advert counts as missing here, which is what turns later calls on it into
    // no-ops.
    Record* Find(std::uint64_t id) {
        auto it = records.find(id);
        return it == records.end() || it->second.destroyed ? nullptr : &it->second;
    }

    // A record nothing can reach any more (no object, not on screen) is forgotten.
    void ForgetIfUnreachable(std::uint64_t id) {
        auto it = records.find(id);
        if (it == records.end()) return;
        Record& r = it->second;
        bool onScreen = (screen && screen->id == id) || (r.format == AdFormat::Banner && r.visible && !r.destroyed);
        if (!r.listener && !onScreen) records.erase(it);
    }

    void Deliver(const Pending& e) {
        if (e.kind == AdEvent::InitComplete) {
            initialized = true;
            // Copied because the handler may call Initialize again, which replaces onInitialized
            // while it runs.
            auto handler = onInitialized;
            if (handler) handler(InitializationStatus{true});
            return;
        }
        // An answer that arrives after Destroy, or after its record was forgotten, is dropped
        // here.
        Record* r = Find(e.id);
        if (!r) return;
        // The state changes before any handler runs, so OnAdLoaded can show the advert straight
        // away. It also changes with no listener, so a visible banner whose object was dropped
        // still appears once loaded.
        switch (e.kind) {
            case AdEvent::Loaded: r->state = State::Loaded; break;
            case AdEvent::FailedToLoad: r->state = State::Failed; break;
            default: break;
        }
        AdvertObject* target = r->listener;
        if (!target) return;
        // Copies: a handler may drop the very object whose handler is running.
        switch (e.kind) {
            case AdEvent::Loaded:
                if (auto h = target->OnAdLoaded) h();
                break;
            case AdEvent::FailedToLoad:
                if (auto h = target->OnAdFailedToLoad) h(AdError{3, "No fill: no advert for unit " + r->unitId});
                break;
            case AdEvent::Closed:
                if (auto h = target->OnAdClosed) h();
                break;
            case AdEvent::Reward:
                if (auto h = target->OnUserEarnedReward) h(owner->reward);
                break;
            case AdEvent::InitComplete: break;
        }
    }
};

}  // namespace detail

using detail::AdEvent;
using Core = detail::AdsSdkCore;

// --- advert objects -------------------------------------------------------------------------

AdvertObject::AdvertObject(AdsSdk& sdk, AdFormat format, std::string unitId, AdSize size, AdPosition position)
    : core_(sdk.core_), unitId_(std::move(unitId)) {
    Core& core = *sdk.core_;
    id_ = core.nextId++;
    Core::Record r{format, unitId_, size, position};
    r.listener = this;
    core.records.emplace(id_, std::move(r));
}

AdvertObject::~AdvertObject() {
    if (auto core = core_.lock()) {
        auto it = core->records.find(id_);
        // Events still queued for this advert now find no listener. The record itself stays while
        // the advert is on screen.
        if (it != core->records.end()) it->second.listener = nullptr;
        core->ForgetIfUnreachable(id_);
    }
}

void AdvertObject::LoadAd(const AdRequest& /*request*/) {
    auto core = core_.lock();
    if (!core) return;
    Core::Record* r = core->Find(id_);
    // An ignored call returns before the network is asked, so it uses up no scripted outcome and
    // is not logged. An advert that failed, or loaded without being shown full screen, may load
    // again.
    if (!r || r->state == Core::State::Loading || r->shown) return;
    r->state = Core::State::Loading;
    core->loads.push_back({id_, r->format, r->unitId, core->Now()});
    AdOutcome o = core->network.Next(r->unitId);
    core->Post(id_, o.fills ? AdEvent::Loaded : AdEvent::FailedToLoad, o.latency);
}

void AdvertObject::Destroy() {
    auto core = core_.lock();
    if (!core) return;
    Core::Record* r = core->Find(id_);
    if (!r) return;
    // The record is only marked, as this object still refers to it; the destructor erases it. A
    // full-screen advert taken down this way posts no Closed event.
    r->destroyed = true;
    r->visible = false;
    if (core->screen && core->screen->id == id_) core->screen.reset();
}

void AdvertObject::ShowAdvert() {
    auto core = core_.lock();
    if (!core) return;
    Core::Record* r = core->Find(id_);
    if (!r) return;
    if (r->format == AdFormat::Banner) {
        // Only a wish to be seen: visibleBanners leaves the banner out until its state is Loaded,
        // so Show may come before the load's answer.
        r->visible = true;
        return;
    }
    if (r->state != Core::State::Loaded || r->shown || core->screen) return;
    r->shown = true;
    Core::OnScreen s;
    s.id = id_;
    // Both full-screen formats get their close button after a wait: the rewarded one once its
    // video has played (with the reward), the interstitial after its own shorter wait.
    const double wait = r->format == AdFormat::Rewarded ? core->owner->rewardedVideoLength : core->owner->interstitialCloseWait;
    // Shown at 12.0 with a 5 second video, the button and the reward come in the first pass at or
    // after 17.0.
    s.rewardAt = core->Now() + std::max(0.0, wait);
    s.rewarded = r->format == AdFormat::Rewarded;
    // With no wait an interstitial can be closed at once. A rewarded advert still starts without
    // the button, because OnAnimationPass posts the reward only when it turns the button on.
    s.closeButton = wait <= 0 && !s.rewarded;
    core->screen = s;
}

void AdvertObject::HideAdvert() {
    auto core = core_.lock();
    if (!core) return;
    // Hidden views stay loaded and can be shown again.
    if (Core::Record* r = core->Find(id_)) r->visible = false;
}

// --- the SDK ------------------------------------------------------------------------------

AdsSdk::AdsSdk(const TimeState& time, SimulatedAdNetwork network) : core_(std::make_shared<Core>()) {
    core_->time = &time;
    core_->network = std::move(network);
    core_->owner = this;
}

AdsSdk::~AdsSdk() = default;

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Thrown before anything changes, so a failed start leaves no handler and no event behind.
    if (!initializeError.empty()) throw AdsSdkError(initializeError);
    core_->onInitialized = std::move(onComplete);
    core_->Post(0, AdEvent::InitComplete, std::max(0.0, initializeLatency));
}

bool AdsSdk::initialized() const { return core_->initialized; }
SimulatedAdNetwork& AdsSdk::network() { return core_->network; }

void AdsSdk::OnAnimationPass() {
    Core& core = *core_;
    double now = core.Now();
    if (core.screen && !core.screen->closeButton && now >= core.screen->rewardAt) {
        core.screen->closeButton = true;
        // Posted before the queue is split below, so the reward goes out in this same pass, ahead
        // of any Closed event.
        if (core.screen->rewarded) core.Post(core.screen->id, AdEvent::Reward, 0);
    }
    // Only what was posted before this pass and is due: a handler's own posts wait for the
    // next frame, so a zero-latency failure loop cannot spin inside one frame.
    std::vector<Core::Pending> due;
    std::vector<Core::Pending> later;
    // The small tolerance keeps rounding in the sum of time and delay from holding an event back a
    // frame.
    for (auto& e : core.pending) (e.due <= now + 1e-9 ? due : later).push_back(e);
    // Put back before any handler runs, so posts made by handlers land in the new queue and never
    // disturb the loop over `due`.
    core.pending = std::move(later);
    // By due time, then posting order: an event due at 1.9 goes before one due at 2.0 even if it
    // was posted later.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
    Engine* engine = Engine::Current();
    for (auto& e : due) {
        if (engine) engine->SafeCall(nullptr, "ads SDK event", [&] { core.Deliver(e); });
        else core.Deliver(e);
    }
}

std::vector<VisibleBanner> AdsSdk::visibleBanners() const {
    std::vector<VisibleBanner> out;
    for (auto& [id, r] : core_->records)
        if (r.format == AdFormat::Banner && r.visible && !r.destroyed && r.state == Core::State::Loaded)
            out.push_back({id, r.unitId, r.size, r.position});
    return out;
}

std::optional<FullScreenAdvert> AdsSdk::fullScreenAdvert() const {
    if (!core_->screen) return std::nullopt;
    auto it = core_->records.find(core_->screen->id);
    if (it == core_->records.end()) return std::nullopt;
    return FullScreenAdvert{it->first, it->second.format, it->second.unitId, core_->screen->closeButton};
}

std::optional<ScreenAdvert> AdsSdk::screenAdvert() const {
    auto ad = fullScreenAdvert();
    if (!ad) return std::nullopt;
    return ScreenAdvert{.pick = ad->id, .rewarded = ad->format == AdFormat::Rewarded, .closable = ad->closeButton};
}

bool AdsSdk::CloseFullScreenAdvert() {
    Core& core = *core_;
    if (!core.screen || !core.screen->closeButton) return false;
    std::uint64_t id = core.screen->id;
    // Cleared before ForgetIfUnreachable, which would otherwise still count the advert as on
    // screen and keep its record. If the object is already gone, the record is erased and the
    // Closed event reaches nobody.
    core.screen.reset();
    core.Post(id, AdEvent::Closed, 0);
    core.ForgetIfUnreachable(id);
    return true;
}

const std::vector<AdLoadRecord>& AdsSdk::loads() const { return core_->loads; }

// Counts accepted loads, filled or not, over all advert objects that share the unit.
int AdsSdk::LoadCount(const std::string& unitId) const {
    return static_cast<int>(std::count_if(core_->loads.begin(), core_->loads.end(),
                                          [&](const AdLoadRecord& l) { return l.unitId == unitId; }));
}

bool AdsSdk::IsDestroyed(std::uint64_t id) const {
    auto it = core_->records.find(id);
    return it == core_->records.end() || it->second.destroyed;
}

}  // namespace eng
