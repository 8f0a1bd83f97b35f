// Checks the pictures that artgen wrote into the build's asset folder and the tattoo catalogue
// that names them: what the scorer, the canvas and the flood fill rely on.
#include <gtest/gtest.h>
#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Width and height required of each tattoo picture. ForEachTattoo verifies them before it calls a
// check, so the checks can loop up to this bound without testing the size again.
constexpr int kSize = 512;

// Pixels are packed row by row from the top, four bytes each in RGBA order, with no padding
// between rows.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Does no bounds check, so callers must keep x and y inside the picture. In a picture 512
    // wide, At(1, 2) starts at byte (2 * 512 + 1) * 4 = 4100.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Returns false when the file cannot be opened or when its header or pixels cannot be decoded. The
// size and a zeroed buffer may already be set by then, so `out` means something only after true.
bool ReadPng(const fs::path& path, Png& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    // Declared after the file so that it is destroyed first, while the stream it reads from is
    // still open.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), &spng_ctx_free);
    spng_set_png_file(ctx.get(), file.get());
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return false;
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    // Colour type matters: a palette or grey PNG would still decode to RGBA8.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    return spng_decode_image(ctx.get(), out.rgba.data(), out.rgba.size(), SPNG_FMT_RGBA8, 0) == 0;
}

// A non-empty environment variable wins at run time, so the same test program can check another
// folder. Otherwise the path compiled in through the macro of the same name is used.
fs::path AssetDir() {
    const char* env = std::getenv("VR_ASSET_DIR");
    return env && *env ? fs::path(env) : fs::path(VR_ASSET_DIR);
}

// The position in this table is the colour number used by the tests and their messages. Index 0,
// black, is the one the area check leaves out. Matching is exact, so a pixel one step off in one
// channel counts as off-palette.
constexpr std::array<std::array<uint8_t, 3>, 12> kPalette = {{{0, 0, 0},
                                                              {0, 90, 255},
                                                              {255, 0, 0},
                                                              {130, 0, 243},
                                                              {255, 242, 0},
                                                              {174, 174, 174},
                                                              {1, 242, 0},
                                                              {252, 252, 252},
                                                              {3, 233, 197},
                                                              {253, 130, 0},
                                                              {255, 78, 189},
                                                              {159, 75, 21}}};
// Index 0 marks fills and index 1 marks lines; the outline and line-width tests depend on this
// order.
constexpr std::array<std::array<uint8_t, 3>, 2> kMask = {{{168, 0, 255}, {186, 255, 0}}};

// Finds the entry whose three colour bytes equal those at `p`, or -1 if there is none; {255, 0, 0}
// in kPalette gives 2. Alpha is not looked at, so a transparent pixel can match too and callers
// that care must test alpha themselves.
template <size_t N>
int IndexOf(const std::array<std::array<uint8_t, 3>, N>& table, const uint8_t* p) {
    for (size_t i = 0; i < N; ++i) {
        if (table[i][0] == p[0] && table[i][1] == p[1] && table[i][2] == p[2]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A binary picture with one flag per pixel.
using Bits = std::vector<uint8_t>;

// The discs 12 pixels across, as row spans around a centre on a pixel corner (offsets -5..6),
// so that a disc spans exactly 12 pixels.
struct Span {
    // One row of the disc: dy is the row offset from the centre pixel, and lo and hi are the first
    // and last column offsets, both inclusive.
    int dy, lo, hi;
};

// Keeps the pixels within 6 of the point (0.5, 0.5). In row -5, ey is -5.5, which leaves 36 -
// 30.25 = 5.75 for ex squared, so ex runs from -1.5 to 1.5 and the span is -1..2, four pixels. Row
// 0 spans -5..6, the full twelve.
std::vector<Span> Disc12() {
    std::vector<Span> disc;
    for (int dy = -5; dy <= 6; ++dy) {
        // Start values outside the range of dx, so the first pixel that fits replaces both. Even
        // the outermost rows hold four pixels, so these values never reach the result.
        int lo = 99, hi = -99;
        for (int dx = -5; dx <= 6; ++dx) {
            double ex = dx - 0.5, ey = dy - 0.5;
            if (ex * ex + ey * ey <= 36.0) lo = std::min(lo, dx), hi = std::max(hi, dx);
        }
        disc.push_back({dy, lo, hi});
    }
    return disc;
}

// The centres at which a disc 12 pixels across lies wholly inside `set` (an erosion).
Bits DiscCentres(const Bits& set, int w, int h) {
    const std::vector<Span> disc = Disc12();
    // Row prefix sums answer "is this run all set" in constant time.
    std::vector<int> prefix(static_cast<size_t>(w + 1) * h, 0);
    // Each row has w + 1 entries with a leading zero, so columns x0..x1 sum to prefix[x1 + 1] -
    // prefix[x0]. The row 1,1,0,1 gives 0,1,2,2,3; columns 1..3 sum to 3 - 1 = 2, less than their
    // length of 3, which reveals the gap. This needs flags that are exactly 0 or 1.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            prefix[y * (w + 1) + x + 1] = prefix[y * (w + 1) + x] + set[y * w + x];
        }
    }
    Bits centres(set.size(), 0);
    for (int cy = 0; cy < h; ++cy) {
        for (int cx = 0; cx < w; ++cx) {
            // The centre pixel is itself part of the disc, so an unset one can be ruled out
            // without looking at the spans.
            if (!set[cy * w + cx]) continue;
            bool fits = true;
            for (const Span& s : disc) {
                int y = cy + s.dy, x0 = cx + s.lo, x1 = cx + s.hi;
                // The bounds tests must come first, because they keep the prefix lookup inside its
                // row. They also mean that a disc reaching past the picture's edge does not fit.
                if (y < 0 || y >= h || x0 < 0 || x1 >= w ||
                    prefix[y * (w + 1) + x1 + 1] - prefix[y * (w + 1) + x0] != x1 - x0 + 1) {
                    fits = false;
                    break;
                }
            }
            centres[cy * w + cx] = fits;
        }
    }
    return centres;
}

// Pixels of `set` that no disc 12 pixels across lying wholly inside `set` covers (a
// morphological opening). A stroke at least 12 pixels wide leaves none, apart from a few at
// sharp corners.
long ThinPixels(const Bits& set, int w, int h) {
    const std::vector<Span> disc = Disc12();
    Bits centres = DiscCentres(set, w, h);
    std::vector<int> cover(static_cast<size_t>(w + 1) * h, 0);  // per-row difference arrays
    for (int cy = 0; cy < h; ++cy) {
        for (int cx = 0; cx < w; ++cx) {
            if (!centres[cy * w + cx]) continue;
            for (const Span& s : disc) {
                int y = cy + s.dy;
                // Adds one where the span starts and takes it away just after its end, so marking
                // a span costs two writes whatever its length. A centre at column 20 with the span
                // -5..6 writes +1 at 15 and -1 at 27, covering 15 to 26. The end can fall on
                // column w, which is why rows have w + 1 entries. DiscCentres has already ruled
                // out spans that leave the picture.
                ++cover[y * (w + 1) + cx + s.lo];
                --cover[y * (w + 1) + cx + s.hi + 1];
            }
        }
    }
    long thin = 0;
    for (int y = 0; y < h; ++y) {
        // The running sum is the number of discs covering pixel x. It restarts for each row, as
        // the difference arrays do.
        int run = 0;
        for (int x = 0; x < w; ++x) {
            run += cover[y * (w + 1) + x];
            if (set[y * w + x] && run == 0) ++thin;
        }
    }
    return thin;
}

// Sizes of the 4-connected parts of `set` that have no room for a disc 12 pixels across: areas
// the player could neither fill by holding the needle inside nor paint with the small needle.
struct Part {
    long size;
    int x, y;  // one of its pixels, PNG rows (top down)
};

// Flood-fills each part with an explicit stack, so a large area cannot exhaust the call stack. A
// part counts as cramped when none of its pixels is a disc centre.
std::vector<Part> CrampedParts(const Bits& set, int w, int h) {
    Bits centres = DiscCentres(set, w, h);
    Bits seen(set.size(), 0);
    std::vector<Part> cramped;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!set[start] || seen[start]) continue;
        long size = 0;
        bool roomy = false;
        stack.assign(1, start);
        // Pixels are marked when pushed, not when popped. Otherwise two neighbours could push the
        // same pixel and it would be counted twice in the size.
        seen[start] = 1;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++size;
            // The disc is connected and lies wholly inside `set`, so all of it belongs to the same
            // part as its centre. One centre is therefore enough to show that the part has room.
            roomy = roomy || centres[i];
            int x = i % w, y = i / w;
            // -1 stands for a neighbour beyond the edge. The tests on x stop the fill from
            // wrapping between rows: at width 512, index 512 is the first pixel of row 1, and
            // index 511 before it is the far end of row 0.
            for (int n : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                          y + 1 < h ? i + w : -1}) {
                if (n >= 0 && set[n] && !seen[n]) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            }
        }
        if (!roomy) cramped.push_back({size, start % w, start / w});
    }
    return cramped;
}

// The tattoos on disk: every reference picture (not an outline or a mask) under Tattoos/.
std::vector<fs::path> TattooBases() {
    std::vector<fs::path> bases;
    fs::path root = AssetDir() / "Resources" / "Tattoos";
    // With an error code, a missing folder ends the loop and gives an empty list instead of
    // throwing; ForEachTattoo turns that into a failure.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string stem = it->path().stem().string();
        auto endsWith = [&](const std::string& t) {
            return stem.size() > t.size() && stem.compare(stem.size() - t.size(), t.size(), t) == 0;
        };
        if (it->path().extension() == ".png" && !endsWith("_outline") && !endsWith("_mask")) {
            bases.push_back(it->path().parent_path() / stem);
        }
    }
    // Directory order is unspecified, so sorting keeps failures in the same order from run to run.
    std::sort(bases.begin(), bases.end());
    return bases;
}

struct TattooPictures {
    // Folder and file name for failure messages, such as "Test/disc".
    std::string name;
    Png reference, outline, mask;
};

// Runs `check` on every generated tattoo. The list is read when the test runs, not when the
// tests are listed, so a tattoo added or removed since the test program was built is seen.
template <typename Check>
void ForEachTattoo(Check check) {
    std::vector<fs::path> bases = TattooBases();
    // Without this, an empty folder would let each tattoo test pass without checking anything. A
    // fatal assertion returns from the function it stands in, so this function must return void.
    ASSERT_FALSE(bases.empty()) << "no tattoo pictures under " << AssetDir();
    for (const fs::path& base : bases) {
        TattooPictures pictures;
        pictures.name = base.parent_path().filename().string() + "/" + base.filename().string();
        bool loaded = ReadPng(base.string() + ".png", pictures.reference) &&
                      ReadPng(base.string() + "_outline.png", pictures.outline) &&
                      ReadPng(base.string() + "_mask.png", pictures.mask);
        // A bad tattoo is reported and skipped, so that one run still checks the others.
        if (!loaded) {
            ADD_FAILURE() << pictures.name << ": a picture is missing or damaged";
            continue;
        }
        bool sized = true;
        for (const Png* p : {&pictures.reference, &pictures.outline, &pictures.mask}) {
            sized = sized && p->width == kSize && p->height == kSize;
        }
        // The checks index all three pictures up to kSize, so a smaller one would be read past the
        // end of its buffer if it got through here.
        if (!sized) {
            ADD_FAILURE() << pictures.name << ": not " << kSize << " x " << kSize;
            continue;
        }
        check(pictures);
    }
}

TEST(GeneratedTattoos, ReferencesUseOnlyExactInkColoursAndHardAlpha) {
    ForEachTattoo([](const TattooPictures& pictures) {
        long opaque = 0, bad = 0;
        std::set<int> colours;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = pictures.reference.At(x, y);
                // Soft alpha already counts as bad, so the pixel's colour is not judged as well.
                if (p[3] != 0 && p[3] != 255) {
                    ++bad;
                    continue;
                }
                if (p[3] == 0) continue;
                ++opaque;
                int index = IndexOf(kPalette, p);
                if (index < 0) ++bad;
                // An off-palette pixel inserts -1, so all such colours together take up one of the
                // four places.
                colours.insert(index);
            }
        }
        EXPECT_EQ(bad, 0) << pictures.name << ": pixels with soft alpha or off-palette colour";
        // The picture has 262144 pixels, so this asks for just under two percent of them.
        EXPECT_GT(opaque, 5000) << pictures.name << " is nearly empty";
        EXPECT_LE(colours.size(), 4u) << pictures.name << " uses more than four ink colours";
    });
}

TEST(GeneratedTattoos, MasksUseOnlyTheTwoMaskColoursWhereTheReferenceIsOpaque) {
    ForEachTattoo([](const TattooPictures& pictures) {
        long bad = 0, disagree = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* m = pictures.mask.At(x, y);
                if ((m[3] != 0 && m[3] != 255) || (m[3] == 255 && IndexOf(kMask, m) < 0)) ++bad;
                // Comparing the alpha bytes is enough: once both pictures have hard alpha, equal
                // bytes mean that the same pixels are covered.
                if (m[3] != pictures.reference.At(x, y)[3]) ++disagree;
            }
        }
        EXPECT_EQ(bad, 0) << pictures.name << ": mask pixels that are not a mask colour";
        EXPECT_EQ(disagree, 0) << pictures.name << ": mask and reference cover different pixels";
    });
}

// Makes two separate checks. Each outline pixel, however faint, must be on or next to the mask,
// and the nearly solid ones must fall on its line colour.
TEST(GeneratedTattoos, OutlinesLieOnTheMaskLines) {
    ForEachTattoo([](const TattooPictures& pictures) {
        long strong = 0, strongOnLines = 0, offMask = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int a = pictures.outline.At(x, y)[3];
                if (a == 0) continue;
                // Anti-aliasing may reach one pixel past the hard-edged mask, no further.
                bool nearMask = false;
                // Looks at the pixel and its eight neighbours and stops at the first opaque one.
                // Neighbours outside the picture are rejected before At is called.
                for (int dy = -1; dy <= 1 && !nearMask; ++dy) {
                    for (int dx = -1; dx <= 1 && !nearMask; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        nearMask = nx >= 0 && ny >= 0 && nx < kSize && ny < kSize &&
                                   pictures.mask.At(nx, ny)[3] == 255;
                    }
                }
                offMask += !nearMask;
                // From about three quarters opacity a pixel belongs to the stroke itself. Fainter
                // ones are edge pixels that may rightly fall on a neighbouring fill.
                if (a >= 192) {
                    ++strong;
                    strongOnLines += IndexOf(kMask, pictures.mask.At(x, y)) == 1;
                }
            }
        }
        EXPECT_EQ(offMask, 0) << pictures.name << ": outline pixels off the mask";
        EXPECT_GT(strong, 0) << pictures.name << " has no outline";
        // Three percent may miss the lines. Multiplying before dividing keeps the integer result
        // precise: 1000 strong pixels need 970 on the lines.
        EXPECT_GE(strongOnLines, strong * 97 / 100)
            << pictures.name << ": the outline is not the mask's lines";
    });
}

TEST(GeneratedTattoos, LinesAreTwelvePixelsWideAndEveryAreaHasRoomForTheNeedle) {
    ForEachTattoo([](const TattooPictures& pictures) {
        Bits lines(kSize * kSize, 0);
        long lineCount = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* m = pictures.mask.At(x, y);
                bool line = m[3] == 255 && IndexOf(kMask, m) == 1;
                lines[y * kSize + x] = line;
                lineCount += line;
            }
        }
        // Corners of polygons and the points of triangles leave a few pixels uncovered.
        long thinLines = ThinPixels(lines, kSize, kSize);
        // The allowance is one percent of the line pixels plus 50, so 8000 line pixels may leave
        // 130 uncovered. The fixed part keeps small drawings from failing over a few corners.
        EXPECT_LE(thinLines, lineCount / 100 + 50) << pictures.name << ": " << thinLines << " of "
                                                   << lineCount << " line pixels are thinner";

        // Black areas merge with the lines, so only the other inks are checked.
        for (int colour = 1; colour < 12; ++colour) {
            // Each ink gets its own picture, so touching areas of different inks are measured
            // separately and cannot lend each other room.
            Bits region(kSize * kSize, 0);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const uint8_t* p = pictures.reference.At(x, y);
                    region[y * kSize + x] = p[3] == 255 && IndexOf(kPalette, p) == colour;
                }
            }
            // There is no allowance here, unlike for the lines: even a single stray pixel is a
            // part of its own and fails. The position reported is the first pixel of the part in
            // row order.
            for (const Part& part : CrampedParts(region, kSize, kSize)) {
                ADD_FAILURE() << pictures.name << ": an area of " << part.size
                              << " pixels of colour " << colour << " at " << part.x << "," << part.y
                              << " is too narrow to fill";
            }
        }
    });
}

// ---- The catalogue -------------------------------------------------------------------------

nlohmann::json LoadCatalogue() {
    // Exceptions are turned off, so a missing or malformed file gives a discarded value. Tests
    // must check is_discarded before they use the result.
    std::ifstream in(AssetDir() / "config" / "tattoos.json");
    return nlohmann::json::parse(in, nullptr, false);
}

const std::set<std::string> kWidths = {"Small", "Medium", "Big"};
const std::set<std::string> kColours = {"Black", "Blue",  "Red",  "Purple", "Yellow", "Gray",
                                        "Green", "White", "Aqua", "Orange", "Pink",   "Brown"};

// Every TattooData of a group, onboarding tattoos included.
std::vector<nlohmann::json> TattoosOf(const nlohmann::json& group) {
    // at() throws on a missing key, so a group lacking its list or either onboarding tattoo fails
    // the calling test.
    std::vector<nlohmann::json> all(group.at("tattoos").begin(), group.at("tattoos").end());
    all.push_back(group.at("firstOnBoardingTattoo"));
    all.push_back(group.at("fillOnBoardingTattoo"));
    return all;
}

std::vector<nlohmann::json> AllGroups(const nlohmann::json& catalogue) {
    // The groups are copied, so the result does not depend on the catalogue staying alive. The two
    // lists hold many groups each, while vipTattoos is itself one group.
    std::vector<nlohmann::json> groups;
    for (const char* list : {"tattoos", "seasonTattoos"}) {
        // Indexing a const JSON object with a missing key is undefined, so the key is tested
        // first. A missing list is skipped here; ParsesWithEveryGroupInPlace is the test that
        // reports it.
        if (!catalogue.contains(list)) continue;
        groups.insert(groups.end(), catalogue[list].begin(), catalogue[list].end());
    }
    if (catalogue.contains("vipTattoos")) groups.push_back(catalogue["vipTattoos"]);
    return groups;
}

TEST(TattooCatalogue, ParsesWithEveryGroupInPlace) {
    nlohmann::json catalogue = LoadCatalogue();
    ASSERT_FALSE(catalogue.is_discarded()) << "tattoos.json does not parse";
    ASSERT_TRUE(catalogue.contains("tattoos"));
    ASSERT_TRUE(catalogue.contains("seasonTattoos"));
    ASSERT_TRUE(catalogue.contains("vipTattoos"));
    EXPECT_GE(catalogue["tattoos"].size(), 1u);
}

TEST(TattooCatalogue, EveryPictureItNamesExists) {
    nlohmann::json catalogue = LoadCatalogue();
    ASSERT_FALSE(catalogue.is_discarded());
    for (const auto& group : AllGroups(catalogue)) {
        for (const auto& data : TattoosOf(group)) {
            for (const char* field : {"tattoo", "outline", "mask"}) {
                // Searching backwards from position 0 can only match at the very start, so the
                // check below is a prefix test.
                std::string path = data.at(field).at("path").get<std::string>();
                // The loader takes what follows "Resources/" as the resource path.
                EXPECT_EQ(path.rfind("Resources/", 0), 0u) << path;
                EXPECT_TRUE(fs::is_regular_file(AssetDir() / path)) << path << " is missing";
            }
            // The names must match exactly, including upper and lower case.
            EXPECT_EQ(kWidths.count(data.at("gunWidthSelection").get<std::string>()), 1u)
                << data.dump();
            EXPECT_EQ(kColours.count(data.at("baseColorSelection").get<std::string>()), 1u)
                << data.dump();
        }
    }
}

TEST(TattooCatalogue, EachTattooNameIsOneTattoo) {
    // A tattoo's file name is its key in saved progress, so two different pictures must never
    // share one.
    nlohmann::json catalogue = LoadCatalogue();
    ASSERT_FALSE(catalogue.is_discarded());
    std::map<std::string, std::string> pathByName;
    for (const auto& group : AllGroups(catalogue)) {
        for (const auto& data : TattoosOf(group)) {
            std::string path = data.at("tattoo").at("path").get<std::string>();
            std::string name = fs::path(path).stem().string();
            // emplace keeps the first path stored under a name, so later ones are compared with
            // it. Listing the same picture twice is fine, but A/disc.png and B/disc.png both
            // reduce to "disc" and fail.
            auto [it, added] = pathByName.emplace(name, path);
            EXPECT_TRUE(added || it->second == path)
                << name << " names " << it->second << " and " << path;
        }
    }
}

TEST(TattooCatalogue, PagesFitTheBookAndUnlockInRisingOrder) {
    nlohmann::json catalogue = LoadCatalogue();
    ASSERT_FALSE(catalogue.is_discarded());
    // Below zero, so that a first page at 0 stars passes the strict comparison. After that equal
    // values fail too: 0, 5, 5 is rejected at the third page.
    double previous = -1;
    bool first = true;
    // Only these pages must rise in stars; season and VIP groups are held to the size limits
    // alone.
    for (const auto& group : catalogue.at("tattoos")) {
        double stars = group.at("starsRequired").get<double>();
        if (first) {
            EXPECT_EQ(stars, 0) << "the first page must be open from the start";
        }
        EXPECT_GT(stars, previous) << group.at("name");
        previous = stars;
        first = false;
    }
    for (const auto& group : AllGroups(catalogue)) {
        // The book shows at most 15 cells a page; random picks avoid the last three, so a group
        // needs more than four tattoos.
        EXPECT_LE(group.at("tattoos").size(), 15u) << group.at("name");
        EXPECT_GE(group.at("tattoos").size(), 5u) << group.at("name");
    }
}

// The reverse of EveryPictureItNamesExists: pictures on disk must be named by the catalogue. Only
// file names are compared, not folders.
TEST(TattooCatalogue, EveryGeneratedTattooIsInTheCatalogue) {
    nlohmann::json catalogue = LoadCatalogue();
    ASSERT_FALSE(catalogue.is_discarded());
    std::set<std::string> named;
    for (const auto& group : AllGroups(catalogue)) {
        for (const auto& data : TattoosOf(group)) {
            named.insert(fs::path(data.at("tattoo").at("path").get<std::string>()).stem());
        }
    }
    for (const fs::path& base : TattooBases()) {
        // The base has already lost its extension, so filename() is right here; stem() would cut a
        // name such as "a.b" short.
        EXPECT_EQ(named.count(base.filename().string()), 1u) << base << " is not catalogued";
    }
}

}  // namespace
