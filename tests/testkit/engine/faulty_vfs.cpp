/*
 * Puts a thin layer between SQLite and its default file layer. Constructing a FaultyVfs registers
 * a modified copy of the default one, whose Open gives each file a record with our method table
 * followed by the real layer's record. Calls through that table are forwarded, after reads,
 * writes, truncations and syncs have been counted or refused as the owner's public fields demand.
 * The destructor makes the real layer the default again.
 */
#include "testkit/engine/faulty_vfs.h"

#include <signal.h>

#include <stdexcept>

namespace testkit {

namespace {

// Our file record: the methods table SQLite calls, then the real layer's own record.
struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and casting it to File is
    // valid only while both start at the same address.
    sqlite3_file base;
    FaultyVfs* owner;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
FaultyVfs& Owner(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }
const sqlite3_io_methods& M(sqlite3_file* f) { return *Real(f)->pMethods; }

int Close(sqlite3_file* f) { return M(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (int code = Owner(f).failReadsWith) return code;
    return M(f).xRead(Real(f), buf, amount, offset);
}
int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    FaultyVfs& owner = Owner(f);
    // Counted before the refusal check, so a refused write also raises the count, and a kill
    // strikes before any byte reaches the file.
    owner.CountWrite();
    if (owner.failWith != 0) return owner.failWith;
    return M(f).xWrite(Real(f), buf, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Owner(f).CountWrite();
    return M(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Owner(f).CountWrite();
    return M(f).xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return M(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return M(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return M(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return M(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return M(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return M(f).xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f).xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { M(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f).xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) { return M(f).xFetch(Real(f), offset, amount, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return M(f).xUnfetch(Real(f), offset, p); }

// Version 3 tells SQLite that the shared-memory and Fetch entries exist too. The initialisers are
// positional and must keep the order of SQLite's struct.
const sqlite3_io_methods kMethods = {
    3,        Close,      Read,        Write,  Truncate,      Sync,       FileSize, Lock,     Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

}  // namespace

FaultyVfs::FaultyVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("no SQLite file layer to wrap");
    vfs_ = *real_;
    vfs_.zName = "farmsim-faulty";
    // SQLite allocates this many bytes per open file: ours first, then the real layer's. With
    // 8-byte pointers File takes 24, so the real record starts at byte 24.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyVfs::Open;
    vfs_.xSleep = &FaultyVfs::Sleep;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

void FaultyVfs::CountWrite() {
    ++writes;
    // The count is raised first, so killAt = 1 strikes at the first write. SIGKILL cannot be
    // caught, so no cleanup runs.
    if (killAt > 0 && writes == killAt) raise(SIGKILL);
}

int FaultyVfs::Sleep(sqlite3_vfs* vfs, int microseconds) {
    static_cast<FaultyVfs*>(vfs->pAppData)->sleptMicroseconds += microseconds;
    return microseconds;
}

int FaultyVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    auto* ours = reinterpret_cast<File*>(file);
    ours->owner = self;
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // The real layer receives its own vfs, because pAppData in ours points to this object.
    int rc = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so ours is set only
    // if the real layer set its own.
    ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace testkit
