#pragma once
// Typed reads from one catalogue file, for the content loader. A read that finds a missing
// field, a wrong type, an unknown enumeration name or a picture that does not exist throws
// CatalogueError naming the entry; the loader catches it at the entry's boundary, reports it
// once and goes on with the next entry.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/content/DynamicSprite.h"

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CatalogueReader {
public:
    CatalogueReader(std::string fileName, engine::Resources& resources,
                    std::vector<std::string>& errors)
        : fileName(std::move(fileName)), resources(resources), errors(errors) {}

    // One log line naming the file and the entry, kept in the error list too.
    void Report(const std::string& problem);

    const nlohmann::json& Field(const nlohmann::json& entry, const char* key,
                                const std::string& where) const;
    const nlohmann::json& Array(const nlohmann::json& entry, const char* key,
                                const std::string& where) const;
    std::string String(const nlohmann::json& entry, const char* key,
                       const std::string& where) const;
    float Number(const nlohmann::json& entry, const char* key, const std::string& where) const;
    int Int(const nlohmann::json& entry, const char* key, const std::string& where) const;
    bool Bool(const nlohmann::json& entry, const char* key, const std::string& where) const;

    // An enumeration written by name; `names` lists them in value order.
    template <class E, size_t N>
    E Enum(const nlohmann::json& entry, const char* key, const std::string& where,
           const std::array<const char*, N>& names) const {
        std::string text = String(entry, key, where);
        for (size_t i = 0; i < N; ++i) {
            if (text == names[i]) return static_cast<E>(i);
        }
        throw CatalogueError(Where(where, key) + ": unknown value '" + text + "'");
    }

    // A resource reference object {"path": "Resources/<folder>/<name>.png"}, bound to the
    // resources; an empty path means no picture.
    DynamicSprite PictureReference(const nlohmann::json& entry, const char* key,
                                   const std::string& where) const;
    // A plain resource path "<folder>/<name>" of a picture that must exist.
    std::string PicturePath(const nlohmann::json& entry, const char* key,
                            const std::string& where) const;

    engine::Resources& Source() const { return resources; }

    static std::string Where(const std::string& where, const char* key);
    static std::string Where(const std::string& where, const char* key, size_t index);

private:
    void RequirePicture(const std::string& resourcePath, const std::string& where) const;

    std::string fileName;
    engine::Resources& resources;
    std::vector<std::string>& errors;
};
