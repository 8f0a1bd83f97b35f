#pragma once
// A list of listeners that a control calls when something happens (a click, a new value).
//
// Delivery order is the order the listeners were added. Changes to the list during a delivery
// take effect after it: a listener removed while the event runs (even by itself) is still
// called in that delivery if its turn has not come, and one added is first called next time.
// A listener's callable stays alive until its call returns, even when it removes itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; ids are never 0 and never reused by one event.
    ListenerId AddListener(Listener listener) {
        ListenerId id = nextId++;
        listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    // False when no listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (it->id == id) {
                listeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t listenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Listener>> snapshot;
        snapshot.reserve(listeners.size());
        for (const Entry& e : listeners) snapshot.push_back(e.call);
        for (const auto& call : snapshot)
            if (*call) (*call)(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> call;
    };
    std::vector<Entry> listeners;
    ListenerId nextId = 1;
};

}  // namespace engine::ui
