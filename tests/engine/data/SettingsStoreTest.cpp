/*
 * Checks that settings stores keep, replace, delete and list values as asked, and that the SQLite
 * store copes with files it cannot use. The parameterised tests run one body against both stores
 * through the common interface and call Reopen() between writing and reading, so that for SQLite
 * the answers have to come from the file. The later tests build SqliteSettingsStore directly, put
 * its file or folder into a chosen state, and look at what the store reports as well as at the
 * values it returns. Most work in a TempFolder of their own, which has to outlive the stores
 * opened inside it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/MemorySettingsStore.h"
#include "engine/data/SqliteSettingsStore.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingEntry;
using engine::SettingKind;
using settingstest::ReadFile;
using settingstest::RunSql;
using settingstest::TempFolder;
using settingstest::WriteFile;

// ---- Behaviour shared by every store; "reopen" is a no-op for the memory store. ----

enum class StoreKind { Memory, Sqlite };

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { Reopen(); }

    // SetUp() also makes the first store through this method. The memory store must be kept on
    // later calls, since its values live nowhere else.
    void Reopen() {
        if (GetParam() == StoreKind::Memory) {
            if (!store_) store_ = std::make_unique<engine::MemorySettingsStore>();
            return;
        }
        // Closes the old connection first. A plain assignment would build the new store while the
        // old one still had the file open.
        store_.reset();
        store_ = std::make_unique<engine::SqliteSettingsStore>(folder_.Path() / "settings.db");
    }

    engine::SettingsStore& Store() { return *store_; }

    // Declared before store_ and so destroyed after it: the database is closed by the time its
    // folder is removed.
    TempFolder folder_;
    std::unique_ptr<engine::SettingsStore> store_;
};

TEST_P(SettingsStoreContract, KindsReplaceEachOtherAndDeleteRemoves) {
    EXPECT_FALSE(Store().HasKey("volume"));
    // A missing key gives back the caller's default, here 7.
    EXPECT_EQ(Store().GetInt("volume", 7), 7);
    EXPECT_EQ(Store().GetString("volume", "none"), "none");

    EXPECT_TRUE(Store().SetInt("volume", 5));
    // The key exists but holds an int, so reading it as a string gives the default, not "5".
    EXPECT_EQ(Store().GetString("volume", "none"), "none");
    EXPECT_TRUE(Store().SetString("volume", "loud"));
    Reopen();
    EXPECT_TRUE(Store().HasKey("volume"));
    // A key has one kind at a time: storing "loud" has replaced the 5, and no int is left to read.
    EXPECT_EQ(Store().GetInt("volume", -1), -1);
    EXPECT_EQ(Store().GetString("volume"), "loud");

    EXPECT_TRUE(Store().SetInt("volume", 3));
    Reopen();
    EXPECT_EQ(Store().GetInt("volume", -1), 3);
    EXPECT_EQ(Store().GetString("volume", "none"), "none");

    EXPECT_TRUE(Store().DeleteKey("volume"));
    // Deleting a key that was never set counts as success, since the key is absent afterwards
    // either way.
    EXPECT_TRUE(Store().DeleteKey("never-set"));
    Reopen();
    EXPECT_FALSE(Store().HasKey("volume"));
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_P(SettingsStoreContract, KeysAndEntriesAreSortedWithKindsAndValues) {
    // Written in the order b, a, c so that the sorted result cannot be mere insertion order.
    EXPECT_TRUE(Store().SetInt("b.level", 2));
    EXPECT_TRUE(Store().SetString("a.name", "one"));
    EXPECT_TRUE(Store().SetInt("c.coins", -7));
    EXPECT_TRUE(Store().SetInt("c.coins", 9));
    Reopen();
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"a.name", "b.level", "c.coins"}));
    // The value field that does not belong to the kind stays at its default: 0 for a string, empty
    // for an int. "c.coins" appears once with 9, because the second write replaced -7.
    const std::vector<SettingEntry> expected = {
        {"a.name", SettingKind::String, 0, "one"},
        {"b.level", SettingKind::Int, 2, ""},
        {"c.coins", SettingKind::Int, 9, ""},
    };
    EXPECT_EQ(Store().Entries(), expected);
}

// Each text serves as key and as part of its value, so both must pass through unchanged: SQL
// syntax, parameter markers, wildcards, UTF-8, the empty key and an embedded NUL. The NUL text
// needs its explicit length of 10, or it would end after "nul".
TEST_P(SettingsStoreContract, KeysAndValuesAreStoredVerbatim) {
    const std::vector<std::string> texts = {
        "a'; DROP TABLE kv; --",
        "\"quoted\"",
        "semi;colon",
        "?1 ?2 :x @y $z",
        "%_*",
        "line\nbreak",
        "\xC3\xBCn\xC3\xAF \xE6\x97\xA5\xE6\x9C\xAC",
        "",
        std::string("nul\0inside", 10),
        std::string(5000, 'k'),
    };
    for (const std::string& text : texts) EXPECT_TRUE(Store().SetString(text, text + "|value"));
    EXPECT_TRUE(Store().SetInt("after", 1));
    Reopen();
    // Ten texts plus "after" make 11 keys. A smaller count would mean two texts had merged, for
    // instance by being cut short.
    ASSERT_EQ(Store().Keys().size(), texts.size() + 1);
    for (const std::string& text : texts) EXPECT_EQ(Store().GetString(text), text + "|value");
    EXPECT_EQ(Store().GetInt("after"), 1);
}

// The generator gives readable suffixes such as ".../Memory" instead of an index. The slashes this
// puts into test names are replaced by TempFolder when it names its folder.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const auto& info) { return info.param == StoreKind::Memory ? "Memory" : "Sqlite"; });

// ---- Behaviour of the SQLite store only. ----

TEST(SqliteSettingsStore, SurvivesAReopen) {
    const TempFolder folder;
    // Neither "nested" nor "deeper" exists yet, so the store has to create the parent folders
    // itself.
    const fs::path path = folder.Path() / "nested" / "deeper" / "settings.db";
    const std::string longText(100000, 'x');
    {
        engine::SqliteSettingsStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.Recovered());
        EXPECT_TRUE(store.LastError().empty()) << store.LastError();
        EXPECT_TRUE(store.SetInt("min", INT_MIN));
        EXPECT_TRUE(store.SetInt("max", INT_MAX));
        EXPECT_TRUE(store.SetString("long", longText));
        EXPECT_TRUE(store.SetString("gone", "soon"));
        EXPECT_TRUE(store.DeleteKey("gone"));
    }
    const engine::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    EXPECT_EQ(reopened.GetString("long"), longText);
    EXPECT_FALSE(reopened.HasKey("gone"));
    // "min", "max" and "long" remain; "gone" was deleted before the first store closed.
    EXPECT_EQ(reopened.Keys().size(), 3u);
}

TEST(SqliteSettingsStore, WritesSurviveAKilledProcess) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    // The child gets its own copy of folder. It must end by signal or _exit, because a normal
    // return would run that copy's destructor and delete the files the parent is about to read.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No destructor runs: whatever the setter returned true for must already be on disk.
        engine::SqliteSettingsStore store(path);
        const bool saved = store.SetInt("stars", 3) && store.SetString("name", "Ana");
        if (!saved) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal is the expected end. Exit code 1 means that a setter returned false.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    const engine::SqliteSettingsStore store(path);
    EXPECT_EQ(store.GetInt("stars"), 3);
    EXPECT_EQ(store.GetString("name"), "Ana");
}

TEST(SqliteSettingsStore, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*make)(const fs::path&);
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& p) { WriteFile(p, std::string(4096, '\x5A') + "not a database"); }},
        {"short garbage", [](const fs::path& p) { WriteFile(p, "{\"json\":true}"); }},
        {"foreign kv table",
         [](const fs::path& p) { RunSql(p, "CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2);"); }},
        {"broken header",
         [](const fs::path& p) {
             {
                 // The inner scope closes the store, so the file is complete and no longer in use
                 // when its bytes are read and changed.
                 engine::SqliteSettingsStore store(p);
                 ASSERT_TRUE(store.SetInt("x", 1));
             }
             std::string bytes = ReadFile(p);
             bytes.replace(0, 16, "SQLite format 9");
             WriteFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const fs::path path = folder.Path() / "settings.db";
        c.make(path);
        // Taken before the store opens the path, because afterwards a fresh database stands there.
        const std::string original = ReadFile(path);
        {
            engine::SqliteSettingsStore store(path);
            EXPECT_TRUE(store.Recovered());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_NE(store.LastError().find("damaged"), std::string::npos) << store.LastError();
            const fs::path copy = store.DamagedCopyPath();
            EXPECT_EQ(copy.parent_path(), path.parent_path());
            // rfind with position 0 can match only at the start, which makes this a "starts with"
            // test; what follows the prefix is left open.
            EXPECT_EQ(copy.filename().string().rfind("settings.db.damaged-", 0), 0u) << copy;
            EXPECT_EQ(ReadFile(copy), original);
            EXPECT_TRUE(store.Keys().empty());
            EXPECT_TRUE(store.SetInt("fresh", 1));
        }
        // The second open meets the fresh database, not the damaged one, so nothing is recovered
        // again and "fresh" is still there.
        const engine::SqliteSettingsStore reopened(path);
        EXPECT_FALSE(reopened.Recovered());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

TEST(SqliteSettingsStore, UnopenablePathsKeepValuesInMemoryAndReportFailedWrites) {
    const TempFolder folder;
    WriteFile(folder.Path() / "blocker", "a file where a folder should be");
    fs::create_directories(folder.Path() / "folder.db");
    // The first path has a regular file where its parent folder should be; the second is itself a
    // folder.
    for (const fs::path& path : {folder.Path() / "blocker" / "settings.db", folder.Path() / "folder.db"}) {
        SCOPED_TRACE(path.string());
        engine::SqliteSettingsStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.Recovered());
        EXPECT_FALSE(store.LastError().empty());
        // The setter's result speaks for the disk only: it returns false, yet the reads below see
        // the new value.
        EXPECT_FALSE(store.SetInt("coins", 5));
        EXPECT_FALSE(store.SetString("name", "Ana"));
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_EQ(store.GetString("name"), "Ana");
        EXPECT_EQ(store.UnsavedKeys(), (std::vector<std::string>{"coins", "name"}));
        EXPECT_FALSE(store.SaveError().empty());
    }
    // Unlike damaged files, these obstacles are left where they are.
    EXPECT_TRUE(fs::is_directory(folder.Path() / "folder.db"));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "blocker"));
}

TEST(SqliteSettingsStore, FailedWritesAreRetriedOnceTheFileIsWritableAgain) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "settings.db";
    engine::SqliteSettingsStore store(path);
    ASSERT_TRUE(store.SetInt("keep", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
    // The exclusive transaction of a second connection locks the file, so the store's own writes
    // fail until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store.SetInt("score", 10));
    EXPECT_EQ(store.GetInt("score"), 10);
    EXPECT_EQ(store.UnsavedKeys(), std::vector<std::string>{"score"});
    EXPECT_NE(store.SaveError().find("locked"), std::string::npos) << store.SaveError();
    EXPECT_FALSE(store.SetInt("score", 10));  // still unsaved, so not skipped as unchanged
    // A failed delete behaves like a failed set: the key is gone for readers at once, while its
    // row is still in the file.
    EXPECT_FALSE(store.DeleteKey("keep"));
    EXPECT_FALSE(store.HasKey("keep"));

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Same value as before, but it was never saved, so the call has to write it now.
    EXPECT_TRUE(store.SetInt("score", 10));
    EXPECT_TRUE(store.DeleteKey("keep"));
    const engine::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("score"), 10);
    EXPECT_FALSE(reopened.HasKey("keep"));
}

TEST(SqliteSettingsStore, ReadOnlyFolderMakesWritesFailWithoutLosingReads) {
    const TempFolder folder;
    const fs::path dir = folder.Path() / "locked";
    const fs::path path = dir / "settings.db";
    {
        engine::SqliteSettingsStore store(path);
        ASSERT_TRUE(store.SetInt("level", 4));
    }
    settingstest::ScopedFilePermissions rights;
    // Enforced() creates a probe file in dir, so it must run before the folder becomes read-only.
    ASSERT_TRUE(settingstest::ScopedFilePermissions::Enforced(dir));
    // The database can still be read, but neither changed nor given a journal file beside it.
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    {
        engine::SqliteSettingsStore store(path);
        EXPECT_FALSE(store.Recovered());
        EXPECT_EQ(store.GetInt("level"), 4);
        EXPECT_FALSE(store.SetInt("level", 5));
        EXPECT_EQ(store.GetInt("level"), 5);
        EXPECT_FALSE(store.LastError().empty());

        // Here there is no file to read and none can be created, so the store has only its memory.
        engine::SqliteSettingsStore fresh(dir / "new.db");
        EXPECT_FALSE(fresh.IsPersistent());
        EXPECT_FALSE(fresh.SetInt("level", 1));
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    rights.Lift();
    // The 5 lived only in the earlier store's memory; the file still holds 4.
    EXPECT_EQ(engine::SqliteSettingsStore(path).GetInt("level"), 4);
}

TEST(SqliteSettingsStore, InMemoryDatabaseWorks) {
    engine::SqliteSettingsStore store(":memory:");
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
    // The name must reach SQLite as its special in-memory name, not become a file in the working
    // directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
