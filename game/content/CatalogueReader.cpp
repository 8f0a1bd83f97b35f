/*
 * Reads typed values from parsed JSON and turns unusable ones into a CatalogueError that carries
 * the path to the value. The typed reads fetch through Field, then test the JSON type before
 * converting. Picture reads also require the image file to exist on disk. The reads only throw;
 * Report is what logs a problem and adds it to the caller's error list.
 */
#include "game/content/CatalogueReader.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

void CatalogueReader::Report(const std::string& problem) {
    std::string line = "Content: " + fileName + ": " + problem;
    engine::Log::Error(line);
    // The line is moved away here, so logging has to come first.
    errors.push_back(std::move(line));
}

// Builds the path shown in errors: "list[2]" and "name" give "list[2].name", while an empty prefix
// gives just "name".
std::string CatalogueReader::Where(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

std::string CatalogueReader::Where(const std::string& where, const char* key, size_t index) {
    return Where(where, key) + "[" + std::to_string(index) + "]";
}

// The result refers into `entry`, which must outlive it. A key holding null counts as present here
// and fails in the typed read's own check.
const nlohmann::json& CatalogueReader::Field(const nlohmann::json& entry, const char* key,
                                             const std::string& where) const {
    if (!entry.is_object())
        throw CatalogueError((where.empty() ? "the file" : where) + ": not an object");
    auto found = entry.find(key);
    if (found == entry.end()) throw CatalogueError(Where(where, key) + ": missing");
    return *found;
}

const nlohmann::json& CatalogueReader::Array(const nlohmann::json& entry, const char* key,
                                             const std::string& where) const {
    const nlohmann::json& value = Field(entry, key, where);
    if (!value.is_array()) throw CatalogueError(Where(where, key) + ": not a list");
    return value;
}

std::string CatalogueReader::String(const nlohmann::json& entry, const char* key,
                                    const std::string& where) const {
    const nlohmann::json& value = Field(entry, key, where);
    if (!value.is_string()) throw CatalogueError(Where(where, key) + ": not a text");
    return value.get<std::string>();
}

float CatalogueReader::Number(const nlohmann::json& entry, const char* key,
                              const std::string& where) const {
    const nlohmann::json& value = Field(entry, key, where);
    // Whole numbers pass too, so 3 reads as 3.0.
    if (!value.is_number()) throw CatalogueError(Where(where, key) + ": not a number");
    return value.get<float>();
}

int CatalogueReader::Int(const nlohmann::json& entry, const char* key,
                         const std::string& where) const {
    const nlohmann::json& value = Field(entry, key, where);
    // A number written as 3.0 is stored as floating point and is refused here.
    if (!value.is_number_integer())
        throw CatalogueError(Where(where, key) + ": not a whole number");
    // Read wide first, so that 3000000000 is reported as out of range instead of being narrowed to
    // a wrong int.
    long long number = value.get<long long>();
    if (number < INT32_MIN || number > INT32_MAX)
        throw CatalogueError(Where(where, key) + ": out of range");
    return static_cast<int>(number);
}

bool CatalogueReader::Bool(const nlohmann::json& entry, const char* key,
                           const std::string& where) const {
    const nlohmann::json& value = Field(entry, key, where);
    if (!value.is_boolean()) throw CatalogueError(Where(where, key) + ": not true or false");
    return value.get<bool>();
}

DynamicSprite CatalogueReader::PictureReference(const nlohmann::json& entry, const char* key,
                                                const std::string& where) const {
    std::string at = Where(where, key);
    // The nested read gets the extended path, so a missing "path" under "icon" is reported as
    // "icon.path".
    std::string path = String(Field(entry, key, where), "path", at);
    DynamicSprite picture(path, &resources);
    // No picture is a valid choice here, so it returns before the file check; PicturePath refuses
    // an empty path.
    if (path.empty()) return picture;
    if (picture.ResourcePath().empty())
        throw CatalogueError(at + ": '" + path + "' has no Resources folder");
    RequirePicture(picture.ResourcePath(), at);
    return picture;
}

std::string CatalogueReader::PicturePath(const nlohmann::json& entry, const char* key,
                                         const std::string& where) const {
    std::string path = String(entry, key, where);
    std::string at = Where(where, key);
    if (path.empty()) throw CatalogueError(at + ": empty picture path");
    RequirePicture(path, at);
    return path;
}

void CatalogueReader::RequirePicture(const std::string& resourcePath,
                                     const std::string& where) const {
    std::filesystem::path file = resources.TextureFile(resourcePath);
    // With an error code the lookup does not throw a filesystem error; a failed lookup counts as a
    // missing picture and is reported with its entry.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
        throw CatalogueError(where + ": no picture '" + resourcePath + "' (expected at '" +
                             file.string() + "')");
}
