/*
 * Runs a change in a forked child whose SQLite files go through a FaultyVfs, and tells from a pipe
 * and the exit status whether it finished, was killed or failed. The other functions read, print
 * and copy store folders, so the state left behind can be compared.
 */
#include "testkit/engine/kill_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testkit/engine/faulty_vfs.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

class ChildKillPoint final : public KillPoint {
public:
    ChildKillPoint(FaultyVfs& disk, int killAt) : disk_(disk), killAt_(killAt) {}
    void Arm() override {
        // Zeroing the count makes killAt relative to this moment: 3 means the third write after
        // Arm, whatever opening the game wrote before.
        disk_.writes = 0;
        disk_.killAt = killAt_;
        armed = true;
    }
    bool armed = false;

private:
    FaultyVfs& disk_;
    int killAt_;
};

}  // namespace

int RunChangeInChild(int killAt, const std::function<bool(KillPoint&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return -2;
    pid_t pid = fork();
    if (pid < 0) return -2;
    if (pid == 0) {
        close(fds[0]);
        int writes = -1;
        {
            FaultyVfs disk;
            bool ok;
            bool armed;
            {
                ChildKillPoint point(disk, killAt);
                ok = body(point);
                armed = point.armed;
            }
            // The child leaves through _exit, so exit handlers and buffered output inherited from
            // the test process do not run twice.
            if (!ok || !armed) _exit(4);
            writes = disk.writes;
        }
        _exit(write(fds[1], &writes, sizeof writes) == sizeof writes ? 0 : 3);
    }
    // The parent must drop its write end, or read would wait forever for a killed child that sent
    // nothing.
    close(fds[1]);
    int writes = -1;
    if (read(fds[0], &writes, sizeof writes) != sizeof writes) writes = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : -2;
}

std::map<std::string, eng::PrefValue> StoreSnapshot(const fs::path& dir) {
    std::map<std::string, eng::PrefValue> out;
    const fs::path file = dir / eng::SqlitePrefsStore::kFileName;
    if (!fs::exists(file)) return out;
    eng::SqlitePrefsStore store(file);
    for (auto& entry : store.List()) out[entry.key] = entry.value;
    return out;
}

std::string Describe(const std::map<std::string, eng::PrefValue>& snapshot) {
    std::string out;
    for (auto& [key, value] : snapshot) {
        out += key + "=";
        if (auto* i = std::get_if<std::int32_t>(&value)) out += std::to_string(*i);
        else out += "\"" + std::get<std::string>(value) + "\"";
        out += " ";
    }
    return out.empty() ? "(empty)" : out;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    // Removes the target first, so both paths must differ. Only a flat folder works, since
    // copy_file fails on a directory.
    fs::remove_all(to);
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

}  // namespace testkit
