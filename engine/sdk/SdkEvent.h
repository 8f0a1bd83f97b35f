#pragma once
// A multicast callback list, as the outside SDKs and the game's outcome lists expose them.
// Handlers are called in the order they were added. Each handler is added under an owner key
// (usually the subscriber's address); Remove takes out every handler of that owner, so a
// subscriber that removes before adding never ends up in the list twice. Add also returns a
// handle, unique in the process, that RemoveHandle takes out alone.
//
// Invoke calls the handlers that were in the list when it began: a handler added during a
// call is first heard on the next one, and one removed during a call still hears this one.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Shared by every kind of list, so one handle never names handlers of two lists.
inline int NextSdkEventHandle() {
    static int last = 0;
    return ++last;
}

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    using Handle = int;

    Handle Add(const void* owner, Handler handler) {
        Handle handle = NextHandle();
        handlers.push_back({owner, handle, std::move(handler)});
        return handle;
    }
    void RemoveHandle(Handle handle) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [handle](const Entry& e) { return e.handle == handle; }),
                       handlers.end());
    }
    void Remove(const void* owner) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [owner](const Entry& e) { return e.owner == owner; }),
                       handlers.end());
    }
    bool Has(const void* owner) const {
        return std::any_of(handlers.begin(), handlers.end(),
                           [owner](const Entry& e) { return e.owner == owner; });
    }
    int Count() const { return static_cast<int>(handlers.size()); }
    void Clear() { handlers.clear(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = handlers;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handle handle;
        Handler handler;
    };
    static Handle NextHandle() { return NextSdkEventHandle(); }
    std::vector<Entry> handlers;
};

}  // namespace engine
