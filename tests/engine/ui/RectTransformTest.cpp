/*
 * Checks where rects land on the screen once anchors, pivots, parent scale, rotation and the
 * canvas scale are applied. The tests give sizes and positions in reference units and compare
 * world corners in screen pixels, so at the starting scale of 0.5 a length of 200 units is
 * expected as 100 pixels. Most changes to the screen or to a parent are followed by a query with
 * no tick between, which holds the layout to being current on demand. The raycast checks go
 * through the same geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::RectTransform;
using engine::Vector3;

// Two opposite corners settle all four only while the sides run along the axes, so this does not
// suit a rotated rect. Corners are expected clockwise from the bottom left.
void ExpectCorners(const RectTransform& rt, Vector3 bottomLeft, Vector3 topRight) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(c[1].x, bottomLeft.x, 1e-3f);  // top-left
    EXPECT_NEAR(c[1].y, topRight.y, 1e-3f);
    EXPECT_NEAR(c[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(c[2].y, topRight.y, 1e-3f);
    EXPECT_NEAR(c[3].x, topRight.x, 1e-3f);  // bottom-right
    EXPECT_NEAR(c[3].y, bottomLeft.y, 1e-3f);
}

class RectTransformTest : public uitest::UiFixture {};

TEST_F(RectTransformTest, CanvasRootCoversTheScreenInReferenceUnits) {
    ASSERT_NE(canvas->RootRect(), nullptr);
    RectTransform& root = *canvas->RootRect();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(root.Width(), 1080.0f);
    EXPECT_FLOAT_EQ(root.Height(), 1920.0f);
    ExpectCorners(root, {0, 0}, {540, 960});
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match, expected;
    };
    // At 1080x960 the width ratio is 1 and the height ratio 0.5; halfway in log space is
    // sqrt(0.5), about 0.707, where a plain average would give 0.75. At 2160x960 the ratios 2 and
    // 0.5 cancel out to 1. A zero width, which has no logarithm, must give 1.
    for (const Case& c : {Case{1080, 1920, 0.5f, 1.0f}, Case{540, 960, 0.0f, 0.5f}, Case{1080, 960, 0.0f, 1.0f},
                          Case{1080, 960, 1.0f, 0.5f}, Case{1080, 960, 0.5f, std::sqrt(0.5f)},
                          Case{2160, 960, 0.5f, 1.0f}, Case{0, 960, 0.5f, 1.0f}}) {
        engine.SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // A resized screen re-lays the root out at the next query.
    engine.SetScreenSize(1080, 960);
    // Height alone decides now: 960 / 1920 = 0.5, so the 1080 pixel width becomes 2160 units.
    canvas->matchWidthOrHeight = 1.0f;
    ASSERT_NE(canvas->RootRect(), nullptr);
    EXPECT_FLOAT_EQ(canvas->RootRect()->Width(), 2160.0f);
    ExpectCorners(*canvas->RootRect(), {0, 0}, {1080, 960});
}

TEST_F(RectTransformTest, AWideScreenLaysTheCanvasOutInItsViewportColumn) {
    // 9:16 at most: a 1280 x 720 screen gives a centred column 405 wide, from x 437.
    engine.SetMaxViewportAspect(0.5625f);
    canvas->screenMatch = engine::ScreenMatch::Expand;
    struct Case {
        int w, h;
        engine::Rect viewport;
    };
    // On 1280x720 the column is 720 * 0.5625 = 405 wide, and the 437.5 left on each side is
    // expected as a whole 437. 540x1260 is narrower than the limit, so it keeps its full width.
    for (const Case& c : {Case{1280, 720, {437, 0, 405, 720}}, Case{540, 960, {0, 0, 540, 960}},
                          Case{540, 1260, {0, 0, 540, 1260}}, Case{768, 1024, {96, 0, 576, 1024}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine.SetScreenSize(c.w, c.h);
        const engine::Rect vp = engine.Viewport();
        EXPECT_FLOAT_EQ(vp.x, c.viewport.x);
        EXPECT_FLOAT_EQ(vp.width, c.viewport.width);
        EXPECT_FLOAT_EQ(vp.height, c.viewport.height);
        // All of the reference fits: the width decides on a taller column.
        EXPECT_NEAR(canvas->ScaleFactor(), std::min(vp.width / 1080.0f, vp.height / 1920.0f), 1e-5f);
        ExpectCorners(*canvas->RootRect(), {vp.x, 0}, {vp.x + vp.width, vp.height});
    }
}

TEST_F(RectTransformTest, ARectCoveringTheScreenReachesBeyondTheColumn) {
    engine.SetMaxViewportAspect(0.5625f);
    engine.SetScreenSize(1280, 720);
    RectTransform& panel = AddRect(*canvasObject, "Panel", {100, 0}, {400, 400});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});  // a popup's opening animation
    RectTransform& dim = AddRect(panel.gameObject(), "Dim", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    dim.coversScreen = true;
    // Neither the panel's offset, its half scale nor the column at x 437 may show in these
    // corners.
    ExpectCorners(dim, {0, 0}, {1280, 720});
    // Its children are laid out in it: the lower left quarter of the screen.
    RectTransform& quarter = AddRect(dim.gameObject(), "Quarter", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    ExpectCorners(quarter, {0, 0}, {640, 360});
    quarter.gameObject().AddComponent<engine::Image>();
    EXPECT_EQ(engine.ui().RaycastTopmost({20, 20}), &quarter.gameObject()) << "hit beside the column";
    // This point is inside the dim but right of the quarter's edge at 640, so nothing may be hit.
    EXPECT_EQ(engine.ui().RaycastTopmost({700, 20}), nullptr);
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectInScreenPixels) {
    // Top-right corner panel: 20 px from the right, 40 reference units (20 px) from the top.
    RectTransform& panel = AddRect(*canvasObject, "Panel", {-20, -40}, {200, 100}, {1, 1}, {1, 1});
    panel.pivot = {1, 1};
    EXPECT_FLOAT_EQ(panel.Width(), 200.0f);
    // The local rect is measured from the pivot in reference units; with the pivot at the top
    // right, the whole rect lies at negative coordinates.
    const engine::Rect r = panel.Rect();
    EXPECT_FLOAT_EQ(r.x, -200.0f);
    EXPECT_FLOAT_EQ(r.y, -100.0f);
    // The top right is 540 - 20 * 0.5 = 530 and 960 - 40 * 0.5 = 940; the size of 200 x 100 units
    // takes off 100 and 50 pixels.
    ExpectCorners(panel, {430, 890}, {530, 940});

    // Stretched child with a 10-unit margin on every side.
    RectTransform& fill = AddRect(panel.gameObject(), "Fill", {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    EXPECT_FLOAT_EQ(fill.Width(), 180.0f);
    EXPECT_FLOAT_EQ(fill.Height(), 80.0f);
    ExpectCorners(fill, {435, 895}, {525, 935});

    // Anchored to the bottom-left of the screen with a lower-left pivot.
    RectTransform& corner = AddRect(*canvasObject, "Corner", {100, 60}, {50, 50}, {0, 0}, {0, 0});
    corner.pivot = {0, 0};
    ExpectCorners(corner, {50, 30}, {75, 55});

    // Split anchors: the left half of the screen, full height.
    RectTransform& half = AddRect(*canvasObject, "Half", {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    EXPECT_FLOAT_EQ(half.Width(), 540.0f);
    ExpectCorners(half, {0, 0}, {270, 960});
    half.SetSizeWithCurrentAnchors(engine::Axis::Horizontal, 100.0f);
    EXPECT_FLOAT_EQ(half.Width(), 100.0f);
    // The anchors already span 540 units, so a width of 100 is stored as 100 - 540 = -440.
    EXPECT_FLOAT_EQ(half.sizeDelta.x, -440.0f);
}

TEST_F(RectTransformTest, ScaleAnimationOfAPanelCarriesItsChildren) {
    RectTransform& panel = AddRect(*canvasObject, "Panel", {0, 0}, {400, 400});
    RectTransform& child = AddRect(panel.gameObject(), "Child", {100, 100}, {100, 100});
    ExpectCorners(child, {270 + 25, 480 + 25}, {270 + 75, 480 + 75});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Layout leaves the scale alone, and the child shrinks towards the panel's pivot.
    engine.Tick();
    EXPECT_FLOAT_EQ(panel.transform().LocalScale().x, 0.5f);
    ExpectCorners(child, {270 + 12.5f, 480 + 12.5f}, {270 + 37.5f, 480 + 37.5f});
    EXPECT_TRUE(child.ContainsWorldPoint({290, 500}));
    // 50 pixels from the panel's centre lay inside the child before the shrink (25 to 75) and lies
    // outside it now (12.5 to 37.5).
    EXPECT_FALSE(child.ContainsWorldPoint({320, 530}));
}

TEST_F(RectTransformTest, MovingAParentRectMovesChildrenAtTheNextQuery) {
    RectTransform& panel = AddRect(*canvasObject, "Panel", {0, 0}, {400, 400});
    RectTransform& child = AddRect(panel.gameObject(), "Child", {0, 0}, {100, 100}, {0, 0}, {0, 0});
    ExpectCorners(child, {145, 355}, {195, 405});  // centred on the panel's lower-left corner
    panel.SetAnchoredPosition({200, 0});
    panel.SetSizeDelta({600, 400});
    // The panel's centre moves 100 pixels right and its half width grows from 100 to 150, so its
    // left edge goes from 170 to 220, and the child centred there follows by 50.
    ExpectCorners(child, {195, 355}, {245, 405});
}

TEST_F(RectTransformTest, RotatedRectHitsFollowTheRotation) {
    RectTransform& bar = AddRect(*canvasObject, "Bar", {0, 0}, {400, 40});
    bar.gameObject().AddComponent<engine::Image>();
    // The bar reaches 100 pixels to each side of its centre but only 10 up and down, so a point 90
    // away is hit along its length and missed across it. The quarter turn swaps the two.
    EXPECT_EQ(engine.ui().RaycastTopmost({270 + 90, 480}), &bar.gameObject());
    bar.transform().SetLocalRotation(90.0f);
    EXPECT_EQ(engine.ui().RaycastTopmost({270 + 90, 480}), nullptr);
    EXPECT_EQ(engine.ui().RaycastTopmost({270, 480 + 90}), &bar.gameObject());
}

}  // namespace
