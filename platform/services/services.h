// Attaches the engine's services of this folder (clock, preference store, application,
// toast, analytics sink) to an engine; app/setup.cpp calls it once per engine it builds.
#pragma once

#include <filesystem>

namespace eng {

class Engine;

struct ServiceOptions {
    // Where prefs.db and analytics.jsonl live (created when missing); empty = memory only.
    std::filesystem::path dataDir;
    // Hand links to the system's handler (the desktop game); otherwise they are recorded.
    bool openLinks = false;
};

void AttachServices(Engine& engine, const ServiceOptions& options);

}  // namespace eng
