#pragma once
// What a killed or finished run left in its data folder, for the crash-consistency tests: the
// stored values of a few keys as text, and the save points a fault-injection run wrote down.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace e2e {

using Values = std::map<std::string, std::string>;

// Each key's stored value as a script or a trace shows it, "(absent)" for a missing key.
template <typename Keys>
Values ReadValues(const std::filesystem::path& data, const Keys& keys) {
    auto store = engine::KeyValueStore::Open(data);
    Values values;
    for (const char* key : keys) {
        std::optional<engine::KeyValueStore::Value> value = store->Get(key);
        values[key] = value ? engine::KeyValueStore::ToText(*value) : "(absent)";
    }
    return values;
}

inline std::string Describe(const Values& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + value + " ";
    return text;
}

inline std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace e2e
