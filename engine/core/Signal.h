#pragma once
// The engine's one kind of callback list: the game's message bus, the ad SDK's events and the
// UI's events are all Signals.
//
//   Signal<int> changed;
//   changed.Connect(*this, [this](int v) { Show(v); });   // owned by this component
//   changed.Connect(rewardHandlers, ...);                 // owned by a bag of the component
//   rewardHandlers.Clear();                               // drops that bag's handlers at once
//   changed.Invoke(3);
//
// The rules:
//   - Delivery order is connection order.
//   - Changes during a delivery take effect after it: a handler connected while a delivery
//     runs is first called by the next one, and a handler disconnected while it runs (even by
//     itself) is still called in it if its turn had not come. A delivery started inside a
//     handler sees the list as it is at that moment.
//   - A handler's callable stays alive until its call returns, even when it disconnects itself.
//   - Every connection has an owner: a Connection value, or a Connections bag. A component owns
//     one bag (Component::connections()) that the scene clears when it destroys the component,
//     before any OnDestroy of that frame runs, so no handler outlives its component. Components
//     are destroyed between deliveries (at the end of a frame, or when a scene is unloaded).
//   - Either side may go first: a connection whose signal is gone disconnects as a no-op, and
//     a signal destroyed while it delivers finishes that delivery.
//
// Single-threaded, like the rest of the engine.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {

// What a Connection needs of a signal's list, whatever its arguments.
class ListBase {
public:
    virtual ~ListBase() = default;
    virtual void Remove(uint64_t id) = 0;
    virtual bool Has(uint64_t id) const = 0;
};

}  // namespace signal_detail

// One handler on one signal. Move-only; disconnects when destroyed.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<signal_detail::ListBase> list, uint64_t id)
        : list(std::move(list)), id(id) {}
    Connection(Connection&& other) noexcept
        : list(std::move(other.list)), id(std::exchange(other.id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            list = std::move(other.list);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // False once disconnected, by this value or by the signal, or once the signal is gone.
    bool connected() const {
        auto target = list.lock();
        return id != 0 && target && target->Has(id);
    }

    void Disconnect() {
        if (id == 0) return;
        if (auto target = list.lock()) target->Remove(id);
        id = 0;
        list.reset();
    }

private:
    std::weak_ptr<signal_detail::ListBase> list;
    uint64_t id = 0;
};

// A bag of connections with one owner. Clear drops them all at once; so does destroying the
// bag. A bag may be tied to a parent bag (a component's own, usually): clearing the parent also
// clears it, so a component's named groups ("the handlers of the ad now showing") go with the
// component.
class Connections {
public:
    Connections() = default;
    explicit Connections(Connections& parent) : parent(&parent) { parent.children.push_back(this); }
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    ~Connections() {
        Clear();
        for (Connections* child : children) child->parent = nullptr;
        if (parent) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        }
    }

    void Add(Connection connection) {
        // Connections that their signal dropped (DisconnectAll, or the signal gone) are pruned
        // now and then, so an owner that reconnects again and again does not grow the bag.
        if (own.size() >= pruneAt) {
            own.erase(std::remove_if(own.begin(), own.end(),
                                     [](const Connection& c) { return !c.connected(); }),
                      own.end());
            pruneAt = std::max<size_t>(16, 2 * own.size());
        }
        own.push_back(std::move(connection));
    }

    // Disconnects everything in this bag and in the bags tied to it. The bag stays usable.
    void Clear() {
        // Moved out first: a disconnect never calls a handler, but keeping the member empty
        // before the connections go makes a Clear reached again from inside harmless.
        std::vector<Connection> leaving = std::move(own);
        own.clear();
        leaving.clear();
        // A handler's captures go with it and may take other bags along, so the list of tied
        // bags can change while they are cleared: start over until every one is empty.
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->own.empty()) continue;
            children[i]->Clear();
            i = static_cast<size_t>(-1);
        }
    }

    // The connections of this bag that are still connected (tied bags not counted).
    size_t Count() const {
        return static_cast<size_t>(std::count_if(
            own.begin(), own.end(), [](const Connection& c) { return c.connected(); }));
    }
    bool Empty() const { return Count() == 0; }

private:
    std::vector<Connection> own;
    std::vector<Connections*> children;
    Connections* parent = nullptr;
    size_t pruneAt = 16;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Leaving connections disconnect as no-ops.
    ~Signal() = default;

    // Connects a handler until the returned Connection is disconnected or destroyed. An empty
    // handler connects nothing.
    [[nodiscard]] Connection Connect(Handler handler) {
        if (!handler) return {};
        uint64_t id = list->nextId++;
        list->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(handler)}));
        return Connection(list, id);
    }
    // Connects a handler for as long as the bag holds it.
    void Connect(Connections& owner, Handler handler) { owner.Add(Connect(std::move(handler))); }
    // Connects a handler for the owner's life (a component: its own bag).
    template <class Owner>
    requires requires(Owner& o) {
        { o.connections() } -> std::same_as<Connections&>;
    }
    void Connect(Owner& owner, Handler handler) {
        Connect(owner.connections(), std::move(handler));
    }

    void Invoke(Args... args) const {
        // Holding the list keeps it (and the handlers' callables) alive through the delivery,
        // even if the signal or a handler's connection goes meanwhile.
        std::shared_ptr<List> current = list;
        if (current->slots.empty()) return;
        std::vector<std::shared_ptr<Slot>> snapshot = current->slots;
        for (const auto& slot : snapshot) slot->call(args...);
    }

    size_t Count() const { return list->slots.size(); }
    bool Empty() const { return list->slots.empty(); }
    // Disconnects every handler, whoever owns it; their owners' Connection values go idle.
    void DisconnectAll() {
        // The handlers (and what they hold) go after the list is consistent again.
        std::vector<std::shared_ptr<Slot>> leaving = std::move(list->slots);
        list->slots.clear();
    }

private:
    struct Slot {
        uint64_t id;
        Handler call;
    };
    struct List : signal_detail::ListBase {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 1;
        void Remove(uint64_t id) override {
            auto it = std::find_if(slots.begin(), slots.end(),
                                   [id](const std::shared_ptr<Slot>& s) { return s->id == id; });
            if (it == slots.end()) return;
            // The handler may hold connections of its own; it goes once the list is
            // consistent again, so their disconnects find it whole.
            std::shared_ptr<Slot> leaving = std::move(*it);
            slots.erase(it);
        }
        bool Has(uint64_t id) const override {
            return std::any_of(slots.begin(), slots.end(),
                               [id](const std::shared_ptr<Slot>& s) { return s->id == id; });
        }
    };
    std::shared_ptr<List> list = std::make_shared<List>();
};

}  // namespace engine
