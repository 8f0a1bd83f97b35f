#pragma once
// Every finished drawing is kept: one folder per customer visit under "<data folder>/TDS/",
// named by a fresh GUID (32 lower-case hex digits), holding a "Setup" file whose whole text is
// the id of the customer who wore it, and one PNG file per drawing named by another GUID,
// without extension. Beside each picture, "<picture>.strokes" holds the drawing's stroke log
// (game/drawing/StrokeLog.h), which its time-lapse plays; only "Setup" and the pictures count
// as the customer's files.
//
// The store is bounded: only the newest customers' folders are kept (the build settings'
// savedCustomersLimit, by the time a folder last changed), the oldest go when a new one is
// saved and at start-up.
//
// CustomerReturned can hand back a saved customer who still has a free skin area, with the
// drawings they already carry; the next TattooCompleted then adds to that customer's folder.
// The studio of this game does not call it.
//
// Writing happens on the frame thread with the fast PNG settings (a few milliseconds for a
// 512 x 512 drawing). A new customer's folder is written aside, as "<guid>.partial", and moved
// into place whole, so a folder under its GUID always holds its "Setup" and its picture; a
// picture added to a returning customer's folder is written beside its name and renamed over
// it. Whatever a stopped save left behind (a ".partial" folder, a temporary file) is removed
// when the store starts. Anything else kept per visit belongs in the folder before it moves.
// A drawing that cannot be written is logged once and dropped: the game goes on.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/gfx/Texture.h"

namespace engine {
class Engine;
}  // namespace engine

class Character;

class ReturningCustomers {
public:
    // Tries to pick a saved customer this many times before giving up.
    static constexpr int returnTries = 15;

    // The folder of the saved customer who came back for this visit, with a trailing "/";
    // empty for a new customer.
    std::string selectedCharacter;
    // The store's root: the data folder followed by "/TDS/"; empty without a data folder.
    std::string directoryPath;
    // The customer in the chair, from the last CharacterSelected.
    std::string currentId;
    // Only identifies the customer; it goes when the customer leaves, so never dereference it
    // after the visit.
    Character* character = nullptr;

    // What a folder being written carries after its GUID until it is moved into place.
    static constexpr const char* partialMark = ".partial";

    // Subscribes to CharacterSelected, finds the root under the engine's data folder, removes
    // what an interrupted save left there and trims the store to its limit.
    void Init(engine::Engine& engine);
    // Saves a finished drawing. False, after one log line, when nothing could be written (no
    // texture, no data folder, a full disk, an unwritable folder).
    // The stroke log, when given, goes beside the picture; a log that cannot be written is
    // logged and the picture is kept.
    bool TattooCompleted(const engine::Texture* tattoo, const std::vector<uint8_t>& strokeLog = {});
    // The picture file the last TattooCompleted wrote; empty before one succeeded.
    std::filesystem::path lastSaved;
    // A saved customer's id with their drawings, or none. Folders whose "Setup" or pictures
    // cannot be read are passed over.
    std::optional<std::string> CustomerReturned(
        std::vector<std::shared_ptr<engine::Texture>>& tattoos);

private:
    std::string NewGuid();
    void RemoveLeftovers() const;
    // Removes the oldest customer folders beyond the limit.
    void Trim() const;
    std::size_t Limit() const;
    // selectedCharacter when it names a customer folder directly inside the root.
    std::optional<std::filesystem::path> SelectedFolder() const;

    engine::Engine* engine = nullptr;
    // The CharacterSelected handler; it goes with this object.
    engine::Connections subscriptions;
};
