#pragma once
// A sprite drawn in its rectangle, tinted by its colour; with no sprite, a plain rectangle of
// the colour. A filled image shows only part of itself (a progress bar, a partly earned star):
//
//   method      fillOrigin 0, 1, 2, 3                     fills
//   Horizontal  left, right                               from that side across
//   Vertical    bottom, top                               from that side up or down
//   Radial90    bottom-left, top-left, top-right,         a quarter turn about that corner
//               bottom-right
//   Radial180   bottom, left, top, right                  a half turn about that side's middle
//   Radial360   bottom, right, top, left                  a full turn about the centre,
//                                                         starting toward that side
//
// Radial fills turn clockwise on screen unless fillClockwise is off. The fill amount is held in
// 0..1: more than 1 shows as full.
#include <array>
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {
struct Sprite;
}

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Nine-slice borders, in sprite pixels.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// The 3 × 3 cells of a sliced image: x and y in the element's own units, u and v in texture
// pixels of the sprite. Cell (i, j) spans x[i]..x[i + 1] and y[j]..y[j + 1].
struct NineSlice {
    std::array<float, 4> x{}, y{}, u{}, v{};
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    SliceBorder border;
    // Larger values make the sliced borders thinner on screen.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fill; }
    void SetFillAmount(float value);

    // Where the picture goes inside the element's rectangle: the whole of it, or, with
    // preserveAspect and a sprite, the largest part of the sprite's shape that keeps the pivot.
    Rect DrawRect(const Rect& rect) const;

    // The visible part of the picture as a triangle fan, in fractions of the draw rectangle
    // (0..1 both ways, which are also the fractions of the sprite's texture rectangle): the
    // first point is the fan's hub, the others run round the edge in order. Empty when
    // nothing shows. Images that are not filled give the whole square.
    std::vector<Vec2> FillFan() const;

    // For a sliced image with a sprite; borders too wide for the rectangle shrink in proportion.
    NineSlice Slices(const Rect& drawRect) const;

private:
    float fill = 1;
};

}  // namespace engine::ui
