/*
 * Checks the life of the settings-backed store: what it writes on its first start, what it reads
 * back in the next run, and what it does with damaged text. The fixture's Start and Stop stand for
 * one run of the game, while the settings stay in place between runs. Tests put text straight into
 * settings.inner and count the store's own writes through settings.writes. The listener tests
 * register NameLabel components or a plain object through the static functions of MyStorage, which
 * act on the current Instance, so a store must be running for them to take effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/MyStorage.h"
#include "tests/game/data/StorageTestSupport.h"

namespace {

using game::MyStorage;
using game::UserNameListener;
using storagetest::StorageFixture;

constexpr const char* kNormalKey = "KEY_NORMAL_LEVEL_DATA";
constexpr const char* kCustomKey = "KEY_CUSTOM_LEVEL_DATA";
constexpr const char* kOnlineKey = "KEY_ONLINE_LEVEL_DATA";
constexpr const char* kEndlessKey = "KEY_ENDLESS_RECORD";
constexpr const char* kUserNameKey = "KEY_USER_NAME";

// The list with a single 0 means that level 1 is unlocked and has no stars; an empty list would
// leave no level to play.
constexpr const char* kDefaultNormal = R"({"listLevelStar":[0]})";
constexpr const char* kDefaultCustom = R"({"listLevels":[]})";
constexpr const char* kDefaultOnline = R"({"lastTimeDownload":"","listLevels":[],"listHiddenLevels":[]})";

/// A display-name label: remembers every name it is told.
class NameLabel : public engine::Component {
public:
    void OnChangeName(const std::string& name) { names.push_back(name); }
    // Names are kept in the order heard, so tests can detect a repeated or lost notification as
    // well as a wrong value.
    std::vector<std::string> names;
};

using MyStorageTest = StorageFixture;

TEST_F(MyStorageTest, FirstStartUnlocksLevelOneAndWritesOnlyThatKey) {
    MyStorage& storage = Start();
    EXPECT_EQ(MyStorage::Instance.Get(), &storage);
    EXPECT_EQ(storage.NormalLevelData().GetLvlStar(1), 0);
    EXPECT_EQ(storage.NormalLevelData().GetLvlStar(2), -1);
    EXPECT_EQ(storage.NormalLevelData().TotalStars(), 0);
    EXPECT_EQ(Text(kNormalKey), kDefaultNormal);
    EXPECT_EQ(settings.WritesTo(kNormalKey), 1);
    EXPECT_TRUE(storage.CustomLevelData().listLevels.empty());
    EXPECT_TRUE(storage.OnlineLevelData().lastTimeDownload.empty());
    EXPECT_TRUE(storage.OnlineLevelData().NeedDownload());
    // Comparing the whole key list also catches a stray write under some other name, which
    // counting the writes to known keys would miss.
    EXPECT_EQ(settings.inner.Keys(), std::vector<std::string>{kNormalKey});  // the others wait for a change
}

TEST_F(MyStorageTest, RecordsSavedInOneRunAreReadBackInTheNext) {
    MyStorage& first = Start();
    // The name has to be set before the level is added, because AddALevel copies the current name
    // into the author.
    first.SetUserName("Ann");
    first.NormalLevelData().SetLvlStar(1, 3);
    first.NormalLevelData().SetLvlStar(2, 1);
    auto level = first.CustomLevelData().AddALevel("Sky");
    level->listBlocks = {{game::BuildingBlockId::Star, {1.5f, -0.25f}}, {game::BuildingBlockId::RopeWin, {0, 6.5f}}};
    level->SetCollectedStars(1);
    // Two children with the same content differ only by key. The keys become the levels'
    // identities, which is how hiding the second one later shows up as "k2".
    game::DbSnapshot batch{"custom-levels", "", {{"k1", level->ToJson(), {}}, {"k2", level->ToJson(), {}}}};
    first.OnlineLevelData().ReceiveDownloadedData(batch);
    ASSERT_EQ(first.OnlineLevelData().listLevels.size(), 2u);
    first.OnlineLevelData().HideLevel(*first.OnlineLevelData().listLevels[1]);
    // The texts are taken while the first store still runs; after Stop the reference to it must
    // not be used.
    const std::string normal = engine::ToJsonText(first.NormalLevelData());
    const std::string custom = engine::ToJsonText(first.CustomLevelData());
    const std::string online = engine::ToJsonText(first.OnlineLevelData());
    Stop();
    EXPECT_FALSE(MyStorage::Instance);

    MyStorage& second = Start();
    EXPECT_EQ(engine::ToJsonText(second.NormalLevelData()), normal);
    EXPECT_EQ(engine::ToJsonText(second.CustomLevelData()), custom);
    EXPECT_EQ(engine::ToJsonText(second.OnlineLevelData()), online);
    EXPECT_EQ(second.NormalLevelData().listLevelStar, (std::vector<int32_t>{3, 1}));
    ASSERT_EQ(second.CustomLevelData().listLevels.size(), 1u);
    const game::CustomLevelDataItem& loaded = *second.CustomLevelData().listLevels[0];
    EXPECT_EQ(loaded.name, "Sky");
    EXPECT_EQ(loaded.author, "Ann");
    EXPECT_EQ(loaded.collectedStars, 1);
    EXPECT_EQ(loaded.listBlocks, level->listBlocks);
    EXPECT_EQ(second.OnlineLevelData().listHiddenLevels, std::vector<std::string>{"k2"});
    // The download time was saved with the other online data, so the next run doesn't ask for a
    // new download straight away.
    EXPECT_FALSE(second.OnlineLevelData().NeedDownload());
}

TEST_F(MyStorageTest, FirstUserNameIsAGuestNameStoredOnceThenStable) {
    MyStorage& storage = Start();
    // With no name stored, this read makes one up and saves it at once. Without that save, every
    // read could show the player a different guest name.
    const std::string name = storage.GetUserName();
    EXPECT_THAT(name, ::testing::MatchesRegex("Guest[0-9]{6}"));
    EXPECT_EQ(Text(kUserNameKey), name);
    EXPECT_EQ(storage.GetUserName(), name);
    EXPECT_EQ(settings.WritesTo(kUserNameKey), 1);
    storage.SetUserName("");  // no checks: an empty name is stored as given
    EXPECT_EQ(storage.GetUserName(), "");
    storage.SetUserName("Ann");
    EXPECT_EQ(storage.GetUserName(), "Ann");
}

TEST_F(MyStorageTest, EndlessRecordIsWrittenOnlyWhenBeaten) {
    struct Case {
        std::optional<int> stored;
        int offered;
        int expected;
        int writes;
    };
    // Equal and lower scores write nothing. With no stored record the old value counts as 0, so
    // offering 0 writes nothing either and the key stays absent, while 7 creates it.
    const Case cases[] = {
        {120, 120, 120, 0}, {120, 121, 121, 1}, {120, 50, 120, 0}, {std::nullopt, 0, 0, 0}, {std::nullopt, 7, 7, 1}};
    MyStorage& storage = Start();
    for (const Case& c : cases) {
        // Each case prepares the key in the inner store and then clears the log, so the count
        // covers SetEndlessRecord alone.
        settings.inner.DeleteKey(kEndlessKey);
        if (c.stored) settings.inner.SetInt(kEndlessKey, *c.stored);
        settings.writes.clear();
        storage.SetEndlessRecord(c.offered);
        EXPECT_EQ(storage.GetEndlessRecord(), c.expected) << c.offered;
        EXPECT_EQ(settings.WritesTo(kEndlessKey), c.writes) << c.offered;
        EXPECT_EQ(settings.inner.HasKey(kEndlessKey), c.stored || c.writes > 0) << c.offered;
    }
}

TEST_F(MyStorageTest, ListenersHearTheCurrentNameAtOnceAndEveryChangeUntilUnregistered) {
    MyStorage& storage = Start();
    auto& a = engine.CreateObject("A").AddComponent<NameLabel>();
    auto& b = engine.CreateObject("B").AddComponent<NameLabel>();
    // Registering calls the listener at once with the current name. As none exists yet, that
    // creates the guest name, and the creation mustn't be announced a second time.
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&NameLabel::OnChangeName>(a));
    const std::string guest = storage.GetUserName();
    EXPECT_EQ(a.names, std::vector<std::string>{guest});  // made by this first read, heard once
    storage.SetUserName("Bob");
    // A listener that registers late gets the name of the moment, not the earlier ones: b starts
    // with "Bob" and never hears the guest name.
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&NameLabel::OnChangeName>(b));
    EXPECT_EQ(b.names, std::vector<std::string>{"Bob"});

    storage.SetUserName("Cy");
    EXPECT_EQ(a.names, (std::vector<std::string>{guest, "Bob", "Cy"}));
    EXPECT_EQ(b.names, (std::vector<std::string>{"Bob", "Cy"}));

    // A listener made again names the same method of the same object, so it unregisters the first one.
    MyStorage::UnregActionChangeUserName(UserNameListener::Of<&NameLabel::OnChangeName>(a));
    storage.SetUserName("Di");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was heard.
    ASSERT_FALSE(a.names.empty() || b.names.empty());
    EXPECT_EQ(a.names.back(), "Cy");
    EXPECT_EQ(b.names.back(), "Di");
    // This form names just the object and no method, which suits an owner that is going away.
    MyStorage::UnregActionChangeUserName(&b);
    storage.SetUserName("Ed");
    EXPECT_EQ(b.names.back(), "Di");
    EXPECT_TRUE(storage.actionChangeUserName.empty());
}

TEST_F(MyStorageTest, ListenerOfAnotherMethodOrObjectIsNotRemovedAndADeadOneStaysQuiet) {
    // Unlike NameLabel this isn't a component, so the engine knows nothing of its lifetime and it
    // has to be unregistered by hand.
    struct Plain {
        void Hear(const std::string& name) { heard.push_back(name); }
        void Other(const std::string&) {}
        std::vector<std::string> heard;
    };
    MyStorage& storage = Start();
    storage.SetUserName("Ann");
    Plain plain;
    auto& label = engine.CreateObject("Label").AddComponent<NameLabel>();
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&Plain::Hear>(plain));
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&NameLabel::OnChangeName>(label));
    // A listener is matched by object and method together. Here the object is right but the method
    // isn't, and the next call names an object that never registered, so both listeners must
    // remain.
    MyStorage::UnregActionChangeUserName(UserNameListener::Of<&Plain::Other>(plain));
    MyStorage::UnregActionChangeUserName(&storage);
    EXPECT_EQ(storage.actionChangeUserName.size(), 2u);

    // The label is destroyed without unregistering, which the next name change must survive.
    engine.Destroy(label.gameObject());
    engine.Tick();
    storage.SetUserName("Bob");  // the label is gone: its listener must not reach it
    EXPECT_EQ(plain.heard, (std::vector<std::string>{"Ann", "Bob"}));
    // The store outlives this local object, so the listener has to go before the function returns.
    MyStorage::UnregActionChangeUserName(&plain);
}

TEST_F(MyStorageTest, RegisteringBeforeAStoreExistsIsForgotten) {
    ASSERT_FALSE(MyStorage::Instance);
    auto& label = engine.CreateObject("Label").AddComponent<NameLabel>();
    // With no store there is no current name to report and no list to join. The call isn't queued
    // either: a component that registers too early must do so again once the store runs.
    MyStorage::RegActionChangeUserName(UserNameListener::Of<&NameLabel::OnChangeName>(label));
    MyStorage::UnregActionChangeUserName(&label);
    EXPECT_TRUE(label.names.empty());
    MyStorage& storage = Start();
    storage.SetUserName("Ann");
    EXPECT_TRUE(label.names.empty());
    EXPECT_TRUE(storage.actionChangeUserName.empty());
}

TEST_F(MyStorageTest, UnreadableKeyFallsBackToItsDefaultAndKeepsTheTextAside) {
    struct Case {
        const char* key;
        const char* damaged;
        const char* keyAfterStart;  // what the key holds once the store has started
    };
    // The normal key is rewritten during the start, because unlocking level 1 is itself a change.
    // The custom and online keys keep their damaged text until something changes those records.
    // Rows cover cut-off text, wrong member types, a wrong root and text that isn't JSON.
    const Case cases[] = {
        {kNormalKey, R"({"listLevelStar":[3,)", kDefaultNormal},
        {kNormalKey, R"({"listLevelStar":"three"})", kDefaultNormal},
        {kNormalKey, "", kDefaultNormal},
        {kCustomKey, R"([{"name":"Sky"}])", R"([{"name":"Sky"}])"},
        {kCustomKey, R"({"listLevels":[{"listBlocks":[{"id":"rope"}]}]})",
         R"({"listLevels":[{"listBlocks":[{"id":"rope"}]}]})"},
        {kOnlineKey, R"({"lastTimeDownload":5})", R"({"lastTimeDownload":5})"},
        {kOnlineKey, "not json", "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.damaged);
        // Clearing removes the backup made by the row before, which would otherwise change the
        // name under which this one is kept.
        settings.inner.Clear();
        settings.inner.SetString(c.key, c.damaged);
        MyStorage& storage = Start();
        EXPECT_TRUE(settings.inner.HoldsString(std::string(c.key) + ".corrupt", c.damaged));
        EXPECT_TRUE(settings.inner.HoldsString(c.key, c.keyAfterStart));
        EXPECT_EQ(engine::ToJsonText(storage.NormalLevelData()), kDefaultNormal);
        EXPECT_EQ(engine::ToJsonText(storage.CustomLevelData()), kDefaultCustom);
        EXPECT_EQ(engine::ToJsonText(storage.OnlineLevelData()), kDefaultOnline);
        storage.CustomLevelData().AddALevel("New");  // the store is usable, and the first change rewrites the key
        // Only the beginning is compared, as the author and the members after it aren't the point
        // here.
        EXPECT_EQ(Text(kCustomKey).rfind(R"({"listLevels":[{"uid":"","name":"New",)", 0), 0u) << Text(kCustomKey);
        Stop();
    }
}

TEST_F(MyStorageTest, StarCountsOutsideZeroToThreeAreClampedAndTheDamagedTextKeptAside) {
    const std::string damaged = R"({"listLevelStar":[99,-5,2147483647,2147483647,0]})";
    settings.inner.SetString(kNormalKey, damaged);
    MyStorage& storage = Start();
    // The values are limited one by one: 99 becomes 3, -5 becomes 0 and both huge ones become 3,
    // which adds up to 9. The list keeps its length, so no unlocked level is lost.
    EXPECT_EQ(storage.NormalLevelData().listLevelStar, (std::vector<int32_t>{3, 0, 3, 3, 0}));
    EXPECT_EQ(storage.NormalLevelData().TotalStars(), 9);
    EXPECT_TRUE(settings.inner.HoldsString(std::string(kNormalKey) + ".corrupt", damaged));
    EXPECT_EQ(Text(kNormalKey), R"({"listLevelStar":[3,0,3,3,0]})") << "the mended record is stored at once";
    Stop();

    // The mended text is now in range, so this start shows that the repair happens once and isn't
    // repeated in every run.
    settings.writes.clear();
    Start();  // a record in range is read as it is and nothing is written
    EXPECT_EQ(settings.TotalWrites(), 0);
}

TEST_F(MyStorageTest, RepeatedDamageKeepsEveryDifferentBackup) {
    settings.inner.SetString(kCustomKey, "first damage");
    Start();
    Stop();
    // The damaged text is still under its key, since starting doesn't rewrite the custom data. The
    // store must notice that the backup already holds it, or each start would add another copy.
    Start();  // the same damaged text again: already kept
    Stop();
    EXPECT_FALSE(settings.inner.HasKey(std::string(kCustomKey) + ".corrupt2"));
    settings.inner.SetString(kCustomKey, "second damage");
    Start();
    Stop();
    settings.inner.SetString(kCustomKey, "third damage");
    Start();
    // The first backup keeps the plain suffix and later ones are numbered from 2, so no earlier
    // text is overwritten.
    EXPECT_EQ(Text(std::string(kCustomKey) + ".corrupt"), "first damage");
    EXPECT_EQ(Text(std::string(kCustomKey) + ".corrupt2"), "second damage");
    EXPECT_EQ(Text(std::string(kCustomKey) + ".corrupt3"), "third damage");
    EXPECT_TRUE(storage->CustomLevelData().listLevels.empty());
}

TEST_F(MyStorageTest, ReadableNormalDataWithNoLevelStillUnlocksLevelOne) {
    // Both texts are valid and give an empty list, so they count as readable: level 1 is added and
    // saved, but no backup is made.
    for (const char* stored : {"{}", R"({"listLevelStar":[]})"}) {
        settings.inner.Clear();
        settings.inner.SetString(kNormalKey, stored);
        MyStorage& storage = Start();
        EXPECT_EQ(storage.NormalLevelData().GetLvlStar(1), 0) << stored;
        EXPECT_EQ(Text(kNormalKey), kDefaultNormal) << stored;
        EXPECT_FALSE(settings.inner.HasKey(std::string(kNormalKey) + ".corrupt")) << stored;
        Stop();
    }
}

TEST_F(MyStorageTest, WithoutASettingsStoreEverythingLivesInMemory) {
    // The settings are taken away before the store starts, so it never has any to read from or
    // write to.
    engine.SetSettings(nullptr);
    MyStorage& storage = Start();
    EXPECT_EQ(storage.NormalLevelData().GetLvlStar(1), 0);
    const std::string name = storage.GetUserName();
    EXPECT_EQ(storage.GetUserName(), name);
    storage.SetEndlessRecord(40);
    EXPECT_EQ(storage.GetEndlessRecord(), 40);
    storage.CustomLevelData().AddALevel("Sky");
    ASSERT_EQ(storage.CustomLevelData().listLevels.size(), 1u);
    EXPECT_EQ(storage.CustomLevelData().listLevels[0]->author, name);
    // The fixture's settings object still exists and would have recorded any write that reached
    // it.
    EXPECT_EQ(settings.TotalWrites(), 0);
}

}  // namespace
