#pragma once
// SVG to pixels through librsvg and cairo.
#include <optional>
#include <string>

#include "tools/artgen/RgbaImage.h"

namespace artgen {

struct SvgSize {
    int width = 0;
    int height = 0;
};

class SvgRenderer {
public:
    // The picture's own size in pixels, from its width/height (or viewBox).
    static std::optional<SvgSize> IntrinsicSize(const std::string& path, std::string* error);

    // Renders the whole document scaled into width × height. `stylesheet` is applied as a user
    // stylesheet, so its !important rules win over the document's own styles.
    static std::optional<RgbaImage> Render(const std::string& path, int width, int height,
                                           const std::string& stylesheet, std::string* error);
};

// User stylesheets for the tattoo passes.
inline constexpr const char* kCrispStyle = "* { shape-rendering: crispEdges !important; }";
inline constexpr const char* kCrispLinesOnlyStyle =
    "* { shape-rendering: crispEdges !important; } .fill { display: none !important; }";
// For the outline, fills turn white and so hide the parts of lines that lie under a later fill;
// the renders' darkness then becomes the outline's opacity.
inline constexpr const char* kOutlineStyle =
    ".fill, .fill * { fill: #ffffff !important; stroke: none !important; }";

}  // namespace artgen
