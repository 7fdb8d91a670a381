// The application's side of the platform: opening links with the system's handler, the
// quit request, the graphics quality level and the screen's sleep timeout. One
// ApplicationService per engine; the game calls the static Application, QualitySettings
// and Screen facades, the desktop player reads the service's state.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace eng {

// Hands an address to whatever opens it.
class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // True when the handler was started.
    virtual bool Launch(const std::string& url) = 0;
};

// Starts `xdg-open URL` as a child process, without a shell: the address is one argument.
class SystemLinkLauncher final : public LinkLauncher {
public:
    // `program` is looked up on PATH unless it names a file.
    explicit SystemLinkLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemLinkLauncher() override;
    bool Launch(const std::string& url) override;
    // Blocks until every started handler has exited (tests, shutdown).
    void WaitForChildren();

private:
    void ReapFinished();
    std::string program_;
    std::vector<pid_t> children_;
};

// Remembers the addresses instead of opening them: tests and headless runs.
class RecordingLinkLauncher final : public LinkLauncher {
public:
    bool Launch(const std::string& url) override {
        launched.push_back(url);
        return true;
    }
    std::vector<std::string> launched;
};

// Whether `url` is an http or https address with something after "://" and no spaces
// or control characters. Only such addresses are handed to the system.
bool IsWebAddress(const std::string& url);

class ApplicationService {
public:
    static constexpr int kNeverSleep = -1;      // the screen stays on
    static constexpr int kSystemSetting = -2;   // the device's own timeout
    static constexpr int kMaxQualityLevel = 5;  // levels 0 (lowest) .. 5 (ultra)
    static constexpr int kDefaultQualityLevel = kMaxQualityLevel;  // a fresh game's

    explicit ApplicationService(std::unique_ptr<LinkLauncher> launcher);

    // Opens an http(s) address with the launcher; anything else is refused with a log line.
    bool OpenURL(const std::string& url);
    LinkLauncher& launcher() { return *launcher_; }

    // The desktop player ends its loop once this is set.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Kept within 0..kMaxQualityLevel. The desktop player applies the level it reads.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    int qualityLevel() const { return qualityLevel_; }
    bool expensiveChangesApplied() const { return applyExpensive_; }

    // Seconds of inactivity before the screen dims; kNeverSleep or kSystemSetting.
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
    int sleepTimeout() const { return sleepTimeout_; }

private:
    std::unique_ptr<LinkLauncher> launcher_;
    bool quitRequested_ = false;
    int qualityLevel_ = kDefaultQualityLevel;
    bool applyExpensive_ = true;
    int sleepTimeout_ = kSystemSetting;
};

// Facades over the current engine's ApplicationService; without one they log an error
// and change nothing.
class Application {
public:
    static bool OpenURL(const std::string& url);
    static void Quit();
};

class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

class Screen {
public:
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace eng
