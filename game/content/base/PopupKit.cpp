/*
 * Assembles popups out of shared pieces. MakeFrame comes first and returns the card, which the
 * button and text field builders then take as their parent. Builders return the widget they made,
 * so BindKey can wrap a builder call and tie a key action to the result. Widgets stay in the
 * object tree; callers get references, and the popup keeps a pointer to its card. Handlers that
 * call into a popup hold an engine::Ref and test it on each press.
 */
#include "game/content/base/PopupKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/look/MenuKit.h"
#include "game/look/Palette.h"
#include "game/look/UIGrayscale.h"
#include "game/ui/KeyShortcut.h"
#include "game/ui/PopupPlayFail.h"

namespace game::popupkit {

using kit::Place;

engine::Button& BindKey(engine::Button& button, KeyAction action, int rank) {
    auto& shortcut = button.gameObject().AddComponent<KeyShortcut>();
    shortcut.action = action;
    // Rank orders buttons that share an action: Retry takes Confirm with rank 1, so a button bound
    // at the default 0 can come before it.
    shortcut.rank = rank;
    return button;
}

engine::GameObject& MakeFrame(engine::GameObject& root, PopupBase& popup, const std::string& title, float cardHeight) {
    // The root needs its RectTransform before the cover and the card are placed under it, since
    // both are laid out against it.
    root.AddComponent<engine::RectTransform>().StretchToParent();
    kit::MakeScreenCover(root, "Dim", palette::kDim);
    engine::GameObject& card =
        kit::MakeRect(root, "Content", Place::At({0.5f, 0.5f}, {0, 0}, {kCardWidth, cardHeight}));
    // Same size as the card but 18 units lower, so a strip of shade shows along the bottom edge.
    // It is made before the card face, which covers the rest.
    kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                   kit::RoundedSprite(0.12f));
    kit::MakeImage(card, "Card", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.12f));
    // With the card 860 wide, the title box is 780 by 120 and lies 50 to 170 units below the top
    // edge.
    kit::MakeText(card, "Title", {{0, 1}, {1, 1}, {0, -110}, {-80, 120}, {0.5f, 0.5f}}, title, 78.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    // The dim cover is the card's sibling, so whatever moves or scales the content leaves the
    // backdrop still.
    popup.content = &card;
    return card;
}

engine::Button& MakeIconButton(engine::GameObject& card, const std::string& name, const Place& place,
                               const std::string& label, sprites::SpritePtr icon, engine::Color color,
                               engine::Color shade, std::function<void()> onClick, bool greys) {
    // The button's own label stays empty, because the icon and a separate label are laid out by
    // hand below.
    engine::Button& btn = kit::MakeButton(card, name, place, "", color, shade, std::move(onClick));
    engine::GameObject& obj = btn.gameObject();
    // Sizes follow place.size, so the place must anchor to a point; between stretched anchors it
    // would hold a difference, not the real height.
    const float h = place.size.y;
    const float iconSize = h * 0.52f;
    const float fontSize = h * 0.33f;
    constexpr float kGap = 22.0f;
    // Icon and label are centred together; the label is measured only when drawn, so its width
    // is estimated from the bold font's average advance and the label starts right after the icon.
    const float textWidth = static_cast<float>(label.size()) * fontSize * 0.7f;
    // "Retry" on a 360 by 150 button: icon 78, font 49.5, estimated text 173.25, sum with the gap
    // 273.25. The pair starts at -136.6 from the centre and the label at -36.6.
    const float left = -(iconSize + kGap + textWidth) * 0.5f;
    kit::MakeImage(obj, "Icon", Place::At({0.5f, 0.5f}, {left + iconSize * 0.5f, 0}, {iconSize, iconSize}),
                   palette::kText, std::move(icon))
        .raycastTarget = false;
    const float textLeft = left + iconSize + kGap;
    // The box is pinned by its left edge and runs to the button's right edge, so a wrong estimate
    // puts the pair off centre but cannot push the label onto the icon.
    kit::MakeText(obj, "Label",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {textLeft, 0}, {place.size.x * 0.5f - textLeft, h}, {0, 0.5f}}, label,
                  fontSize, palette::kText, engine::TextAlignment::MiddleLeft, true);
    if (greys) {
        // This has to follow the icon's creation, as the search finds just the images that exist
        // by now.
        for (engine::Image* img : obj.GetComponentsInChildren<engine::Image>(true))
            img->gameObject().AddComponent<UIGrayscale>();
    }
    return btn;
}

// The centre is 30 units inside both edges and the button is 120 wide, so it sticks out 30 units
// past the corner.
engine::Button& MakeCloseButton(engine::GameObject& card, std::function<void()> onClick) {
    return BindKey(
        menukit::MakeIconButton(card, "BtnClose", Place::At({1, 1}, {-30, -30}, {120, 120}), palette::kDanger,
                                palette::kDangerDark, menukit::IconClose(), 0.42f, std::move(onClick), true),
        KeyAction::Back);
}

engine::InputField& MakeTextField(engine::GameObject& card, const std::string& name, const Place& place,
                                  float fontSize) {
    engine::GameObject& box = kit::MakeRect(card, name, place);
    kit::MakeImage(box, "Rim", Place::Stretch(-6.0f), palette::kCardShade, kit::RoundedSprite(0.3f));
    engine::Image& face = kit::MakeImage(box, "Face", Place::Stretch(), palette::kText, kit::RoundedSprite(0.28f));
    auto& field = box.AddComponent<engine::InputField>();
    // Leaves 35 units free at the left and right, so text is cut before it reaches the rounded
    // ends.
    const Place inside{{0, 0}, {1, 1}, {0, 0}, {-70, 0}, {0.5f, 0.5f}};
    engine::GameObject& clip = kit::MakeRect(box, "Inside", inside);
    clip.GetComponent<engine::RectTransform>()->clipChildren = true;  // a long text ends at the box
    engine::Text& text = kit::MakeText(clip, "Text", Place::Stretch(), "", fontSize, palette::kTextDark,
                                       engine::TextAlignment::MiddleLeft, true);
    // Typed characters that look like markup are shown as they are, and a long text stays on one
    // line for the clip to cut.
    text.richText = false;
    text.wordWrap = false;
    engine::Text& hint = kit::MakeText(clip, "Hint", Place::Stretch(), "", fontSize, palette::kIconGrey,
                                       engine::TextAlignment::MiddleLeft);
    hint.richText = false;
    hint.wordWrap = false;
    field.textComponent = &text;
    field.hint = &hint;
    // Taps on the box need a graphic that receives them; the face covers the whole box.
    face.raycastTarget = true;
    return field;
}

void AddHomeReplay(engine::GameObject& card, PopupPlayFail& popup) {
    // The handlers outlive this call, so they hold a Ref instead of the reference. The two buttons
    // are 360 wide and centred at 190 and -190, which leaves 20 units between them.
    const engine::Ref<PopupPlayFail> self(&popup);
    // Enter retries unless a popup offers more (the next level comes first); Escape goes home.
    BindKey(MakeIconButton(
                card, "BtnReplay", Place::At({0.5f, 0.0f}, {190, 165}, {360, 150}), "Retry", sprites::IconReplay(),
                palette::kBlue, palette::kBlueDark,
                [self] {
                    if (self) self->OnBtnClick_replay();
                },
                false),
            KeyAction::Confirm, 1);
    BindKey(MakeIconButton(
                card, "BtnHome", Place::At({0.5f, 0.0f}, {-190, 165}, {360, 150}), "Home", sprites::IconHome(),
                palette::kViolet, palette::kVioletDark,
                [self] {
                    if (self) self->OnBtnClick_home();
                },
                false),
            KeyAction::Back);
}

engine::Button& AddWatch(engine::GameObject& card, const kit::Place& place, std::function<void()> onClick) {
    return MakeIconButton(card, "BtnWatchReplay", place, "Replay", menukit::IconPlay(), palette::kAmber,
                          palette::kAmberDark, std::move(onClick), true);
}

}  // namespace game::popupkit
