/*
 * Builds or takes over an engine and advances it by whole frames of fixed length, with Step
 * converting seconds into a frame count.
 */
#include "testkit/engine/headless_engine.h"

#include <cmath>

#include "platform/assembly/assembly.h"

namespace testkit {

namespace {

// The engine layer as the game assembles it, without the game's types.
std::unique_ptr<eng::Engine> CreateEngine(const EngineOptions& options) {
    eng::EngineAssembly parts;
    parts.dataDir = options.dataDir;
    parts.contentDir = options.contentDir;
    return eng::AssembleEngine(parts);
}

}  // namespace

HeadlessEngine::HeadlessEngine(const EngineOptions& options) : engine_(CreateEngine(options)) {}

HeadlessEngine::HeadlessEngine(std::unique_ptr<eng::Engine> engine) : engine_(std::move(engine)) {}

void HeadlessEngine::Step(double seconds) {
    // Rounds up, so 0.01 seconds still runs one frame; the small subtraction stops a rounding
    // error from adding one.
    int n = static_cast<int>(std::ceil(seconds / frameTime - 1e-6));
    Frames(n);
}

void HeadlessEngine::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(frameTime);
}

}  // namespace testkit
