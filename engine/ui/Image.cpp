#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/gfx/Sprite.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {

// Where a ray from hub (inside or on the edge of the box [0, size]) leaves the box.
Vec2 RayToEdge(Vec2 hub, float degrees, Vec2 size) {
    float r = degrees * mathf::Deg2Rad;
    Vec2 dir{std::cos(r), std::sin(r)};
    constexpr float eps = 1e-6f;
    float t = std::numeric_limits<float>::infinity();
    if (dir.x > eps) t = std::min(t, (size.x - hub.x) / dir.x);
    if (dir.x < -eps) t = std::min(t, -hub.x / dir.x);
    if (dir.y > eps) t = std::min(t, (size.y - hub.y) / dir.y);
    if (dir.y < -eps) t = std::min(t, -hub.y / dir.y);
    Vec2 p = hub + dir * t;
    return {mathf::Clamp(p.x, 0.0f, size.x), mathf::Clamp(p.y, 0.0f, size.y)};
}

// The part of the unit square swept by a ray from hub turning sweep degrees (signed: negative
// is clockwise) from start. Angles are measured with the square stretched by stretch, so that
// a half turn about a side's middle is two quarter turns of square halves.
std::vector<Vec2> RadialFan(Vec2 hub, float start, float sweep, Vec2 stretch = {1, 1}) {
    auto grow = [stretch](Vec2 p) { return Vec2{p.x * stretch.x, p.y * stretch.y}; };
    auto shrink = [stretch](Vec2 p) { return Vec2{p.x / stretch.x, p.y / stretch.y}; };
    Vec2 h = grow(hub);
    float span = std::fabs(sweep), dir = sweep < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 to = grow(corner) - h;
        if (to.SqrLength() < 1e-12f) continue;
        float angle = std::atan2(to.y, to.x) * mathf::Rad2Deg;
        float along = std::fmod((angle - start) * dir, 360.0f);
        if (along < 0) along += 360.0f;
        // Corners on the first or last ray are where those rays end anyway.
        if (along > 1e-3f && along < span - 1e-3f) corners.push_back({along, corner});
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<Vec2> fan{hub, shrink(RayToEdge(h, start, stretch))};
    for (const auto& c : corners) fan.push_back(c.second);
    fan.push_back(shrink(RayToEdge(h, start + sweep, stretch)));
    return fan;
}

struct RadialSetup {
    Vec2 hub;
    float low;  // the lower angle of the turn's range, degrees anticlockwise from +x
};

}  // namespace

void Image::SetFillAmount(float value) { fill = mathf::Clamp01(std::isnan(value) ? 0 : value); }

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 ||
        rect.width <= 0 || rect.height <= 0)
        return rect;
    float spriteAspect = static_cast<float>(sprite->rect.width) / sprite->rect.height;
    Rect out = rect;
    if (rect.width / rect.height > spriteAspect)
        out.width = rect.height * spriteAspect;
    else
        out.height = rect.width / spriteAspect;
    // The pivot keeps its place: it is where own units are 0.
    float px = -rect.x / rect.width, py = -rect.y / rect.height;
    out.x = rect.x + (rect.width - out.width) * px;
    out.y = rect.y + (rect.height - out.height) * py;
    return out;
}

std::vector<Vec2> Image::FillFan() const {
    if (type != ImageType::Filled) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (fill <= 0) return {};
    auto origin = [this](int count) { return ((fillOrigin % count) + count) % count; };
    float f = fill;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (origin(2) == 0) return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
            return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
        case FillMethod::Vertical:
            if (origin(2) == 0) return {{0, 0}, {1, 0}, {1, f}, {0, f}};
            return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
        case FillMethod::Radial90: {
            static constexpr RadialSetup setups[] = {
                {{0, 0}, 0}, {{0, 1}, -90}, {{1, 1}, 180}, {{1, 0}, 90}};
            const RadialSetup& s = setups[origin(4)];
            return fillClockwise ? RadialFan(s.hub, s.low + 90, -90 * f)
                                 : RadialFan(s.hub, s.low, 90 * f);
        }
        case FillMethod::Radial180: {
            static constexpr RadialSetup setups[] = {
                {{0.5f, 0}, 0}, {{0, 0.5f}, -90}, {{0.5f, 1}, 180}, {{1, 0.5f}, 90}};
            const RadialSetup& s = setups[origin(4)];
            Vec2 stretch = origin(2) == 0 ? Vec2{2, 1} : Vec2{1, 2};
            return fillClockwise ? RadialFan(s.hub, s.low + 180, -180 * f, stretch)
                                 : RadialFan(s.hub, s.low, 180 * f, stretch);
        }
        case FillMethod::Radial360: {
            static constexpr float starts[] = {270, 0, 90, 180};
            return RadialFan({0.5f, 0.5f}, starts[origin(4)], (fillClockwise ? -360 : 360) * f);
        }
    }
    return {};
}

NineSlice Image::Slices(const Rect& r) const {
    NineSlice out;
    RectInt sr = sprite ? sprite->rect : RectInt{};
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A sprite of 100 pixels per unit puts one texture pixel on one canvas unit.
    float unitsPerPixel = 100.0f / ppu / multiplier;
    auto sides = [unitsPerPixel](float lo, float hi, float length) {
        lo *= unitsPerPixel;
        hi *= unitsPerPixel;
        if (lo + hi > length && lo + hi > 0) {
            float k = std::max(length, 0.0f) / (lo + hi);
            lo *= k;
            hi *= k;
        }
        return std::pair<float, float>{lo, hi};
    };
    auto [left, right] = sides(border.left, border.right, r.width);
    auto [bottom, top] = sides(border.bottom, border.top, r.height);
    out.x = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    out.y = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    out.u = {float(sr.x), sr.x + border.left, sr.xMax() - border.right, float(sr.xMax())};
    out.v = {float(sr.y), sr.y + border.bottom, sr.yMax() - border.top, float(sr.yMax())};
    return out;
}

}  // namespace engine::ui
