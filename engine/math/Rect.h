#pragma once
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

// A float rectangle from its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// A half-open integer pixel rectangle [x, x+width) × [y, y+height). Empty when either side is 0.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    constexpr int Area() const { return Empty() ? 0 : width * height; }
    constexpr bool operator==(const RectInt&) const = default;

    // The smallest rectangle holding both; an empty side is ignored.
    static RectInt Union(const RectInt& a, const RectInt& b) {
        if (a.Empty()) return b;
        if (b.Empty()) return a;
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static RectInt Intersect(const RectInt& a, const RectInt& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
