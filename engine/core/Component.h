#pragma once
// A component is behaviour attached to a scene object. The scene calls it back:
//   Awake       once, when created (during a scene build: after the builder finished, in build order)
//   OnEnable    whenever it becomes active and enabled
//   Start       once, before its first Update, after every object of the scene was built
//   Update      every frame, in creation order
//   LateUpdate  every frame, after the routines were resumed
//   OnDisable   whenever it stops being active and enabled
//   OnDestroy   at the end of the frame it was destroyed in (its connections are gone by then)
//   OnApplicationFocus / OnApplicationPause  when the window or app loses or regains them
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

using RoutineId = uint64_t;

// One address per type, so look-ups by type compare pointers, not type names.
template <class T>
inline constexpr char TypeTag = 0;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& GetEngine() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; its first step runs before this returns.
    // Returns 0 when the routine finished in that first step.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // The connections this component made (Signal::Connect(*this, ...)). The scene drops them
    // when it destroys the component, before the OnDestroy calls of that frame.
    Connections& connections() { return ownConnections; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate have nothing to do and say so: the scene then leaves the
    // component out of that phase from the next frame on instead of calling it every frame.
    virtual void Update() { ownUpdate = false; }
    virtual void LateUpdate() { ownLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Scene;
    friend class GameObject;
    GameObject* owner = nullptr;
    Connections ownConnections;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable was called and OnDisable not yet
    bool destroyed = false;
    uint64_t serial = 0;       // creation order within the scene
    bool startQueued = false;  // in the scene's list of components that may start
    bool ownUpdate = true;  // false once the base Update ran: this type has none of its own
    bool ownLateUpdate = true;  // the same for LateUpdate
};

}  // namespace engine
