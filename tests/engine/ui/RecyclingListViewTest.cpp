/*
 * Tests a list that shows many items with few row objects by rebinding rows that scroll out of
 * sight. A small list subclass builds each row from a template, writes the item index into its
 * label and lets a test decide which old rows may be reused. Since every label carries its index,
 * a row that was moved but not rebound is caught by comparing text, index and position. The tests
 * then scroll, drag, jump and resize the list while watching how many views it has created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::GameObject;
using engine::ItemViewsHolder;

// Keeps a pointer to the row's label, so binding an item does not have to search the row again.
class RowHolder : public ItemViewsHolder {
public:
    engine::Text* label = nullptr;

protected:
    void CollectViews() override {
        // A fatal assertion only returns from this method; the label then stays null, and the list
        // reports that when it binds the row.
        ASSERT_NE(Root(), nullptr);
        label = Root()->GetComponentInChildren<engine::Text>();
    }
};

/// Rows labelled with their index; recycling can be refused per call.
class RowList : public engine::RecyclingListView {
public:
    // Read when the list starts, so a test that wants another count later has to call ResetItems.
    int itemCount = 1000;
    // Left empty, it allows all reuse.
    std::function<bool(ItemViewsHolder&, int)> recyclable;

private:
    // The recipe for one row: a background image with a stretched label as its child. It is a
    // member, so every new holder is built from the same template.
    engine::Template row_{"Row", [](GameObject& root) {
                              root.AddComponent<engine::RectTransform>();
                              root.AddComponent<engine::Image>();
                              GameObject& label = root.engine().CreateObject("Label", &root.transform());
                              label.AddComponent<engine::RectTransform>().StretchToParent();
                              label.AddComponent<engine::Text>();
                          }};

    std::unique_ptr<ItemViewsHolder> CreateViewsHolder(int itemIndex) override {
        if (Content() == nullptr) {
            // The ASSERT macros can only be used in functions returning void, so this records a
            // failure and returns null by hand.
            ADD_FAILURE() << "the list has no content to build rows under";
            return nullptr;
        }
        auto holder = std::make_unique<RowHolder>();
        // Builds the row's objects under the content, so they scroll along with it.
        holder->Init(row_, Content()->transform(), itemIndex);
        return holder;
    }
    // Binds a holder to its current item. The text is the only part that depends on the index, so
    // a reused row is complete once it has been rewritten. The cast holds because
    // CreateViewsHolder makes no other kind of holder.
    void UpdateViewsHolder(ItemViewsHolder& holder) override {
        engine::Text* label = static_cast<RowHolder&>(holder).label;
        ASSERT_NE(label, nullptr) << "row " << holder.ItemIndex() << " has no label";
        label->text = std::to_string(holder.ItemIndex());
    }
    bool IsRecyclable(ItemViewsHolder& candidate, int index, float) override {
        return recyclable ? recyclable(candidate, index) : true;
    }
    void Start() override {
        RecyclingListView::Start();
        // Asks for the items as soon as the list starts, so the content and the row height must be
        // set before the first tick.
        ResetItems(itemCount);
    }
};

class RecyclingListViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        GameObject& obj = AddRect(*canvasObject, "List", {0, 0}, {800, 1000}).gameObject();
        obj.AddComponent<engine::Image>();
        scroll = &obj.AddComponent<engine::ScrollRect>();
        scroll->content = &AddRect(obj, "Content", {0, 0}, {0, 0}, {0, 1}, {1, 1});
        list = &obj.AddComponent<RowList>();
        // Ten rows of 100 units fill the 1000-unit viewport exactly.
        list->defaultItemHeight = 100.0f;
        engine.Tick();  // Start builds the first views
        ASSERT_NE(list->Content(), nullptr);
    }

    // Every visible holder shows its own index, in order, at its slot.
    void ExpectConsistent() {
        const auto& visible = list->VisibleHolders();
        // A fatal failure here ends the helper, not the test that called it.
        ASSERT_FALSE(visible.empty());
        for (size_t i = 0; i < visible.size(); ++i) {
            const auto* row = static_cast<const RowHolder*>(visible[i]);
            ASSERT_NE(row->label, nullptr);
            ASSERT_NE(row->Root(), nullptr);
            ASSERT_NE(row->RootRect(), nullptr);
            EXPECT_EQ(row->label->text, std::to_string(row->ItemIndex()));
            EXPECT_TRUE(row->Root()->ActiveInHierarchy());
            // Row n hangs 100 * n units below the top of the content, whichever view happens to
            // show it.
            EXPECT_FLOAT_EQ(row->RootRect()->anchoredPosition.y, -100.0f * static_cast<float>(row->ItemIndex()));
            if (i > 0) {
                EXPECT_EQ(row->ItemIndex(), visible[i - 1]->ItemIndex() + 1);
            }
        }
    }

    engine::ScrollRect* scroll = nullptr;
    RowList* list = nullptr;
};

TEST_F(RecyclingListViewTest, BuildsOnlyTheVisibleRowsAndStaysBoundedToTheEnd) {
    EXPECT_FLOAT_EQ(list->Content()->Height(), 100000.0f);
    ASSERT_EQ(list->VisibleHolders().size(), 10u);
    EXPECT_EQ(list->VisibleHolders().front()->ItemIndex(), 0);
    EXPECT_EQ(list->VisibleHolders().back()->ItemIndex(), 9);
    ExpectConsistent();

    int most = list->CreatedViewCount();
    std::set<int> indexesShownByFirstRoot;
    // Used only for its identity, to follow one view through the items it is given.
    GameObject* firstRoot = list->VisibleHolders().front()->Root();
    for (int step = 1; step <= 400; ++step) {
        // The scrollable range is 100000 - 1000 = 99000 units, so each step moves about 247 units,
        // or two and a half rows, and the last one reaches the end.
        scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 400.0f);
        engine.Tick();
        // Keep the highest count seen on the way, not just the one at the end.
        most = std::max(most, list->CreatedViewCount());
        for (ItemViewsHolder* h : list->VisibleHolders()) {
            if (h->Root() == firstRoot) indexesShownByFirstRoot.insert(h->ItemIndex());
        }
    }
    EXPECT_LE(most, 12);                             // ten rows in sight, one more while a row straddles each edge
    EXPECT_GT(indexesShownByFirstRoot.size(), 10u);  // the same view went on to show many items
    ASSERT_FALSE(list->VisibleHolders().empty());
    EXPECT_EQ(list->VisibleHolders().back()->ItemIndex(), 999);
    ExpectConsistent();
}

TEST_F(RecyclingListViewTest, DraggingTheListRecyclesRowsThroughTheBin) {
    const engine::Vector2 center{270, 480};
    Down(center);
    DragPath(center, center + engine::Vector2{0, 300}, 10);  // 270 px after the drag began: 5.4 rows
    Up(center + engine::Vector2{0, 300});
    // Without this the list could coast on during the tick, and the front row would be compared
    // with a moving offset.
    scroll->StopMovement();
    engine.Tick();
    // The finger moved the rows up by 5.4 rows; the release may have coasted them a little further.
    ASSERT_FALSE(list->VisibleHolders().empty());
    const int front = list->VisibleHolders().front()->ItemIndex();
    EXPECT_GE(front, 5);
    // Whole rows above the view have left it, so the front index is the scrolled distance divided
    // by the row height, rounded down.
    EXPECT_EQ(front, static_cast<int>(scroll->ContentTopAboveView() / 100.0f));
    ExpectConsistent();
    EXPECT_LE(list->CreatedViewCount(), 12);
    // Rows scrolled away wait deactivated under the content.
    int inactive = 0;
    for (const auto& child : list->Content()->gameObject().Children()) inactive += child->ActiveSelf() ? 0 : 1;
    // Each view is either on show or waiting in the bin; none is lost or counted twice.
    EXPECT_EQ(inactive, list->CreatedViewCount() - static_cast<int>(list->VisibleHolders().size()));
    // Sixteen rows have been shown with fewer views than that.
    EXPECT_LT(list->CreatedViewCount(), list->VisibleHolders().back()->ItemIndex() + 1);
}

TEST_F(RecyclingListViewTest, RefusedRecyclingMakesNewViews) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    engine.Tick();
    const int before = list->CreatedViewCount();
    list->recyclable = [](ItemViewsHolder&, int) { return false; };
    // From 0.5 to 0.4 is 9900 units, about 99 rows, so all the old rows leave the view at once.
    scroll->SetVerticalNormalizedPosition(0.4f);  // a jump to rows none of which are in sight
    engine.Tick();
    // With reuse refused, every row now in sight had to be created.
    EXPECT_EQ(list->CreatedViewCount(), before + static_cast<int>(list->VisibleHolders().size()));
    ExpectConsistent();
    // Only even-to-even reuse: each new row takes a binned view of the same parity or a new one.
    list->recyclable = [](ItemViewsHolder& candidate, int index) { return candidate.ItemIndex() % 2 == index % 2; };
    // The rule compares the item a waiting view last showed with the one it would show next, so a
    // binned holder has to keep its old index until it is rebound.
    const int made = list->CreatedViewCount();
    scroll->SetVerticalNormalizedPosition(0.3f);
    engine.Tick();
    EXPECT_EQ(list->CreatedViewCount(), made);  // the bin holds plenty of both parities
    for (ItemViewsHolder* h : list->VisibleHolders()) {
        ASSERT_NE(h->Root(), nullptr);
        // Views are deactivated while they wait, so a reused one has to be switched on again.
        EXPECT_TRUE(h->Root()->ActiveSelf());
    }
    ExpectConsistent();
}

TEST_F(RecyclingListViewTest, ResetItemsShrinksTheListAndKeepsViewsInRange) {
    // Start from the very end, where the offset is far beyond what a three-row list allows.
    scroll->SetVerticalNormalizedPosition(0.0f);
    engine.Tick();
    list->ResetItems(3);
    EXPECT_FLOAT_EQ(list->Content()->Height(), 300.0f);
    // No tick comes in between: the reset itself has to rebuild the rows and bring the content
    // back.
    ASSERT_EQ(list->VisibleHolders().size(), 3u);
    EXPECT_NEAR(list->Content()->anchoredPosition.y, 0.0f, 1e-3f);  // back at the top at once
    ExpectConsistent();
    // An empty list is valid, and it can be filled again afterwards.
    list->ResetItems(0);
    EXPECT_TRUE(list->VisibleHolders().empty());
    list->ResetItems(50);
    // Fifty rows leave 4000 units to scroll, so row 20 at 2000 units can reach the top edge
    // without hitting the end.
    list->ScrollToItem(20);
    ASSERT_FALSE(list->VisibleHolders().empty());
    EXPECT_EQ(list->VisibleHolders().front()->ItemIndex(), 20);
    ExpectConsistent();
}

}  // namespace
