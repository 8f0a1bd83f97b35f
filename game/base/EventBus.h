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
// fields it also has `void WriteFields(nlohmann::json& fields) const`, which writes them by
// name for the trace. Only its definition needs the JSON library, so the messages' trace form
// lives in one source file and the headers carry the forward declaration alone.
// Each subscriber gets a const reference to one copy made at publish time; the copy lives
// only for the delivery. Do not store a reference to it.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <nlohmann/json_fwd.hpp>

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
            TraceMessage(*tracer, T::name, &message, FieldWriterOf<T>());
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

    // Writes a message's fields into an object; none for a message without fields.
    using FieldWriter = void (*)(const void* message, nlohmann::json& fields);

    template <class T>
    static FieldWriter FieldWriterOf() {
        if constexpr (requires(const T& message, nlohmann::json& fields) {
                          message.WriteFields(fields);
                      })
            return [](const void* message, nlohmann::json& fields) {
                static_cast<const T*>(message)->WriteFields(fields);
            };
        else
            return nullptr;
    }

    // The trace event {"type":"message","name","fields"} of one published message.
    static void TraceMessage(engine::Engine& to, const char* name, const void* message,
                             FieldWriter writeFields);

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
