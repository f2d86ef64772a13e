/*
 * Puts SqliteSettingsStore through full disks, missing permissions, foreign locks, damaged files
 * and unusable paths. A test works in its own temporary folder, brings about the fault and checks
 * what the store reports; a store newly opened on the same path then shows what reached the disk.
 * Values that cannot be written stay readable in memory and are listed as unsaved until a retry
 * succeeds. A damaged file is set aside instead, and the rows that still read go into a fresh one.
 * The order matters: most faults need a file or store that already exists, and they must end
 * before a retry can be expected to work.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SettingsBatch.h"
#include "engine/data/SqliteSettingsStore.h"
#include "tests/engine/data/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using settingstest::ReadFile;
using settingstest::ScopedFilePermissions;
using settingstest::ScopedFileSizeLimit;
using settingstest::TempFolder;
using settingstest::WriteFile;

using Strings = std::vector<std::string>;

// Big enough that the file has to grow to hold it.
const std::string kProgress(64 * 1024, 'p');

void Quiet(const std::string&) {}

/// A store on path that logs nothing (the faults below log on purpose).
std::unique_ptr<engine::SqliteSettingsStore> OpenStore(const fs::path& path) {
    return std::make_unique<engine::SqliteSettingsStore>(path, Quiet);
}

/// Makes the file at path hold keep=1, as an earlier run would have left it.
void WriteEarlierRun(const fs::path& path) {
    // The store is local, so its file is closed again before the caller opens it.
    const auto store = OpenStore(path);
    // A failed ASSERT leaves just this helper; the calling test carries on.
    ASSERT_TRUE(store->SetInt("keep", 1));
}

/// A fault that strikes an open store and can be taken away again.
struct WriteFault {
    const char* name;
    // The returned pointer owns the fault: its destruction undoes it. A shared_ptr<void> remembers
    // how to destroy its object, so quite different faults fit one type. Null means that the fault
    // could not be made on this system.
    std::function<std::shared_ptr<void>(const fs::path& folder, const fs::path& file)> strike;  // held while it lasts
};

TEST(SettingsStoreFaults, FailedWritesStayPendingAndAreRetriedUntilTheyAreKept) {
    const std::vector<WriteFault> faults = {
        {"full disk (file-size limit)",
         [](const fs::path&, const fs::path& file) {
             // The limit is the size the file has at this moment, so existing pages have room but
             // the 64 KiB value does not.
             return std::make_shared<ScopedFileSizeLimit>(static_cast<rlim_t>(fs::file_size(file)));
         }},
        {"read-only data folder",
         [](const fs::path& folder, const fs::path& file) -> std::shared_ptr<void> {
             auto rights = std::make_shared<ScopedFilePermissions>();
             // Where permissions are not enforced, a write would succeed in spite of them and the
             // checks would say nothing about the fault, so null is returned.
             if (!ScopedFilePermissions::Enforced(folder)) return nullptr;
             fs::permissions(file, fs::perms::owner_read);
             // Without write permission on the folder, no new file can be created beside the
             // database either.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             // The deleter holds its own reference to rights, which keeps that object alive until
             // it has been lifted. Both paths then get their permissions back, which the retry
             // needs.
             return std::shared_ptr<void>(rights.get(), [rights, folder, file](void*) {
                 rights->Lift();
                 fs::permissions(folder, fs::perms::owner_all);
                 fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
             });
         }},
        {"store locked by another program",
         [](const fs::path&, const fs::path& file) -> std::shared_ptr<void> {
             sqlite3* other = nullptr;
             sqlite3_open(file.string().c_str(), &other);
             // BEGIN EXCLUSIVE takes the lock at once, while a plain BEGIN would wait for the
             // first statement that needs one. It is an EXPECT because ASSERT cannot be used in a
             // function that returns a value.
             EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             return std::shared_ptr<void>(other, [](void* db) {
                 // The rollback releases the lock, and the connection can then be closed.
                 sqlite3_exec(static_cast<sqlite3*>(db), "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(static_cast<sqlite3*>(db));
             });
         }},
    };
    for (const WriteFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const TempFolder folder;
        const fs::path dir = folder.Path() / "data";
        const fs::path file = dir / "settings.db";
        // The file has to exist before the fault strikes: one fault reads its size, another
        // changes its permissions, and keep=1 later shows that the failed writes spared the older
        // data.
        WriteEarlierRun(file);
        const auto store = OpenStore(file);
        ASSERT_FALSE(store->HasUnsaved());
        {
            // This block sets how long the fault lasts. When held goes out of scope the fault
            // ends, just before the retry that must succeed.
            const std::shared_ptr<void> held = fault.strike(dir, file);
            if (held == nullptr) {
                ADD_FAILURE() << "the fault could not be made here";
                // The failure is recorded and the loop goes on, so the remaining faults are still
                // tried.
                continue;
            }
            EXPECT_FALSE(store->SetString("progress", kProgress));
            EXPECT_FALSE(store->SetInt("stars", 3)) << "the earlier write is retried with it and still fails";
            EXPECT_TRUE(store->GetString("progress") == kProgress) << "the value stays readable this run";
            EXPECT_TRUE(store->HasUnsaved());
            EXPECT_EQ(store->UnsavedKeys(), (Strings{"progress", "stars"}));
            EXPECT_FALSE(store->SaveError().empty());
            // An explicit retry under the same fault must fail too, without dropping what is
            // pending.
            EXPECT_FALSE(store->RetryUnsaved());
            EXPECT_TRUE(store->HasUnsaved());
        }
        // Nothing is set again here: the retry has to write both values from what the store kept,
        // and then clear the key list and the error.
        EXPECT_TRUE(store->RetryUnsaved()) << store->SaveError();
        EXPECT_FALSE(store->HasUnsaved());
        EXPECT_TRUE(store->UnsavedKeys().empty());
        EXPECT_TRUE(store->SaveError().empty()) << store->SaveError();
        // A second store has to take its values from the file, so the first store's memory cannot
        // hide a write that did not arrive.
        const auto reopened = OpenStore(file);
        EXPECT_EQ(reopened->GetInt("keep"), 1);
        EXPECT_TRUE(reopened->GetString("progress") == kProgress);
        EXPECT_EQ(reopened->GetInt("stars"), 3);
    }
}

TEST(SettingsStoreFaults, APendingWriteIsRetriedByTheNextWrite) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    const auto store = OpenStore(file);
    {
        // With a limit of 0 bytes not even a small write fits. The limit ends with the block,
        // before the next SetInt.
        const ScopedFileSizeLimit full(0);
        EXPECT_FALSE(store->SetString("progress", kProgress));
    }
    // This one call has to save progress as well as sound, which is why nothing may be left
    // unsaved after it.
    EXPECT_TRUE(store->SetInt("sound", 1));
    EXPECT_FALSE(store->HasUnsaved());
    EXPECT_TRUE(OpenStore(file)->GetString("progress") == kProgress);
}

TEST(SettingsStoreFaults, TheEngineRetriesPendingWritesOnATimer) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    const auto store = OpenStore(file);
    engine::Engine engine;
    // The engine gets a plain pointer. The store is declared first and is therefore destroyed
    // after the engine.
    engine.SetSettings(store.get());
    {
        const ScopedFileSizeLimit full(0);
        EXPECT_FALSE(store->SetString("progress", kProgress));
        // Retries during this step meet the same limit, so the value must still be pending
        // afterwards.
        engine.Step(600);
        EXPECT_TRUE(store->HasUnsaved());
    }
    // With the limit gone, a retry has to fall within this step. A retry interval longer than the
    // step covers would make the test fail.
    engine.Step(300);  // no write from the game in between
    EXPECT_FALSE(store->HasUnsaved()) << store->SaveError();
    EXPECT_TRUE(OpenStore(file)->GetString("progress") == kProgress);
}

TEST(SettingsStoreFaults, AWriteThatFindsDamageMovesTheFileAsideAndKeepsEveryValue) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    {
        // The block closes the store before the file is damaged, so a later close cannot write
        // over the damage.
        const auto store = OpenStore(file);
        engine::SettingsBatch batch(store.get());
        for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(batch.Commit());
    }
    settingstest::DamageKeyIndexPage(file);
    // The damaged bytes are kept to prove later that the copy set aside is the file exactly as it
    // was found.
    const std::string damaged = ReadFile(file);
    {
        const auto store = OpenStore(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("key150"), 150) << "the rows still read";
        // The file opens and reads in spite of the damage, and this write must still report
        // success: the old file moves aside, the rows go into a fresh one, and 70 replaces 7.
        EXPECT_TRUE(store->SetInt("key7", 70)) << store->SaveError();
        EXPECT_FALSE(store->HasUnsaved());
        EXPECT_TRUE(store->Recovered());
        EXPECT_EQ(ReadFile(store->DamagedCopyPath()), damaged);
        EXPECT_TRUE(store->SetInt("after", 1)) << "the fresh file takes later writes";
    }
    const auto reopened = OpenStore(file);
    // Recovered tells of a recovery made by this store object, so opening the fresh file again
    // reports none.
    EXPECT_FALSE(reopened->Recovered());
    // The 200 original keys and "after" make 201; key7 was overwritten and adds nothing.
    EXPECT_EQ(reopened->Keys().size(), 201u);
    EXPECT_EQ(reopened->GetInt("key7"), 70);
    EXPECT_EQ(reopened->GetInt("key199"), 199);
    EXPECT_EQ(reopened->GetInt("after"), 1);
}

TEST(SettingsStoreFaults, AFileThatReadsButFailsItsCheckIsSetAsideBeforeAnyWriteGoesIntoIt) {
    // Two rows of its table point outside their page: SQLite reads them as empty rows and takes a write into
    // that page which, found by the fuzzer, was gone at the next start although it was reported as kept.
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    // The test works on a copy because the store moves and rewrites the file it is given.
    fs::copy_file(fs::path(UPBOUNCE_SOURCE_DIR) / "tests/fuzz/corpus/FuzzSettingsFile/cells-outside-their-page.db",
                  file);
    {
        const auto store = OpenStore(file);
        // This is checked before the first write, so the file must already have been replaced
        // while opening. A replacement during SetInt would come too late.
        EXPECT_TRUE(store->Recovered()) << store->LastError();
        // The fallback of -1 tells a lost row from a stored value.
        EXPECT_EQ(store->GetInt("KEY_IS_SOUND_ON", -1), 1) << "the rows that read are kept";
        EXPECT_TRUE(store->SetInt("fuzz.stars", 7)) << store->SaveError();
    }
    const auto reopened = OpenStore(file);
    EXPECT_FALSE(reopened->Recovered()) << reopened->LastError();
    EXPECT_EQ(reopened->GetInt("fuzz.stars", -1), 7);
    EXPECT_EQ(reopened->GetString("KEY_NORMAL_LEVEL_DATA"), R"({"listLevelStar":[3,0]})");
}

TEST(SettingsStoreFaults, TheRowsOfADamagedFileThatStillReadGoIntoTheFreshFile) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    const auto valueOf = [](int i) { return std::string(3000, static_cast<char>('a' + i % 26)); };  // a page each
    {
        const auto store = OpenStore(file);
        engine::SettingsBatch batch(store.get());
        // Starting at 100 gives each key three digits, key100 to key139, so the number can be cut
        // out of the name again below.
        for (int i = 0; i < 40; ++i) store->SetString("key" + std::to_string(100 + i), valueOf(i));
        ASSERT_TRUE(batch.Commit());
    }
    // Damage to one page should cost some rows but not all of them, hence the bounds above 0 and
    // below 40.
    settingstest::DamageMiddlePage(file);
    const auto store = OpenStore(file);
    EXPECT_TRUE(store->Recovered());
    EXPECT_FALSE(store->HasUnsaved());
    const Strings kept = store->Keys();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 40u);
    // Rows may be missing, but one that was kept must have its full original value. For key127 the
    // number gives 27, and 27 % 26 is 1, so 3000 times 'b' is expected.
    for (const std::string& key : kept)
        EXPECT_TRUE(store->GetString(key) == valueOf(std::stoi(key.substr(3)) - 100)) << key;
    // The surviving rows must already be in the fresh file, although this test has made no write
    // since the damage.
    EXPECT_EQ(OpenStore(file)->Keys(), kept);
}

/// Something at the store's path that is not a settings file it may use; `clear` takes it away.
struct BadTarget {
    const char* name;
    std::function<void(const fs::path& file)> make;
    std::function<void(const fs::path& file)> clear;
};

// For a symbolic link remove_all deletes the link and not what it points to, so /dev/null is left
// alone.
void RemovePath(const fs::path& file) {
    fs::remove_all(file);
}

TEST(SettingsStoreFaults, AStoreThatCannotBeOpenedRunsInMemoryLeavesThePathAloneAndLaterCreatesTheFile) {
    // The link to nothing points into a folder that does not exist, so no file can be created
    // through it. The last case blocks the parent folder instead of the path itself, and its clear
    // function gives the permissions back.
    const std::vector<BadTarget> targets = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, RemovePath},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, RemovePath},
        {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone" / "x.db", f); },
         RemovePath},
        {"a link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, RemovePath},
        {"a read-only data folder",
         [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
         [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }},
    };
    for (const BadTarget& target : targets) {
        SCOPED_TRACE(target.name);
        const TempFolder folder;
        const fs::path dir = folder.Path() / "data";
        fs::create_directories(dir);
        const fs::path file = dir / "settings.db";
        ScopedFilePermissions rights;
        target.make(file);
        // symlink_status looks at the link itself. Following it would hide that a link had been
        // replaced by a file.
        const auto kind = fs::symlink_status(file).type();
        const auto store = OpenStore(file);
        EXPECT_FALSE(store->IsPersistent());
        // An unusable path does not count as damage, so nothing is reported as recovered.
        EXPECT_FALSE(store->Recovered());
        EXPECT_FALSE(store->LastError().empty());
        // False means that the value is not on disk. It can still be read for the rest of the run,
        // as the next check shows.
        EXPECT_FALSE(store->SetString("progress", "level 2"));
        EXPECT_EQ(store->GetString("progress"), "level 2");
        EXPECT_EQ(store->UnsavedKeys(), Strings{"progress"});
        EXPECT_FALSE(store->SaveError().empty());
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << "what is there is left as it is";
        // The device must still be one: a store that went through the link could have replaced it.
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        EXPECT_FALSE(store->RetryUnsaved());

        target.clear(file);
        rights.Lift();
        // This retry has to do more than write: it must create the file that could not be opened
        // before, which turns the store persistent.
        EXPECT_TRUE(store->RetryUnsaved()) << store->SaveError();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasUnsaved());
        EXPECT_EQ(OpenStore(file)->GetString("progress"), "level 2");
    }
}

TEST(SettingsStoreFaults, AnUnreadableFileIsNotTakenForDamageAndIsNeverWrittenOver) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    WriteEarlierRun(file);
    // The bytes are read while the file is still readable, for the comparison at the end.
    const std::string earlier = ReadFile(file);
    ScopedFilePermissions rights;
    // If permissions were not enforced, the file would open normally and the checks below would
    // not apply.
    ASSERT_TRUE(ScopedFilePermissions::Enforced(folder.Path()));
    fs::permissions(file, fs::perms::none);
    const auto store = OpenStore(file);
    EXPECT_FALSE(store->Recovered());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->DamagedCopyPath().empty());
    // The single entry in the folder is the settings file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "nothing set aside";
    // The 0 contradicts the stored 1 on purpose, so the last check can tell whether the file or
    // the pending value won.
    EXPECT_FALSE(store->SetInt("keep", 0));
    EXPECT_TRUE(store->HasUnsaved());

    // Once the permission is fixed the file opens, but it holds data this run never read: it is left alone.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    rights.Lift();
    // Unlike a path where no settings file existed, this one is refused even though it can be
    // opened now, and the value stays pending.
    EXPECT_FALSE(store->RetryUnsaved());
    EXPECT_TRUE(store->HasUnsaved());
    EXPECT_FALSE(store->SaveError().empty());
    EXPECT_EQ(ReadFile(file), earlier);
    EXPECT_EQ(OpenStore(file)->GetInt("keep"), 1);
}

TEST(SettingsStoreFaults, ABatchIsWrittenInOneTransaction) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    const auto store = OpenStore(file);
    // This write happens outside a batch and goes straight to the file, which gives the second
    // store something older to see.
    ASSERT_TRUE(store->SetString("stars", "[0]"));
    {
        engine::SettingsBatch batch(store.get());
        EXPECT_TRUE(store->SetString("stars", "[3]"));
        // Setting the same key twice in a batch keeps the later value, and both calls return true
        // although nothing is on disk yet.
        EXPECT_TRUE(store->SetString("stars", "[3,0]"));
        EXPECT_TRUE(store->SetInt("unlocked", 2));
        {
            // The end of the inner batch must not write anything: coins is still missing from the
            // file afterwards and arrives with the outer Commit.
            engine::SettingsBatch inner(store.get());
            EXPECT_TRUE(store->SetInt("coins", 5));
        }
        const auto meanwhile = OpenStore(file);
        EXPECT_EQ(meanwhile->GetString("stars"), "[0]") << "nothing reaches the file before the batch ends";
        EXPECT_FALSE(meanwhile->HasKey("coins"));
        // Commit is called explicitly because it returns whether the write worked, which a
        // destructor cannot do.
        EXPECT_TRUE(batch.Commit());
    }
    const auto reopened = OpenStore(file);
    EXPECT_EQ(reopened->GetString("stars"), "[3,0]");
    EXPECT_EQ(reopened->GetInt("unlocked"), 2);
    EXPECT_EQ(reopened->GetInt("coins"), 5);

    // A batch that cannot be written is kept whole and written whole later.
    {
        const ScopedFileSizeLimit full(0);
        // The batch is declared after the limit and so destroyed before it. In the other order the
        // limit would be gone before the batch ended.
        engine::SettingsBatch batch(store.get());
        store->SetString("stars", kProgress);
        store->SetInt("unlocked", 3);
        EXPECT_FALSE(batch.Commit());
    }
    // Both keys are pending, including the small one, because the transaction fails as a whole.
    EXPECT_EQ(store->UnsavedKeys(), (Strings{"stars", "unlocked"}));
    EXPECT_TRUE(store->RetryUnsaved());
    EXPECT_EQ(OpenStore(file)->GetInt("unlocked"), 3);
}

}  // namespace
