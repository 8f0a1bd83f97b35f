#pragma once
// A typed resource reference: DynamicResourcesItem plus the loaded asset.
//
// Copies share one slot for the loaded asset, as the catalogue's references are shared: a
// TattooData copied into a message loads and unloads the very sprite the catalogue holds.
// The slot also remembers the engine Resources the reference was bound to, so Load() needs
// no argument once the catalogue has been read.
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "game/content/DynamicResourcesItem.h"

// How an asset type is loaded from the engine's Resources; specialised per type.
template <class T>
struct ResourceLoader;

template <>
struct ResourceLoader<engine::Sprite> {
    static constexpr const char* typeName = "engine::Sprite";
    static std::shared_ptr<engine::Sprite> Load(engine::Resources& resources,
                                                const std::string& resourcePath) {
        return resources.LoadSprite(resourcePath);
    }
};

template <class T>
class ResourcesItem : public DynamicResourcesItem {
public:
    ResourcesItem() : DynamicResourcesItem({}, ResourceLoader<T>::typeName) {}
    explicit ResourcesItem(std::string assetPath, engine::Resources* source = nullptr)
        : DynamicResourcesItem(std::move(assetPath), ResourceLoader<T>::typeName) {
        slot->source = source;
    }

    // The loaded asset, or none.
    const std::shared_ptr<T>& obj() const { return slot->obj; }

    // Binds every copy to the Resources that Load() reads from.
    void Bind(engine::Resources& resources) { slot->source = &resources; }
    engine::Resources* Source() const { return slot->source; }

    // The asset, loaded now if it is not held yet; none for an empty path or a failed load
    // (the engine has logged which file). An unbound reference cannot load and says so.
    std::shared_ptr<T> Load() {
        if (slot->obj) return slot->obj;
        if (path.empty()) return nullptr;
        if (!slot->source) {
            engine::Log::Error("Content: '" + path + "' is not bound to any resources");
            return nullptr;
        }
        return Load(*slot->source);
    }
    std::shared_ptr<T> Load(engine::Resources& resources) {
        slot->source = &resources;
        if (slot->obj) return slot->obj;
        std::string resourcePath = ResourcePath();
        if (resourcePath.empty()) return nullptr;
        slot->obj = ResourceLoader<T>::Load(resources, resourcePath);
        return slot->obj;
    }

    // Lets go of the asset, in every copy and in the Resources cache, so the next Load()
    // reads the file again. Holders of the old asset keep their copy. True when no asset is
    // held afterwards, which is always the case here.
    bool Unload() {
        if (slot->obj) {
            slot->obj.reset();
            if (slot->source) slot->source->Unload(ResourcePath());
        }
        return !slot->obj;
    }

    // Whether the two references share one slot (copies of one another).
    bool SharesWith(const ResourcesItem& other) const { return slot == other.slot; }

private:
    struct Slot {
        std::shared_ptr<T> obj;
        engine::Resources* source = nullptr;
    };
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
};
