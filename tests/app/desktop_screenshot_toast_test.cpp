// The toast after F12: the name of the file written, or why none was.
#include <gtest/gtest.h>

#include "app/desktop/player.h"

namespace {

TEST(ScreenshotToast, NamesTheFileWrittenOrWhyNoneWas) {
    struct Case {
        const char* file;
        bool written;
        const char* error;
        // The whole toast, matched exactly: a saved /home/me/shots/farmsim-1.png is named without
        // its folders, while the failure for /readonly/farmsim-2.png repeats the error text with
        // its full path.
        const char* expected;
    } cases[] = {
        {"farmsim-20270103-063500.png", true, "", "Screenshot saved: farmsim-20270103-063500.png"},
        {"/home/me/shots/farmsim-1.png", true, "", "Screenshot saved: farmsim-1.png"},
        {"/readonly/farmsim-2.png", false, "cannot open /readonly/farmsim-2.png", "Screenshot not saved: cannot open /readonly/farmsim-2.png"},
        {"farmsim-3.png", false, "", "Screenshot not saved: farmsim-3.png"},
    };
    // EXPECT_EQ, unlike ASSERT_EQ, lets the remaining rows run after a mismatch, so one run
    // reports every wrong text.
    for (const Case& c : cases) EXPECT_EQ(app::desktop::ScreenshotToastText(c.file, c.written, c.error), c.expected);
}

}  // namespace
