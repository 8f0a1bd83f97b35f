#pragma once
// Owning handles for cairo's surfaces and drawing contexts: the renderer and the contact
// sheet give them back to cairo on every path out, errors included.
#include <cairo.h>

#include <memory>

namespace artgen {

struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;
using CairoContext = std::unique_ptr<cairo_t, CairoDestroy>;

}  // namespace artgen
