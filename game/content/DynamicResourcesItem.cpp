/*
 * Works out the asset's name and load path from `path` on each call.
 */
#include "game/content/DynamicResourcesItem.h"

#include "engine/assets/Resources.h"

std::string DynamicResourcesItem::Name() const {
    return engine::ResourceNameFromAssetPath(path);
}

std::string DynamicResourcesItem::ResourcePath() const {
    return engine::ResourcePathFromAssetPath(path);
}
