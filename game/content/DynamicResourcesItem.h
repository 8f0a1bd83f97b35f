#pragma once
// A reference to an asset by its project path, loaded on demand. The path always runs through
// a folder named "Resources"; what follows it, without the extension, is the path the engine's
// Resources load it by ("Art/Resources/Tattoos/rose_02.png" -> "Tattoos/rose_02").
#include <string>

class DynamicResourcesItem {
public:
    DynamicResourcesItem() = default;
    DynamicResourcesItem(std::string path, std::string type) : path(std::move(path)),
                                                               type(std::move(type)) {}

    // The file name of `path` without folders and extension: the tattoo's identity in saved
    // progress and in analytics ("rose_02").
    std::string Name() const;
    // The path the engine's Resources load the asset by; empty when there is nothing to load.
    std::string ResourcePath() const;

    std::string path;
    // The name of the referenced asset type, filled in by the typed reference.
    std::string type;
    // The editor's asset id; kept for round trips, never used at run time.
    std::string guid;
};
