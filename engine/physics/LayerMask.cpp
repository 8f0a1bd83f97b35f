/*
 * Looks layers up by name or number in one fixed table, and builds masks from names by way of
 * NameToLayer and Bit.
 */
#include "engine/physics/LayerMask.h"

namespace engine {

namespace {
struct NamedLayer {
    int layer;
    std::string_view name;
};
constexpr NamedLayer table[] = {
    {LayerMask::Default, "Default"},
    {LayerMask::TransparentFX, "TransparentFX"},
    {LayerMask::IgnoreRaycast, "Ignore Raycast"},
    {LayerMask::Water, "Water"},
    {LayerMask::UI, "UI"},
    {LayerMask::Skin, "Skin"},
    {LayerMask::Character, "Character"},
    {LayerMask::Gun, "Gun"},
    {LayerMask::ScreenCap, "ScreenCap"},
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& l : table)
        if (l.name == name) return l.layer;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    for (const NamedLayer& l : table)
        if (l.layer == layer) return l.name;
    return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which Bit turns into 0, so the mask stays as it was; "Water" and
    // "UI" give 16 | 32 = 48.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace engine
