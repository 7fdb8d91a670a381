// The objects a run keeps across scenes (the ads facade with its wrappers, analytics) for
// the gameplay manager's cases, and what the simulated services saw. Kept apart from the
// gameplay scene so the screen widgets and the ads SDK do not meet in one source file.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace gameplay_test {

// Made as the first scene makes them; the caller lets the SDK start.
void MakeAdsAndAnalytics(eng::Engine& engine);
std::vector<std::string> RecordedEvents(eng::Engine& engine);
enum class AdKind { Interstitial, Rewarded };
int AdLoads(eng::Engine& engine, AdKind kind);
void ShowLargeBanner(eng::Engine& engine);
bool AnyBannerVisible(eng::Engine& engine);

}  // namespace gameplay_test
