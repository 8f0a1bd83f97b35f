#pragma once
// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty. The UI composes one per level of
// the tree (own units -> parent units -> canvas units -> screen pixels), so the renderer and
// the hit test read the same numbers.
#include <array>
#include <cmath>
#include <optional>

#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine::ui {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr bool operator==(const Affine2D&) const = default;

    static constexpr Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotation(float degrees) {
        float r = degrees * mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale first, then rotate, then move: how a child sits in its parent.
    static Affine2D TRS(Vec2 translation, float degrees, Vec2 scale) {
        Affine2D m = degrees == 0 ? Affine2D{} : Rotation(degrees);
        return Translation(translation) * m * Scaling(scale);
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A direction or a difference of points: the translation does not apply.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o).Apply(p) == this->Apply(o.Apply(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // Nothing when the map squashes the plane to a line or a point (a zero scale).
    std::optional<Affine2D> Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // The corners of r mapped: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> Corners(const Rect& r) const {
        return {Apply({r.x, r.y}), Apply({r.x, r.yMax()}), Apply({r.xMax(), r.yMax()}),
                Apply({r.xMax(), r.y})};
    }
    // The axis-aligned bounds of r mapped.
    Rect Bounds(const Rect& r) const {
        auto k = Corners(r);
        float x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
        for (const Vec2& p : k) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine::ui
