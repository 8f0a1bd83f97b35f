#pragma once
// The history of one drawing, compact enough to keep beside it: the committed layer as it was
// when the drawing began (the base), then one entry per change of the committed layer (a
// finished stroke, a fill, an erase), each holding only the pixels that changed, as runs of
// one colour along a row. Replaying the base and every entry gives back the committed layer
// pixel for pixel; replaying the first n entries gives the drawing as it stood after n
// changes, which is what a time-lapse shows.
//
// The log never grows past MaxBytes: when an entry would take it past, the oldest entries are
// folded into the base (the time-lapse then starts from a later picture), and should the base
// alone not fit, the log gives up (overflowed) rather than keep a wrong history.
//
// The file form (Encode/Decode), all integers unsigned LEB128 varints unless said otherwise:
//   "VRSL" format(1 byte, 1) width height entryCount
//   base: an entry against a layer of transparent black
//   entries
// An entry: runCount, then per run: row step (from the previous run's row, the first from 0),
// start column (from the previous run's end when on the same row, else from 0), length, and
// the colour as four bytes (r, g, b, a). Rows only go up, runs on a row only to the right.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "game/drawing/PixelLayer.h"

namespace Penwork {

class StrokeLog {
public:
    static constexpr size_t MaxBytes = 256 * 1024;
    // A layer larger than this is not a drawing of this game.
    static constexpr int MaxSide = 4096;

    // Starts a fresh history from the committed layer as it stands.
    void Begin(const PixelLayer& committed);
    // The committed layer changed within `changed`: adds an entry with the pixels that differ
    // from the last picture (none when nothing differs). Costs in proportion to the rectangle.
    void Record(const PixelLayer& committed, engine::RectInt changed);

    // Columns [x0, x1) of row y.
    struct RowSpan {
        int y, x0, x1;
    };
    // The committed layer changed within these stretches of rows only, listed rows upward,
    // each row once: adds one entry with the pixels that differ there from the last picture.
    // Costs in proportion to the stretches, which a merge finds as it merges.
    void Record(const PixelLayer& committed, const std::vector<RowSpan>& changed);

    bool Overflowed() const { return overflowed; }
    bool Empty() const { return width == 0 || overflowed; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Entries() const { return static_cast<int>(entries.size()); }
    size_t Bytes() const;

    // The picture before any entry, and one entry more applied onto a picture.
    PixelLayer BasePicture() const;
    void ApplyEntry(int index, PixelLayer& picture) const;
    // The committed layer after the base and the first `count` entries.
    PixelLayer Replay(int count) const;
    PixelLayer Replay() const { return Replay(Entries()); }

    // Nothing (empty) for an overflowed or unbegun log.
    std::vector<uint8_t> Encode() const;
    // Nothing, with one line in `error`, for bytes that are not a whole, sound stroke log.
    static std::optional<StrokeLog> Decode(const std::vector<uint8_t>& bytes, std::string& error);

private:
    using Runs = std::vector<uint8_t>;
    // Runs of the pixels of `now` that differ from `before` within `area`, or within the
    // stretches; `before` then holds `now` there.
    static Runs Diff(const PixelLayer& now, PixelLayer& before, engine::RectInt area);
    static Runs Diff(const PixelLayer& now, PixelLayer& before, const std::vector<RowSpan>& spans);
    static bool Apply(const Runs& runs, PixelLayer& picture);
    bool Recording(const PixelLayer& committed);
    void Add(Runs runs);
    void FitInBound();

    int width = 0;
    int height = 0;
    bool overflowed = false;
    Runs base;
    std::vector<Runs> entries;
    size_t entryBytes = 0;
    // The committed layer as the log last saw it.
    PixelLayer shadow;
};

}  // namespace Penwork
