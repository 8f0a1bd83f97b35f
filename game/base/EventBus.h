#pragma once
// A publish/subscribe bus keyed by message type, behind the GameEvents facade.
//
// Each message type is an engine::Signal, so the bus keeps the signal's rules (Signal.h):
//   - Publish is synchronous: it returns after every subscriber of that type has run, in the
//     order the subscriptions were made.
//   - A handler that publishes runs that inner delivery to completion before the outer one
//     goes on with its next subscriber.
//   - Changes during a delivery take effect after it: a handler subscribed meanwhile hears
//     from the next publish of its type on; one dropped meanwhile still hears this one.
//   - Every subscription has an owner (a component, or a Connections bag) and ends with it; it
//     also ends with the bus.
//   - A handler that throws is reported as one Exception line naming the message; the other
//     subscribers still run.
//   - A message nobody subscribed to is dropped (it still reaches the trace).
//
// A message type is a small value with `static constexpr const char* name`; when it carries
// fields it also has `nlohmann::json ToJson() const`, which writes them by name for the trace.
// Each subscriber gets a const reference to one copy made at publish time; the copy lives
// only for the delivery. Do not store a reference to it.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

class EventBus {
public:
    template <class T>
    using Handler = std::function<void(const T&)>;

    // traceTo: the engine whose trace hears every published message; none for no trace.
    explicit EventBus(engine::Engine* traceTo = nullptr) : tracer(traceTo) {}
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class T>
    void Subscribe(engine::Connections& owner, Handler<T> handler) {
        if (!handler) return;
        ChannelOf<T>().signal.Connect(
            owner, [handler = std::move(handler)](const T& message) { Deliver(handler, message); });
    }

    template <class T>
    void Publish(const T& message) {
        if (tracer && tracer->tracing())
            tracer->Trace("message", {{"name", T::name}, {"fields", FieldsOf(message)}});
        auto found = channels.find(std::type_index(typeid(T)));
        if (found == channels.end()) return;
        const T copy = message;
        static_cast<Channel<T>&>(*found->second).signal.Invoke(copy);
    }

    template <class T>
    size_t SubscriberCount() const {
        auto found = channels.find(std::type_index(typeid(T)));
        return found == channels.end() ? 0
                                       : static_cast<Channel<T>&>(*found->second).signal.Count();
    }

    template <class T>
    static nlohmann::json FieldsOf(const T& message) {
        if constexpr (requires { message.ToJson(); })
            return message.ToJson();
        else
            return nlohmann::json::object();
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class T>
    struct Channel : ChannelBase {
        engine::Signal<const T&> signal;
    };

    template <class T>
    Channel<T>& ChannelOf() {
        auto& slot = channels[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Channel<T>>();
        return static_cast<Channel<T>&>(*slot);
    }

    template <class T>
    static void Deliver(const Handler<T>& handler, const T& message) {
        try {
            handler(message);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("a handler of ") + T::name + " failed: " +
                                   e.what());
        } catch (...) {
            engine::Log::Exception(std::string("a handler of ") + T::name +
                                   " failed with an unknown error");
        }
    }

    engine::Engine* tracer;
    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> channels;
};
