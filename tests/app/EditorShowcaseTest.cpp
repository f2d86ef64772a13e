/*
 * Runs the own-levels list and the level editor against levels written straight into the settings
 * database, then checks that buttons and texts stay where a player can see and reach them. Each
 * test fills a fresh data directory, lets the store go out of scope, and only then starts the
 * program on that directory. From there it goes through touches and clicks, with steps in between
 * so that the interface can settle before it is read. One test repeats at five screen sizes; the
 * other runs once, with names that strain the layout. Screenshots are taken along the way, and the
 * directory is removed once the program has ended.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/SqliteSettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/EditModeController.h"
#include "game/gameplay/MyCamera.h"
#include "game/util/MyUtils.h"
#include "tests/support/ProgramRun.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Json = nlohmann::ordered_json;
using test::ProgramRun;

constexpr int kMenu = 1;

// Three levels of a maker called Maya: a full climb, a short tower, a first try too small to share.
constexpr const char* kLevels = R"({"listLevels":[
{"uid":"","name":"Sky Garden","author":"Maya","collectedStars":2,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":1,"pos":{"x":-2.25,"y":-3.0}},{"id":13,"pos":{"x":-2.25,"y":-1.25}},
 {"id":4,"pos":{"x":1.75,"y":-0.5}},{"id":2,"pos":{"x":2.5,"y":2.25}},{"id":8,"pos":{"x":-1.25,"y":3.5}},
 {"id":13,"pos":{"x":0.75,"y":5.5}},{"id":1,"pos":{"x":1.5,"y":7.0}},{"id":12,"pos":{"x":-3.25,"y":8.75}},
 {"id":5,"pos":{"x":0.0,"y":10.5}},{"id":3,"pos":{"x":-2.0,"y":12.5}},{"id":0,"pos":{"x":2.0,"y":13.5}},
 {"id":13,"pos":{"x":2.0,"y":15.25}},{"id":14,"pos":{"x":0.0,"y":17.0}}]},
{"uid":"","name":"Spike Tower","author":"Maya","collectedStars":3,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":6,"pos":{"x":0.0,"y":-3.0}},{"id":1,"pos":{"x":-2.0,"y":-1.5}},
 {"id":13,"pos":{"x":-2.0,"y":0.5}},{"id":9,"pos":{"x":1.5,"y":2.5}},{"id":13,"pos":{"x":1.5,"y":5.0}},
 {"id":7,"pos":{"x":-2.5,"y":6.0}},{"id":4,"pos":{"x":0.0,"y":7.5}},{"id":13,"pos":{"x":0.0,"y":9.5}},
 {"id":14,"pos":{"x":0.0,"y":11.0}}]},
{"uid":"","name":"First Try","author":"Maya","collectedStars":0,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":1.5,"y":-3.0}},{"id":13,"pos":{"x":1.5,"y":-1.0}}]}
]})";

/// From the start of the program to the My Levels tab, as a player goes.
void OpenMyLevels(ProgramRun& run) {
    // A failed ASSERT in a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Without that they would go on clicking on whatever
    // screen happened to be open.
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
    run.Step(30);
    ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
    run.Step(20);
    ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
    run.Step(30);
}

/// The editor and the own-levels list with a maker's levels, at several screen sizes.
class EditorShowcase : public ::testing::TestWithParam<Vector2> {
protected:
    static void Seed(const std::filesystem::path& dir) {
        // The directory name depends only on the process id, so the screen sizes run in one
        // process share it. Clearing it here also covers an earlier test that stopped at an ASSERT
        // and never reached its own cleanup.
        std::filesystem::remove_all(dir);
        // SQLite creates a missing database file but not its parent directory, so this has to come
        // before the store is opened.
        std::filesystem::create_directories(dir);
        engine::SqliteSettingsStore store(dir / "settings.db");
        // The stars add up to 3+3+2+0 = 8, past the three at which the own-levels tab opens, so no
        // level has to be played first.
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,2,0]})");
        // Parsing and dumping drops the line breaks of the literal, and a typing mistake in it
        // throws here instead of surfacing later as a missing level.
        store.SetString("KEY_CUSTOM_LEVEL_DATA", Json::parse(kLevels).dump());
        store.SetString("KEY_USER_NAME", "Maya");
    }
    /// Whether a UI object's centre is on the screen.
    static bool OnScreen(ProgramRun& run, const std::string& target, Vector2 screen) {
        // The JSON is const, and reading an absent key from a const object is not allowed, hence
        // the contains check before the coordinates are read. Only the centre counts: a button
        // partly cut off still passes, one centred exactly on the border does not.
        const Json found = run.Find(target);
        if (found["found"] != true || !found.contains("screen")) return false;
        const float x = found["screen"]["x"], y = found["screen"]["y"];
        return x > 0.0f && x < screen.x && y > 0.0f && y < screen.y;
    }
};

TEST_P(EditorShowcase, TheListAndTheEditorFitTheScreen) {
    const Vector2 screen = GetParam();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const bool reference = w == 540 && h == 960;
    // The 540x960 run writes plain names such as custom-list.png; the others add their size, as in
    // custom-list-768x1024.png, so that no run overwrites another's pictures.
    const std::string suffix = reference ? "" : "-" + size;
    const std::filesystem::path dir =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("editor-showcase-" + std::to_string(::getpid()));
    Seed(dir);
    {
        ProgramRun run(dir, true, w, h);
        ASSERT_NO_FATAL_FAILURE(OpenMyLevels(run));
        EXPECT_EQ(run.Find("TxtUserName")["text"], "Maya");
        for (const char* button : {"BtnPasteCode", "CustomLevel1/Card/BtnCopyCode", "CustomLevel1/Card/BtnShare"}) {
            EXPECT_TRUE(OnScreen(run, button, screen)) << button << " at " << size;
        }
        run.Shot(test::ScreenshotPath("custom-list" + suffix + ".png"));

        // Edit the first level; scroll up a little so its middle is in sight.
        const Json edit = run.Click("CustomLevel1/Card/BtnEdit");
        ASSERT_EQ(edit["ok"], true) << edit.dump();
        // The controller is tested first because it is dereferenced just below; the click on the
        // card only starts the change to the editor.
        ASSERT_TRUE(run.StepUntil([&] { return game::EditModeController::Instance && run.State()["gameMode"] == 2; }));
        run.Step(60);
        game::EditModeController& editor = *game::EditModeController::Instance;
        // Sky Garden, the first seeded level, has 14 blocks.
        ASSERT_EQ(editor.ListEditBlocks().size(), 14u);
        // Pixels per world unit, so that the drags below cover the same world distance at every
        // screen size.
        const float pixelsPerUnit = static_cast<float>(h) / game::MyUtils::WindowSizeInWorld().y;
        const Vector2 from{screen.x * 0.3f, screen.y * 0.55f};
        run.Touch("down", from.x, from.y);
        run.Step(1);
        // Ten moves of 0.4 units pull the finger 4 units down, which is also where it is lifted.
        for (int i = 1; i <= 10; ++i) {
            run.Touch("move", from.x, from.y - 0.4f * pixelsPerUnit * static_cast<float>(i));
            run.Step(1);
        }
        // Holding still before the lift keeps the view from coasting on, so block positions on the
        // screen stay put afterwards.
        run.Step(30);
        run.Touch("up", from.x, from.y - 4.0f * pixelsPerUnit);
        run.Step(30);
        for (const char* button : {"BtnUndo", "BtnRedo", "BtnGuide", "BtnGrid", "BtnPlay", "BtnPlayFromHere",
                                   "TileBounce", "TileOrbitMine", "GameplayUI/BtnPause", "TxtLevelName"}) {
            EXPECT_TRUE(OnScreen(run, button, screen)) << button << " at " << size;
        }
        run.Shot(test::ScreenshotPath("editor" + suffix + ".png"));

        // Move mode for the falling block: the others turn grey while it is dragged.
        engine::GameObject* fall = editor.ListEditBlocks()[3].block.Get();
        const engine::Camera& cam = *game::MyCamera::Instance->mainCamera;
        // Taken after the scroll has settled, since the result depends on where the camera is. The
        // same point serves the tap that selects the block and the press that drags it, so the
        // view must not move in between.
        const Vector2 at = cam.WorldToScreenPoint(fall->transform().Position()).XY();
        run.Touch("down", at.x, at.y);
        run.Step(2);
        run.Touch("up", at.x, at.y);
        run.Step(20);
        ASSERT_EQ(run.Click("BtnMove")["ok"], true);
        run.Step(5);
        run.Touch("down", at.x, at.y);
        run.Step(1);
        // Ends 1.5 units left and 0.8 up, matching the point of release below.
        for (int i = 1; i <= 10; ++i) {
            run.Touch("move", at.x - 0.15f * pixelsPerUnit * static_cast<float>(i),
                      at.y + 0.08f * pixelsPerUnit * static_cast<float>(i));
            run.Step(1);
        }
        run.Step(10);
        // Has to be read before the finger is lifted, while the drag is still going on.
        EXPECT_TRUE(editor.IsDragBlock());
        run.Shot(test::ScreenshotPath("editor-move" + suffix + ".png"));
        run.Touch("up", at.x - 1.5f * pixelsPerUnit, at.y + 0.8f * pixelsPerUnit);
        run.Step(5);
        EXPECT_TRUE(OnScreen(run, "BtnEndMove", screen)) << size;
    }
    std::filesystem::remove_all(dir);
}

/// A UI object's rect on the screen (origin bottom left); empty when there is none.
engine::Rect RectOf(ProgramRun& run, const std::string& target) {
    engine::GameObject* obj = run.Engine().Find(target);
    const std::optional<engine::Rect> rect = obj ? run.Engine().ui().ScreenRectOf(*obj) : std::nullopt;
    EXPECT_TRUE(rect.has_value()) << target;
    // An ASSERT cannot be used in a function that returns a value, so a missing object is recorded
    // as a failure and the caller carries on with an empty rect.
    return rect.value_or(engine::Rect{});
}

/// The text of a UI object, drawn within its rect at one line.
void ExpectDrawnWithin(ProgramRun& run, const std::string& target) {
    engine::GameObject* obj = run.Engine().Find(target);
    const engine::Text* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(text, nullptr) << target;
    // The width alone is not enough: a name wrapped onto a second line could still be narrow
    // enough. The half unit below allows for rounding.
    EXPECT_EQ(text->VisualLineCount(), 1) << target;
    EXPECT_LE(text->DrawnWidth(), text->GetComponent<engine::RectTransform>()->Width() + 0.5f) << target;
}

TEST(EditorShowcaseLongName, ALongNameAndTheDefaultPlayerNameStayClearOfTheirNeighbours) {
    const std::filesystem::path dir =
        std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("editor-long-name-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // 24 characters, the most a name takes, and wide ones; no player name yet, so the default one.
        engine::SqliteSettingsStore store(dir / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,2,0]})");
        // The adjacent literals join into one JSON text. Its three blocks are what the block count
        // in the editor is compared with at the end.
        store.SetString(
            "KEY_CUSTOM_LEVEL_DATA",
            R"({"listLevels":[{"uid":"","name":"Wonderful Windy Wall Run","author":"Wanda Wolfgang-Winters",)"
            R"("collectedStars":1,"listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},)"
            R"({"id":1,"pos":{"x":1.5,"y":-3.0}},{"id":14,"pos":{"x":0.0,"y":0.0}}]}]})");
    }
    {
        ProgramRun run(dir, true, 540, 960);
        ASSERT_NO_FATAL_FAILURE(OpenMyLevels(run));
        run.Shot(test::ScreenshotPath("custom-list-long-name.png"));  // also what measures the texts below
        // rfind from position 0 gives 0 only when the text starts with "Guest"; whatever follows
        // is left open.
        EXPECT_EQ(run.Find("TxtUserName")["text"].get<std::string>().rfind("Guest", 0), 0u);
        ExpectDrawnWithin(run, "TxtUserName");
        const engine::Rect name = RectOf(run, "TxtUserName");
        EXPECT_LE(name.x + name.width, RectOf(run, "ObjUserName/Pencil").x) << "the name ends before the pencil";
        ExpectDrawnWithin(run, "CustomLevel1/Card/TxtLvlName");
        ExpectDrawnWithin(run, "CustomLevel1/Card/TxtAuthor");
        const engine::Rect level = RectOf(run, "CustomLevel1/Card/TxtLvlName");
        EXPECT_LE(level.x + level.width, RectOf(run, "CustomLevel1/Card/BtnRename").x);

        ASSERT_EQ(run.Click("CustomLevel1/Card/BtnEdit")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return game::EditModeController::Instance && run.State()["gameMode"] == 2; }));
        run.Step(60);
        // The picture comes before the check because drawing is what measures the title.
        run.Shot(test::ScreenshotPath("editor-long-name.png"));
        ExpectDrawnWithin(run, "LevelTitle/TxtLevelName");
        const engine::Rect title = RectOf(run, "LevelTitle/TxtLevelName");
        const engine::Rect count = RectOf(run, "LevelTitle/TxtBlockCount");
        // With the origin at the bottom left, y is a rect's lower edge, so the title's lower edge
        // must be at or above the count's upper one.
        EXPECT_GE(title.y, count.y + count.height) << "the name stands above the block count";
        EXPECT_EQ(run.Find("LevelTitle/TxtBlockCount")["text"], "3 blocks");
    }
    std::filesystem::remove_all(dir);
}

// Portrait, a wider 3:4 screen, a very tall one, and two landscape sizes of the same 16:9 shape at
// different resolutions.
INSTANTIATE_TEST_SUITE_P(Screens, EditorShowcase,
                         ::testing::Values(Vector2{540.0f, 960.0f}, Vector2{768.0f, 1024.0f}, Vector2{540.0f, 1260.0f},
                                           Vector2{1280.0f, 720.0f}, Vector2{960.0f, 540.0f}));

}  // namespace
