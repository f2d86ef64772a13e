// The store's durability: how hard a commit syncs, and the worker that does the syncing off the game's thread.
// Built into the threads binary, so CI runs it under ThreadSanitizer as well.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/data/SqliteSettingsFile.h"
#include "engine/data/SqliteSettingsStore.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;
using settingstest::ScopedFileSizeLimit;
using settingstest::TempFolder;

void Quiet(const std::string&) {}

std::unique_ptr<SqliteSettingsStore> OnWorker(const fs::path& path) {
    return std::make_unique<SqliteSettingsStore>(path, Quiet, SqliteSettingsStore::SaveThread::Worker);
}

/// The default VFS with every file's sync counted per thread: syncs on the thread that made the shim, and on any
/// other. Registered as the default while it lives, so every connection opened meanwhile goes through it.
class SyncCountingVfs {
public:
    SyncCountingVfs() : owner_(std::this_thread::get_id()) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "sync-counting";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCountingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    [[nodiscard]] int OwnerSyncs() const { return ownerSyncs_.load(); }
    [[nodiscard]] int OtherSyncs() const { return otherSyncs_.load(); }

private:
    // Our header, then the real file's bytes.
    struct File {
        sqlite3_file base;
        SyncCountingVfs* vfs;
        sqlite3_io_methods methods;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
        auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
        File* file = Of(out);
        std::memset(file, 0, sizeof(File));
        const int rc = self->real_->xOpen(self->real_, name, file->Real(), flags, outFlags);
        if (file->Real()->pMethods == nullptr) return rc;
        file->vfs = self;
        file->methods = *file->Real()->pMethods;
        file->methods.iVersion = 1;  // no shared memory or memory-mapped calls to pass on: DELETE journaling
        file->methods.xClose = [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); };
        file->methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), b, n, o);
        };
        file->methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), b, n, o);
        };
        file->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), n);
        };
        file->methods.xSync = [](sqlite3_file* f, int flags) {
            SyncCountingVfs* v = Of(f)->vfs;
            ++(std::this_thread::get_id() == v->owner_ ? v->ownerSyncs_ : v->otherSyncs_);
            return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
        };
        file->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), n);
        };
        file->methods.xLock = [](sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), l); };
        file->methods.xUnlock = [](sqlite3_file* f, int l) {
            return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), l);
        };
        file->methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), r);
        };
        file->methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, a);
        };
        file->methods.xSectorSize = [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); };
        file->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
        };
        file->base.pMethods = &file->methods;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    const std::thread::id owner_;
    std::atomic<int> ownerSyncs_{0};
    std::atomic<int> otherSyncs_{0};
};

TEST(SettingsDurability, ACommitIsSyncedToTheDeviceWithTheJournalsFolder) {
    // Turning these down passes a kill -9 (the page cache outlives the process) but loses saves on power loss.
    const TempFolder folder;
    engine::SqliteSettingsFile file(folder.Path() / "settings.db");
    engine::MemorySettingsStore rows;
    ASSERT_EQ(file.Open(rows), engine::SqliteSettingsFile::Outcome::Done) << file.Error();
    EXPECT_EQ(file.ReadPragma("synchronous"), "3") << "EXTRA: the folder is synced after the journal goes";
    EXPECT_EQ(file.ReadPragma("journal_mode"), "delete");
}

TEST(SettingsDurability, TheWorkerSyncsEveryWriteOffTheCallersThreadAndFinishesBeforeTheStoreCloses) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    OnWorker(path).reset();  // the file exists, as after a first start
    const SyncCountingVfs counting;
    {
        const auto store = OnWorker(path);
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(store->SetInt("stars", i));
            EXPECT_TRUE(store->SetString("progress", "level " + std::to_string(i)));
        }
        EXPECT_TRUE(store->DeleteKey("progress"));
        EXPECT_TRUE(store->SetInt("sound", 1));
        EXPECT_FALSE(store->HasUnsaved()) << "a write under way is not a failure";
        EXPECT_TRUE(store->WaitForWrites());
        EXPECT_TRUE(store->UnsavedKeys().empty());
        EXPECT_TRUE(store->SetInt("last", 7));  // left to the store's end
    }
    EXPECT_EQ(counting.OwnerSyncs(), 0);
    EXPECT_GT(counting.OtherSyncs(), 0);
    const SqliteSettingsStore reopened(path, Quiet);
    EXPECT_EQ(reopened.GetInt("stars"), 19);
    EXPECT_FALSE(reopened.HasKey("progress"));
    EXPECT_EQ(reopened.GetInt("sound"), 1);
    EXPECT_EQ(reopened.GetInt("last"), 7);
}

TEST(SettingsDurability, AWriteTheWorkerCouldNotKeepIsUnsavedUntilARetryKeepsIt) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    const auto store = OnWorker(path);
    const std::string progress(64 * 1024, 'p');  // the file has to grow to hold it
    {
        const ScopedFileSizeLimit full(0);
        store->SetString("progress", progress);
        EXPECT_FALSE(store->WaitForWrites());
        EXPECT_TRUE(store->HasUnsaved());
        EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"progress"});
        EXPECT_FALSE(store->SaveError().empty());
        EXPECT_FALSE(store->SetInt("stars", 3)) << "the store is known to be failing";
        EXPECT_FALSE(store->WaitForWrites());
    }
    store->RetryUnsaved();
    EXPECT_TRUE(store->WaitForWrites()) << store->SaveError();
    EXPECT_FALSE(store->HasUnsaved());
    EXPECT_TRUE(store->SaveError().empty());
    const SqliteSettingsStore reopened(path, Quiet);
    EXPECT_TRUE(reopened.GetString("progress") == progress);
    EXPECT_EQ(reopened.GetInt("stars"), 3);
}

TEST(SettingsDurability, AWriteTheWorkerTakesUpDuringAGroupLeavesTheGroupForItsEnd) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    const auto store = OnWorker(path);
    EXPECT_TRUE(store->WaitForWrites());
    // Another program holds the file, so the worker is still busy with a first write when a second is asked
    // for and a group begins: that second write is taken up while the group is open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("before", 1);
    store->SetInt("before", 2);
    store->BeginBatch();
    store->SetInt("stars", 3);
    store->SetInt("unlocked", 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->WaitForWrites();
    store->RetryUnsaved();  // a group's half is never written, asked or not
    store->WaitForWrites();
    {
        const SqliteSettingsStore during(path, Quiet);
        EXPECT_FALSE(during.HasKey("stars"));
        EXPECT_FALSE(during.HasKey("unlocked"));
    }
    EXPECT_TRUE(store->EndBatch());
    EXPECT_TRUE(store->WaitForWrites()) << store->SaveError();
    const SqliteSettingsStore after(path, Quiet);
    EXPECT_EQ(after.GetInt("before"), 2);
    EXPECT_EQ(after.GetInt("stars"), 3);
    EXPECT_EQ(after.GetInt("unlocked"), 2);
}

}  // namespace
