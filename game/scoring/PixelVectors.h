#pragma once
// The scoring checks' vector form of pixels: sixteen bytes, four pixels, as one value. The
// compiler maps the operations onto vector instructions where the target has them and onto
// plain ones where it does not.
#include <cstdint>
#include <cstring>

#include "engine/math/Color.h"

namespace game {

static_assert(sizeof(engine::Color32) == 4, "the range test reads pixels as four bytes");

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint32_t Words4 __attribute__((vector_size(16)));

// Four pixels from p on.
inline Bytes16 LoadFour(const engine::Color32* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace game
