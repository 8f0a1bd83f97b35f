#pragma once
// One PNG for reviewing the generated art: every tattoo as reference, outline and mask side by
// side with its name, then every other picture in a grid.
#include <string>

namespace artgen {

class ContactSheet {
public:
    // Reads <outDir>/Resources; only pictures whose relative path starts with `filter` are shown.
    // Returns an empty string on success, else the reason.
    static std::string Make(const std::string& outDir, const std::string& sheetPath,
                            const std::string& filter);
};

}  // namespace artgen
