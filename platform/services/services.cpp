/*
 * Builds the services in an order set by what they share: the data folder is settled first, then
 * the clock that the analytics sink points to, then the preference store and the rest. A folder
 * that cannot be prepared is logged and treated like an empty one, so start-up goes on.
 */
#include "platform/services/services.h"

#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/prefs.h"
#include "platform/services/toast.h"

namespace eng {

namespace {

// Gives the preference store its chance, about once a second of real time (paused or
// not), to save what it could not and to see what another program saved.
class PrefsKeeper final : public EngineSystem {
public:
    PrefsKeeper(SqlitePrefsStore& store, const TimeState& time) : store_(store), time_(time) {}
    void OnFrameEnd() override {
        if (time_.unscaledTime < next_) return;
        // Counted from this frame, not from the missed deadline, so a long stall leads to one poll
        // and no burst. A poll at 1.4 puts the next at 2.4.
        next_ = time_.unscaledTime + kInterval;
        store_.Poll();
    }

private:
    static constexpr double kInterval = 1.0;  // seconds of real time
    SqlitePrefsStore& store_;
    const TimeState& time_;
    double next_ = kInterval;
};

}  // namespace

void AttachServices(Engine& engine, const ServiceOptions& options) {
    std::filesystem::path dir = options.dataDir;
    if (!dir.empty()) {
        std::string error;
        if (!EnsureDataDir(dir, error)) {
            engine.log().Write(LogLevel::Error, error + "; nothing will be saved in this run", engine.time().time);
            dir.clear();
        }
    }

    Clock& clock = engine.Add(std::make_unique<Clock>(&engine.time()));
    if (dir.empty()) {
        engine.Add<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    } else {
        auto store = std::make_unique<SqlitePrefsStore>(dir / SqlitePrefsStore::kFileName);
        // The keeper refers to the store itself, which stays at the same address when its
        // unique_ptr moves into the engine on the next line.
        engine.Add(std::make_unique<PrefsKeeper>(*store, engine.time()));
        engine.Add<PrefsStore>(std::move(store));
    }
    std::unique_ptr<LinkLauncher> launcher;
    if (options.openLinks) launcher = std::make_unique<SystemLinkLauncher>();
    else launcher = std::make_unique<RecordingLinkLauncher>();
    engine.Add(std::make_unique<ApplicationService>(std::move(launcher)));
    engine.Add(std::make_unique<ToastService>(engine.time()));
    engine.Add(std::make_unique<AnalyticsSink>(dir, &clock));
}

}  // namespace eng
