#pragma once
// Scene objects: a tree with names, slash paths ("Canvas/Home/StartButton"), active flags,
// a layer, a tag, a transform and components. The scene owns every object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Scene;

// Position, rotation about z (degrees) and scale relative to the parent.
class Transform {
public:
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale = Vec3::One();

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;  // world rotation about z
    // Maps a point from this object's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return *owner; }

private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";
    Transform transform;

    Scene& scene() const { return *ownerScene; }
    GameObject* parent() const { return parentObject; }
    const std::vector<GameObject*>& children() const { return childObjects; }
    void SetParent(GameObject* newParent);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool destroyed() const { return isDestroyed; }

    // Adds a component; see Component for when Awake and OnEnable run.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // The object remembers which of its components are of each type asked for, so the UI's
    // walks over the tree each frame do not repeat the casts.
    template <class T>
    T* GetComponent() const {
        for (const Typed& e : Of<T>())
            if (!e.component->destroyed) return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls visit with each live component of type T, as GetComponents lists them, without
    // building the list: for the walks up and down the UI each frame. visit must not add a
    // component to this object (that would drop the remembered list under the loop).
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const Typed& e : Of<T>())
            if (!e.component->destroyed) visit(static_cast<T*>(e.cast));
    }
    // Depth first, this object included; inactive objects too when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : childObjects)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        for (auto* child : childObjects) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components; }

    // A descendant by slash path relative to this object ("Panel/Ok"); nullptr if absent.
    GameObject* Find(std::string_view path) const;
    // The slash path from the scene root ("Canvas/Home/StartButton").
    std::string Path() const;

private:
    friend class Scene;
    struct Typed {
        Component* component;
        void* cast;
    };
    using Cast = void* (*)(Component*);
    struct TypeEntry {
        const void* tag;
        std::vector<Typed> members;
    };
    template <class T>
    const std::vector<Typed>& Of() const {
        return OfType(&TypeTag<T>, [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }
    const std::vector<Typed>& OfType(const void* tag, Cast cast) const;
    void Attach(std::unique_ptr<Component> component);
    void DetachFromParent();
    // Calls OnEnable/OnDisable down the tree after activeInHierarchy changed.
    void PropagateActive(bool nowActive);

    Scene* ownerScene;
    GameObject* parentObject = nullptr;
    std::vector<GameObject*> childObjects;
    std::vector<std::unique_ptr<Component>> components;
    // Emptied whenever a component is added or removed.
    mutable std::vector<TypeEntry> byType;
    bool isActiveSelf = true;
    bool isDestroyed = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
