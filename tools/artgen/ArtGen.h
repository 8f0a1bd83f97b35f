#pragma once
// The build step that turns assets/art/**/*.svg into PNGs and copies the catalogues.
//
// Every SVG becomes <out>/Resources/<same relative path>.png at its own size, except those under
// Tattoos/, which become three 512 × 512 pictures: <name>.png (the reference, exact ink colours,
// alpha 0 or 255), <name>_outline.png (the lines alone, anti-aliased) and <name>_mask.png (fills
// in mask colour 0, lines in mask colour 1, alpha 0 or 255). In a tattoo, coloured regions carry
// class="fill" and lines carry class="line". The catalogues <config>/*.json go to <out>/config/.
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct ArtGenOptions {
    std::string srcDir;     // assets/art
    std::string configDir;  // assets/config; empty: none copied
    std::string outDir;     // build/assets
    int jobs = 0;           // 0: one per core, at most 8
    bool verbose = false;   // one line per tattoo with its colours
};

inline constexpr int kTattooSize = 512;
// Samples per output pixel along each axis for the reference and the mask.
inline constexpr int kSupersample = 4;

class ArtGen {
public:
    // Returns the number of files that failed; each failure has been reported on stderr.
    static int Generate(const ArtGenOptions& options);

    // Renders one tattoo SVG into its three pictures next to `outBase` (the path without
    // ".png"). Returns an empty string on success, else the reason.
    static std::string BakeTattooFile(const std::string& svgPath, const std::string& outBase,
                                      bool verbose);

    // Renders a plain SVG at its own size.
    static std::string RenderPictureFile(const std::string& svgPath, const std::string& pngPath);

    // The files, relative to <out>/Resources, that an SVG at `relativeSvg` (relative to the
    // source folder) becomes.
    static std::vector<std::string> OutputsOf(const std::string& relativeSvg);

    // Deletes what an earlier run wrote for sources that no longer exist, and records what
    // this run writes.
    static void RemoveStaleOutputs(const std::string& outDir,
                                   const std::vector<std::filesystem::path>& sources,
                                   const std::string& srcDir);

    // Checks that every catalogue parses and copies it. Returns the number of failures.
    static int CopyCatalogues(const std::string& configDir, const std::string& outDir);
};

}  // namespace artgen
