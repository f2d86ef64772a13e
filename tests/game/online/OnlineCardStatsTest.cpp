// The online card's counts and record: read when the card shows a level, and never landing on a card that by then
// shows another one (cards are recycled as the list scrolls).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/online/OnlineLevelCards.h"
#include "game/online/ChooseOnlineLvlItem.h"
#include "game/online/SharedLevelMarks.h"
#include "game/online/SharedLevelRuns.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;

class OnlineCardStats : public OnlineFixture {
protected:
    game::ChooseOnlineLvlItem& MakeCard() {
        engine::GameObject* canvas = engine_.Find("MenuCanvas");
        EXPECT_NE(canvas, nullptr);
        return *engine_.Instantiate(game::OnlineLevelCardTemplate(), &canvas->transform())
                    .GetComponent<game::ChooseOnlineLvlItem>();
    }
    static std::shared_ptr<game::CustomLevelDataItem> Shared(const std::string& key) {
        auto level = std::make_shared<game::CustomLevelDataItem>();
        level->name = "Sky";
        level->uid = key;
        level->listBlocks = EligibleBlocks();
        return level;
    }
    void PutWithStats(const std::string& key, const Json& stats) {
        Json level = Json::parse(LevelJson("Sky", 4, 10));
        level["stats"] = stats;
        Put(key, level.dump());
    }
};

TEST_F(OnlineCardStats, ShowsTheLevelsCountsAndRecordAndOffersTheHeartOnceCleared) {
    StartOnline();
    PutWithStats("lvl", {{"plays", 8}, {"clears", 2}, {"likes", 1}, {"record", {{"ticks", 191}, {"holder", "Ann"}}}});
    game::SharedLevelMarks marks;
    marks.MarkCleared("lvl");
    ASSERT_TRUE(marks.Save());
    game::ChooseOnlineLvlItem& card = MakeCard();
    card.SetData(Shared("lvl"));
    ASSERT_TRUE(StepUntil([&] { return card.objStats->ActiveSelf(); }));
    EXPECT_EQ(card.txtStats->text, "8 plays \u00B7 25% cleared");
    EXPECT_EQ(card.txtLikes->text, "1");
    EXPECT_TRUE(card.objRecord->ActiveSelf());
    EXPECT_EQ(card.txtRecord->text, "Record 3.18s by Ann");
    ASSERT_TRUE(card.btnLike->interactable);

    // What the server will answer once it has counted the like: the card reads the counts again after it.
    PutWithStats("lvl", {{"plays", 8}, {"clears", 2}, {"likes", 2}, {"record", {{"ticks", 191}, {"holder", "Ann"}}}});
    card.OnBtnClicked_like();
    EXPECT_FALSE(card.btnLike->interactable) << "greyed at once: a second press sends nothing";
    card.OnBtnClicked_like();
    ASSERT_TRUE(StepUntil([&] { return card.txtLikes->text == "2"; }));
    EXPECT_EQ(Node("custom-levels/lvl/likes").size(), 1u);
    EXPECT_TRUE(game::SharedLevelMarks::Load().Liked("lvl"));
    EXPECT_FALSE(card.btnLike->interactable);
}

TEST_F(OnlineCardStats, AnAnswerForALevelTheCardNoLongerShowsIsDropped) {
    StartOnline();
    PutWithStats("lvl", {{"plays", 8}, {"record", {{"ticks", 191}, {"holder", "Ann"}}}});
    game::ChooseOnlineLvlItem& card = MakeCard();
    db_->holdGets = true;
    card.SetData(Shared("lvl"));
    engine_.Step(5);
    // Recycled for a level kept on no server before the answer came.
    card.SetData(Shared(""));
    db_->holdGets = false;
    db_->Release();
    // The service keeps every answer it reads; the card hears of it in the same frame.
    ASSERT_TRUE(StepUntil([] { return game::SharedLevelRuns::Instance->Shown("lvl") != nullptr; }));
    engine_.Step(2);
    EXPECT_FALSE(card.objStats->ActiveSelf());
    EXPECT_FALSE(card.objRecord->ActiveSelf());
}

}  // namespace
