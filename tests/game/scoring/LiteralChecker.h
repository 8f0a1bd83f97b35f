#pragma once
// The completion checker written the plain way, rule by rule, to measure the fast one against:
// both pictures read whole into float arrays, every block scan its own little state machine
// stepped in start order, float counters summed pixel by pixel, and the pixel test walking the
// neighbourhood and the palette cell by cell. Slow on purpose; kept out of the game.
//
// It shares only data with the game: the palette and the range (CompletitionChecker's
// statics, read at Begin). Its colour comparison is its own.
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "game/scoring/CompletitionChecker.h"
#include "game/scoring/PixelView.h"

namespace game::scoringtest {

class LiteralChecker {
public:
    float correctPoints = 0;
    float pointsCount = 0;
    int finishedCount = 0;
    int PixelCount = 0;

    // The pictures must be of equal size; the literal rules have no refusal.
    void Begin(PixelView tattoo, PixelView drawImg, bool all) {
        *this = LiteralChecker{};
        checkAll = all;
        range = CompletitionChecker::detectionRange;
        palette = CompletitionChecker::availableColors;
        refWidth = tattoo.width;
        refHeight = tattoo.height;
        drawWidth = drawImg.width;
        refColors = Read(tattoo);
        drawCols = Read(drawImg);
        int blocksX = tattoo.width / 64;
        int blocksY = tattoo.height / 64;
        blockCount = blocksX * blocksY;
        for (int bx = 0; bx < blocksX; ++bx) {
            for (int by = 0; by < blocksY; ++by) {
                scans.push_back({64 * bx, 64 * bx + 64, 64 * by, 64 * by + 64, 64 * bx, false});
                Resume(scans.back());
            }
        }
    }

    void Step() {
        for (BlockScan& scan : scans)
            if (!scan.ended) Resume(scan);
    }

    bool Done() const { return finishedCount >= blockCount; }

    float Score() const { return correctPoints / pointsCount * 100.0f; }

    static bool IsColorEqual(engine::Color col1, engine::Color col2, float r) {
        return std::fabs(col1.r - col2.r) <= r && std::fabs(col1.g - col2.g) <= r &&
               std::fabs(col1.b - col2.b) <= r;
    }

    bool CheckPixel(int x, int y, engine::Color color) const {
        for (int i = -range; i < range; ++i) {
            for (int j = -range; j < range; ++j) {
                int px = x + i;
                int py = y + j;
                if (px < 0 || py < 0 || px >= refWidth || py >= refHeight) break;
                engine::Color ref = refColors[Index(px, py)];
                if (ref.a < 0.9f) continue;
                for (const engine::Color& p : palette)
                    if (IsColorEqual(p, color, 0.1f) && IsColorEqual(p, ref, 0.1f)) return true;
            }
        }
        return false;
    }

private:
    struct BlockScan {
        int xMin, xMax, yMin, yMax;
        int x;  // the next column to scan
        bool ended;
    };

    static std::vector<engine::Color> Read(PixelView view) {
        std::vector<engine::Color> out(view.Count());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = engine::Color::From32(view.pixels[i]);
        return out;
    }

    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * drawWidth;
    }

    // Runs the block scan up to its next pause (after an even column) or its end.
    void Resume(BlockScan& scan) {
        while (scan.x < scan.xMax) {
            int x = scan.x++;
            for (int y = scan.yMin; y < scan.yMax; ++y) {
                engine::Color d = drawCols[Index(x, y)];
                engine::Color r = refColors[Index(x, y)];
                if (d.a > 0.9f) {
                    correctPoints += CheckPixel(x, y, d) ? 1.0f : -0.5f;
                    if (!checkAll) pointsCount += 1;
                }
                if (r.a > 0.9f && checkAll) pointsCount += 1;
                PixelCount += 1;
            }
            if (x % 2 == 0) return;
        }
        finishedCount += 1;
        scan.ended = true;
    }

    bool checkAll = true;
    int range = 3;
    std::array<engine::Color, 12> palette{};
    int refWidth = 0, refHeight = 0, drawWidth = 0;
    std::vector<engine::Color> refColors, drawCols;
    std::vector<BlockScan> scans;
    int blockCount = 0;
};

}  // namespace game::scoringtest
