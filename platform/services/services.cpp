#include "platform/services/services.h"

#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/prefs.h"
#include "platform/services/toast.h"

namespace eng {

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
        engine.Add<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir / SqlitePrefsStore::kFileName));
    }
    std::unique_ptr<LinkLauncher> launcher;
    if (options.openLinks) launcher = std::make_unique<SystemLinkLauncher>();
    else launcher = std::make_unique<RecordingLinkLauncher>();
    engine.Add(std::make_unique<ApplicationService>(std::move(launcher)));
    engine.Add(std::make_unique<ToastService>(engine.time()));
    engine.Add(std::make_unique<AnalyticsSink>(dir, &clock));
}

}  // namespace eng
