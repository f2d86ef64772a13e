#pragma once

#include <string>

#include "engine/core/Template.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class ChooseCustomLvlItem;
class LV_CustomLevel;
class TabCustomLocalMode;

/// The card of one of the player's own levels: thumbnail, name with its rename button, author,
/// star bar with its reset button, play, edit and share, and delete.
[[nodiscard]] const engine::Template& OwnLevelCardTemplate();
/// The add card at the end of the player's own list.
[[nodiscard]] const engine::Template& AddLevelCardTemplate();
/// The content of the own-levels tab on `content`: the player's name widget over the list of cards.
void BuildOwnLevelsContent(engine::GameObject& content, TabCustomLocalMode& tab);

/// What the cards of the own and the online lists share, in reference pixels (the list is as wide as the tab's
/// content, 900).
namespace cards {

inline constexpr float kCardHeight = 340.0f;
inline constexpr float kCardGap = 26.0f;
inline constexpr float kHeaderHeight = 110.0f;  ///< the bar above a list
inline constexpr float kColumnLeft = 280.0f;    ///< the text and buttons right of the thumbnail
inline constexpr float kActionHeight = 96.0f;   ///< the row of labelled buttons along a card's bottom

/// A picture that lets presses through to what is below it.
engine::Image& Picture(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                       engine::Color color, sprites::SpritePtr sprite);
/// A place in the card's right-hand column: centred at x (from the column's left) and y (from the card's top).
[[nodiscard]] kit::Place InColumn(float x, float y, engine::Vector2 size);
/// A place in the row of labelled buttons, from x (from the column's left), width wide.
[[nodiscard]] kit::Place InActionRow(float x, float width);
/// The card on a card template's root: its shaded face (which takes presses, so a drag on it scrolls the list)
/// and the thumbnail of item on its left. Returns the card, the parent of its widgets.
engine::GameObject& BuildCardFace(engine::GameObject& root, ChooseCustomLvlItem& item);
/// The name and author lines of a card, the name nameWidth wide.
void BuildCardTitle(engine::GameObject& card, ChooseCustomLvlItem& item, float nameWidth);
/// A scrolling list of cards below the bar: card (cardHeight tall) for each level, then add (when not null) at the end.
LV_CustomLevel& BuildCardList(engine::GameObject& content, const engine::Template& card, const engine::Template* add,
                              float cardHeight = kCardHeight);
/// The dark bar above a list, named name, leaving roomRight reference pixels free at its right;
/// returns it (its children go on it).
engine::GameObject& BuildHeaderBar(engine::GameObject& content, const std::string& name, float roomRight = 0.0f);

}  // namespace cards

}  // namespace game
