#include "testkit/headless.h"

#include <cmath>

namespace testkit {

HeadlessGame::HeadlessGame(app::GameOptions options) {
    if (options.contentDir == "content") options.contentDir = FARMSIM_CONTENT_DIR;
    engine_ = app::CreateGame(options);
}

void HeadlessGame::Step(double seconds) {
    int n = static_cast<int>(std::ceil(seconds / frameTime - 1e-6));
    Frames(n);
}

void HeadlessGame::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(frameTime);
}

}  // namespace testkit
