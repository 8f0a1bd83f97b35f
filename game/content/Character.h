#pragma once
// The component on each customer object: who the customer is, the speech bubble with the
// wanted tattoo, the animator and the two animation sets (the customer's walk and the
// chair's), and the skin areas that can carry a tattoo.
//
// Our customers are flat pictures, so a skin area is a small sprite renderer on the body: it
// stays hidden until a finished drawing is put on it (its material's main texture), and then
// the customer walks out wearing it.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

class Character : public engine::Component {
public:
    std::string charName;
    std::string id;
    engine::SpriteRenderer* bubbleImg = nullptr;
    engine::SpriteRenderer* refTattoo = nullptr;
    engine::Animator* anim = nullptr;
    std::shared_ptr<const engine::AnimatorOverrideController> chairAnimation;
    std::shared_ptr<const engine::AnimatorOverrideController> charAnimation;
    std::vector<engine::SpriteRenderer*> tattoos;
    // The body part each skin area belongs to, beyond the square the drawing screen paints:
    // its picture above that square and the one below it, beside `tattoos` (either may be
    // none).
    struct BodyAround {
        std::shared_ptr<engine::Sprite> above;
        std::shared_ptr<engine::Sprite> below;
    };
    std::vector<BodyAround> bodyAround;
    std::shared_ptr<engine::Sprite> charIcon;
    bool isVip = false;

    const std::string& CharName() const { return charName; }
    const std::string& Id() const { return id; }
    engine::SpriteRenderer* BubbleImage() const { return bubbleImg; }
    engine::SpriteRenderer* RefTattoo() const { return refTattoo; }
    engine::Animator* Animator() const { return anim; }
    const std::shared_ptr<const engine::AnimatorOverrideController>& ChairAnimation() const {
        return chairAnimation;
    }
    const std::shared_ptr<engine::Sprite>& CharIcon() const { return charIcon; }
    bool IsVip() const { return isVip; }
    int TattoosCount() const { return static_cast<int>(tattoos.size()); }
    // The skin area at `index`; none for an index outside the areas.
    engine::SpriteRenderer* GetTattoo(int index) const;
    // The area the current tattoo goes on.
    engine::SpriteRenderer* TattooRenderer() const { return GetTattoo(tattooIndex); }
    // The body around the area the current tattoo goes on; none for an index outside them.
    const BodyAround* TattooBodyAround() const;
    int TattooIndex() const { return tattooIndex; }
    void SetTattooIndex(int index) { tattooIndex = index; }

protected:
    // The customer's own clips replace the shared walk's.
    void Start() override;

private:
    int tattooIndex = 0;
};
