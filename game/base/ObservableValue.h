#pragma once
// A value that tells its listeners when it changes. Setting the value it already holds tells
// nobody. Listeners run in the order they were added; one added while they run is first told
// of the next change.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class ObservableValue {
public:
    using Listener = std::function<void(const T&)>;

    ObservableValue() = default;
    explicit ObservableValue(T initial) : current(std::move(initial)) {}

    const T& Value() const { return current; }

    void SetValue(T value) {
        if (value == current) return;
        current = std::move(value);
        auto snapshot = listeners;
        for (const auto& entry : snapshot) (*entry.call)(current);
    }

    // Returns an id for Unsubscribe; ids are never 0.
    int Subscribe(Listener listener) {
        if (!listener) return 0;
        listeners.push_back({nextId, std::make_shared<Listener>(std::move(listener))});
        return nextId++;
    }
    void Unsubscribe(int id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (it->id == id) {
                listeners.erase(it);
                return;
            }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> call;
    };
    T current{};
    std::vector<Entry> listeners;
    int nextId = 1;
};
