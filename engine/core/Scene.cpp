/*
 * Carries a scene's components from registration through their start, their per-frame phases and
 * their removal, and runs the routines they own. Register enters a component in creation order and
 * lets it wake at once, or at EndBuild while a build is open. RunStart then moves it from mayStart
 * into the lists that RunUpdate and RunLateUpdate walk. Destroy only marks things and stops their
 * routines; RunDestroy later makes the callbacks and frees the memory, so raw pointers held in the
 * lists stay valid in between. Routines sit in one shared list whose entries are emptied first and
 * erased later.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : owner(&engine), sceneName(std::move(name)), index(buildIndex) {}

// Callbacks must run while the lists they may reach still exist; after an explicit Unload this
// does nothing.
Scene::~Scene() { Unload(); }

// Objects are held by unique_ptr, so the returned reference survives growth of the list. A null
// parent leaves the object a root.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects.back();
    if (parent) o.SetParent(parent);
    return o;
}

// Marks the whole subtree. The early return makes a repeated call harmless, also for a child that
// was destroyed before its parent.
void Scene::Destroy(GameObject& object) {
    if (object.isDestroyed) return;
    object.isDestroyed = true;
    // A dying object's routines stop now: none of them runs again, not even in this frame.
    for (auto& c : object.components) {
        StopRoutines(*c);
        c->destroyed = true;
    }
    for (auto* child : object.childObjects) Destroy(*child);
    destroyPending = true;
}

void Scene::Destroy(Component& component) {
    StopRoutines(component);
    component.destroyed = true;
    destroyPending = true;
}

// "Canvas/Home/Ok" looks for a root named "Canvas" and asks it for "Home/Ok". Root names may
// repeat: if the first "Canvas" lacks the rest of the path, the search goes on to the next one.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects) {
        if (o->parentObject || o->isDestroyed || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (auto* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (!o->parentObject && !o->isDestroyed) roots.push_back(o.get());
    return roots;
}

void Scene::BeginBuild() { isBuilding = true; }

void Scene::EndBuild() {
    // Cleared first, because EnableIfActive stops early during a build. A component that an Awake
    // registers in the loop below is then handled at once, and moving the list out keeps the loop
    // clear of changes to pendingAwake.
    isBuilding = false;
    auto pending = std::move(pendingAwake);
    pendingAwake.clear();
    for (auto* c : pending)
        if (!c->destroyed) EnableIfActive(*c);
}

// The first request for a type scans all components; later ones return the stored list. The cast
// is kept with it so that Register can test new components against each type already asked for.
// Members marked destroyed remain until RunDestroy.
const std::vector<Scene::Indexed>& Scene::IndexFor(const void* tag, Cast cast) const {
    auto found = byType.find(tag);
    if (found != byType.end()) return found->second.members;
    TypeIndex& index = byType[tag];
    index.cast = cast;
    for (Component* c : order)
        if (void* t = cast(c)) index.members.push_back({c, t});
    return index.members;
}

void Scene::Register(Component& component) {
    // The serial is the sort key of ByCreation, so a component that starts late still takes its
    // creation place in the phase lists.
    component.serial = nextSerial++;
    order.push_back(&component);
    for (auto& [type, index] : byType)
        if (void* t = index.cast(&component)) index.members.push_back({&component, t});
    if (isBuilding)
        pendingAwake.push_back(&component);
    else
        EnableIfActive(component);
}

void Scene::Awaken(Component& c) {
    if (c.awoken) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    c.awoken = true;
    c.Awake();
}

bool Scene::ByCreation(const Component* a, const Component* b) { return a->serial < b->serial; }

// Keeps the list sorted by serial: 8 inserted into 3, 7, 9 lands between 7 and 9.
void Scene::InCreationOrder(std::vector<Component*>& list, Component& c) {
    list.insert(std::upper_bound(list.begin(), list.end(), &c, ByCreation), &c);
}

// Every way a component comes to be active and enabled passes here (a new component, the end
// of a build, an object switched on or moved under an active parent, a component enabled).
void Scene::QueueStart(Component& c) {
    if (c.started || c.startQueued || c.destroyed) return;
    c.startQueued = true;
    InCreationOrder(mayStart, c);
}

// Wakes and enables one component in a single go, so its OnEnable comes before the Awake of the
// next in EndBuild's list. Queuing comes before the checks, even for an inactive object; RunStart
// drops what cannot start yet.
void Scene::EnableIfActive(Component& c) {
    QueueStart(c);
    if (isBuilding || unloading || c.destroyed) return;
    if (!c.owner->activeInHierarchy()) return;
    Awaken(c);
    // Awake may have deactivated the object or disabled the component.
    if (c.isEnabled && !c.enabledCalled && !c.destroyed && c.owner->activeInHierarchy())
        CallEnable(c);
}

void Scene::CallEnable(Component& c) {
    // Set before OnEnable, so that if OnEnable switches the component off again, CallDisable sees
    // the flag and sends the matching OnDisable.
    c.enabledCalled = true;
    c.OnEnable();
}

void Scene::CallDisable(Component& c) {
    if (!c.enabledCalled) return;
    c.enabledCalled = false;
    c.OnDisable();
}

void Scene::RunStart() {
    // In creation order; one that a Start enables is started in this pass if it comes later,
    // in the next one if it comes earlier, as when every component was looked at.
    for (size_t i = 0; i < mayStart.size(); ++i) {
        Component* c = mayStart[i];
        if (c->destroyed || c->started || !c->awoken || !c->isActiveAndEnabled()) continue;
        // Set before Start because Start can insert into mayStart. With serials 5, 9 and 5
        // starting, enabling 2 gives 2, 5, 9; the next index holds 5 again, which this flag skips,
        // and 2 waits for the next pass.
        c->started = true;
        InCreationOrder(updating, *c);
        InCreationOrder(lateUpdating, *c);
        c->Start();
    }
    // What may still start stays; the rest is queued again when it is enabled or switched on.
    auto done = std::remove_if(mayStart.begin(), mayStart.end(), [](Component* c) {
        const bool waits = !c->destroyed && !c->started && c->awoken && c->isActiveAndEnabled();
        // Without this reset QueueStart would take the component as still queued and it could
        // never start.
        if (!waits) c->startQueued = false;
        return !waits;
    });
    mayStart.erase(done, mayStart.end());
}

void Scene::RunUpdate() { RunPhase(updating, &Component::Update, &Component::ownUpdate); }

void Scene::RunLateUpdate() {
    RunPhase(lateUpdating, &Component::LateUpdate, &Component::ownLateUpdate);
}

void Scene::RunPhase(std::vector<Component*>& list, void (Component::*phase)(),
                     bool Component::*own) {
    // Components registered during this phase wait for the next frame's.
    const size_t n = list.size();
    bool anyIdle = false;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed || !c->started || !c->isActiveAndEnabled()) continue;
        (c->*phase)();
        anyIdle |= !(c->*own);
    }
    // A component whose type turned out to have no phase of its own is visited no more.
    if (anyIdle)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [own](const Component* c) { return !(c->*own); }),
                   list.end());
}

// The size is read anew each turn, so a component registered by a handler is reached too. Unlike
// RunPhase, this does not ask that Start has run.
void Scene::SendFocus(bool hasFocus) {
    for (size_t i = 0; i < order.size(); ++i)
        if (!order[i]->destroyed && order[i]->isActiveAndEnabled())
            order[i]->OnApplicationFocus(hasFocus);
}

void Scene::SendPause(bool paused) {
    for (size_t i = 0; i < order.size(); ++i)
        if (!order[i]->destroyed && order[i]->isActiveAndEnabled())
            order[i]->OnApplicationPause(paused);
}

void Scene::RunDestroy() {
    if (!destroyPending) return;
    destroyPending = false;
    // OnDestroy may destroy more; those go in the next frame.
    std::vector<Component*> dying;
    for (auto* c : order)
        if (c->destroyed) dying.push_back(c);
    for (auto* c : dying) {
        StopRoutines(*c);
        CallDisable(*c);
    }
    // Every dying component is deaf before any OnDestroy runs, so none hears a message that
    // another one sends while it goes.
    for (auto* c : dying) c->ownConnections.Clear();
    for (auto* c : dying) c->OnDestroy();
    // Sorted, so each removal below is a binary search rather than a scan of the dying.
    std::sort(dying.begin(), dying.end());
    auto isDying = [&](const Component* c) {
        return std::binary_search(dying.begin(), dying.end(), c);
    };
    // The lists of raw pointers are purged before the objects' own component lists, since erasing
    // there frees the components.
    order.erase(std::remove_if(order.begin(), order.end(), isDying), order.end());
    pendingAwake.erase(std::remove_if(pendingAwake.begin(), pendingAwake.end(), isDying),
                       pendingAwake.end());
    for (auto* phase : {&mayStart, &updating, &lateUpdating})
        phase->erase(std::remove_if(phase->begin(), phase->end(), isDying), phase->end());
    for (auto& [type, index] : byType) {
        auto& members = index.members;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&](const Indexed& e) { return isDying(e.component); }),
                      members.end());
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const RoutineEntry& e) { return !e.handle; }),
                   routines.end());
    for (auto& o : objects) {
        auto& list = o->components;
        o->byType.clear();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::unique_ptr<Component>& c) {
                                      return isDying(c.get());
                                  }),
                   list.end());
    }
    // Unlinking happens while all objects are still alive, so a surviving parent keeps no pointer
    // to a freed child.
    for (auto& o : objects)
        if (o->isDestroyed) o->DetachFromParent();
    for (auto& o : objects)
        if (o->isDestroyed) o->childObjects.clear();
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const std::unique_ptr<GameObject>& o) { return o->isDestroyed; }),
                  objects.end());
}

void Scene::Unload() {
    if (unloading) return;
    // Stops a second Unload, and makes EnableIfActive and StartRoutine refuse new work from the
    // callbacks below.
    unloading = true;
    for (auto& e : routines) DestroyEntry(e);
    routines.clear();
    // Each step finishes for all components before the next begins, so every OnDestroy runs with
    // the whole scene disabled and disconnected. Loops go by index because a callback may register
    // a component and grow the list.
    for (size_t i = 0; i < order.size(); ++i) CallDisable(*order[i]);
    for (size_t i = 0; i < order.size(); ++i) order[i]->ownConnections.Clear();
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->destroyed = true;
        order[i]->OnDestroy();
    }
    order.clear();
    pendingAwake.clear();
    mayStart.clear();
    updating.clear();
    lateUpdating.clear();
    byType.clear();
    // Last, because the objects own the components that the other lists point to.
    objects.clear();
}

// Returns 0 when nothing is left running: an empty routine, a refused one, or one that ends or is
// stopped in its first step.
RoutineId Scene::StartRoutine(Component& c, Routine routine) {
    if (!routine.Valid()) return 0;
    if (c.destroyed || unloading || !c.owner->activeInHierarchy()) {
        Log::Warning("routine not started: object \"" + c.owner->Path() + "\" is inactive");
        return 0;
    }
    RoutineId id = nextRoutineId++;
    Routine::Handle h = routine.Release();
    // Needed before the first resume: a wait adds the current time to its length, so 0.5 s begun
    // at time 10 ends at 10.5.
    h.promise().time = &owner->time();
    // Listed as running before its first step, so a stop request from inside that step finds it
    // and only marks it.
    routines.push_back({id, &c, h, true, false});
    h.resume();
    // Looked up again by id, because the first step may have started other routines and moved the
    // entries.
    for (auto& e : routines) {
        if (e.id != id) continue;
        e.running = false;
        if (e.stopped || e.handle.done()) {
            DestroyEntry(e);
            return 0;
        }
        return id;
    }
    return 0;
}

// Empties the entry but leaves it in the list, so loops over routines are not upset; RunRoutines
// and RunDestroy erase it later.
void Scene::DestroyEntry(RoutineEntry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& e : routines) {
        if (e.id != id || !e.handle) continue;
        // A routine that stops itself goes once it suspends.
        if (e.running)
            e.stopped = true;
        else
            DestroyEntry(e);
    }
}

// A routine may destroy its own object. Its frame cannot be freed while it executes, so it is
// marked, and whoever resumed it frees it after it suspends.
void Scene::StopRoutines(const Component& c) {
    for (auto& e : routines) {
        if (e.owner != &c || !e.handle) continue;
        if (e.running)
            e.stopped = true;
        else
            DestroyEntry(e);
    }
}

size_t Scene::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& e : routines)
        if (e.handle && !e.stopped) ++n;
    return n;
}

void Scene::RunRoutines() {
    const Time& time = owner->time();
    // Routines started during this pass lie beyond n; they have already taken their first step and
    // wait for the next pass.
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines[i].handle || routines[i].stopped || routines[i].running) continue;
        if (!Routine::IsReady(routines[i].handle, time)) continue;
        // Stopped from a condition it checked?
        if (!routines[i].handle || routines[i].stopped) continue;
        routines[i].running = true;
        // Entries are reached by index again after this call, since the resumed code may add to
        // the list and invalidate references.
        Routine::ResumeLeaf(routines[i].handle);
        routines[i].running = false;
        if (routines[i].stopped || routines[i].handle.done()) DestroyEntry(routines[i]);
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const RoutineEntry& e) { return !e.handle; }),
                   routines.end());
}

}  // namespace engine
