/*
 * Keeps a drawing's history as a base picture plus a list of entries, each holding the runs of
 * pixels one change painted. `Begin` stores the base, and every `Record` compares the committed
 * layer with `shadow`, the picture after the last entry, and brings `shadow` up to date in the
 * same pass. Pictures are rebuilt by applying the base to a clear layer and then the entries in
 * order, since each entry only makes sense on top of those before it. When the bytes pass
 * `MaxBytes`, the oldest entries are folded into the base. `Encode` writes everything as one byte
 * string, and `Decode` replays it while reading, so damaged bytes are refused and recording can go
 * on from the result.
 */
#include "game/drawing/StrokeLog.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace Penwork {

namespace {

constexpr uint8_t Magic[4] = {'V', 'R', 'S', 'L'};
// `Decode` accepts only this value, so a change to the byte layout needs a new one, or bytes
// written earlier would be misread.
constexpr uint8_t Format = 1;

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Values below 128 take one byte, which is why rows and columns are stored as small differences.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Reads one varint at `at`; false at the end of the bytes or past 35 bits (no count or
// position of a drawing needs more).
bool GetVarint(const uint8_t* bytes, size_t size, size_t& at, uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= size) return false;
        uint8_t b = bytes[at++];
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Holds a reference, so the bytes must outlive it. `at` moves on even when a read fails.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool Varint(uint64_t& v) { return GetVarint(bytes.data(), bytes.size(), at, v); }
};

}  // namespace

void StrokeLog::Begin(const PixelLayer& committed) {
    width = height = 0;
    overflowed = false;
    base.clear();
    entries.clear();
    entryBytes = 0;
    // Starts clear, as `BasePicture` does, so the base is the difference from a clear layer; the
    // `Diff` below also turns `shadow` into a copy of the committed layer.
    shadow = PixelLayer(committed.width, committed.height);
    // Leaves `width` at 0, which makes `Recording` refuse every later change until the next
    // `Begin`.
    if (committed.width <= 0 || committed.width > MaxSide || committed.height > MaxSide) return;
    width = committed.width;
    height = committed.height;
    base = Diff(committed, shadow, committed.Bounds());
    FitInBound();
}

bool StrokeLog::Recording(const PixelLayer& committed) {
    if (width == 0 || overflowed) return false;
    if (committed.width != width || committed.height != height) {
        engine::Log::Warning("StrokeLog: the committed layer changed size; the history stops");
        // Stays set until the next `Begin`: once one change is missed, later entries would no
        // longer replay to the drawing.
        overflowed = true;
        return false;
    }
    return true;
}

void StrokeLog::Record(const PixelLayer& committed, engine::RectInt changed) {
    if (!Recording(committed)) return;
    // A pixel that changed outside `changed` is not noticed here; it still differs from `shadow`,
    // so it enters the history with whichever later change covers it.
    Add(Diff(committed, shadow, engine::RectInt::Intersect(changed, committed.Bounds())));
}

void StrokeLog::Record(const PixelLayer& committed, const std::vector<RowSpan>& changed) {
    if (changed.empty() || !Recording(committed)) return;
    // All spans are checked before `Diff` runs, because `Diff` alters `shadow` as it goes. Rows
    // must strictly rise, one span a row, since the runs store unsigned steps from the row and
    // column before.
    for (size_t i = 0; i < changed.size(); ++i) {
        const RowSpan& span = changed[i];
        if (span.y < 0 || span.y >= height || span.x0 < 0 || span.x1 > width ||
            (i > 0 && span.y <= changed[i - 1].y)) {
            // The canvas lists them in order; anything else is a fault, and a history that
            // went on from it could replay to another picture.
            engine::Log::Error("StrokeLog: changes listed out of order or outside the picture; "
                               "the history stops");
            overflowed = true;
            return;
        }
    }
    Add(Diff(committed, shadow, changed));
}

void StrokeLog::Add(Runs runs) {
    // Any real run adds at least seven bytes to the count (three varints and four channels), so
    // one byte can only be a count of zero.
    if (runs.size() <= 1) return;  // a zero run count: nothing changed
    entryBytes += runs.size();
    entries.push_back(std::move(runs));
    FitInBound();
}

size_t StrokeLog::Bytes() const { return base.size() + entryBytes; }

namespace {

// Four pixels as words, and whether every lane of a comparison holds.
typedef uint32_t PixelWords4 __attribute__((vector_size(16)));
typedef uint64_t Halves2 __attribute__((vector_size(16)));

// Copied with memcpy because a run may start at any column, so the address need not be aligned to
// 16 bytes.
PixelWords4 LoadWords(const engine::Color32* p) {
    PixelWords4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A vector comparison sets a lane to all ones where it holds and to zero elsewhere, so the two
// halves together are all ones only when all four lanes held.
bool AllLanes(PixelWords4 test) {
    const Halves2 halves = reinterpret_cast<Halves2>(test);
    return (halves[0] & halves[1]) == ~uint64_t{0};
}

// Builds an entry's runs, row by row upward, each row's stretch left to right.
class RunWriter {
public:
    // The runs of the pixels of `now` that differ from `before` in columns [x0, x1) of row y;
    // `before` then holds `now` there. Pixels are compared as words, four at a time where
    // they are all alike.
    void Row(const PixelLayer& now, PixelLayer& before, int y, int x0, int x1) {
        // Both layers are indexed with the width of `now`, so they must be the same size.
        const engine::Color32* row = now.pixels.data() + static_cast<size_t>(y) * now.width;
        engine::Color32* old = before.pixels.data() + static_cast<size_t>(y) * now.width;
        for (int x = x0; x < x1;) {
            // Unchanged pixels are skipped.
            while (x + 4 <= x1 && AllLanes(LoadWords(row + x) == LoadWords(old + x))) x += 4;
            while (x < x1 && PixelWord(row[x]) == PixelWord(old[x])) ++x;
            if (x >= x1) break;
            // A run goes on while the pixels changed, all to its colour.
            const uint32_t colour = PixelWord(row[x]);
            const PixelWords4 colours = PixelWords4{} + colour;
            int end = x + 1;
            while (end + 4 <= x1) {
                const PixelWords4 now4 = LoadWords(row + end);
                // The first test already makes the new pixels equal to `colour`, so the second
                // asks whether all four changed. An unchanged pixel ends the run even when it has
                // the same colour.
                if (!AllLanes((now4 == colours) & (now4 != LoadWords(old + end)))) break;
                end += 4;
            }
            while (end < x1 && PixelWord(row[end]) == colour &&
                   PixelWord(old[end]) != colour)
                ++end;
            PutVarint(body, static_cast<uint64_t>(y - lastRow));
            // The column counts from the end of the previous run on the same row, or from 0 on a
            // new row. Runs over columns 5 to 7 and 10 to 11 of row 2, first in an entry, are
            // written as (2, 5, 3) and (0, 2, 2), each followed by its colour. `Apply` undoes
            // exactly this.
            PutVarint(body, static_cast<uint64_t>(x - (y == lastRow ? lastEnd : 0)));
            PutVarint(body, static_cast<uint64_t>(end - x));
            const engine::Color32 c = row[x];
            for (uint8_t channel : {c.r, c.g, c.b, c.a}) body.push_back(channel);
            // Brings `before` up to date, so the next entry holds only what changes after this
            // one.
            std::copy(row + x, row + end, old + x);
            lastRow = y;
            lastEnd = end;
            ++count;
            x = end;
        }
    }
    // The run count, then the runs.
    std::vector<uint8_t> Take() {
        std::vector<uint8_t> runs;
        PutVarint(runs, count);
        runs.reserve(runs.size() + body.size());
        runs.insert(runs.end(), body.begin(), body.end());
        return runs;
    }

private:
    std::vector<uint8_t> body;
    uint64_t count = 0;
    int lastRow = 0;
    int lastEnd = 0;
};

}  // namespace

StrokeLog::Runs StrokeLog::Diff(const PixelLayer& now, PixelLayer& before, engine::RectInt area) {
    RunWriter out;
    for (int y = area.y; y < area.yMax(); ++y) out.Row(now, before, y, area.x, area.xMax());
    return out.Take();
}

StrokeLog::Runs StrokeLog::Diff(const PixelLayer& now, PixelLayer& before,
                                const std::vector<RowSpan>& spans) {
    RunWriter out;
    for (const RowSpan& span : spans) out.Row(now, before, span.y, span.x0, span.x1);
    return out.Take();
}

// Paints as it reads: on false, the runs before the bad one are already in `picture`.
bool StrokeLog::Apply(const Runs& runs, PixelLayer& picture) {
    size_t at = 0;
    uint64_t count = 0;
    if (!GetVarint(runs.data(), runs.size(), at, count)) return false;
    uint64_t row = 0, end = 0;
    const uint64_t w = static_cast<uint64_t>(picture.width);
    const uint64_t h = static_cast<uint64_t>(picture.height);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t step = 0, start = 0, length = 0;
        if (!GetVarint(runs.data(), runs.size(), at, step) ||
            !GetVarint(runs.data(), runs.size(), at, start) ||
            !GetVarint(runs.data(), runs.size(), at, length) || at + 4 > runs.size())
            return false;
        // A new row counts its columns from 0 again, as `RunWriter::Row` wrote them.
        if (step > 0) end = 0;
        row += step;
        start += end;
        // `length` is compared with what is left of the row, so a run can never spill into the
        // next one. A run of no pixels is refused too; the writer makes none.
        if (row >= h || length == 0 || start >= w || length > w - start) return false;
        engine::Color32 colour{runs[at], runs[at + 1], runs[at + 2], runs[at + 3]};
        at += 4;
        std::fill_n(picture.pixels.begin() + static_cast<long>(row * w + start),
                    static_cast<long>(length), colour);
        end = start + length;
    }
    // Bytes left over after the last run also count as damage.
    return at == runs.size();
}

PixelLayer StrokeLog::BasePicture() const {
    PixelLayer picture(width, height);
    if (!Empty()) Apply(base, picture);
    return picture;
}

void StrokeLog::ApplyEntry(int index, PixelLayer& picture) const {
    if (Empty() || index < 0 || index >= Entries() || picture.width != width ||
        picture.height != height)
        return;
    Apply(entries[static_cast<size_t>(index)], picture);
}

// A count above the number of entries gives the latest picture, and zero or less gives the base.
PixelLayer StrokeLog::Replay(int count) const {
    PixelLayer picture = BasePicture();
    for (int i = 0; i < std::min(count, Entries()); ++i) ApplyEntry(i, picture);
    return picture;
}

// Folds the oldest half of the entries into the base until the log fits.
void StrokeLog::FitInBound() {
    while (Bytes() > MaxBytes && !overflowed) {
        if (entries.empty()) {
            engine::Log::Warning("StrokeLog: the drawing's history does not fit in " +
                                 std::to_string(MaxBytes) + " bytes; it is not kept");
            overflowed = true;
            return;
        }
        // Five entries fold two, and a single one folds itself, so every round removes at least
        // one and the loop ends. Folding renumbers the entries that stay, so an index kept from
        // before a `Record` may name another one afterwards.
        int fold = std::max(1, Entries() / 2);
        // Must run before the entries are erased, since it replays them. `shadow` needs no change:
        // the latest picture is the same after folding.
        PixelLayer picture = Replay(fold);
        PixelLayer clear(width, height);
        base = Diff(picture, clear, picture.Bounds());
        for (int i = 0; i < fold; ++i) entryBytes -= entries[static_cast<size_t>(i)].size();
        entries.erase(entries.begin(), entries.begin() + fold);
    }
}

std::vector<uint8_t> StrokeLog::Encode() const {
    std::vector<uint8_t> out;
    if (Empty()) return out;
    for (uint8_t b : Magic) out.push_back(b);
    out.push_back(Format);
    PutVarint(out, static_cast<uint64_t>(width));
    PutVarint(out, static_cast<uint64_t>(height));
    // Counts the entries without the base. Neither carries a byte length; each begins with its own
    // run count, and that is how `Decode` finds where it ends.
    PutVarint(out, entries.size());
    out.insert(out.end(), base.begin(), base.end());
    for (const Runs& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}

std::optional<StrokeLog> StrokeLog::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 5 || !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) {
        error = "not a stroke log";
        return std::nullopt;
    }
    if (bytes[4] != Format) {
        error = "stroke log format " + std::to_string(bytes[4]) + " is not known";
        return std::nullopt;
    }
    Reader in{bytes, 5};
    uint64_t w = 0, h = 0, count = 0;
    // Every entry takes at least one byte, so a count above the number of bytes cannot be true;
    // refusing it here also bounds the loop below.
    if (!in.Varint(w) || !in.Varint(h) || !in.Varint(count) || w == 0 || h == 0 ||
        w > MaxSide || h > MaxSide || count > bytes.size()) {
        error = "the stroke log's header is damaged";
        return std::nullopt;
    }
    StrokeLog log;
    log.width = static_cast<int>(w);
    log.height = static_cast<int>(h);
    PixelLayer picture(log.width, log.height);
    // Each entry is cut out by walking its runs, and must apply cleanly to the picture so far.
    auto take = [&](Runs& out) {
        size_t from = in.at;
        uint64_t runs = 0;
        if (!in.Varint(runs) || runs > bytes.size()) return false;
        for (uint64_t i = 0; i < runs; ++i) {
            uint64_t ignored = 0;
            for (int field = 0; field < 3; ++field)
                if (!in.Varint(ignored)) return false;
            if (in.at + 4 > bytes.size()) return false;
            in.at += 4;
        }
        out.assign(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(in.at));
        // Applied to the picture built so far, so the order of the calls matters: base first, then
        // the entries as stored.
        return Apply(out, picture);
    };
    if (!take(log.base)) {
        error = "the stroke log's first picture is damaged";
        return std::nullopt;
    }
    for (uint64_t i = 0; i < count; ++i) {
        Runs entry;
        if (!take(entry)) {
            error = "the stroke log's entry " + std::to_string(i + 1) + " is damaged";
            return std::nullopt;
        }
        // The base is left out, because `Bytes` adds its size separately.
        log.entryBytes += entry.size();
        log.entries.push_back(std::move(entry));
    }
    if (in.at != bytes.size()) {
        error = "the stroke log has bytes after its last entry";
        return std::nullopt;
    }
    // After the last entry the picture is the latest one, which is what `shadow` must hold for
    // `Record` to continue the log.
    log.shadow = std::move(picture);
    return log;
}

}  // namespace Penwork
