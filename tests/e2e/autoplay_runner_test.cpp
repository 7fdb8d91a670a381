// farmsim --headless --autoplay: the autopilot plays from the splash and the run's exit
// code says whether the level-complete panel came up in time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/runner.h"

namespace {

using ::testing::HasSubstr;

// The game's content, or a copy named by FARMSIM_E2E_CONTENT.
const std::string kContent = std::getenv("FARMSIM_E2E_CONTENT") && *std::getenv("FARMSIM_E2E_CONTENT")
                                 ? std::getenv("FARMSIM_E2E_CONTENT")
                                 : std::string(FARMSIM_SOURCE_DIR) + "/content";

TEST(AutoplayRunner, PlaysFromTheSplashToTheLevelCompletePanel) {
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--autoplay", "--content-dir", kContent}, out, err);
    EXPECT_EQ(rc, 0) << err.str() << out.str().substr(out.str().size() > 4000 ? out.str().size() - 4000 : 0);
    EXPECT_THAT(out.str(), HasSubstr("Autopilot: walking to the tractor"));
    EXPECT_THAT(out.str(), HasSubstr("Autopilot: level complete"));
    EXPECT_THAT(out.str(), HasSubstr("Autopilot finished the level at"));
}

TEST(AutoplayRunner, ALevelNotFinishedInTimeFails) {
    std::ostringstream out, err;
    int rc = app::RunHeadless(
        {"--headless", "--autoplay", "--content-dir", kContent, "--scene", kContent + "/scenes/Demo.json", "--seconds", "2"},
        out, err);
    EXPECT_EQ(rc, 3);
    EXPECT_THAT(out.str(), HasSubstr("Autopilot did not finish the level in 2.0 s"));
}

}  // namespace
