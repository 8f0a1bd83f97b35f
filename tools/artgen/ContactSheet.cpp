/*
 * Walks the Resources folder under the output directory, sorts the PNGs it finds into tattoo base
 * names and other pictures, and draws them on one cairo surface that is written out as a PNG. The
 * path lists are complete before any drawing, because the sheet's size is computed from their
 * lengths. Each picture then goes through Load and DrawThumb with a Label above it, tattoos first
 * and the rest below. An unreadable picture becomes a marked box, while a missing folder, a failed
 * surface or a failed write returns a reason.
 */
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "tools/artgen/CairoOwners.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

constexpr int kThumb = 160;
constexpr int kGap = 8;
constexpr int kLabel = 18;
constexpr int kTripletsPerRow = 4;
constexpr int kPicturesPerRow = 8;

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

CairoSurface Load(const fs::path& path) {
    CairoSurface s(cairo_image_surface_create_from_png(path.c_str()));
    // On failure cairo hands back an error surface instead of null, so the status has to be asked.
    // Turning it into null is what lets DrawThumb recognise a picture it cannot draw.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// Draws `picture` fitted into a box, on a background that shows its transparency.
void DrawThumb(cairo_t* cr, cairo_surface_t* picture, double x, double y, double size, double bgR,
               double bgG, double bgB) {
    cairo_set_source_rgb(cr, bgR, bgG, bgB);
    cairo_rectangle(cr, x, y, size, size);
    cairo_fill(cr);
    if (!picture) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_move_to(cr, x + 4, y + size / 2);
        cairo_show_text(cr, "MISSING");
        return;
    }
    double w = cairo_image_surface_get_width(picture);
    double h = cairo_image_surface_get_height(picture);
    // The smaller ratio keeps the whole picture inside the box. A 320 × 160 picture in a box of
    // 160 gets scale 0.5, is drawn 160 × 80 and starts 40 below the top of the box.
    double scale = std::min(size / w, size / h);
    // The translation and scale must not reach the next thumbnail, whose coordinates are in sheet
    // pixels.
    cairo_save(cr);
    cairo_translate(cr, x + (size - w * scale) / 2, y + (size - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set after the surface
    // has become the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

std::string ContactSheet::Make(const std::string& outDir, const std::string& sheetPath,
                               const std::string& filter) {
    fs::path root = fs::path(outDir) / "Resources";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return root.string() + ": not a folder";
    std::vector<std::string> tattoos;   // relative paths without ".png"
    std::vector<std::string> pictures;  // relative paths with ".png"
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        std::string rel = fs::relative(it->path(), root).generic_string();
        // An empty filter matches every path, and a path shorter than the filter never matches.
        if (rel.compare(0, filter.size(), filter) != 0) continue;
        if (rel.compare(0, 8, "Tattoos/") == 0) {
            std::string base = rel.substr(0, rel.size() - 4);
            // Only the reference picture puts a tattoo on the list; its outline and mask are
            // looked up by name when drawing.
            if (!EndsWith(base, "_outline") && !EndsWith(base, "_mask")) tattoos.push_back(base);
        } else {
            pictures.push_back(rel);
        }
    }
    // Directory iteration has no defined order, so sorting keeps the layout the same from run to
    // run.
    std::sort(tattoos.begin(), tattoos.end());
    std::sort(pictures.begin(), pictures.end());

    // Three thumbnails 2 apart plus two gaps: 480 + 4 + 16 = 500, which leaves 16 between
    // neighbouring triplets.
    const int tripletW = 3 * kThumb + 2 * 2 + kGap * 2;
    const int cellH = kThumb + kLabel + kGap;
    // Rounds up to whole rows: 5 tattoos at 4 per row give (5 + 3) / 4 = 2.
    const int tattooRows =
        (static_cast<int>(tattoos.size()) + kTripletsPerRow - 1) / kTripletsPerRow;
    const int pictureRows =
        (static_cast<int>(pictures.size()) + kPicturesPerRow - 1) / kPicturesPerRow;
    const int width =
        std::max(kTripletsPerRow * tripletW, kPicturesPerRow * (kThumb + kGap)) + kGap;
    const int height = kGap + (tattooRows + pictureRows) * cellH + kGap;

    CairoSurface sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, std::max(height, 32)));
    if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) return "sheet too large";
    CairoContext owner(cairo_create(sheet.get()));
    cairo_t* cr = owner.get();
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);

    for (size_t i = 0; i < tattoos.size(); ++i) {
        double x = kGap + static_cast<double>(i % kTripletsPerRow) * tripletW;
        double y = kGap + static_cast<double>(i / kTripletsPerRow) * cellH;
        // Drops the leading "Tattoos/", which is 8 characters. The y passed on is the text's
        // baseline, so it lies 13 below the top of the label strip.
        Label(cr, tattoos[i].substr(8), x, y + 13);
        y += kLabel;
        fs::path base = root / tattoos[i];
        CairoSurface ref = Load(base.string() + ".png");
        CairoSurface outline = Load(base.string() + "_outline.png");
        CairoSurface mask = Load(base.string() + "_mask.png");
        // Skin tone under the reference and the outline, as the player sees them.
        DrawThumb(cr, ref.get(), x, y, kThumb, 0.93, 0.78, 0.66);
        DrawThumb(cr, outline.get(), x + kThumb + 2, y, kThumb, 0.93, 0.78, 0.66);
        DrawThumb(cr, mask.get(), x + 2 * (kThumb + 2), y, kThumb, 0.2, 0.2, 0.22);
    }
    // Pictures start right below the last tattoo row; two rows of 186 put them at 8 + 372 = 380.
    double top = kGap + tattooRows * cellH;
    for (size_t i = 0; i < pictures.size(); ++i) {
        double x = kGap + static_cast<double>(i % kPicturesPerRow) * (kThumb + kGap);
        double y = top + static_cast<double>(i / kPicturesPerRow) * cellH;
        std::string name = fs::path(pictures[i]).stem().string();
        Label(cr, name.substr(0, 22), x, y + 13);
        CairoSurface picture = Load(root / pictures[i]);
        DrawThumb(cr, picture.get(), x, y + kLabel, kThumb, 0.8, 0.82, 0.85);
    }
    cairo_surface_flush(sheet.get());
    if (cairo_surface_write_to_png(sheet.get(), sheetPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        return sheetPath + ": cannot write";
    }
    return {};
}

}  // namespace artgen
