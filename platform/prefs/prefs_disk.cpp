/*
 * Wraps SQLite's default file system in a named layer, and adds a rename and a folder sync that
 * obey the same fault settings. SQLite opens a file through x_open, which puts a small header
 * before the default's file object; later calls on that file arrive through kMethods, which checks
 * for faults where they apply and passes the call on. Successful file and folder syncs share one
 * counter. The first call of prefs_vfs_name() registers the layer, so it must come before an open
 * that names it.
 */
#include "platform/prefs/prefs_disk.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

// Not owned: the object must outlive its use here, or be replaced with null first.
PrefsDiskFaults* g_faults = nullptr;

bool refusing() { return g_faults && g_faults->refuse_all; }
bool refusing_writes() { return g_faults && (g_faults->refuse_all || g_faults->read_only); }

void synced() {
    if (!g_faults) return;
    // If the callback sets refuse_all at number 3, the third sync has already succeeded and the
    // next one fails.
    ++g_faults->syncs;
    if (g_faults->after_sync) g_faults->after_sync(g_faults->syncs);
}

// A file of the layer: our header, then the default file system's own file object.
struct LayerFile {
    sqlite3_file base;
    // The default's object lies directly behind this header, in the one block SQLite allocates by
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

LayerFile* layer(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f); }
const sqlite3_io_methods* methods(sqlite3_file* f) { return layer(f)->real()->pMethods; }

// No fault check here or in the lock calls, so SQLite can still release its files and locks after
// refuse_all is set.
int x_close(sqlite3_file* f) { return methods(f)->xClose(layer(f)->real()); }

int x_read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    if (refusing()) return SQLITE_IOERR_READ;
    return methods(f)->xRead(layer(f)->real(), out, n, at);
}

int x_write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    if (refusing_writes()) return SQLITE_IOERR_WRITE;
    if (g_faults && g_faults->full) return SQLITE_FULL;
    return methods(f)->xWrite(layer(f)->real(), data, n, at);
}

int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (refusing_writes()) return SQLITE_IOERR_TRUNCATE;
    return methods(f)->xTruncate(layer(f)->real(), size);
}

int x_sync(sqlite3_file* f, int flags) {
    if (refusing()) return SQLITE_IOERR_FSYNC;
    const int rc = methods(f)->xSync(layer(f)->real(), flags);
    if (rc == SQLITE_OK) synced();
    return rc;
}

int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
    if (refusing()) return SQLITE_IOERR_FSTAT;
    return methods(f)->xFileSize(layer(f)->real(), size);
}

int x_lock(sqlite3_file* f, int level) { return methods(f)->xLock(layer(f)->real(), level); }
int x_unlock(sqlite3_file* f, int level) { return methods(f)->xUnlock(layer(f)->real(), level); }
int x_check_reserved(sqlite3_file* f, int* out) {
    return methods(f)->xCheckReservedLock(layer(f)->real(), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return methods(f)->xFileControl(layer(f)->real(), op, arg);
}
int x_sector_size(sqlite3_file* f) { return methods(f)->xSectorSize(layer(f)->real()); }
int x_device(sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(layer(f)->real()); }

int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (refusing()) return SQLITE_IOERR_SHMMAP;
    return methods(f)->xShmMap(layer(f)->real(), region, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return methods(f)->xShmLock(layer(f)->real(), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { methods(f)->xShmBarrier(layer(f)->real()); }
int x_shm_unmap(sqlite3_file* f, int drop) { return methods(f)->xShmUnmap(layer(f)->real(), drop); }
int x_fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    // No memory-mapped reads: every read goes through x_read, where faults apply.
    (void)f, (void)at, (void)n;
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return methods(f)->xUnfetch(layer(f)->real(), at, p);
}

// Version 3 declares the shared-memory calls, which WAL uses, and the fetch pair as present.
const sqlite3_io_methods kMethods = {
    3,           x_close,   x_read,     x_write,          x_truncate,     x_sync,
    x_file_size, x_lock,    x_unlock,   x_check_reserved, x_file_control, x_sector_size,
    x_device,    x_shm_map, x_shm_lock, x_shm_barrier,    x_shm_unmap,    x_fetch,
    x_unfetch,
};

sqlite3_vfs* g_real = nullptr;

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    LayerFile* file = layer(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
    // there is a real object to close.
    file->base.pMethods = nullptr;
    if (refusing()) return SQLITE_CANTOPEN;
    if (refusing_writes() && (flags & SQLITE_OPEN_READWRITE)) {
        // As in a folder that refuses writes: the database itself can still be read, nothing new
        // can be made beside it.
        if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
        // The default then reports read-only through out_flags, so sqlite3_db_readonly gives 1 and
        // a ReadWrite open in PrefsFile ends as ReadOnly.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, out_flags);
    // Decided by the default's pMethods, not by rc: a failed open may still leave an object that
    // needs closing.
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int x_delete(sqlite3_vfs*, const char* name, int sync_dir) {
    if (refusing_writes()) return SQLITE_IOERR_DELETE;
    return g_real->xDelete(g_real, name, sync_dir);
}

int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (refusing()) return SQLITE_IOERR_ACCESS;
    return g_real->xAccess(g_real, name, flags, out);
}

sqlite3_vfs* make_layer() {
    g_real = sqlite3_vfs_find(nullptr);
    // A copy, so the calls not replaced below keep the default's functions.
    static sqlite3_vfs vfs = *g_real;
    vfs.iVersion = 2;  // no system-call overrides
    // Room for both objects: if the default needed 120 bytes and the header 8, SQLite would
    // allocate 128 per file.
    vfs.szOsFile = static_cast<int>(sizeof(LayerFile)) + g_real->szOsFile;
    vfs.zName = "tolvaneer-prefs";
    vfs.pAppData = nullptr;
    vfs.xOpen = x_open;
    vfs.xDelete = x_delete;
    vfs.xAccess = x_access;
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
}

}  // namespace

const char* prefs_vfs_name() {
    static const sqlite3_vfs* vfs = make_layer();
    return vfs->zName;
}

void set_prefs_disk_faults(PrefsDiskFaults* faults) { g_faults = faults; }

bool prefs_rename(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string& error) {
    if (refusing_writes()) {
        error = std::strerror(EROFS);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) error = ec.message();
    return !ec;
}

bool prefs_sync_folder(const std::filesystem::path& folder, std::string& error) {
    if (refusing()) {
        error = std::strerror(EIO);
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    // Read before close, which may change errno. A failed open skips fsync, so errno still tells
    // why the open failed.
    if (!ok) error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    if (ok) synced();
    return ok;
}

}  // namespace platform
