#pragma once
// The desktop's clipboard and browser through SDL. Addresses that are not http or https are
// refused by the engine's own check before SDL sees them. The clipboard needs SDL's video;
// without it the in-memory clipboard of the engine's platform stands in.
#include <string>

#include "engine/core/Platform.h"

namespace frontend {

class SdlPlatform : public engine::Platform {
public:
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() const override;
    void OpenURL(const std::string& url) override;
};

}  // namespace frontend
