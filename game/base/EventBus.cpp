/*
 * Turns a published message into a trace event, reading its untyped pointer only through the given
 * field writer.
 */
#include "game/base/EventBus.h"

#include <nlohmann/json.hpp>

void EventBus::TraceMessage(engine::Engine& to, const char* name, const void* message,
                            FieldWriter writeFields) {
    // Starting from an object makes a message without fields trace as {} instead of null.
    nlohmann::json fields = nlohmann::json::object();
    if (writeFields) writeFields(message, fields);
    to.Trace("message", {{"name", name}, {"fields", std::move(fields)}});
}
