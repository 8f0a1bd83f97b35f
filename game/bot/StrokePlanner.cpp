/*
 * Turns a picture into ordered strokes, one colour region at a time. Plan labels the pixels by
 * palette index, sorts the colours by area and runs one RegionPlanner per colour through the
 * needles; Simplify then thins the strokes and Worsen displaces them last. The planner remembers
 * what earlier needles covered, so one instance has to serve the whole needle loop of a colour.
 * Cover takes the same steps for a single needle, without Worsen.
 */
#include "game/bot/StrokePlanner.h"

// Sections: path clean-up; skill; the plan.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "game/bot/RegionPlanner.h"
#include "game/scoring/CompletitionChecker.h"

namespace bot {

using engine::Vec2;

namespace {

// Drops the points that lie within `tolerance` of the straight way between their neighbours,
// so that only real corners are left for the hand to stop at.
void Simplify(std::vector<Vec2>& points, float tolerance) {
    if (points.size() < 3) return;
    std::vector<uint8_t> keep(points.size(), 0);
    keep.front() = keep.back() = 1;
    // Spans still to be checked, as index pairs whose ends are kept. Each is split at its farthest
    // point until none strays beyond the tolerance: with 0.75, the middle of (0,0), (5,2), (10,0)
    // is 2 away and stays, while (5,0.5) would go.
    std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        auto [a, b] = spans.back();
        spans.pop_back();
        Vec2 ab = points[b] - points[a];
        float length = ab.Length();
        // A span with no inner points leaves this at -1, so it is never split again.
        float worst = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            Vec2 ap = points[i] - points[a];
            // The cross product divided by the length is the distance to the line through both
            // ends. When the ends coincide, as in a closed loop, the distance to that point is
            // used instead.
            float d = length > 0 ? std::fabs(ab.x * ap.y - ab.y * ap.x) / length : ap.Length();
            if (d > worst) worst = d, at = i;
        }
        if (worst > tolerance) {
            keep[at] = 1;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
    std::vector<Vec2> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(points[i]);
    points = std::move(kept);
}

// Skill: one shift for the whole drawing, a smooth wobble along each stroke, strokes left out.
void Worsen(StrokePlan& plan, float skill, const StrokePlanner& rules, engine::Random& random) {
    float clumsiness = 1.0f - std::clamp(skill, 0.0f, 1.0f);
    // Full skill leaves before the first random draw, so the caller's generator does not advance.
    if (clumsiness <= 0) return;
    float angle = random.Range(0.0f, 6.2831853f);
    Vec2 shift = Vec2{std::cos(angle), std::sin(angle)} * (rules.worstShift * clumsiness);
    float wobble = rules.worstWobble * clumsiness;
    for (PlanPass& pass : plan.passes) {
        std::vector<PlanStroke> kept;
        for (PlanStroke& stroke : pass.strokes) {
            if (random.Value() < rules.worstGaps * clumsiness) continue;
            Vec2 drift{};
            for (Vec2& p : stroke.points) {
                // Each point keeps 70% of the previous drift, so neighbours move together instead
                // of jittering. The braces fix the order of the two draws, x before y, which a
                // repeatable seed relies on.
                drift = drift * 0.7f +
                        Vec2{random.Range(-wobble, wobble), random.Range(-wobble, wobble)} * 0.5f;
                p = p + shift + drift;
                p = {std::round(p.x), std::round(p.y)};
            }
            kept.push_back(std::move(stroke));
        }
        pass.strokes = std::move(kept);
    }
}

}  // namespace

std::vector<PlanStroke> StrokePlanner::Cover(const std::vector<uint8_t>& region, int width,
                                             int height, int needle) const {
    PlanPass pass{-1, needle, {}};
    // The planner indexes the region by width and height, so a mask of another size yields no
    // strokes.
    if (region.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
    RegionPlanner::Buffers buffers;
    RegionPlanner planner(region, width, height, *this, buffers);
    planner.ScanLines(needle, pass);
    planner.Walk(needle, pass);
    planner.Link(needle, pass);
    for (PlanStroke& stroke : pass.strokes) Simplify(stroke.points, 0.75f);
    return pass.strokes;
}

int StrokePlanner::PaletteIndex(const engine::Color32& pixel) {
    if (pixel.a < 230) return -1;
    engine::Color c = engine::Color::From32(pixel);
    const auto& palette = game::CompletitionChecker::availableColors;
    for (size_t k = 0; k < palette.size(); ++k)
        if (game::CompletitionChecker::IsColorEqual(palette[k], c, 0.1f))
            return static_cast<int>(k);
    return -1;
}

StrokePlan StrokePlanner::Plan(const Penwork::PixelLayer& reference, float skill,
                               engine::Random& random) const {
    const int w = reference.width, h = reference.height;
    std::vector<int8_t> labels(reference.pixels.size(), -1);
    // Palette indices have to stay below 12, the size of this table and the limit of the loop
    // below.
    std::array<int, 12> area{};
    for (size_t i = 0; i < labels.size(); ++i) {
        int k = PaletteIndex(reference.pixels[i]);
        labels[i] = static_cast<int8_t>(k);
        if (k >= 0) ++area[static_cast<size_t>(k)];
    }
    std::vector<int> order;
    for (int k = 0; k < 12; ++k)
        if (area[static_cast<size_t>(k)] > 0) order.push_back(k);
    // Colours of equal area keep their palette order, so the same picture gives the same plan.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return area[static_cast<size_t>(a)] > area[static_cast<size_t>(b)];
    });

    StrokePlan plan;
    std::vector<uint8_t> in(labels.size());
    RegionPlanner::Buffers buffers;
    for (int colour : order) {
        for (size_t i = 0; i < labels.size(); ++i) in[i] = labels[i] == colour ? 1 : 0;
        RegionPlanner region(in, w, h, *this, buffers);
        for (int r : needles) {
            PlanPass pass{colour, r, {}};
            region.ScanLines(r, pass);
            // Only the narrowest needle walks the remains; what the wider ones leave bare is still
            // open to the next needle.
            if (r == needles.back()) region.Walk(r, pass);
            region.Link(r, pass);
            for (PlanStroke& stroke : pass.strokes) Simplify(stroke.points, 0.75f);
            if (!pass.strokes.empty()) plan.passes.push_back(std::move(pass));
        }
    }
    // One call for all passes, so every colour gets the same shift and the colours stay aligned
    // with each other.
    Worsen(plan, skill, *this, random);
    return plan;
}

}  // namespace bot
