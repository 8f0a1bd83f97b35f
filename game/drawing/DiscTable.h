#pragma once
// Half-widths of the pixel disc of each radius: row dy of a disc of radius r spans
// dx = -w .. w with w the largest dx where dx² + dy² <= r². The same disc serves the dab,
// the footprint test and the segment; tables are built on first use and kept.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Penwork {

class DiscTable {
public:
    // Radii beyond this are clamped: no layer we paint is that large, and the tables and loops
    // stay bounded whatever width a caller passes.
    static constexpr int MaxRadius = 2048;

    static int ClampRadius(int r) { return r > MaxRadius ? MaxRadius : r; }

    // Half-widths for dy = 0 .. r; r must lie in 0 .. MaxRadius.
    const std::vector<int>& HalfWidths(int r) {
        if (static_cast<size_t>(r) >= tables.size()) tables.resize(static_cast<size_t>(r) + 1);
        std::vector<int>& table = tables[static_cast<size_t>(r)];
        if (table.empty()) Build(r, table);
        return table;
    }

private:
    static void Build(int r, std::vector<int>& table) {
        table.resize(static_cast<size_t>(r) + 1);
        int64_t rr = static_cast<int64_t>(r) * r;
        int w = r;
        for (int dy = 0; dy <= r; ++dy) {
            while (w > 0 && static_cast<int64_t>(w) * w + static_cast<int64_t>(dy) * dy > rr) --w;
            table[static_cast<size_t>(dy)] = w;
        }
    }

    std::vector<std::vector<int>> tables;
};

}  // namespace Penwork
