/*
 * Builds the daily board popup: a titled frame, the date, a dark plate with three text columns,
 * the player's line and a close button. BuildDailyBoard adds the PopupDailyBoard component and
 * stores a pointer to each text on it; the texts start empty, for later filling. The columns share
 * one line height, so the same line number in each of them is one row of the board.
 */
#include "game/content/online/DailyBoardPopup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/base/PopupKit.h"
#include "game/look/Palette.h"
#include "game/look/UiKit.h"
#include "game/online/PopupDailyBoard.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using kit::Place;

// Reference pixels: the title and the date, the places on a dark plate (25 lines), the player's rank, close.
constexpr float kCardHeight = 1660.0f;
constexpr float kPlateTop = 250.0f;  // from the card's top
constexpr float kLine = 40.0f;
// 40 * 25 + 60 = 1060: room for 25 lines plus the 60 that MakeColumn takes off the column's
// height.
constexpr float kPlateHeight = kLine * 25 + 60.0f;
constexpr float kFont = 32.0f;

engine::Text& MakeColumn(GameObject& plate, const char* name, float x, float width, TextAlignment alignment) {
    engine::Text& column =
        kit::MakeText(plate, name, {{0, 0}, {0, 1}, {x + width * 0.5f, 0}, {width, -60}, {0.5f, 0.5f}}, "", kFont,
                      palette::kText, alignment, true);
    // A wrapped entry would take two lines and push the rows below it out of step with the other
    // columns.
    column.wordWrap = false;
    // The spacing is a factor on a natural line height of 1.2 times the font size: 40 / 38.4,
    // about 1.04.
    column.lineSpacing = kLine / (kFont * 1.2f);
    column.raycastTarget = false;
    return column;
}

void BuildDailyBoard(GameObject& root) {
    auto& popup = root.AddComponent<PopupDailyBoard>();
    GameObject& card = popupkit::MakeFrame(root, popup, "Daily board", kCardHeight);
    popup.txtDate =
        &kit::MakeText(card, "TxtDate", Place::At({0.5f, 1.0f}, {0, -195}, {760, 60}), "", 40.0f, palette::kIconGrey);
    // The offset points at the plate's centre, 250 + 530 = 780 below the card's top; the plate
    // ends at 1310 and leaves 350 for the player's line and the button.
    GameObject& plate = kit::MakeImage(card, "Plate",
                                       Place::At({0.5f, 1.0f}, {0, -kPlateTop - kPlateHeight * 0.5f},
                                                 {popupkit::kCardWidth - 80.0f, kPlateHeight}),
                                       palette::kInk, kit::RoundedSprite(0.06f))
                            .gameObject();
    plate.GetComponent<engine::Image>()->raycastTarget = false;
    popup.txtPlaces = &MakeColumn(plate, "TxtPlaces", 20.0f, 90.0f, TextAlignment::UpperRight);
    popup.txtHolders = &MakeColumn(plate, "TxtHolders", 140.0f, 440.0f, TextAlignment::UpperLeft);
    popup.txtDistances = &MakeColumn(plate, "TxtDistances", 590.0f, 170.0f, TextAlignment::UpperRight);
    popup.txtStatus = &kit::MakeText(plate, "TxtStatus", Place::Stretch(40.0f), "", 42.0f, palette::kText);
    popup.txtYou = &kit::MakeText(card, "TxtYou", Place::At({0.5f, 0.0f}, {0, 270}, {760, 70}), "", 46.0f,
                                  palette::kTextDark, TextAlignment::MiddleCenter, true);
    const engine::Ref<PopupDailyBoard> self(&popup);
    engine::Button& close = kit::MakeButton(card, "BtnClose", Place::At({0.5f, 0.0f}, {0, 140}, {400, 140}), "Close",
                                            palette::kBlue, palette::kBlueDark, [self] {
                                                if (self) self->OnBtnClicked_close();
                                            });
    popupkit::BindKey(popupkit::BindKey(close, KeyAction::Back), KeyAction::Confirm);
}

}  // namespace

const engine::Template& PopupDailyBoardTemplate() {
    static const engine::Template t("PopupDailyBoard", BuildDailyBoard);
    return t;
}

}  // namespace game
