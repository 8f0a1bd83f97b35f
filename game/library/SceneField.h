#pragma once
// A scene reference by name, as a scene's settings hold it. Converts to its name (empty for
// no scene); two are equal when their names are; the hash is the name's.
#include <functional>
#include <string>

namespace VantorLibrary {

struct SceneField {
    std::string m_sceneName;

    const std::string& SceneName() const { return m_sceneName; }
    operator const std::string&() const { return m_sceneName; }
    bool operator==(const SceneField& other) const { return m_sceneName == other.m_sceneName; }
};

}  // namespace VantorLibrary

template <>
struct std::hash<VantorLibrary::SceneField> {
    size_t operator()(const VantorLibrary::SceneField& field) const noexcept {
        return std::hash<std::string>{}(field.m_sceneName);
    }
};
