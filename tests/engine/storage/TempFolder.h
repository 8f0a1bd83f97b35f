#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Tests never touch the player's real data folder.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace storagetest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-storage-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    // A test may have taken the folder's write permission away; it is given back first.
    ~TempFolder() {
        std::error_code error;
        if (path.empty()) return;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace storagetest
