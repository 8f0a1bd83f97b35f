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
// Saving is split so that no frame waits for the disk. When the results screen opens, the
// drawing is final: Stage hands a copy of it, its stroke log and the wearer's id to the engine's
// worker, which encodes the picture (the fast PNG settings) and writes the three files, each
// synced, into the staging folder "<root>/Staged.partial". TattooCompleted, on Play, waits for
// that report (it is normally long done), then only renames: the files to their GUID names and
// the staging folder to its GUID, so a folder under its GUID always holds its "Setup" and its
// picture; a returning customer's picture and stroke log are renamed into their folder. The
// folders' entries are synced on the worker afterwards; a rename is whole at once for anything
// that reads the disk later, a kill included. A drawing that was not staged, or that differs from
// the one staged, is written the same way on the frame loop.
//
// Whatever a stopped save left behind (a ".partial" folder, a temporary file) is removed when
// the store starts; a staging folder nobody took (the game was closed on the results screen)
// goes silently. Anything else kept per visit belongs in the folder before it moves. A drawing
// that cannot be written is logged once, when TattooCompleted takes the report, and dropped:
// the game goes on.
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
    // The folder under the root where the worker writes the drawing the results screen shows.
    static constexpr const char* stagingName = "Staged.partial";

    // Subscribes to CharacterSelected, finds the root under the engine's data folder, removes
    // what an interrupted save left there and trims the store to its limit.
    void Init(engine::Engine& engine);
    // Saves a finished drawing. False, after one log line, when nothing could be written (no
    // texture, no data folder, a full disk, an unwritable folder).
    // The stroke log, when given, goes beside the picture; a log that cannot be written is
    // logged and the picture is kept.
    bool TattooCompleted(const engine::Texture* tattoo, const std::vector<uint8_t>& strokeLog = {});
    // Starts writing a finished drawing aside on the worker, for the TattooCompleted of the
    // same drawing, stroke log and wearer to take. Without a data folder or a worker, nothing
    // is staged and TattooCompleted writes everything itself.
    void Stage(const engine::Texture& tattoo, std::vector<uint8_t> strokeLog);
    // Whether a staged drawing waits for its TattooCompleted.
    bool Staged() const { return staged != nullptr; }
    // Waits until the staged drawing's files are written (or have failed). Play calls it before
    // it commits the level, so the files reach the disk before the level whatever the worker's
    // pace, and a kill between the two leaves only the staging folder the next start removes.
    void FinishStaging() const;
    // The picture file the last TattooCompleted wrote; empty before one succeeded.
    std::filesystem::path lastSaved;
    // A saved customer's id with their drawings, or none. Folders whose "Setup" or pictures
    // cannot be read are passed over.
    std::optional<std::string> CustomerReturned(
        std::vector<std::shared_ptr<engine::Texture>>& tattoos);

private:
    struct Staging;
    // The worker's part: the folder, then the encoded picture, "Setup" and the stroke log, each
    // synced. Runs on the worker or, for a drawing not staged, on the frame loop.
    static void WriteAside(Staging& staging);
    std::string NewGuid();
    void RemoveLeftovers() const;
    // Removes the oldest customer folders beyond the limit.
    void Trim() const;
    std::size_t Limit() const;
    // selectedCharacter when it names a customer folder directly inside the root.
    std::optional<std::filesystem::path> SelectedFolder() const;

    engine::Engine* engine = nullptr;
    // The drawing being written aside, and the worker's report on it.
    std::shared_ptr<Staging> staged;
    // The CharacterSelected handler; it goes with this object.
    engine::Connections subscriptions;
};
