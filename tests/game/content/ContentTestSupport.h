#pragma once
// Small asset folders and log capture for the content tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Texture.h"

// A throw-away assets folder laid out as the build lays out its own: Resources/<path>.png
// and config/<name>.json.
class TestAssetFolder {
public:
    TestAssetFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-content-XXXXXX");
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~TestAssetFolder() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    TestAssetFolder(const TestAssetFolder&) = delete;
    TestAssetFolder& operator=(const TestAssetFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }

    // A 2 × 2 picture whose first pixel's red channel tells versions apart.
    void AddPicture(const std::string& resourcePath, uint8_t red = 255) {
        std::filesystem::path file = root / "Resources" / (resourcePath + ".png");
        std::filesystem::create_directories(file.parent_path());
        engine::Texture texture(2, 2);
        std::vector<engine::Color32> pixels(4, engine::Color32{red, 0, 0, 255});
        texture.SetPixels32(pixels);
        engine::WritePngFile(texture, file);
    }
    void WriteCatalogue(const std::string& name, const std::string& text) {
        std::filesystem::path file = root / "config" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteCatalogue(const std::string& name, const nlohmann::json& json) {
        WriteCatalogue(name, json.dump(2));
    }

private:
    std::filesystem::path root;
};

// The error lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        id = engine::Log::AddListener([this](engine::LogKind kind, const std::string& text) {
            if (kind == engine::LogKind::Error) errors.push_back(text);
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;

private:
    int id = 0;
};
