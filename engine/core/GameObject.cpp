/*
 * Keeps the object tree and derives world placement and active state from it by walking the parent
 * links. Transforms cache nothing: each query recomputes from local values up to the root.
 * SetActive and SetParent compare activeInHierarchy before and after their change, and only a
 * difference sends PropagateActive down the tree, where the scene enables or disables the
 * components. Look-up by component type is cached until the next Attach.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    Vec2 turned = v.XY().Rotated(degrees);
    return {turned.x, turned.y, v.z};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then translation, then the parent's own mapping. Local x 1 with scale
    // 2, rotation 180 and position 5 becomes 2, then -2, then 3.
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localRotation) + localPosition;
    if (auto* parent = owner->parent()) return parent->transform.TransformPoint(p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, then this object's steps in reverse order.
    Vec3 p = world;
    if (auto* parent = owner->parent()) p = parent->transform.InverseTransformPoint(world);
    p = Rotate(p - localPosition, -localRotation);
    // An axis scaled to 0 cannot be inverted; dividing by 1 instead keeps the result finite.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

Vec3 Transform::position() const {
    if (auto* parent = owner->parent()) return parent->transform.TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (auto* parent = owner->parent())
        localPosition = parent->transform.InverseTransformPoint(world);
    else
        localPosition = world;
}

Vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is exact only while no rotated object
    // sits under an unevenly scaled one.
    Vec3 s = localScale;
    for (auto* p = owner->parent(); p; p = p->parent()) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
        s.z *= p->transform.localScale.z;
    }
    return s;
}

float Transform::rotation() const {
    // The sum is not wrapped: 270 under 180 gives 450.
    float r = localRotation;
    for (auto* p = owner->parent(); p; p = p->parent()) r += p->transform.localRotation;
    return r;
}

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene) {
    transform.owner = this;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (!o->isActiveSelf) return false;
    return !isDestroyed;
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    bool wasActive = activeInHierarchy();
    isActiveSelf = value;
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both states are false, so only the flag changes; it counts once the
    // parent becomes active.
    if (wasActive != nowActive) PropagateActive(nowActive);
}

void GameObject::PropagateActive(bool nowActive) {
    // Indexed, with the size read again on each pass, so a component attached during these calls
    // does not break the loop and is visited too.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed) continue;
        if (nowActive) {
            ownerScene->EnableIfActive(c);
        } else {
            ownerScene->StopRoutines(c);
            ownerScene->CallDisable(c);
        }
    }
    // Children whose own flag keeps them inactive are unaffected.
    auto kids = childObjects;
    // Walks the copy, so a callback that reparents or reorders children cannot invalidate the
    // loop.
    for (auto* child : kids)
        if (child->isActiveSelf && !child->isDestroyed) child->PropagateActive(nowActive);
}

// The first look-up of a type scans the components and stores the result, even an empty one. Do
// not keep the returned reference: Attach clears the cache, and a look-up of another new type may
// move its entries.
const std::vector<GameObject::Typed>& GameObject::OfType(const void* tag, Cast cast) const {
    for (const TypeEntry& e : byType)
        if (e.tag == tag) return e.members;
    TypeEntry entry{tag, {}};
    for (auto& c : components)
        if (void* t = cast(c.get())) entry.members.push_back({c.get(), t});
    byType.push_back(std::move(entry));
    return byType.back().members;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    // Cleared before Register, so a look-up made while registering already finds the new
    // component.
    byType.clear();
    ownerScene->Register(c);
}

void GameObject::DetachFromParent() {
    if (!parentObject) return;
    auto& siblings = parentObject->childObjects;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentObject = nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    for (auto* p = newParent; p; p = p->parentObject)
        if (p == this) return;  // a cycle would loop forever
    // Must be read before detaching, which can itself change the answer. The local transform is
    // left alone, so the object moves with its new parent: local x 1 goes from 6 to 11 when the
    // parent changes from one at 5 to one at 10, both unscaled and unrotated.
    bool wasActive = activeInHierarchy();
    DetachFromParent();
    parentObject = newParent;
    if (newParent) newParent->childObjects.push_back(this);
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

int GameObject::GetSiblingIndex() const {
    if (!parentObject) return 0;
    auto& s = parentObject->childObjects;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parentObject) return;
    auto& s = parentObject->childObjects;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parentObject) SetSiblingIndex(static_cast<int>(parentObject->childObjects.size()));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    // Each pass matches one path part against direct children, taking the first live one, active
    // or not. An empty path yields this object.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* child : at->childObjects)
            if (!child->isDestroyed && child->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    // Starts with the root's own name, whereas Find expects a path below the object it is called
    // on.
    return parentObject ? parentObject->Path() + "/" + name : name;
}

}  // namespace engine
