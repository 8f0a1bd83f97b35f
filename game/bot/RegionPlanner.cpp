#include "game/bot/RegionPlanner.h"

// Sections: set-up; scan lines; the walker; linking.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "game/bot/DistanceField.h"

namespace bot {

using engine::Vec2;

RegionPlanner::RegionPlanner(const std::vector<uint8_t>& in, int w, int h,
                             const StrokePlanner& rules, Buffers& buffers)
    : in(in),
      w(w),
      h(h),
      rules(rules),
      covered(buffers.covered),
      skipped(buffers.skipped),
      inside(buffers.inside),
      nearRegion(buffers.nearRegion),
      linkStart(buffers.linkStart),
      linkEnd(buffers.linkEnd),
      outside(buffers.outside),
      safe(buffers.safe),
      seen(buffers.seen),
      distance(buffers.distance) {
    covered.assign(in.size(), 0);
    skipped.assign(in.size(), 0);
    inside.assign(in.size(), 0.0f);
    nearRegion.assign(in.size(), 0);
    // The link arrays are left clear by every search and link, so only a new size resets them.
    if (safe.size() != in.size()) safe.assign(in.size(), 0);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = in.data() + Index(0, y);
        // The row's first and last set pixel, found from either end (a region is a part of
        // the picture, and every colour's region is looked for in the whole picture).
        int first = 0, last = w - 1;
        while (first < w && !row[first]) ++first;
        if (first == w) continue;
        while (!row[last]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return;
    boundX0 = x0, boundY0 = y0, boundX1 = x1, boundY1 = y1;
    // Every pixel past the region's bounds is outside it, so the distance to the outside is
    // found within the bounds and a one-pixel ring around them; beyond, it is 0.
    const int bx0 = std::max(0, x0 - 1), by0 = std::max(0, y0 - 1);
    const int bw = std::min(w - 1, x1 + 1) - bx0 + 1, bh = std::min(h - 1, y1 + 1) - by0 + 1;
    outside.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
    for (int y = 0; y < bh; ++y) {
        const uint8_t* from = in.data() + Index(bx0, by0 + y);
        uint8_t* to = outside.data() + static_cast<size_t>(y) * bw;
        for (int x = 0; x < bw; ++x) to[x] = from[x] ? 0 : 1;
    }
    const std::vector<float>& box = DistanceField::To(outside, bw, bh, true, distance);
    for (int y = 0; y < bh; ++y)
        std::copy_n(box.begin() + static_cast<std::ptrdiff_t>(y) * bw, bw,
                    inside.begin() + static_cast<std::ptrdiff_t>(Index(bx0, by0 + y)));
    // Pixels outside the region within `spill` of it: a dab may reach them at no cost. (Gain
    // asks only about pixels outside the region.) They are marked from the region's side: only
    // a region pixel within `spill` of the outside has any of them around it.
    const int s = rules.spill;
    std::vector<Offset> reach;
    for (int dy = -s; dy <= s; ++dy)
        for (int dx = -s; dx <= s; ++dx)
            if (dx * dx + dy * dy <= s * s) reach.push_back({dx, dy});
    const uint8_t* region = in.data();
    const float* depth = inside.data();
    uint8_t* near = nearRegion.data();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t i = Index(x, y);
            if (!region[i] || depth[i] > static_cast<float>(s)) continue;
            const bool edge = x < s || y < s || x >= w - s || y >= h - s;
            for (const Offset& o : reach) {
                if (edge && !Inside(x + o.dx, y + o.dy)) continue;
                const size_t j = Index(x + o.dx, y + o.dy);
                if (!region[j]) near[j] = 1;
            }
        }
}

// Offsets of the pixels within r of the centre, 5 for r = 1 and 13 for r = 2. It is the same shape
// Stamp marks, so Gain counts the pixels a stamp at that place would cover.
std::vector<RegionPlanner::Offset> RegionPlanner::Disc(int r) {
    std::vector<Offset> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) <= static_cast<float>(r))
                disc.push_back({dx, dy});
    return disc;
}

bool RegionPlanner::SegmentAllowed(Vec2 a, Vec2 b, int r) const {
    float length = Vec2::Distance(a, b);
    // Samples lie at most one pixel apart, and at least one step keeps the division valid when a
    // and b are the same point.
    int steps = std::max(1, static_cast<int>(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
        Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (!Allowed(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), r))
            return false;
    }
    return true;
}

// Bare region pixels of column x within the needle's band around row y.
int RegionPlanner::BareColumn(int x, int y, int r) const {
    int n = 0;
    if (x < 0 || x >= w) return 0;
    for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
        if (in[Index(x, yy)] && !covered[Index(x, yy)]) ++n;
    return n;
}

// Covers the pixels with (x - cx)² + (y - cy)² <= r², row by row: a disc's row is one span.
void RegionPlanner::Stamp(Vec2 c, int r) {
    if (r < 0) return;
    if (stampRadius != r) {
        stampRadius = r;
        stampHalf.assign(static_cast<size_t>(2 * r + 1), 0);
        for (int dy = -r; dy <= r; ++dy) {
            int half = 0;
            while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
            stampHalf[static_cast<size_t>(dy + r)] = half;
        }
    }
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y) {
        const int half = stampHalf[static_cast<size_t>(y - cy + r)];
        const int x0 = std::max(0, cx - half), x1 = std::min(w - 1, cx + half);
        if (x0 <= x1)
            std::memset(covered.data() + Index(x0, y), 1, static_cast<size_t>(x1 - x0 + 1));
    }
}

void RegionPlanner::StampSegment(Vec2 a, Vec2 b, int r) {
    float length = Vec2::Distance(a, b);
    int steps = std::max(1, static_cast<int>(std::ceil(length / 2)));
    for (int i = 0; i <= steps; ++i)
        Stamp(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), r);
}

void RegionPlanner::ScanLines(int r, PlanPass& pass) {
    // At a lineSpacing of 1.5 and r = 10 the lines are 15 rows apart; the minimum of 1 keeps the
    // loop moving.
    int spacing =
        std::max(1, static_cast<int>(std::lround(rules.lineSpacing * static_cast<float>(r))));
    std::vector<Run> runs;
    for (int y = r; y < h; y += spacing) {
        int x = 0;
        while (x < w) {
            if (!Allowed(x, y, r)) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < w && Allowed(x, y, r)) ++x;
            int x1 = x - 1;
            // Trim the run to the columns whose band still has bare pixels within reach.
            int first = -1, last = -1, gain = 0;
            // Looks r columns past both ends, since the needle reaches that far; bare columns out
            // there pull the run only to its own end. A run from 20 to 80 with r = 5 and bare
            // columns 40 to 83 becomes 40 to 80.
            for (int cx = x0 - r; cx <= x1 + r; ++cx) {
                int bare = BareColumn(cx, y, r);
                gain += bare;
                if (bare > 0) {
                    if (first < 0) first = cx;
                    last = cx;
                }
            }
            if (gain < rules.minimumGain) continue;
            Run run{y, std::clamp(first, x0, x1), std::clamp(last, x0, x1)};
            // Stamped at once, so the next line counts only what this one leaves bare.
            StampSegment({static_cast<float>(run.x0), static_cast<float>(y)},
                         {static_cast<float>(run.x1), static_cast<float>(y)}, r);
            runs.push_back(run);
        }
    }
    Chain(runs, r, pass);
}

// Joins runs of neighbouring scan lines into one zig-zag stroke wherever the needle can go
// from one to the next without leaving its allowed area, so fewer touches are needed.
void RegionPlanner::Chain(std::vector<Run>& runs, int r, PlanPass& pass) {
    // The runs arrive sorted by row, as ScanLines found them, and the search below relies on that
    // order to stop early. The vector must not grow here, because pointers into it are held.
    for (size_t start = 0; start < runs.size(); ++start) {
        if (runs[start].used) continue;
        PlanStroke stroke;
        Run* run = &runs[start];
        run->used = true;
        bool rightward = true;
        while (true) {
            Vec2 a{static_cast<float>(rightward ? run->x0 : run->x1), static_cast<float>(run->y)};
            Vec2 b{static_cast<float>(rightward ? run->x1 : run->x0), static_cast<float>(run->y)};
            if (stroke.points.empty() || !(stroke.points.back() == a)) stroke.points.push_back(a);
            if (!(a == b)) stroke.points.push_back(b);
            Run* next = nullptr;
            bool nextRightward = true;
            float best = std::numeric_limits<float>::max();
            for (Run& candidate : runs) {
                if (candidate.used || candidate.y <= run->y) continue;
                // The extra 1 makes up for the rounding of the line spacing: 1.5 * 5 is rounded to
                // 8 in ScanLines but cut to 7 here.
                if (candidate.y > run->y + static_cast<int>(rules.lineSpacing * r) + 1) break;
                for (bool towardsRight : {true, false}) {
                    Vec2 entry{static_cast<float>(towardsRight ? candidate.x0 : candidate.x1),
                               static_cast<float>(candidate.y)};
                    float d = Vec2::Distance(b, entry);
                    if (d < best && SegmentAllowed(b, entry, r)) {
                        best = d;
                        next = &candidate;
                        nextRightward = towardsRight;
                    }
                }
            }
            if (!next) break;
            next->used = true;
            run = next;
            rightward = nextRightward;
        }
        pass.strokes.push_back(std::move(stroke));
    }
}

std::vector<RegionPlanner::DiscRow> RegionPlanner::Rows(const std::vector<Offset>& disc) {
    // The offsets come row by row, left to right, and a disc's row is unbroken.
    std::vector<DiscRow> rows;
    for (const Offset& o : disc) {
        if (rows.empty() || rows.back().dy != o.dy) rows.push_back({o.dy, o.dx, o.dx});
        rows.back().dx1 = o.dx;
    }
    return rows;
}

float RegionPlanner::Gain(int cx, int cy, const std::vector<DiscRow>& disc) const {
    // Row by row over plain pointers: the walker asks this sixteen times a step. (The sum of
    // ones and one and a halves is exact in any order.)
    float gain = 0;
    for (const DiscRow& row : disc) {
        const int y = cy + row.dy;
        if (y < 0 || y >= h) continue;
        const int x0 = std::max(0, cx + row.dx0), x1 = std::min(w - 1, cx + row.dx1);
        const size_t first = Index(0, y);
        const uint8_t* region = in.data() + first;
        const uint8_t* done = covered.data() + first;
        const uint8_t* near = nearRegion.data() + first;
        for (int x = x0; x <= x1; ++x) {
            if (region[x]) {
                if (!done[x]) gain += 1;
            } else if (!near[x]) {
                gain -= 1.5f;
            }
        }
    }
    return gain;
}

void RegionPlanner::Walk(int r, PlanPass& pass) {
    const std::vector<DiscRow> disc = Rows(Disc(r));
    const float step = std::max(2.0f, static_cast<float>(r) * 0.6f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = Index(x, y);
            if (!in[i] || covered[i] || skipped[i]) continue;
            // Climb to the middle of the part this bare pixel belongs to.
            int cx = x, cy = y;
            for (int climb = 0; climb < r; ++climb) {
                int bx = cx, by = cy;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (Inside(cx + dx, cy + dy) &&
                            inside[Index(cx + dx, cy + dy)] > inside[Index(bx, by)])
                            bx = cx + dx, by = cy + dy;
                if (bx == cx && by == cy) break;
                cx = bx, cy = by;
            }
            if (Gain(cx, cy, disc) < static_cast<float>(rules.minimumGain)) {
                skipped[i] = 1;
                continue;
            }
            PlanStroke stroke;
            Vec2 at{static_cast<float>(cx), static_cast<float>(cy)};
            Vec2 heading{1, 0};
            stroke.points.push_back(at);
            Stamp(at, r);
            for (int n = 0; n < 4000; ++n) {
                float best = 1.5f;
                Vec2 bestAt{}, bestHeading{};
                for (int k = 0; k < 16; ++k) {
                    float angle = static_cast<float>(k) * 3.14159265f / 8.0f;
                    Vec2 dir{std::cos(angle), std::sin(angle)};
                    Vec2 q = at + dir * step;
                    int qx = static_cast<int>(std::lround(q.x)),
                        qy = static_cast<int>(std::lround(q.y));
                    if (!Inside(qx, qy) || !in[Index(qx, qy)]) continue;
                    float score =
                        Gain(qx, qy, disc) + 0.5f * (dir.x * heading.x + dir.y * heading.y);
                    if (score > best) {
                        best = score;
                        bestAt = {static_cast<float>(qx), static_cast<float>(qy)};
                        bestHeading = dir;
                    }
                }
                if (best <= 1.5f) break;
                StampSegment(at, bestAt, r);
                at = bestAt;
                heading = bestHeading;
                stroke.points.push_back(at);
            }
            pass.strokes.push_back(std::move(stroke));
        }
    }
}

bool RegionPlanner::SafeSegment(Vec2 a, Vec2 b) const {
    int steps = std::max(1, static_cast<int>(std::ceil(Vec2::Distance(a, b))));
    for (int i = 0; i <= steps; ++i) {
        Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (!SafeAt(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))))
            return false;
    }
    return true;
}

void RegionPlanner::MarkSafe(int r) const {
    // Safe, row by row over plain pointers.
    const float least = static_cast<float>(r - rules.spill);
    for (int y = boundY0; y <= boundY1; ++y) {
        const size_t first = Index(0, y);
        const uint8_t* region = in.data() + first;
        const float* depth = inside.data() + first;
        uint8_t* to = safe.data() + first;
        for (int x = boundX0; x <= boundX1; ++x) to[x] = region[x] && depth[x] >= least;
    }
}

int RegionPlanner::Reach(Vec2 from, const std::vector<int>& startAt, const std::vector<int>& endAt,
                         const std::vector<uint8_t>& used, std::vector<Vec2>& way,
                         bool& reversed) const {
    const int fx = static_cast<int>(from.x), fy = static_cast<int>(from.y);
    if (!SafeAt(fx, fy)) return -1;
    // Breadth first over the safe pixels near the end, no further than a new touch would cost.
    const int reach = rules.linkReach;
    seen.clear();
    seen.push_back({Index(fx, fy), -1});
    // A pixel met is taken out of the safe table, so one look tells whether a neighbour is
    // still to be met; every pixel met was safe, and they are all put back once the search has
    // its answer, before the way found is straightened along safe pixels.
    safe[Index(fx, fy)] = 0;
    int found = -1;
    size_t head = 0;
    for (; head < seen.size(); ++head) {
        size_t i = seen[head].first;
        int x = static_cast<int>(i % static_cast<size_t>(w)),
            y = static_cast<int>(i / static_cast<size_t>(w));
        if (startAt[i] >= 0 && !used[static_cast<size_t>(startAt[i])])
            found = startAt[i], reversed = false;
        else if (endAt[i] >= 0 && !used[static_cast<size_t>(endAt[i])])
            found = endAt[i], reversed = true;
        if (found >= 0) break;
        if (std::abs(x - fx) + std::abs(y - fy) > reach) continue;
        // Plain pointers: this runs for every pixel a search meets, and an unoptimised build
        // pays for each call and each checked access.
        uint8_t* open = safe.data();
        for (int dy = -1; dy <= 1; ++dy) {
            const int ny = y + dy;
            if (ny < 0 || ny >= h) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                if ((dx == 0 && dy == 0) || nx < 0 || nx >= w) continue;
                const size_t j = Index(nx, ny);
                if (!open[j]) continue;
                open[j] = 0;
                seen.push_back({j, static_cast<int>(head)});
            }
        }
    }
    for (const auto& met : seen) safe[met.first] = 1;
    if (found < 0) return -1;

    std::vector<Vec2> back;
    for (int k = static_cast<int>(head); k >= 0; k = seen[static_cast<size_t>(k)].second) {
        size_t j = seen[static_cast<size_t>(k)].first;
        back.push_back({static_cast<float>(j % static_cast<size_t>(w)),
                        static_cast<float>(j / static_cast<size_t>(w))});
    }
    std::reverse(back.begin(), back.end());
    // Keep only the corners the straight way needs.
    way.clear();
    size_t anchor = 0;
    while (anchor + 1 < back.size()) {
        size_t next = anchor + 1;
        for (size_t j = back.size() - 1; j > anchor + 1; --j) {
            if (SafeSegment(back[anchor], back[j])) {
                next = j;
                break;
            }
        }
        way.push_back(back[next]);
        anchor = next;
    }
    return found;
}

void RegionPlanner::Link(int r, PlanPass& pass) const {
    std::vector<PlanStroke>& strokes = pass.strokes;
    if (strokes.size() < 2) return;
    // The searches ask about the same pixels many times over: the rule is worked out once.
    MarkSafe(r);
    // The planner's buffers, all -1 between calls; only the strokes' ends are set and reset.
    std::vector<int>& startAt = linkStart;
    std::vector<int>& endAt = linkEnd;
    if (startAt.size() != in.size()) startAt.assign(in.size(), -1);
    if (endAt.size() != in.size()) endAt.assign(in.size(), -1);
    auto key = [&](Vec2 p) { return Index(static_cast<int>(p.x), static_cast<int>(p.y)); };
    for (size_t k = 0; k < strokes.size(); ++k) {
        startAt[key(strokes[k].points.front())] = static_cast<int>(k);
        endAt[key(strokes[k].points.back())] = static_cast<int>(k);
    }
    std::vector<uint8_t> used(strokes.size(), 0);
    std::vector<PlanStroke> linked;
    PlanStroke current = strokes[0];
    used[0] = 1;
    for (size_t left = strokes.size() - 1; left > 0; --left) {
        std::vector<Vec2> way;
        bool reversed = false;
        int next = Reach(current.points.back(), startAt, endAt, used, way, reversed);
        if (next >= 0) {
            std::vector<Vec2> points = strokes[static_cast<size_t>(next)].points;
            if (reversed) std::reverse(points.begin(), points.end());
            current.points.insert(current.points.end(), way.begin(), way.end());
            current.points.insert(current.points.end(), points.begin() + 1, points.end());
        } else {
            // A new touch, at the unused stroke nearest to where the gun stands.
            float best = std::numeric_limits<float>::max();
            for (size_t k = 0; k < strokes.size(); ++k) {
                if (used[k]) continue;
                float d = Vec2::Distance(current.points.back(), strokes[k].points.front());
                if (d < best) best = d, next = static_cast<int>(k);
            }
            linked.push_back(std::move(current));
            current = strokes[static_cast<size_t>(next)];
        }
        used[static_cast<size_t>(next)] = 1;
    }
    linked.push_back(std::move(current));
    for (const PlanStroke& stroke : strokes) {
        startAt[key(stroke.points.front())] = -1;
        endAt[key(stroke.points.back())] = -1;
    }
    strokes = std::move(linked);
    // All clear again for the next region, whose bounds may be elsewhere.
    for (int y = boundY0; y <= boundY1; ++y)
        std::fill_n(safe.begin() + static_cast<std::ptrdiff_t>(Index(boundX0, y)),
                    boundX1 - boundX0 + 1, 0);
}

}  // namespace bot
