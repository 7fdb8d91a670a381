/*
 * Opens web links in a child process or browser tab and holds the quit, quality and sleep
 * settings. A static facade call looks up the current engine's ApplicationService through Service
 * and forwards to it, or falls back to a default when there is none. For a link, OpenURL checks
 * the address with IsWebAddress and only then passes it to the launcher. SystemLinkLauncher keeps
 * the process ids it started and collects the finished ones at the next launch and on destruction.
 */
#include "platform/services/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"

extern char** environ;

namespace eng {

// --- launchers ------------------------------------------------------------------------------

SystemLinkLauncher::~SystemLinkLauncher() { ReapFinished(); }

void SystemLinkLauncher::ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child runs, its pid once it has exited and -1 when
    // there is no such child. Both non-zero results drop the entry; an exited child that is never
    // waited for would stay a zombie.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void SystemLinkLauncher::WaitForChildren() {
    // A signal can interrupt the wait, so EINTR tries again; any other error moves on to the next
    // child.
    for (pid_t pid : children_)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    children_.clear();
}

bool SystemLinkLauncher::Launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In the browser a link opens in a tab of its own; there are no programs to start.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#endif
    ReapFinished();
    // The address travels as one argument vector entry; no shell ever sees it.
    std::string program = program_;
    std::string address = url;
    // The vector needs writable char pointers and a closing null, hence the local string copies,
    // which must live until the spawn call returns.
    std::vector<char*> argv = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns its error code instead of setting errno, so rc is what gets
        // translated.
        Log::Error("could not start " + program_ + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

bool IsWebAddress(const std::string& url) {
    auto startsWithNoCase = [&](const char* prefix) {
        std::size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t rest = 0;
    if (startsWithNoCase("https://")) rest = 8;
    else if (startsWithNoCase("http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// --- service --------------------------------------------------------------------------------

ApplicationService::ApplicationService(std::unique_ptr<LinkLauncher> launcher)
    : launcher_(launcher ? std::move(launcher) : std::make_unique<RecordingLinkLauncher>()) {}

bool ApplicationService::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    Log::Info("opening " + url);
    return launcher_->Launch(url);
}

void ApplicationService::Quit() {
    if (!quitRequested_) Log::Info("quit requested");
    quitRequested_ = true;
}

void ApplicationService::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // Out-of-range levels are pulled to the nearest end, not refused: 7 becomes 5 and -1 becomes
    // 0.
    int clamped = std::clamp(level, 0, kMaxQualityLevel);
    if (clamped != level)
        Log::Warning("quality level " + std::to_string(level) + " is outside 0.." +
                     std::to_string(kMaxQualityLevel) + "; using " + std::to_string(clamped));
    qualityLevel_ = clamped;
    applyExpensive_ = applyExpensiveChanges;
}

// --- facades --------------------------------------------------------------------------------

namespace {
ApplicationService* Service(const char* operation) {
    Engine* e = Engine::Current();
    ApplicationService* s = e ? e->Find<ApplicationService>() : nullptr;
    if (!s) Log::Error(std::string(operation) + ": no application service attached");
    return s;
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    ApplicationService* s = Service("Application::OpenURL");
    return s && s->OpenURL(url);
}

void Application::Quit() {
    if (ApplicationService* s = Service("Application::Quit")) s->Quit();
}

int QualitySettings::GetQualityLevel() {
    ApplicationService* s = Service("QualitySettings::GetQualityLevel");
    // Without a service the answer is the level a new service starts with.
    return s ? s->qualityLevel() : ApplicationService::kMaxQualityLevel;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (ApplicationService* s = Service("QualitySettings::SetQualityLevel")) s->SetQualityLevel(level, applyExpensiveChanges);
}

int Screen::sleepTimeout() {
    ApplicationService* s = Service("Screen::sleepTimeout");
    return s ? s->sleepTimeout() : ApplicationService::kSystemSetting;
}

void Screen::SetSleepTimeout(int timeout) {
    if (ApplicationService* s = Service("Screen::SetSleepTimeout")) s->SetSleepTimeout(timeout);
}

}  // namespace eng
