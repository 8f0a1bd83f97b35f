#pragma once
// The region of one colour of a tattoo while its strokes are planned: which of its pixels the
// strokes planned so far already cover, the distance to the nearest pixel outside the region and
// which pixels lie within `spill` of it, and the three ways of planning strokes over it:
// scan lines, the walker over what is left, and the linking of strokes into fewer touches.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"
#include "game/bot/DistanceField.h"
#include "game/bot/StrokePlan.h"
#include "game/bot/StrokePlanner.h"

namespace bot {

class RegionPlanner {
public:
    using Vec2 = engine::Vec2;
    struct Offset {
        int dx, dy;
    };
    // The pixels of a dab of radius r around its centre, as the canvas paints it.
    static std::vector<Offset> Disc(int r);
    // The same as one run of columns per row.
    struct DiscRow {
        int dy, dx0, dx1;
    };
    static std::vector<DiscRow> Rows(const std::vector<Offset>& disc);

    // The per-pixel working arrays, kept by the caller so that the regions of one picture
    // planned one after another reuse them instead of allocating and clearing fresh layers.
    struct Buffers {
        std::vector<uint8_t> covered;
        std::vector<uint8_t> skipped;
        std::vector<float> inside;
        std::vector<uint8_t> nearRegion;
        std::vector<int> linkStart;  // the stroke starting at a pixel; all -1 between links
        std::vector<int> linkEnd;    // the stroke ending at a pixel; all -1 between links
        // Scratch of the set-up and the link searches, kept so they are not allocated anew for
        // every region and every search (fresh large blocks cost page faults, and under the
        // sanitizers poisoning too).
        std::vector<uint8_t> outside;
        // Safe for the needle of the current link; all clear between links.
        std::vector<uint8_t> safe;
        std::vector<std::pair<size_t, int>> seen;
        DistanceField::Scratch distance;
    };

    // `in` marks the region's pixels; it and `buffers` must outlive the planner, which has the
    // buffers to itself while it lives.
    RegionPlanner(const std::vector<uint8_t>& in, int w, int h, const StrokePlanner& rules,
                  Buffers& buffers);

    // Zig-zag scan lines where the needle stays within `spill` of the region.
    void ScanLines(int r, PlanPass& pass);
    // Follows what is still bare with the needle, wherever it is, along the middle of it.
    void Walk(int r, PlanPass& pass);
    // Joins the pass's strokes into fewer touches: from the end of one, the gun keeps painting
    // along a way through the region to the nearest stroke it can reach without spilling.
    void Link(int r, PlanPass& pass) const;

private:
    struct Run {
        int y, x0, x1;
        bool used = false;
    };
    size_t Index(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * w; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool Allowed(int x, int y, int r) const {
        return Inside(x, y) && in[Index(x, y)] &&
               inside[Index(x, y)] >= static_cast<float>(r + 1 - rules.spill);
    }
    bool SegmentAllowed(Vec2 a, Vec2 b, int r) const;
    int BareColumn(int x, int y, int r) const;
    void Stamp(Vec2 c, int r);
    void StampSegment(Vec2 a, Vec2 b, int r);
    // Bare pixels the dab would cover, less the cost of pixels it would put too far outside.
    float Gain(int cx, int cy, const std::vector<DiscRow>& disc) const;
    void Chain(std::vector<Run>& runs, int r, PlanPass& pass);
    // Fills `safe` for the needle r: a pixel is safe when the gun may pass there with the
    // needle without reaching more than `spill` past the region (a region pixel at least
    // r - spill from the outside). Only the region's bounds can hold safe pixels.
    void MarkSafe(int r) const;
    bool SafeAt(int x, int y) const { return Inside(x, y) && safe[Index(x, y)]; }
    bool SafeSegment(Vec2 a, Vec2 b) const;
    // The shortest way through safe pixels from `from` to an end of a stroke not yet used; the
    // stroke's index and whether it is entered at its last point, or -1.
    int Reach(Vec2 from, const std::vector<int>& startAt, const std::vector<int>& endAt,
              const std::vector<uint8_t>& used, std::vector<Vec2>& way, bool& reversed) const;

    const std::vector<uint8_t>& in;
    int w, h;
    const StrokePlanner& rules;
    std::vector<uint8_t>& covered;
    std::vector<uint8_t>& skipped;
    std::vector<float>& inside;        // distance to the nearest pixel outside the region
    std::vector<uint8_t>& nearRegion;  // a pixel of the region lies within `spill`
    std::vector<int>& linkStart;
    std::vector<int>& linkEnd;
    std::vector<uint8_t>& outside;
    std::vector<uint8_t>& safe;
    std::vector<std::pair<size_t, int>>& seen;
    DistanceField::Scratch& distance;
    // The region's bounds (boundX1 < 0 when it is empty).
    int boundX0 = 0, boundY0 = 0, boundX1 = -1, boundY1 = -1;
    // Stamp's disc for the needle it last stamped: per row dy + r, the widest dx it covers.
    int stampRadius = -1;
    std::vector<int> stampHalf;
};

}  // namespace bot
