/*
 * Builds the game's engine for tests, replacing the default relative content folder and keeping
 * any other folder a test names.
 */
#include "testkit/headless.h"

namespace testkit {

namespace {

app::GameOptions WithTestContent(app::GameOptions options) {
    if (options.contentDir == "content") options.contentDir = FARMSIM_CONTENT_DIR;
    return options;
}

}  // namespace

HeadlessGame::HeadlessGame(app::GameOptions options) : HeadlessEngine(app::CreateGame(WithTestContent(options))) {}

}  // namespace testkit
