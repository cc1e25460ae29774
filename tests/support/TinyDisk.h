#pragma once
// A disk that fills up, for the tests of what a save does when writes fail.
//
// Where the test may make one, it is real: a 512 KiB tmpfs mounted in a mount namespace of the test
// process's own (a user namespace too when not root), so nothing outside the process sees it. Where
// it may not, SQLite's files in the directory sit behind a VFS with a byte budget: a write that would
// make the files grow past it fails with SQLITE_FULL, as on a full disk. Fill() leaves no room, Free()
// gives the room back.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The byte budget: every byte by which a file of the VFS grows is taken from it; truncating and
// deleting give bytes back. It also counts the syncs, which are what a write costs on a phone.
class BudgetVfs {
 public:
  static BudgetVfs& Get() {
    static BudgetVfs vfs;
    return vfs;
  }

  // Makes the budgeted VFS SQLite's default, so a store opened afterwards writes through it.
  void Install() {
    if (!installed_) sqlite3_vfs_register(&vfs_, 1);
    installed_ = true;
  }
  void Uninstall() {
    if (installed_) sqlite3_vfs_unregister(&vfs_);
    installed_ = false;
    budget_ = kUnlimited;
  }
  void SetBudget(std::int64_t bytes) { budget_ = bytes; }
  void Unlimited() { budget_ = kUnlimited; }
  int syncs() const { return syncs_; }

 private:
  static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max() / 2;

  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the real VFS's file, in the bytes after this struct
    std::int64_t size;
  };

  BudgetVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "budget";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.pNext = nullptr;
  }

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    BudgetVfs& self = Get();
    File* file = reinterpret_cast<File*>(out);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->size = 0;
    int rc = self.real_->xOpen(self.real_, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || file->real->pMethods == nullptr) {
      file->base.pMethods = nullptr;
      return rc;
    }
    if (self.methods_.iVersion == 0) self.MakeMethods(*file->real->pMethods);
    sqlite3_int64 size = 0;
    file->real->pMethods->xFileSize(file->real, &size);
    file->size = size;
    file->base.pMethods = &self.methods_;
    return rc;
  }

  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    BudgetVfs& self = Get();
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    int rc = self.real_->xDelete(self.real_, name, syncDir);
    if (rc == SQLITE_OK && !ec) self.budget_ += static_cast<std::int64_t>(size);
    return rc;
  }

  void MakeMethods(const sqlite3_io_methods& real) {
    methods_ = real;
    methods_.xClose = [](sqlite3_file* f) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xClose(r);
    };
    methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xRead(r, data, amount, offset);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      File* file = reinterpret_cast<File*>(f);
      const std::int64_t growth = std::max<std::int64_t>(0, offset + amount - file->size);
      BudgetVfs& self = Get();
      if (growth > self.budget_) return SQLITE_FULL;
      int rc = file->real->pMethods->xWrite(file->real, data, amount, offset);
      if (rc == SQLITE_OK) {
        self.budget_ -= growth;
        file->size += growth;
      }
      return rc;
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      File* file = reinterpret_cast<File*>(f);
      int rc = file->real->pMethods->xTruncate(file->real, size);
      if (rc == SQLITE_OK && size < file->size) {
        Get().budget_ += file->size - size;
        file->size = size;
      }
      return rc;
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      ++Get().syncs_;
      sqlite3_file* r = Real(f);
      return r->pMethods->xSync(r, flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xFileSize(r, size);
    };
    methods_.xLock = [](sqlite3_file* f, int level) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xLock(r, level);
    };
    methods_.xUnlock = [](sqlite3_file* f, int level) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xUnlock(r, level);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xCheckReservedLock(r, out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xFileControl(r, op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xSectorSize(r);
    };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xDeviceCharacteristics(r);
    };
    methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xShmMap(r, region, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xShmLock(r, offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) {
      sqlite3_file* r = Real(f);
      r->pMethods->xShmBarrier(r);
    };
    methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      sqlite3_file* r = Real(f);
      return r->pMethods->xShmUnmap(r, deleteFlag);
    };
    // Memory-mapped reads would bypass nothing we count, but keep them off for simplicity.
    methods_.iVersion = 2;
    methods_.xFetch = nullptr;
    methods_.xUnfetch = nullptr;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  bool installed_ = false;
  std::int64_t budget_ = kUnlimited;
  int syncs_ = 0;
};

class TinyDisk {
 public:
  // `dir` must exist and be empty.
  explicit TinyDisk(const std::filesystem::path& dir) : dir_(dir) {
    real_ = MountTmpfs();
    if (!real_) BudgetVfs::Get().Install();
  }
  ~TinyDisk() {
    if (real_) {
      std::error_code ec;
      std::filesystem::remove(Filler(), ec);
      ::umount2(dir_.c_str(), MNT_DETACH);
    } else {
      BudgetVfs::Get().Uninstall();
    }
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool IsRealFileSystem() const { return real_; }

  // Takes all the room left.
  void Fill() {
    if (!real_) return BudgetVfs::Get().SetBudget(0);
    std::ofstream out(Filler(), std::ios::binary | std::ios::app);
    const std::vector<char> block(512, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }
  void Free() {
    if (!real_) return BudgetVfs::Get().Unlimited();
    std::error_code ec;
    std::filesystem::remove(Filler(), ec);
  }

 private:
  std::filesystem::path Filler() const { return dir_ / "filler"; }

  bool MountTmpfs() {
    // The namespace is this process's alone; ctest runs each test in a process of its own.
    if (::geteuid() != 0) {
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      auto write = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        return static_cast<bool>(out.flush());
      };
      write("/proc/self/setgroups", "deny");
      if (!write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
          !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
      return false;
    }
    // Keep the mount from propagating back to the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tinydisk", dir_.c_str(), "tmpfs", 0, "size=512k,mode=0700") == 0;
  }

  std::filesystem::path dir_;
  bool real_ = false;
};

}  // namespace testsupport
