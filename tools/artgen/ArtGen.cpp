/*
 * Turns a folder of SVG drawings into PNG pictures and copies the JSON catalogues that go with
 * them. Generate lists the sources and shares them out among worker threads, which bake drawings
 * under Tattoos into three pictures and render the others as one. Each step returns an empty
 * string on success or the reason for its failure, which is reported without stopping the rest.
 * Once the threads have joined, pictures left from deleted sources are removed and the catalogues
 * copied. The result is the number of failures, zero meaning success.
 */
#include "tools/artgen/ArtGen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tools/artgen/PngIo.h"
#include "tools/artgen/SvgRenderer.h"
#include "tools/artgen/TattooBaker.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

// Held for each reported line, because the workers write to stderr at the same time.
std::mutex gReportMutex;

void Report(const std::string& line) {
    std::lock_guard<std::mutex> lock(gReportMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Only the first component counts, so the path must be relative to the source folder:
// "Tattoos/Test/disc" is a tattoo, "UI/Tattoos/disc" is not.
bool IsTattoo(const fs::path& relative) {
    auto it = relative.begin();
    return it != relative.end() && *it == "Tattoos";
}

// Returns an empty string on success. A folder that already exists is no error, so many pictures
// can share one.
std::string MakeParent(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return ec ? "cannot create " + file.parent_path().string() + ": " + ec.message() : "";
}

}  // namespace

std::string ArtGen::BakeTattooFile(const std::string& svgPath, const std::string& outBase,
                                   bool verbose) {
    std::string error;
    // The full and lines-only renders must have the same enlarged size, because BakeTattoo
    // compares them sample by sample. The outline is rendered at the final size instead, which
    // keeps its anti-aliased edges.
    const int big = kTattooSize * kSupersample;
    auto full = SvgRenderer::Render(svgPath, big, big, kCrispStyle, &error);
    if (!full) return error;
    auto lines = SvgRenderer::Render(svgPath, big, big, kCrispLinesOnlyStyle, &error);
    if (!lines) return error;
    auto shaded = SvgRenderer::Render(svgPath, kTattooSize, kTattooSize, kOutlineStyle, &error);
    if (!shaded) return error;
    RgbaImage outline = OutlineFromRender(*shaded);

    // This check and the one for lines come before the first WritePng, so a rejected drawing
    // writes no pictures.
    BakedTattoo baked = BakeTattoo(*full, *lines, kSupersample);
    if (baked.offPaletteSamples > 0) {
        char colour[32];
        // Gives the colour as it would appear in the SVG: 200, 100, 60 becomes #c8643c.
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", baked.firstOffPalette.r,
                      baked.firstOffPalette.g, baked.firstOffPalette.b);
        return "uses a colour outside the ink palette (first " + std::string(colour) + ", " +
               std::to_string(baked.offPaletteSamples) + " samples)";
    }
    long linePixels = 0;
    for (size_t i = 0; i < baked.mask.pixels.size(); i += 4) {
        // Comparing red alone tells lines from fills only as long as the two mask colours differ
        // in that channel.
        if (baked.mask.pixels[i + 3] != 0 && baked.mask.pixels[i] == kMaskColors[1].r) {
            ++linePixels;
        }
    }
    if (linePixels == 0) return "has no class=\"line\" element";

    // The base ".../disc" gives disc.png, disc_outline.png and disc_mask.png. OutputsOf must list
    // the same suffixes, or stale pictures would be missed.
    for (auto [image, suffix] : {std::pair<const RgbaImage*, const char*>{&baked.reference, ""},
                                 {&outline, "_outline"},
                                 {&baked.mask, "_mask"}}) {
        std::string path = outBase + suffix + ".png";
        std::string why = WritePng(path, *image);
        if (!why.empty()) return path + ": " + why;
    }
    if (verbose) {
        std::string line = fs::path(outBase).filename().string() + ":";
        for (int i = 0; i < 12; ++i) {
            if (baked.colourPixels[i] > 0) {
                line += std::string(" ") + kPaletteNames[i] + "=" +
                        std::to_string(baked.colourPixels[i]);
            }
        }
        Report(line);
    }
    return {};
}

// Draws at the size the SVG itself states and with no extra style, so a 120 by 40 button stays 120
// by 40.
std::string ArtGen::RenderPictureFile(const std::string& svgPath, const std::string& pngPath) {
    std::string error;
    auto size = SvgRenderer::IntrinsicSize(svgPath, &error);
    if (!size) return error;
    auto image = SvgRenderer::Render(svgPath, size->width, size->height, "", &error);
    if (!image) return error;
    std::string why = WritePng(pngPath, *image);
    return why.empty() ? "" : pngPath + ": " + why;
}

int ArtGen::CopyCatalogues(const std::string& configDir, const std::string& outDir) {
    int failures = 0;
    std::error_code ec;
    // Having no catalogue folder is allowed and counts as no failure.
    if (configDir.empty() || !fs::is_directory(configDir, ec)) return 0;
    fs::path target = fs::path(outDir) / "config";
    fs::create_directories(target, ec);
    for (const auto& entry : fs::directory_iterator(configDir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // A malformed catalogue would only be found at start-up; catch it at build time.
        nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded()) {
            Report("artgen: " + entry.path().string() + ": not valid JSON");
            ++failures;
            continue;
        }
        fs::copy_file(entry.path(), target / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Report("artgen: " + entry.path().string() + ": cannot copy: " + ec.message());
            ++failures;
        }
    }
    return failures;
}

int ArtGen::Generate(const ArtGenOptions& options) {
    std::error_code ec;
    if (!fs::is_directory(options.srcDir, ec)) {
        Report("artgen: " + options.srcDir + ": not a folder");
        return 1;
    }
    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(options.srcDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".svg")
            sources.push_back(it->path());
    }
    // Sorted so that the verbose report reads the same on every run.
    std::sort(sources.begin(), sources.end());

    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    auto worker = [&]() {
        // The atomic increment hands each index to one worker only. With three sources and two
        // workers, 0, 1 and 2 are drawn, then each worker gets an index past the end and stops.
        for (size_t i = next++; i < sources.size(); i = next++) {
            const fs::path& svg = sources[i];
            fs::path relative = fs::relative(svg, options.srcDir);
            fs::path outBase = fs::path(options.outDir) / "Resources" / relative;
            // Drops ".svg", since the bake step appends its own suffixes.
            outBase.replace_extension();
            std::string why = MakeParent(outBase);
            if (why.empty()) {
                why = IsTattoo(relative)
                          ? BakeTattooFile(svg.string(), outBase.string(), options.verbose)
                          : RenderPictureFile(svg.string(), outBase.string() + ".png");
            }
            if (!why.empty()) {
                Report("artgen: " + svg.string() + ": " + why);
                ++failures;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp raises that to 1 and
    // also caps the default at 8. A number given in the options is not capped.
    int jobs = options.jobs > 0
                   ? options.jobs
                   : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
    // The workers use this function's local variables by reference, and the failure count is
    // complete only after the last of them has finished.
    for (auto& t : threads) t.join();

    RemoveStaleOutputs(options.outDir, sources, options.srcDir);
    return failures + CopyCatalogues(options.configDir, options.outDir);
}

// Gives paths relative to the Resources folder: "Tattoos/Test/disc.svg" yields three names,
// "UI/button.svg" just "UI/button.png".
std::vector<std::string> ArtGen::OutputsOf(const std::string& relativeSvg) {
    fs::path base = fs::path(relativeSvg).replace_extension();
    std::string b = base.generic_string();
    if (IsTattoo(base)) return {b + ".png", b + "_outline.png", b + "_mask.png"};
    return {b + ".png"};
}

void ArtGen::RemoveStaleOutputs(const std::string& outDir, const std::vector<fs::path>& sources,
                                const std::string& srcDir) {
    // The manifest lists what the last run wrote, so that pictures whose source was renamed or
    // deleted disappear from the build too; nothing else in the folder is ever touched.
    fs::path manifest = fs::path(outDir) / "Resources" / ".artgen-outputs";
    std::set<std::string> now;
    for (const fs::path& svg : sources) {
        for (std::string& out : OutputsOf(fs::relative(svg, srcDir).generic_string())) {
            now.insert(std::move(out));
        }
    }
    std::ifstream previous(manifest);
    std::error_code ec;
    for (std::string line; std::getline(previous, line);) {
        // A name still in the current set is kept. A line containing ".." could lead out of the
        // Resources folder, so it is skipped.
        if (line.empty() || now.count(line) || line.find("..") != std::string::npos) continue;
        fs::remove(fs::path(outDir) / "Resources" / line, ec);
    }
    // The old manifest must be read to its end before this point, because the next line truncates
    // the same file.
    previous.close();
    std::ofstream next(manifest, std::ios::trunc);
    for (const std::string& out : now) next << out << "\n";
}

}  // namespace artgen
