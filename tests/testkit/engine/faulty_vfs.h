// FaultyVfs: SQLite's file layer with faults a real disk has, for tests of the preference
// store: writes refused as on a full disk, or the process killed as it starts a chosen
// write. While one lives it is SQLite's default layer, so the game's own store opens its
// files through it unchanged. One at a time; close every connection before it goes.
#pragma once

#include <sqlite3.h>

namespace testkit {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every data write fails with this code from now on (SQLITE_FULL: the disk is full);
    // 0 writes normally.
    int failWith = 0;
    // Every read fails with this code from now on (SQLITE_IOERR_READ: the file cannot be
    // read, as a full disk at launch can make it); 0 reads normally.
    int failReadsWith = 0;
    // SIGKILL as the process starts this counted write (1 = the first); 0 never kills.
    int killAt = 0;
    // Writes, truncations and syncs of any file so far.
    int writes = 0;
    // What SQLite asked to sleep for so far (waiting on a busy file), in microseconds. The
    // layer does not sleep: a test counts the waits a player would sit through.
    long long sleptMicroseconds = 0;

    // Counts a write and kills the process when it is the chosen one (called by the files).
    void CountWrite();

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};

}  // namespace testkit
