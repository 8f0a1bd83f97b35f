/*
 * Checks how an Image shapes its picture: partial fills, aspect-preserving rectangles and
 * nine-slice cuts. The fill tests go through Fan, which sets up an Image and returns the polygon
 * from FillFan, a hub followed by rim points in the unit square. FanArea then measures how much is
 * filled and FanCovers tells which part. Both are needed, since a half fill from the wrong side
 * still has the right area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The area of a triangle fan (hub first).
float FanArea(const std::vector<Vec2>& fan) {
    float area = 0;
    // Starting at 2 gives a fan of fewer than three points, the empty one included, an area of 0.
    for (size_t i = 2; i < fan.size(); ++i) {
        Vec2 a = fan[i - 1] - fan[0], b = fan[i] - fan[0];
        // Half the cross product is the triangle's area, signed by its winding. Dropping the sign
        // lets clockwise and counterclockwise fans both add up to a positive area.
        area += std::fabs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// A point is inside a triangle when its three edge tests do not disagree in sign, whichever way
// the triangle winds. A zero counts as neither sign, so points on an edge are covered.
bool FanCovers(const std::vector<Vec2>& fan, Vec2 p) {
    for (size_t i = 2; i < fan.size(); ++i) {
        Vec2 a = fan[0], b = fan[i - 1], c = fan[i];
        auto side = [](Vec2 p0, Vec2 p1, Vec2 q) {
            return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos)) return true;
    }
    return false;
}

std::vector<Vec2> Fan(FillMethod method, int origin, float amount, bool clockwise = true) {
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = method;
    image.fillOrigin = origin;
    image.fillClockwise = clockwise;
    image.SetFillAmount(amount);
    return image.FillFan();
}

}  // namespace

TEST(ImageFill, FilledAreaMatchesTheAmountWhereTheSweepMeetsCornersOrEdgeMiddles) {
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical,
                                  FillMethod::Radial90, FillMethod::Radial180,
                                  FillMethod::Radial360};
    // Radial sweeps cover area in proportion to angle at these amounts on a square.
    const float amounts[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (FillMethod m : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false})
                for (float f : amounts) {
                    // A quarter of this 90° sweep is 22.5°, and the triangle it cuts from the
                    // square has area tan(22.5°) / 2, about 0.207 and not 0.25. At 0.75 that same
                    // triangle is what remains, giving about 0.793.
                    if (m == FillMethod::Radial90 && (f == 0.25f || f == 0.75f)) continue;
                    SCOPED_TRACE(testing::Message() << int(m) << " origin " << origin << " f " << f
                                                    << (clockwise ? " cw" : " ccw"));
                    EXPECT_NEAR(FanArea(Fan(m, origin, f, clockwise)), f, 1e-4);
                }
}

TEST(ImageFill, EachOriginStartsWhereItSays) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        Vec2 covered, uncovered;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, {0.1f, 0.5f}, {0.9f, 0.5f}},
        {FillMethod::Horizontal, 1, true, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {FillMethod::Vertical, 0, true, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {FillMethod::Vertical, 1, true, {0.5f, 0.9f}, {0.5f, 0.1f}},
        // A full turn from the bottom, clockwise on screen, reaches the left first.
        {FillMethod::Radial360, 0, true, {0.1f, 0.3f}, {0.9f, 0.3f}},
        {FillMethod::Radial360, 0, false, {0.9f, 0.3f}, {0.1f, 0.3f}},
        {FillMethod::Radial360, 2, true, {0.9f, 0.7f}, {0.1f, 0.7f}},
        // A quarter turn about the bottom-left corner, clockwise: starts up the left side.
        {FillMethod::Radial90, 0, true, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {FillMethod::Radial180, 0, true, {0.1f, 0.4f}, {0.9f, 0.4f}},
    };
    // At amount 0.5 the two points of a case lie on opposite sides of the fill's edge, so a fill
    // on the wrong side fails at least one check.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin);
        auto fan = Fan(c.method, c.origin, 0.5f, c.clockwise);
        EXPECT_TRUE(FanCovers(fan, c.covered));
        EXPECT_FALSE(FanCovers(fan, c.uncovered));
    }
}

TEST(ImageFill, AmountIsHeldBetweenZeroAndOne) {
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(1.4f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    EXPECT_NEAR(FanArea(image.FillFan()), 1, 1e-6);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    // A zero amount gives no points at all, not a fan of zero area.
    EXPECT_TRUE(image.FillFan().empty());
    // NaN compares false with every number, so comparing against the two bounds does not settle
    // it; it has to end up as 0.
    image.SetFillAmount(std::nanf(""));
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST(ImageDrawRect, PreserveAspectFitsTheSpriteAndKeepsThePivot) {
    Image image;
    image.sprite = std::make_shared<Sprite>();
    image.sprite->rect = {0, 0, 200, 100};
    // A 300 × 300 rectangle with its pivot at the centre: the 2:1 sprite gets 300 × 150.
    Rect centred{-150, -150, 300, 300};
    EXPECT_EQ(image.DrawRect(centred), centred);
    image.preserveAspect = true;
    // The scale is the smaller of 300 / 200 and 300 / 100, so 1.5. The spare 150 units of height
    // are shared out by where the pivot sits, half of them below it here, which lifts y from -150
    // to -75.
    EXPECT_EQ(image.DrawRect(centred), (Rect{-150, -75, 300, 150}));
    // Pivot at the bottom: the picture sits on the bottom edge.
    EXPECT_EQ(image.DrawRect({-150, 0, 300, 300}), (Rect{-150, 0, 300, 150}));
}

TEST(ImageSlices, BordersKeepTheirSizeAndShrinkWhenTheRectangleIsTooSmall) {
    Image image;
    image.type = ImageType::Sliced;
    image.sprite = std::make_shared<Sprite>();
    image.sprite->rect = {0, 0, 64, 64};
    image.border = {10, 20, 10, 20};
    NineSlice s = image.Slices({0, 0, 300, 100});
    EXPECT_EQ(s.x, (std::array<float, 4>{0, 10, 290, 300}));
    EXPECT_EQ(s.y, (std::array<float, 4>{0, 20, 80, 100}));
    // The u cuts are in sprite pixels, so they follow the 64-pixel sprite and not the 300-unit
    // rectangle: 64 - 10 = 54.
    EXPECT_EQ(s.u, (std::array<float, 4>{0, 10, 54, 64}));
    // The side borders need 10 + 10 but the width is 10, so both scale by 10 / 20 to 5. In height
    // 20 / 40 turns 20 into 10. The middle shrinks to nothing and the cuts do not cross.
    NineSlice small = image.Slices({0, 0, 10, 20});
    EXPECT_EQ(small.x, (std::array<float, 4>{0, 5, 5, 10}));
    EXPECT_EQ(small.y, (std::array<float, 4>{0, 10, 10, 20}));
}
