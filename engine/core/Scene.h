#pragma once
// A scene: the objects of one screen of the game, their components and routines.
// The frame's order is fixed (see Engine::Step): Start of new components, Update, routines,
// LateUpdate, then the objects destroyed in this frame go.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    Engine& engine() const { return *owner; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks an object and its children; they go at the end of the frame.
    void Destroy(GameObject& object);
    // Marks one component; it goes at the end of the frame.
    void Destroy(Component& component);

    // By slash path from a root ("Canvas/Home/StartButton"), inactive objects included.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

    // Every live component of type T, in creation order (inactive ones too). The scene keeps
    // an index per type asked for, so a look-up costs the components of that type, not a scan
    // of every component of the scene.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (const Indexed& e : IndexOf<T>())
            if (!e.component->destroyed) out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    template <class T>
    T* FindFirst() const {
        for (const Indexed& e : IndexOf<T>())
            if (!e.component->destroyed) return static_cast<T*>(e.cast);
        return nullptr;
    }
    // Calls `visit` with each live component of type T, in creation order, until it returns
    // true; returns that component or nullptr. `visit` must not add or destroy components.
    template <class T, class Visit>
    T* FindFirstWhere(Visit&& visit) const {
        for (const Indexed& e : IndexOf<T>()) {
            if (e.component->destroyed) continue;
            T* t = static_cast<T*>(e.cast);
            if (visit(*t)) return t;
        }
        return nullptr;
    }

    // While a builder runs, Awake and OnEnable wait, so the builder can set a component's
    // references before the component first looks at them.
    void BeginBuild();
    void EndBuild();
    bool building() const { return isBuilding; }

    // The frame phases, called by the engine.
    void RunStart();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunDestroy();
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    // Tears everything down (OnDisable, OnDestroy) when the scene is replaced.
    void Unload();

    // Routines (used through Component).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    size_t RunningRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void Awaken(Component& component);
    void EnableIfActive(Component& component);
    void CallEnable(Component& component);
    void CallDisable(Component& component);

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    void DestroyEntry(RoutineEntry& entry);

    // One entry of a type's index: the component and the same object seen as that type.
    struct Indexed {
        Component* component;
        void* cast;
    };
    using Cast = void* (*)(Component*);
    struct TypeIndex {
        Cast cast;
        std::vector<Indexed> members;
    };
    template <class T>
    const std::vector<Indexed>& IndexOf() const {
        return IndexFor(&TypeTag<T>, [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }
    const std::vector<Indexed>& IndexFor(const void* tag, Cast cast) const;

    Engine* owner;
    std::string sceneName;
    int index;
    bool isBuilding = false;
    bool unloading = false;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> order;  // every component, in creation order
    std::vector<Component*> pendingAwake;
    // The frame's phases visit only the components that may need them, in creation order:
    // for Start, those not started that were enabled (or switched on) since the last Start
    // phase looked at them, for most unstarted ones sit on inactive screens for the whole
    // scene; for Update and LateUpdate, the started ones whose type has one of its own.
    std::vector<Component*> mayStart;
    std::vector<Component*> updating;
    std::vector<Component*> lateUpdating;
    uint64_t nextSerial = 0;
    void QueueStart(Component& component);
    // Update or LateUpdate over its list, then drops whoever has none of its own.
    void RunPhase(std::vector<Component*>& list, void (Component::*phase)(), bool Component::*own);
    static bool ByCreation(const Component* a, const Component* b);
    // Puts the component into a list kept in creation order.
    static void InCreationOrder(std::vector<Component*>& list, Component& c);
    std::vector<RoutineEntry> routines;
    RoutineId nextRoutineId = 1;
    bool destroyPending = false;
    // Built on the first look-up of a type, then kept in step as components come and go.
    mutable std::unordered_map<const void*, TypeIndex> byType;
};

}  // namespace engine
