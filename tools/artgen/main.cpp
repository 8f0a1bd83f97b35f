// artgen: renders the game's SVG art to PNG at build time and copies the catalogues.
//
//   artgen --src assets/art --out build/assets [--config assets/config] [--jobs N] [--verbose]
//   artgen --contact-sheet FILE [--out build/assets] [--filter Tattoos/Flash]
//
// With both --src and --contact-sheet, the art is generated first. --config defaults to the
// folder "config" beside the --src folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/artgen/ArtGen.h"
#include "tools/artgen/ContactSheet.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "artgen: %s\nusage: artgen --src DIR --out DIR [--config DIR] [--jobs N] "
                 "[--verbose]\n       artgen --contact-sheet FILE [--out DIR] [--filter PREFIX]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    artgen::ArtGenOptions options;
    std::string sheet, filter;
    bool configGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (arg != "--src" && arg != "--out" && arg != "--config" && arg != "--jobs" &&
            arg != "--contact-sheet" && arg != "--filter") {
            return Usage(("unknown argument " + arg).c_str());
        }
        if (!(v = value())) return Usage((arg + " needs a value").c_str());
        if (arg == "--src") options.srcDir = v;
        if (arg == "--out") options.outDir = v;
        if (arg == "--config") options.configDir = v, configGiven = true;
        if (arg == "--jobs") options.jobs = std::atoi(v);
        if (arg == "--contact-sheet") sheet = v;
        if (arg == "--filter") filter = v;
    }
    if (options.srcDir.empty() && sheet.empty()) return Usage("nothing to do");
    if (options.outDir.empty()) {
        if (!options.srcDir.empty()) return Usage("--src needs --out");
        options.outDir = ".";
    }
    if (!options.srcDir.empty()) {
        if (!configGiven) {
            options.configDir =
                (std::filesystem::path(options.srcDir).parent_path() / "config").string();
        }
        int failures = artgen::ArtGen::Generate(options);
        if (failures > 0) {
            std::fprintf(stderr, "artgen: %d file(s) failed\n", failures);
            return 1;
        }
    }
    if (!sheet.empty()) {
        std::string why = artgen::ContactSheet::Make(options.outDir, sheet, filter);
        if (!why.empty()) {
            std::fprintf(stderr, "artgen: contact sheet: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
