/*
 * Tests the main menu in the started game, and the tab bar of its game-modes popup alone on a bare
 * engine. The menu tests launch the game, step until the menu's cover has faded, click objects by
 * path or reference, and then read the popup stack, the tab states or the recorded output. Waits
 * are given in frames at 60 a second. The tab bar tests build small button and tab templates in
 * code, with a tab that counts its calls, so that showing, hiding, unlocking and reuse can be
 * checked by number. Stars come from the MyStorage instance, which therefore has to exist before
 * they are set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/BlockRopeCircle.h"
#include "game/gameplay/MyPlayer.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/UIGrayscale.h"
#include "game/services/MyAudioManager.h"
#include "game/standins/gameservices/LocalGameServices.h"
#include "game/standins/gameservices/LocalLeaderboardScreen.h"
#include "game/ui/GUITabItem.h"
#include "game/ui/TabModeBase.h"
#include "game/util/ObjectPool.h"
#include "tests/game/services/AudioTestSupport.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using game::GameModeController;
using game::NavGameMode;
using menutest::kMenu;

class MainMenu : public menutest::MenuFixture {};

TEST_F(MainMenu, FirstStartShowsNoPopupAndPlayOpensTheNormalTab) {
    Launch();
    EnterMenu();
    EXPECT_EQ(OpenPopupCount(), 0u);
    Click("MenuCanvas/BtnPlay");
    game::PopupGameModes* modes = OpenModes();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(OpenPopupCount(), 1u);
    EXPECT_EQ(modes->tabModes->SelectedIndex(), 0);
    ASSERT_NE(modes->tabModes->CurrentTabContent(), nullptr);
    EXPECT_EQ(modes->tabModes->CurrentTabContent()->name, "TabNormalMode");
    std::vector<std::string> labels;
    // Collected in button order, so the comparison fixes the order of the tabs as well as their
    // names.
    for (const auto& tab : modes->tabModes->TabButtons()) labels.push_back(tab->txtBtn->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Levels", "My\nLevels", "Online", "Endless"}));
}

TEST_F(MainMenu, ReturningFromAGameReopensTheTabOfItsMode) {
    Launch();
    EnterMenu();
    // Tab indices follow the bar: 0 normal, 1 own levels, 2 online, 3 endless. A return from a
    // preview has no tab of its own here and lands on the normal one.
    const struct {
        NavGameMode nav;
        int tab;
        const char* content;
    } cases[] = {{NavGameMode::Endless, 3, "TabEndlessMode"},
                 {NavGameMode::CustomLocal, 1, "TabCustomLocalMode"},
                 {NavGameMode::CustomOnline, 2, "TabCustomOnlineMode"},
                 {NavGameMode::Normal, 0, "TabNormalMode"},
                 {NavGameMode::PreviewCustom, 0, "TabNormalMode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nav));
        ReturnToMenu(c.nav);
        // Each pass reloads the menu scene, so a popup left over from the pass before would make
        // this 2.
        ASSERT_EQ(OpenPopupCount(), 1u);
        game::PopupGameModes* modes = OpenModes();
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->tabModes->SelectedIndex(), c.tab);
        ASSERT_NE(modes->tabModes->CurrentTabContent(), nullptr);
        EXPECT_EQ(modes->tabModes->CurrentTabContent()->name, c.content);
        for (size_t i = 0; i < modes->tabModes->TabButtons().size(); ++i) {
            // Exactly one button may look pressed, so the others are checked for being released
            // too.
            EXPECT_EQ(modes->tabModes->TabButtons()[i]->IsPress(), static_cast<int>(i) == c.tab);
        }
    }
}

TEST_F(MainMenu, EachTabLocksByItsThresholdAndTheNormalTabNever) {
    Launch();
    EnterMenu();
    // Set before the popup opens, so the tabs are first shown with these stars.
    SetStars({3, 2});  // 5 stars: own levels (3) open, endless (6) and online (9) stay locked
    Click("MenuCanvas/BtnPlay");
    game::PopupGameModes* modes = OpenModes();
    ASSERT_NE(modes, nullptr);
    // In tab order, not in order of threshold: normal, own levels (3), online (9), endless (6).
    // With 5 stars the first two are open.
    const bool locked[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        // Init selects a tab directly, which keeps this test independent of clicks on the tab
        // buttons.
        modes->Init(i);
        ASSERT_NE(modes->tabModes->CurrentTabContent(), nullptr) << i;
        auto* tab = modes->tabModes->CurrentTabContent()->GetComponent<game::TabModeBase>();
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(tab->objLock->ActiveSelf(), locked[i]) << i;
        // Lock and content are opposites: one of the two is active at a time.
        EXPECT_EQ(tab->objContent->ActiveSelf(), !locked[i]) << i;
    }
}

TEST_F(MainMenu, PlayButtonSitsOverTheDecorationOnEveryScreenShape) {
    // A tablet's camera is moved after the menu starts, and a screen can change size while it shows.
    for (const auto& [width, height] : {std::pair{768, 1024}, std::pair{540, 1260}, std::pair{1536, 2048}}) {
        // The size is set before the launch, so the menu starts on this shape; the inner loop then
        // turns the screen while the menu is showing.
        engine_.SetScreenSize(width, height);
        Launch();
        EnterMenu();
        engine_.Step(5);
        auto* screen = engine_.FindComponent<game::MainMenuScreen>();
        ASSERT_NE(screen, nullptr);
        // The first pass keeps the starting size and the second swaps the sides, for example
        // 768x1024 and then 1024x768.
        for (const auto& [w, h] : {std::pair{width, height}, std::pair{height, width}}) {
            engine_.SetScreenSize(w, h);
            engine_.Step(2);
            // Worked out anew for each size, since the projection to screen pixels changes with
            // it. The button has to follow the circle's projected position to within a pixel.
            const engine::Vector3 expected =
                screen->mainCam->WorldToScreenPoint(screen->objRopeCircle->transform().Position());
            const auto center = engine_.ui().ScreenCenterOf(screen->btnPlay->gameObject());
            ASSERT_TRUE(center.has_value());
            EXPECT_NEAR(center->x, expected.x, 1.0f) << w << "x" << h;
            EXPECT_NEAR(center->y, expected.y, 1.0f) << w << "x" << h;
        }
    }
}

TEST_F(MainMenu, PlayButtonSitsOverTheDecorationWhileTheBodyKeepsBouncingOnIt) {
    Launch();
    EnterMenu();
    auto* screen = engine_.FindComponent<game::MainMenuScreen>();
    ASSERT_NE(screen, nullptr);
    // Taken once before the long run below, where its height serves as the reference for how low
    // the body may come.
    const engine::Vector3 ring = screen->objRopeCircle->transform().Position();
    const engine::Vector3 expected = screen->mainCam->WorldToScreenPoint(ring);
    const auto center = engine_.ui().ScreenCenterOf(screen->btnPlay->gameObject());
    ASSERT_TRUE(center.has_value());
    EXPECT_NEAR(center->x, expected.x, 0.5f);
    EXPECT_NEAR(center->y, expected.y, 0.5f);

    game::MyPlayer* body = game::MyPlayer::Instance.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->inMenu);
    auto* circle = screen->objRopeCircle->GetComponent<game::BlockRopeCircle>();
    ASSERT_NE(circle, nullptr);
    float lowest = body->transform().Position().y;
    int bounces = 0;
    float previousSpeed = body->VVel();
    // 2400 frames are 40 s. At about 1.4 s a hop that gives some 28 bounces, so the lower bound of
    // 25 leaves room for a few slower ones.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine_.Tick();
        lowest = std::min(lowest, body->transform().Position().y);
        // A bounce is a change from falling to rising between two frames; the top of a hop changes
        // sign the other way and is not counted.
        if (previousSpeed < 0.0f && body->VVel() > 0.0f) ++bounces;
        previousSpeed = body->VVel();
    }
    // About one hop every 1.4 s, always off the upper half of the circle, never through it.
    EXPECT_GE(bounces, 25);
    EXPECT_GT(lowest, ring.y + 1.9f);
    EXPECT_TRUE(body->gameObject().ActiveSelf());
    ASSERT_FALSE(circle->MovingObjects().empty());
}

class MenuLeaderboard : public menutest::MenuFixture {
protected:
    /// Opens the menu with a sign-in answered after 5 s (refused or not) and checks the button before and after.
    void Check(bool refused) {
        // The refusal goes in through the configuration because the sign-in is set up while the
        // game starts.
        game::GameConfig config;
        config.signInRefused = refused;
        Launch(config);
        auto* client = engine_.FindComponent<game::LocalGameServices>();
        ASSERT_NE(client, nullptr);
        // Set between the launch and the way to the menu, so the delay is in place before an
        // answer can arrive.
        client->signInSeconds = 5.0f;  // answered well after the menu has opened
        EnterMenu();
        auto* screen = engine_.FindComponent<game::MainMenuScreen>();
        ASSERT_NE(screen, nullptr);
        engine::Button& lb = *screen->btnLb;
        ASSERT_NE(lb.GetComponent<game::EffectButtonClick>(), nullptr);
        // Greyed means all of it together: every grayscale effect under the button at full
        // strength, the button not interactable, and its click effect off. A button that looked
        // grey but still took presses would fail.
        const auto greyed = [&lb] {
            const auto effects = lb.gameObject().GetComponentsInChildren<game::UIGrayscale>();
            for (auto* g : effects) {
                if (g->grayscale != 1.0f) return false;
            }
            // Without the empty check, a button with no grayscale effects would pass the loop
            // above and count as grey.
            return !effects.empty() && !lb.interactable && !lb.GetComponent<game::EffectButtonClick>()->Interactable();
        };
        // Holds in both cases, because the answer is still to come.
        EXPECT_TRUE(greyed());
        // A click on the greyed button must do nothing. The leaderboard screen already exists at
        // this point, so the check is that it stays closed, not that it is missing.
        Click(lb.gameObject());
        ASSERT_NE(client->Screen(), nullptr);
        EXPECT_FALSE(client->Screen()->IsOpen());
        // The sign-in clock also ran during EnterMenu, so these 3 s need not cover the whole 5 s
        // by themselves.
        engine_.Step(60 * 3);  // past the answer
        EXPECT_EQ(greyed(), refused);
        Click(lb.gameObject());
        ASSERT_NE(client->Screen(), nullptr);
        // The same click now opens the screen if the sign-in succeeded and still does nothing if
        // it was refused.
        EXPECT_EQ(client->Screen()->IsOpen(), !refused);
    }
};

TEST_F(MenuLeaderboard, ButtonTurnsUsableWhenTheSignInSucceeds) {
    Check(false);
}

TEST_F(MenuLeaderboard, ButtonStaysGreyedAndInertWhenTheSignInIsRefused) {
    Check(true);
}

TEST_F(MainMenu, ComingBackToTheMenuDoesNotRestartTheMusic) {
    audiotest::RecordingAudioOutput output;
    // Connected before the launch, so the first start of the music is recorded as well.
    engine_.audio().SetOutput(&output);
    Launch();
    EnterMenu();
    game::MyAudioManager* audio = game::MyAudioManager::Instance.Get();
    ASSERT_NE(audio, nullptr);
    // Sound effects play through the same output, so starts are counted on the music source's
    // channel alone.
    const int channel = audio->sourceMusic->Channel();
    const auto musicStarts = [&] {
        int n = 0;
        // The condition adds 1 for a matching call and 0 for any other.
        for (const auto& call : output.calls) n += call.kind == "Play" && call.channel == channel;
        return n;
    };
    EXPECT_EQ(audio->CurrentMusicKey(), game::AudioKey::BACKGROUND_MUSIC);
    EXPECT_EQ(musicStarts(), 1);
    // Goes to the gameplay scene and back. The fixture's idle mode controllers keep the started
    // game from doing anything of its own meanwhile.
    GameModeController::StartGame(game::GameMode::Normal, NavGameMode::Normal);
    engine_.Step(30);
    ASSERT_EQ(engine_.ActiveScene(), menutest::kGameplay);
    GameModeController::ExitGame();
    engine_.Step(30);
    ASSERT_EQ(engine_.ActiveScene(), kMenu);
    // Still the one start from the first visit: the menu found its music playing and left it
    // alone.
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_TRUE(game::MainMenuScreen::PlayingBgMusic());
    // The output is a local object while the engine belongs to the fixture and outlives it, so it
    // has to be disconnected here.
    engine_.audio().SetOutput(nullptr);
}

TEST_F(MainMenu, PrivacyButtonOpensTheAddressFromTheSettingsWithoutWritingIt) {
    std::vector<std::string> opened;
    // Stands in for the platform's browser: it records the address and reports success.
    engine_.SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Launch();
    EnterMenu();
    Click("MenuCanvas/BtnPrivacy");
    // Checked before the test writes the key itself: the first click used the built-in address and
    // must not have stored it.
    EXPECT_FALSE(settings_.HasKey("SETTING_PRIVACY_URL"));
    // The address is looked up at each click, so a changed setting takes effect while the menu is
    // open.
    settings_.SetString("SETTING_PRIVACY_URL", "https://policies.example.org/upbounce");
    Click("MenuCanvas/BtnPrivacy");
    settings_.SetString("SETTING_PRIVACY_URL", "");
    Click("MenuCanvas/BtnPrivacy");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://upbounce.example/privacy", "https://policies.example.org/upbounce",
                                        "https://upbounce.example/privacy"}));
}

TEST_F(MainMenu, RendersTheTitleScreen) {
    Launch();
    EnterMenu();
    engine_.Step(50);  // the body in mid-hop
    // Looked up before the renderer is lent to the engine, so a failed check leaves nothing dangling.
    auto* screen = engine_.FindComponent<game::MainMenuScreen>();
    ASSERT_NE(screen, nullptr);
    const auto center = engine_.ui().ScreenCenterOf(screen->btnPlay->gameObject());
    ASSERT_TRUE(center.has_value());
    backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
    ASSERT_TRUE(renderer.Valid());
    engine_.Render(renderer);
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(renderer.SavePng((dir / "menu.png").string()));
    // The play button's disc is drawn in its colour over the middle of the circle.
    const engine::Color px =
        renderer.ReadPixel(static_cast<int>(center->x) - 60, engine_.ScreenHeight() - static_cast<int>(center->y));
    // The sample lies 60 pixels left of the button's centre. Its row is flipped, because screen
    // positions count upwards and pixel rows count downwards.
    EXPECT_NEAR(px.r, 1.0f, 0.05f);
    EXPECT_NEAR(px.g, 0.784f, 0.05f);
    // The renderer is destroyed at the end of this test, before the fixture's engine, so the
    // engine must not keep it.
    engine_.ui().SetMeasureRenderer(nullptr);
}

// ---------------------------------------------------------------- the tab bar on its own

/// A mode tab that counts its calls.
class CountingTab : public game::TabModeBase {
public:
    void OnShow() override {
        ++shows;
        // The base call has to stay: it decides between lock and content and leads to InitContent
        // once the tab is unlocked. Without it the lock and inits checks would test nothing.
        TabModeBase::OnShow();
    }
    void OnHide() override { ++hides; }
    // Plain totals since the tab was made. They keep growing when the pooled tab is reused, so the
    // tests compare running sums.
    int shows = 0, hides = 0, inits = 0;

protected:
    void InitContent() override { ++inits; }
};

engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.AddComponent<engine::RectTransform>().StretchToParent();
    return obj;
}

// Builds one tab button by hand with the parts GUITabItem refers to, so the bar can be tested
// without the game's own button template.
const engine::Template kTabButton("TestTabButton", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto& item = root.AddComponent<game::GUITabItem>();
    // Two separate sprite objects, so comparing pointers tells the pressed look from the normal
    // one.
    item.sprNormal = std::make_shared<engine::Sprite>();
    item.sprPress = std::make_shared<engine::Sprite>();
    item.imgBtn = &root.AddComponent<engine::Image>();
    item.btn = &root.AddComponent<engine::Button>();
    item.effectClick = &root.AddComponent<game::EffectButtonClick>();
    item.txtBtn = &MakeRect(root, "Label").AddComponent<engine::Text>();
    const engine::Ref<game::GUITabItem> ref(&item);
    // The listener outlives this build function, so it takes the Ref by value.
    item.btn->onClick.AddListener([ref] { ref->OnBtnClicked(); });
});

// Returns a builder with the star threshold baked in, so both templates below share one layout and
// differ in that number alone.
const auto kBuildTab = [](int stars) {
    return [stars](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().StretchToParent();
        auto& tab = root.AddComponent<CountingTab>();
        tab.starsToUnlock = stars;
        tab.objLock = &MakeRect(root, "Lock");
        tab.objContent = &MakeRect(root, "Content");
        // The hint hangs under the lock object, so it disappears together with it.
        tab.txtUnlockHint = &MakeRect(*tab.objLock, "Hint").AddComponent<engine::Text>();
    };
};
const engine::Template kOpenTab("OpenTab", kBuildTab(0));
// Twenty stars need at least seven levels at three stars each, which lets a test stop well short
// and then land exactly on the number.
const engine::Template kLockedTab("LockedTab", kBuildTab(20));

/// A tab bar of an open tab and a tab needing 20 stars, on a canvas of a bare engine with a store.
class ModesTabBar : public ::testing::Test {
protected:
    ModesTabBar() {
        engine_.SetSettings(&settings_);
        engine_.CreateObject("Storage").AddComponent<game::MyStorage>();
        engine::GameObject& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& bar = engine_.CreateObject("Bar", &canvas.transform());
        auto& barRect = bar.AddComponent<engine::RectTransform>();
        // Spans the full width at the top of the canvas; with the pivot on the top edge, the 160
        // units of height extend downwards.
        barRect.SetAnchors({0, 1}, {1, 1});
        barRect.pivot = {0.5f, 1.0f};
        barRect.sizeDelta = {0, 160};
        buttons_ = &bar.AddComponent<game::ObjectPool>();
        // The buttons come from this one template. The content pool gets none, because each entry
        // of the tab list names its own.
        buttons_->prefab = &kTabButton;
        contents_ = &MakeRect(canvas, "Area").AddComponent<game::ObjectPool>();
        tab_ = &canvas.AddComponent<game::GUITab>();
        tab_->poolBtns = buttons_;
        tab_->poolContent = contents_;
        // The second title holds a backslash followed by the letter n, not a line break; the bar
        // is expected to turn it into one. Nothing is built until a test calls Init.
        tab_->cfgListItems = {{"Open", &kOpenTab}, {"Locked\\ntab", &kLockedTab}};
    }
    /// Sends one pointer event at a tab button's centre and runs a frame.
    void Press(int index, engine::InputEvent::Type type) {
        ASSERT_LT(static_cast<size_t>(index), tab_->TabButtons().size()) << "no tab button " << index;
        engine::GameObject& obj = tab_->TabButtons()[static_cast<size_t>(index)]->gameObject();
        engine::InputEvent e;
        e.type = type;
        // The position is looked up for each event, so a button that has moved since the last
        // frame is still hit.
        const auto center = engine_.ui().ScreenCenterOf(obj);
        ASSERT_TRUE(center.has_value()) << "tab button " << index << " is off the canvas";
        e.position = *center;
        engine_.input().Push(e);
        // Down and up each get a frame of their own, as a real tap would.
        engine_.Tick();
    }
    void Tap(int index) {
        Press(index, engine::InputEvent::Type::PointerDown);
        Press(index, engine::InputEvent::Type::PointerUp);
    }
    /// The first content made from `t`, or null.
    CountingTab* Content(const engine::Template& t) {
        return contents_->Instances(t).at(0)->GetComponent<CountingTab>();
    }
    static void SetStars(std::vector<int32_t> stars) {
        ASSERT_NE(game::MyStorage::Instance.Get(), nullptr);
        game::MyStorage::Instance->NormalLevelData().listLevelStar = std::move(stars);
    }

    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
    // order, so the store outlives the engine.
    engine::MemorySettingsStore settings_;
    engine::Engine engine_;
    game::ObjectPool* buttons_ = nullptr;
    game::ObjectPool* contents_ = nullptr;
    game::GUITab* tab_ = nullptr;
};

TEST_F(ModesTabBar, LockedTabNamesTheWholeThresholdAndInitialisesOnceTheStarsAreEarned) {
    SetStars({3, 3, 3, 3});  // 12 stars
    tab_->Init(1);
    CountingTab* lockedTab = Content(kLockedTab);
    ASSERT_NE(lockedTab, nullptr);
    CountingTab& locked = *lockedTab;
    EXPECT_TRUE(locked.objLock->ActiveSelf());
    EXPECT_FALSE(locked.objContent->ActiveSelf());
    // The hint names the full 20 stars, not the 8 still missing.
    EXPECT_EQ(locked.txtUnlockHint->text, "Collect <color=red>20 stars</color> from normal mode to unlock this mode");
    // A locked tab is shown without its content being initialised.
    EXPECT_EQ(locked.inits, 0);
    // Six levels at 3 stars and one at 2 make exactly 20, so reaching the threshold is enough to
    // unlock.
    SetStars({3, 3, 3, 3, 3, 3, 2});  // 20 stars
    engine_.Tick();
    // Leaving the tab and coming back shows it again, and that is when the new star count opens
    // it.
    Tap(0);
    Tap(1);
    EXPECT_EQ(locked.inits, 1);
    EXPECT_FALSE(locked.objLock->ActiveSelf());
    EXPECT_TRUE(locked.objContent->ActiveSelf());
}

TEST_F(ModesTabBar, SelectedTabCannotBeClickedAgainAndContentsAreReused) {
    tab_->Init(0);
    tab_->Init(0);  // the popup reopened: no second set of buttons
    ASSERT_EQ(tab_->TabButtons().size(), 2u);
    // The pool's count would reveal buttons that were made a second time but are no longer in the
    // bar's list.
    EXPECT_EQ(buttons_->InstanceCount(), 2u);
    EXPECT_EQ(tab_->TabButtons()[1]->txtBtn->text, "Locked\ntab");
    CountingTab* openTab = Content(kOpenTab);
    ASSERT_NE(openTab, nullptr);
    CountingTab& open = *openTab;
    // The second Init hides the current tab and shows it again: two shows and one hide.
    EXPECT_EQ(open.shows, 2);
    EXPECT_EQ(open.hides, 1);
    engine_.Tick();
    game::GUITabItem& first = *tab_->TabButtons()[0];
    EXPECT_FALSE(first.btn->interactable);
    EXPECT_FALSE(first.effectClick->Interactable());
    EXPECT_EQ(first.imgBtn->sprite, first.sprPress);
    // The selected button is dead to input: neither the press effect nor another show may follow.
    Press(0, engine::InputEvent::Type::PointerDown);
    EXPECT_EQ(first.gameObject().transform().LocalScale().x, 1.0f);  // no press effect either
    Press(0, engine::InputEvent::Type::PointerUp);
    EXPECT_EQ(open.shows, 2);
    Tap(1);
    // Choosing the other tab hides this one for the second time and gives its button back its
    // normal look and its clicks.
    EXPECT_EQ(open.hides, 2);
    EXPECT_FALSE(open.gameObject().ActiveSelf());
    EXPECT_TRUE(first.btn->interactable);
    EXPECT_EQ(first.imgBtn->sprite, first.sprNormal);
    Tap(0);
    // The same object comes back from the pool, so its counters go on from 2 to 3 shows.
    EXPECT_EQ(Content(kOpenTab), &open);
    EXPECT_EQ(open.shows, 3);
    // One content per template, however often the tabs were switched.
    EXPECT_EQ(contents_->InstanceCount(), 2u);
    ASSERT_NE(Content(kLockedTab), nullptr);
    EXPECT_EQ(Content(kLockedTab)->hides, 1);
}

}  // namespace
