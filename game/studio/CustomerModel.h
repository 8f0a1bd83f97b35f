#pragma once
// What stands for the customer prefabs and the chair's animation set in our engine, which has
// no prefabs: the customer object built from a catalogue record, with its pictures, speech
// bubble, skin areas and animation sets.
//
// Customer object tree (positions in the model's space, 100 px per unit, the chair's
// customer anchor at the origin; "Body" is drawn with its pivot between the feet):
//   <id>                 Animator, Character, AnimStateListener; moved and scaled by the walk
//     Body               the pose picture (stand, walk_a, walk_b, sit)
//       Tattoo_<i>       skin area i: hidden until it wears a finished drawing
//     Bubble             the speech bubble, hidden until the customer sits
//       RefTattoo        the wanted tattoo inside the bubble
//
// The walk's state machine, shared by every customer through an override set of their own
// pictures (layer "Base"):
//   Offstage --WalkIn--> WalkIn --(end)--> Seated --WalkOut--> WalkOut --(end)--> Gone
// WalkIn carries event 1 once the customer sits, WalkOut event 4 once the customer is out of
// the door. "WalkIn" and "WalkOut" are triggers from any state, so a second call walks the
// customer in again. The chair plays its own "WalkIn" (it gives as the customer sits) and
// "WalkOut" (it springs back).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/math/Vector.h"
#include "game/content/CharacterTemplate.h"

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

class Character;

class CustomerModel {
public:
    // Where the walk starts and ends, from the chair's customer anchor: the door's threshold.
    static constexpr engine::Vec2 doorOffset{-4.05f, 2.79f};
    // The customer looks smaller at the door, further from the camera.
    static constexpr float doorScale = 0.8f;
    static constexpr float walkSeconds = 2.2f;
    // One walking picture lasts this long before the other foot comes up.
    static constexpr float stepSeconds = 0.18f;
    // From the stop at the chair to sitting down.
    static constexpr float sitDelay = 0.3f;
    // Drawing order of the customer's pictures; the studio's furniture and chair draw below.
    static constexpr int bodyOrder = 30;
    static constexpr int bubbleOrder = 40;

    static std::shared_ptr<const engine::AnimatorController> WalkController();
    static std::shared_ptr<const engine::AnimatorController> ChairController();
    // The chair's animation set that every customer hands the chair.
    static std::shared_ptr<const engine::AnimatorOverrideController> ChairAnimation();

    // Builds the customer as a child of `parent`, standing unseen at the door. A picture
    // that cannot be loaded has been logged by the resources; its renderer stays empty.
    static Character& Build(const CharacterTemplate& record, engine::GameObject& parent,
                            engine::Resources& resources);

    // The pictures of the body part around a skin area's picture `skin`, above and below the
    // square the drawing screen paints: "<skin>_above" and "<skin>_below".
    static std::string BodyAbove(const std::string& skin) { return skin + "_above"; }
    static std::string BodyBelow(const std::string& skin) { return skin + "_below"; }

    // The pictures that are this customer's alone (poses, skin areas and the body around
    // them), which nobody needs once they have gone.
    static std::vector<std::string> OwnPictures(const CharacterTemplate& record);
    // Every picture Build loads: the own ones, the icon and the speech bubble.
    static std::vector<std::string> Pictures(const CharacterTemplate& record);

    // Where a skin area sits on the standing body, in pixels from the anchor.
    static engine::Vec2 AreaOffset(const std::string& area);
};
