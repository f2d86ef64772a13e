#include "game/content/Popups.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupPlayFail.h"
#include "game/ui/PopupPrefabConfig.h"

namespace game {

namespace {

using kit::Place;

/// The shared frame of a popup: a dim full-screen backdrop that swallows presses, and a
/// rounded card (the animated content) with a title. Returns the card.
engine::GameObject& MakeFrame(engine::GameObject& root, PopupBase& popup, const std::string& title, float cardHeight) {
    root.AddComponent<engine::RectTransform>().StretchToParent();
    kit::MakeImage(root, "Dim", Place::Stretch(), palette::kDim);
    engine::GameObject& card = kit::MakeRect(root, "Content", Place::At({0.5f, 0.5f}, {0, 0}, {860, cardHeight}));
    kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade, kit::RoundedSprite(0.12f));
    kit::MakeImage(card, "Card", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.12f));
    kit::MakeText(card, "Title", {{0, 1}, {1, 1}, {0, -110}, {-80, 120}, {0.5f, 0.5f}}, title, 78.0f, palette::kTextDark,
                  engine::TextAlignment::MiddleCenter, true);
    popup.content = &card;
    return card;
}

const engine::Template kConfirm("PopupConfirm", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupConfirm>();
    engine::GameObject& card = MakeFrame(root, popup, "", 640.0f);
    engine::Ref<PopupConfirm> self(&popup);
    popup.txtMsg = &kit::MakeText(card, "Message", {{0, 0.5f}, {1, 1}, {0, -40}, {-120, -120}, {0.5f, 0.5f}}, "", 56.0f,
                                  palette::kTextDark, engine::TextAlignment::MiddleCenter);
    popup.btnYes = &kit::MakeButton(card, "BtnYes", Place::At({0.5f, 0.0f}, {190, 150}, {320, 150}), "Yes", palette::kGo,
                                    palette::kGoDark, [self] { if (self) self->OnBtnClick_yes(); });
    popup.btnNo = &kit::MakeButton(card, "BtnNo", Place::At({0.5f, 0.0f}, {-190, 150}, {320, 150}), "No",
                                   palette::kDanger, palette::kDangerDark, [self] { if (self) self->OnBtnClick_no(); });
    popup.btnOk = &kit::MakeButton(card, "BtnOk", Place::At({0.5f, 0.0f}, {0, 150}, {380, 150}), "OK", palette::kBlue,
                                   palette::kBlueDark, [self] { if (self) self->OnBtnClick_ok(); });
});

/// The replay and home buttons every end-of-game popup shares.
void AddReplayHome(engine::GameObject& card, PopupPlayFail& popup) {
    engine::Ref<PopupPlayFail> self(&popup);
    kit::MakeButton(card, "BtnReplay", Place::At({0.5f, 0.0f}, {190, 160}, {320, 160}), "Replay", palette::kGo,
                    palette::kGoDark, [self] { if (self) self->OnBtnClick_replay(); });
    kit::MakeButton(card, "BtnHome", Place::At({0.5f, 0.0f}, {-190, 160}, {320, 160}), "Home", palette::kBlue,
                    palette::kBlueDark, [self] { if (self) self->OnBtnClick_home(); });
}

const engine::Template kPlayFail("PopupPlayFail", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPlayFail>();
    engine::GameObject& card = MakeFrame(root, popup, "Oops!", 700.0f);
    kit::MakeText(card, "Message", {{0, 0.5f}, {1, 1}, {0, -60}, {-120, -160}, {0.5f, 0.5f}},
                  "The climb ended here.\nGive it another go!", 54.0f, palette::kTextDark);
    AddReplayHome(card, popup);
});

const engine::Template kPause("PopupPause", [](engine::GameObject& root) {
    auto& popup = root.AddComponent<PopupPause>();
    engine::GameObject& card = MakeFrame(root, popup, "Paused", 640.0f);
    engine::Ref<PopupPause> self(&popup);
    kit::MakeButton(card, "BtnResume", Place::At({0.5f, 0.5f}, {0, 10}, {520, 160}), "Resume", palette::kGo,
                    palette::kGoDark, [self] { if (self) self->OnBtnClick_Resume(); });
    kit::MakeButton(card, "BtnHome", Place::At({0.5f, 0.0f}, {0, 140}, {520, 150}), "Home", palette::kBlue,
                    palette::kBlueDark, [self] { if (self) self->OnBtnClick_Home(); });
});

}  // namespace

const PopupPrefabConfig& PopupCatalogue() {
    static const PopupPrefabConfig catalogue = [] {
        PopupPrefabConfig c;
        c.Add<PopupConfirm>(kConfirm);
        c.Add<PopupPlayFail>(kPlayFail);
        c.Add<PopupPause>(kPause);
        return c;
    }();
    return catalogue;
}

}  // namespace game
