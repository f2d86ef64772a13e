/*
 * Shows a list of scores on a modal card made of a fixed set of rows. Awake builds all rows once,
 * with their rank, badge and stripe, and leaves the panel hidden; Open then fills in only score
 * and date and hides the rows it has no score for. Open state is not stored separately: it is read
 * from whether the panel is active. The screen neither sorts nor stores scores, so the caller
 * passes them best first, as LocalGameServices does.
 */
#include "game/standins/gameservices/LocalLeaderboardScreen.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"
#include "game/look/UiKit.h"

namespace game {

namespace {

using kit::Place;

// Distance from one row to the next; BuildRow draws each row 10 units shorter to leave a gap.
constexpr float kRowHeight = 96.0f;
// Offset of the list's top edge from the card's top. The subtitle ends at -350, so 30 units stay
// free between them.
constexpr float kListTop = -380.0f;

/// The rank badge's colour: gold, silver and bronze for the podium, a quiet grey after.
engine::Color BadgeColor(size_t index) {
    // The index counts from 0, so index 3, the badge numbered 4, is the first grey one.
    switch (index) {
        case 0:
            return palette::kAccent;
        case 1:
            return palette::kMetalLight;
        case 2:
            return palette::kAmber;
        default:
            return palette::kIconGrey.WithAlpha(0.55f);
    }
}

}  // namespace

// Calling this while the screen is open simply refreshes it. Scores beyond the number of rows are
// not shown.
void LocalLeaderboardScreen::Open(const std::vector<LocalLeaderboardEntry>& scores) {
    engine::GameObject* panel = panel_.Get();
    if (panel == nullptr) return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        engine::GameObject* root = row.root.Get();
        if (root == nullptr) continue;
        // Rows are reused between openings, so unused ones must be switched off too. With three
        // scores, rows 0 to 2 are filled and the others hidden, whatever the previous opening
        // showed.
        const bool used = i < scores.size();
        root->SetActive(used);
        if (!used) continue;
        if (engine::Text* t = row.score.Get()) t->text = FormatScore(scores[i].score);
        if (engine::Text* t = row.date.Get()) t->text = FormatDate(scores[i].date);
    }
    // The note and the rows exclude each other: an empty list has hidden each row above, and one
    // score is enough to hide the note.
    if (engine::GameObject* note = emptyNote_.Get()) note->SetActive(scores.empty());
    // The panel appears after the rows are filled, so texts from an earlier opening are not shown
    // again.
    panel->SetActive(true);
    if (engine::GameObject* card = card_.Get()) {
        // Real time: the leaderboard can be opened from a paused game.
        card->transform().SetLocalScale({0.85f, 0.85f, 1.0f});
        engine::Tweens::ScaleUniform(card, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetRealtime();
    }
}

void LocalLeaderboardScreen::Close() {
    if (engine::GameObject* panel = panel_.Get()) panel->SetActive(false);
}

// Asks for the state in the hierarchy, so an inactive parent counts as closed even if the panel
// itself is switched on.
bool LocalLeaderboardScreen::IsOpen() const {
    const engine::GameObject* panel = panel_.Get();
    return panel != nullptr && panel->ActiveInHierarchy();
}

// Reads the labels back from the row texts, top to bottom, so the result is what the rows display,
// formatting included, and not the numbers handed to Open.
std::vector<std::string> LocalLeaderboardScreen::ShownScoreLabels() const {
    std::vector<std::string> labels;
    if (!IsOpen()) return labels;
    for (const Row& row : rows_) {
        const engine::GameObject* root = row.root.Get();
        const engine::Text* score = row.score.Get();
        if (root != nullptr && score != nullptr && root->ActiveInHierarchy()) labels.push_back(score->text);
    }
    return labels;
}

// Plain digits with the unit and no grouping: 1234 becomes "1234m".
std::string LocalLeaderboardScreen::FormatScore(int64_t score) {
    return std::to_string(score) + "m";
}

std::string LocalLeaderboardScreen::FormatDate(const std::string& isoDate) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // Exactly three conversions must succeed. The trailing %c catches leftovers: a ten-character
    // text with a one-digit month and extra characters after the day yields a fourth conversion
    // and is rejected.
    const bool parsed =
        isoDate.size() == 10 && std::sscanf(isoDate.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3;
    // The month check also guards the array index below. Text that fails is shown unchanged, so
    // the empty date stored when the local time could not be read leaves the field blank.
    if (!parsed || month < 1 || month > 12 || day < 1 || day > 31) return isoDate;
    // Month 3 picks kMonths[2], "Mar", and a day stored as 07 prints as 7, because the number is
    // formatted and not the original text.
    return std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}

void LocalLeaderboardScreen::Awake() {
    Build();
}

void LocalLeaderboardScreen::Build() {
    engine::GameObject& panel = kit::MakeRect(gameObject(), "LeaderboardPanel", Place::Stretch());
    panel_ = &panel;
    // The dim backdrop is the press target of the whole screen, so nothing beneath is reached.
    kit::MakeScreenCover(panel, "Dim", palette::kDim);
    engine::GameObject& card = kit::MakeRect(panel, "Card", Place::At({0.5f, 0.5f}, {0, 0}, {920, 1660}));
    card_ = &card;
    kit::MakeImage(card, "Shadow", {{0, 0}, {1, 1}, {0, -18}, {0, 0}, {0.5f, 0.5f}}, palette::kCardShade,
                   kit::RoundedSprite(0.07f))
        .raycastTarget = false;
    kit::MakeImage(card, "Face", Place::Stretch(), palette::kCard, kit::RoundedSprite(0.07f)).raycastTarget = false;
    kit::MakeImage(card, "Trophy", {{0.5f, 1}, {0.5f, 1}, {0, -115}, {150, 150}, {0.5f, 0.5f}}, palette::kText,
                   sprites::IconTrophy())
        .raycastTarget = false;
    // With anchors spanning the card's width, the -80 is a margin and not a size: 920 - 80 leaves
    // 840 units, 40 free on each side. The list below is inset the same way.
    kit::MakeText(card, "Title", {{0, 1}, {1, 1}, {0, -245}, {-80, 100}, {0.5f, 0.5f}}, "Leaderboard", 80.0f,
                  palette::kTextDark, engine::TextAlignment::MiddleCenter, true);
    kit::MakeText(card, "Subtitle", {{0, 1}, {1, 1}, {0, -320}, {-80, 60}, {0.5f, 0.5f}},
                  "Your best climbs on this device", 42.0f, palette::kTextDark.WithAlpha(0.6f));

    // The pivot sits on the top edge, so kListTop places the first row and extra rows would extend
    // the list downwards.
    engine::GameObject& list =
        kit::MakeRect(card, "List", {{0, 1}, {1, 1}, {0, kListTop}, {-80, kRowHeight * kRowCount}, {0.5f, 1.0f}});
    // Fills rows_ in display order; Open relies on rows_[i] being the i-th row from the top.
    for (size_t i = 0; i < kRowCount; ++i) BuildRow(list, i);
    // Child of the list but not of a row, so it can show while every row is hidden.
    engine::GameObject& note =
        kit::MakeText(list, "Empty", {{0, 1}, {1, 1}, {0, -220}, {0, 260}, {0.5f, 0.5f}},
                      "No climbs yet.\nPlay endless mode to set a score!", 50.0f, palette::kTextDark.WithAlpha(0.7f))
            .gameObject();
    emptyNote_ = &note;

    engine::Ref<LocalLeaderboardScreen> self(this);
    btnClose_ = &kit::MakeButton(card, "BtnClose", Place::At({0.5f, 0.0f}, {0, 130}, {480, 150}), "Close",
                                 palette::kBlue, palette::kBlueDark, [self] {
                                     if (self) self->Close();
                                 });
    // Hidden through the panel alone, the same object that Open, Close and IsOpen use.
    panel.SetActive(false);
}

void LocalLeaderboardScreen::BuildRow(engine::GameObject& list, size_t index) {
    // Centre of the row, measured down from the list's top: index 0 gives -48 and index 1 gives
    // -144. At a height of 86 these cover 5 to 91 and 101 to 187.
    const float y = -kRowHeight * (static_cast<float>(index) + 0.5f);
    engine::GameObject& root = kit::MakeRect(list, "Row" + std::to_string(index + 1),
                                             {{0, 1}, {1, 1}, {0, y}, {0, kRowHeight - 10}, {0.5f, 0.5f}});
    // Odd rows get a fully transparent stripe instead of none, so each row has the same children.
    const engine::Color stripe =
        index % 2 == 0 ? palette::kCardShade.WithAlpha(0.6f) : palette::kCardShade.WithAlpha(0.0f);
    kit::MakeImage(root, "Stripe", Place::Stretch(), stripe, kit::RoundedSprite(0.4f)).raycastTarget = false;
    Row& row = rows_[index];
    row.root = &root;
    row.badge = &kit::MakeImage(root, "Badge", {{0, 0.5f}, {0, 0.5f}, {60, 0}, {70, 70}, {0.5f, 0.5f}},
                                BadgeColor(index), kit::CircleSprite());
    row.badge->raycastTarget = false;
    // Shares the badge's rectangle, which centres the number on the disc. The first three use dark
    // text on their podium colours, the rest the light text colour on grey.
    row.rank = &kit::MakeText(root, "Rank", {{0, 0.5f}, {0, 0.5f}, {60, 0}, {70, 70}, {0.5f, 0.5f}},
                              std::to_string(index + 1), 40.0f, index < 3 ? palette::kTextDark : palette::kText,
                              engine::TextAlignment::MiddleCenter, true);
    row.score = &kit::MakeText(root, "Score", {{0, 0.5f}, {0, 0.5f}, {130, 0}, {380, 80}, {0.0f, 0.5f}}, "", 56.0f,
                               palette::kTextDark, engine::TextAlignment::MiddleLeft, true);
    row.date = &kit::MakeText(root, "Date", {{1, 0.5f}, {1, 0.5f}, {-30, 0}, {400, 80}, {1.0f, 0.5f}}, "", 40.0f,
                              palette::kTextDark.WithAlpha(0.55f), engine::TextAlignment::MiddleRight);
    // Open switches on the rows it has scores for.
    root.SetActive(false);
}

}  // namespace game
