#pragma once
// The drawing screen's objects, as the scene sets them; the logic lives in DrawViewController.
// Show and Hide switch the screen's root, the canvas and the gun together; the home overlay
// fades the screen in through the root's canvas group.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
struct Sprite;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

class PointerListener;

class DrawView : public engine::Component {
public:
    // The screen's root; its canvas group fades the screen.
    engine::GameObject* bg = nullptr;
    // The root of the lessons' highlights, words and dimming, laid out like bg; nullptr when
    // they hang under bg.
    engine::GameObject* lessons = nullptr;
    // The canvas object; activating it enables the canvas.
    engine::GameObject* drawable = nullptr;
    engine::ui::Button* brushWidth = nullptr;
    engine::ui::Button* brushColor = nullptr;
    engine::ui::Button* brushType = nullptr;
    engine::ui::Button* watchAdForErase = nullptr;
    // On the screen; nothing is attached to it.
    engine::ui::Button* store = nullptr;
    engine::ui::Button* brushOn = nullptr;
    engine::ui::Button* done = nullptr;
    // The done button's pulse, on while the component is enabled.
    engine::Animator* doneAnimator = nullptr;
    engine::ui::Button* resetBtn = nullptr;
    engine::ui::Image* refImg = nullptr;
    engine::SpriteRenderer* outline = nullptr;
    engine::SpriteRenderer* screenCap = nullptr;
    // The gun in the world, mirrored for left-handed play.
    engine::GameObject* brush = nullptr;
    engine::Animator* emojiAnimator = nullptr;
    engine::ui::Image* emoji = nullptr;
    engine::ui::Image* charIcon = nullptr;
    engine::GameObject* handAnim = nullptr;
    PointerListener* cancelBtn = nullptr;
    engine::GameObject* drawOB = nullptr;
    engine::GameObject* fillOB = nullptr;
    engine::GameObject* fillHandOB = nullptr;
    // Under fillHandOB, hidden until a hold of the fill lesson ends too soon: says how long.
    engine::GameObject* fillRetryOB = nullptr;
    std::vector<engine::ui::Button*> obButtons;
    std::vector<engine::ui::Button*> ob2Buttons;
    engine::GameObject* ob1ButtonHighlight = nullptr;
    engine::GameObject* ob2ButtonHighlight = nullptr;
    engine::GameObject* obOverlayBG = nullptr;
    engine::GameObject* obOverlayBG2 = nullptr;
    engine::ui::Button* obMediumSize = nullptr;
    engine::ui::Button* obFillSize = nullptr;
    engine::SpriteRenderer* fillOBImage = nullptr;
    // The controls that change sides for left-handed play: each is mirrored about its
    // parent's middle while "LeftHandControl" is 1.
    std::vector<engine::ui::RectTransform*> handedControls;

    // --- Read-only views of the fields -----------------------------------------------------
    engine::ui::CanvasGroup* CanvasGroup() const;
    engine::ui::Button* BrushWidthBtn() const { return brushWidth; }
    engine::ui::Button* BrushColorBtn() const { return brushColor; }
    engine::ui::Button* BrushTypeBtn() const { return brushType; }
    engine::ui::Button* WatchAdForErase() const { return watchAdForErase; }
    engine::ui::Button* BrushOn() const { return brushOn; }
    engine::ui::Button* Done() const { return done; }
    engine::Animator* DoneAnimator() const { return doneAnimator; }
    engine::ui::Button* ResetButton() const { return resetBtn; }
    engine::SpriteRenderer* Outline() const { return outline; }
    engine::SpriteRenderer* ScreenCap() const { return screenCap; }
    engine::GameObject* Brush() const { return brush; }
    engine::Animator* EmojiAnimator() const { return emojiAnimator; }
    engine::ui::Image* Emoji() const { return emoji; }
    engine::ui::Image* CharIcon() const { return charIcon; }
    engine::GameObject* HandAnim() const { return handAnim; }
    PointerListener* CancelBtn() const { return cancelBtn; }
    engine::GameObject* DrawOB() const { return drawOB; }
    engine::GameObject* FillOB() const { return fillOB; }
    engine::GameObject* FillHandOB() const { return fillHandOB; }
    const std::vector<engine::ui::Button*>& OBButtons() const { return obButtons; }
    const std::vector<engine::ui::Button*>& OB2Buttons() const { return ob2Buttons; }
    engine::GameObject* OB1ButtonHighlight() const { return ob1ButtonHighlight; }
    engine::GameObject* OB2ButtonHighlight() const { return ob2ButtonHighlight; }
    engine::GameObject* OBOverlayBG() const { return obOverlayBG; }
    engine::GameObject* OBOverlayBG2() const { return obOverlayBG2; }
    engine::ui::Button* OBMediumSize() const { return obMediumSize; }
    engine::ui::Button* OBFillSize() const { return obFillSize; }
    engine::SpriteRenderer* FillOBImage() const { return fillOBImage; }

    // Activates the root, the canvas and the gun.
    void Show();
    // Deactivates the same three.
    void Hide();
    // The reference picture and the second renderer show the tattoo; the outline renderer its
    // outline.
    void Init(std::shared_ptr<engine::Sprite> refImg, std::shared_ptr<engine::Sprite> outline);
};
