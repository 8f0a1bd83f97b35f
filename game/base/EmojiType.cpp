#include "game/base/EmojiType.h"

std::string EmojiTypeName(EmojiType type) {
    switch (type) {
        case EmojiType::Love: return "Love";
        case EmojiType::Like: return "Like";
        case EmojiType::Annoyed: return "Annoyed";
        case EmojiType::Mad: return "Mad";
    }
    // Out-of-range values travel too (the drawing screen leaves its picture as it was).
    return std::to_string(static_cast<int>(type));
}
