#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

namespace engine {

namespace {
// Distance from p to the segment ab, squared.
float SqrDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.SqrLength();
    float t = len > 0 ? Vec2::Dot(p - a, ab) / len : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (p - (a + ab * t)).SqrLength();
}
constexpr float EdgeSlack = 1e-10f;
}  // namespace

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
    if (points.size() < 3) return false;
    Vec2 p;
    if (!ToShapeSpace(world, p)) return false;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vec2 a = points[i], b = points[j];
        // The crossing rule is unsure on the edge itself; an edge point counts as inside.
        if (SqrDistanceToSegment(p, a, b) <= EdgeSlack) return true;
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine
