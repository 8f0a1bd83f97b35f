/*
 * Scales the layout's shape to the drawable area and centres it; when a size or the shape is not
 * positive, the whole area is used, at least 1 by 1.
 */
#include "frontend/Letterbox.h"

#include <cmath>

namespace frontend {

SDL_Rect Letterbox::Fit(int drawableWidth, int drawableHeight) const {
    if (drawableWidth < 1 || drawableHeight < 1 || !(aspectWidth > 0) || !(aspectHeight > 0))
        return {0, 0, drawableWidth > 0 ? drawableWidth : 1,
                drawableHeight > 0 ? drawableHeight : 1};
    double shape = static_cast<double>(aspectWidth) / aspectHeight;
    int w = drawableWidth, h = drawableHeight;
    // 1920 by 1080 is wider than the shape's 0.4618, so w becomes 499 and x 710.
    if (static_cast<double>(w) / h > shape)
        w = static_cast<int>(std::lround(h * shape));
    else
        h = static_cast<int>(std::lround(w / shape));
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

}  // namespace frontend
