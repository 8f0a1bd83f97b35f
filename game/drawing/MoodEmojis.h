#pragma once
// The pictures the drawing screen's live reaction shows for a mood. The studio's customers own
// them; the drawing screen sees only this face, so it needs nothing else of the studio.
#include <memory>

namespace engine {
struct Sprite;
}  // namespace engine

class MoodEmojis {
public:
    // One picture of the mood, at random; none when the scene set none.
    virtual std::shared_ptr<engine::Sprite> LoveEmoji() = 0;
    virtual std::shared_ptr<engine::Sprite> LikeEmoji() = 0;
    virtual std::shared_ptr<engine::Sprite> AnnoyedEmoji() = 0;
    virtual std::shared_ptr<engine::Sprite> MadEmoji() = 0;

protected:
    ~MoodEmojis() = default;
};
