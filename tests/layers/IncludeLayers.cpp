/*
 * Walks the source tree, picks the include lines out of each file by regular expression and
 * compares the table row of the including folder with that of the included one. Control runs from
 * CheckIncludes to Run, then Walk for one top folder, PlaceOf to turn a path into layer and
 * folder, Read for the lines and Check for the verdict. These methods share `found`, which Run
 * sorts at the end, and `unplaced`, which keeps a missing folder from being reported for each of
 * its files. The test, bench and fuzz trees pass through Read without a place, so only the SDL
 * rule reaches them.
 */
#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

namespace layers {
namespace {

namespace fs = std::filesystem;

// Counts rows from 0 at the bottom, so a smaller number means a lower layer. None means the name
// stands in no row.
std::optional<int> RowOf(const Rows& rows, const std::string& name) {
    for (size_t row = 0; row < rows.size(); ++row) {
        const auto& names = rows[row];
        if (std::find(names.begin(), names.end(), name) != names.end())
            return static_cast<int>(row);
    }
    return std::nullopt;
}

// Null marks a layer that is checked as one unit, such as "app"; callers must test for it.
const Rows* FoldersOf(const std::string& layer) {
    if (layer == "engine") return &kEngineFolders;
    if (layer == "game") return &kGameFolders;
    return nullptr;
}

// Where a project path ("game/drawing/Drawable.h") sits: its layer and, for a layer with
// folder rows, its folder. A layer with rows places nothing outside its folders.
struct Place {
    std::string layer;
    std::string folder;
    // Serves as the identity of a place as well as its text in reports: two places are the same
    // folder exactly when their names match.
    std::string Name() const { return folder.empty() ? layer : layer + "/" + folder; }
};

// "game/drawing/Drawable.h" gives "game", "drawing", "Drawable.h". An empty path gives no parts,
// and callers read the first one, so the path must not be empty.
std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(path)) parts.push_back(part.generic_string());
    return parts;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".inl", ".cpp", ".cc"};
    return kExtensions.count(path.extension().string()) > 0;
}

// Tests the prefix only, so "SDL.h", "SDL2/SDL.h" and "SDL_ttf.h" all match.
bool IsSdl(const std::string& include) { return include.rfind("SDL", 0) == 0; }

class Checker {
public:
    explicit Checker(const fs::path& root) : root(root) {}

    std::vector<Violation> Run() {
        for (const auto& row : kLayers)
            for (const std::string& layer : row) Walk(layer, true);
        for (const char* other : {"tests", "bench", "fuzz"}) Walk(other, false);
        // The walks follow the order of the table, so path order has to be restored here.
        std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        return found;
    }

private:
    void Walk(const std::string& top, bool layered) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) return;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no fixed order. Sorting settles which file stands for a missing
        // folder: the first by path.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string relative = fs::relative(file, root).generic_string();
            if (layered) {
                // The file is its own subject here and the line stays 0. A file without a place is
                // not read at all.
                std::optional<Place> from = PlaceOf(relative, relative);
                if (from) Read(file, relative, &*from);
            } else if (relative.rfind("tests/frontend/", 0) != 0) {
                Read(file, relative, nullptr);
            }
        }
    }

    // The place of a project path, or none (and a violation) where the table has no row
    // for it. `file` is the source the path was read in, for the report.
    std::optional<Place> PlaceOf(const std::string& path, const std::string& file, int line = 0) {
        std::vector<std::string> parts = Parts(path);
        Place place{parts[0], ""};
        const Rows* folders = FoldersOf(place.layer);
        if (!folders) return place;
        // A file straight under a layer with rows has two parts, as "engine/A.h", and is reported
        // as "engine/".
        if (parts.size() < 3 || !RowOf(*folders, parts[1])) {
            const std::string where = parts.size() < 3 ? place.layer + "/" : place.layer + "/" + parts[1];
            // An include is reported on each line it occurs; a file's own folder only once.
            // Testing the line first keeps includes out of `unplaced`, so they cannot silence the
            // report for the folder itself.
            if (line != 0 || unplaced.insert(where).second)
                found.push_back({file, line, where + " has no row in the layer table"});
            return std::nullopt;
        }
        place.folder = parts[1];
        return place;
    }

    void Read(const fs::path& file, const std::string& relative, const Place* from) {
        static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
        std::ifstream in(file);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            // Counted before any line is skipped, and from 1, since 0 stands for a file without a
            // place.
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, kInclude)) continue;
            const std::string include = match[1];
            if (IsSdl(include)) {
                if (from && from->layer == "frontend") continue;
                found.push_back({relative, line, "SDL (" + include + ") outside frontend/"});
            } else if (from) {
                Check(*from, include, relative, line);
            }
        }
    }

    void Check(const Place& from, const std::string& include, const std::string& file, int line) {
        const std::string top = Parts(include)[0];
        // These folders are not in kLayers and would otherwise pass below as a library's headers.
        if (top == "tests" || top == "bench" || top == "fuzz") {
            found.push_back({file, line, from.Name() + " includes " + top + "/ (" + include + ")"});
            return;
        }
        if (!RowOf(kLayers, top)) return;  // a library's header
        std::optional<Place> to = PlaceOf(include, file, line);
        // Must come before the rows are compared, or a folder including its own header would count
        // as "on its own row".
        if (!to || to->Name() == from.Name()) return;
        const bool sameLayer = to->layer == from.layer;
        // Two different names in one layer mean that the layer has folder rows, so FoldersOf is
        // not null here.
        const Rows& rows = sameLayer ? *FoldersOf(from.layer) : kLayers;
        const int fromRow = *RowOf(rows, sameLayer ? from.folder : from.layer);
        const int toRow = *RowOf(rows, sameLayer ? to->folder : to->layer);
        // engine/ui on row 5 may include engine/core on row 2. For engine/ui and game/base the
        // layer rows 0 and 1 are compared instead, so that include is reported.
        if (toRow < fromRow) return;
        const char* how = toRow == fromRow ? " on its own row" : " above it";
        found.push_back({file, line,
                         from.Name() + " includes " + to->Name() + how + " (" + include + ")"});
    }

    fs::path root;
    std::vector<Violation> found;
    std::set<std::string> unplaced;
};

}  // namespace

std::vector<Violation> CheckIncludes(const std::filesystem::path& root) {
    return Checker(root).Run();
}

}  // namespace layers
