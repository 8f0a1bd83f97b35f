/*
 * Saves finished tattoos into a temporary data folder and reads the files back to check what the
 * customer store leaves on disk. Most tests build a scene, seat a customer through the
 * CharacterSelected event and save with TattooCompleted, which makes a new folder unless
 * CustomerReturned has just picked an old one. That choice sits in selectedCharacter and is used
 * up by the next save. The later tests stage a drawing first: a worker writes the files ahead, and
 * the save then only moves them if drawing, strokes and wearer are unchanged, so the customer has
 * to be seated before staging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Png.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ErrorLines.h"
#include "engine/storage/FaultPoint.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/content/Character.h"
#include "game/content/CharactersConfig.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/StrokeLog.h"
#include "game/results/ReturningCustomers.h"
#include "tests/game/studio/StudioTestSupport.h"
#include "tests/engine/core/WorkerGate.h"

namespace {

namespace fs = std::filesystem;
using studiotest::TempFolder;

// A hub over a data folder, with customers "mia" (two skin areas) and "ama" (one), and a
// customer object for each to put in the chair.
struct StoreScene {
    // Members are destroyed in reverse order, so the folder and the configuration outlive the
    // engine. The hub inside the engine keeps a pointer to the configuration, which is why it may
    // not be declared after it.
    TempFolder data;
    CharactersConfig characters;
    engine::Engine engine;
    GameManager* hub = nullptr;
    Character* mia = nullptr;
    Character* ama = nullptr;

    // The seed fixes the engine's random numbers, and with them the folder names and the customers
    // picked. Store and data folder are set before the scene loads, so they are there when the hub
    // is created.
    explicit StoreScene(uint64_t seed = 1) {
        characters.characters = {studiotest::Customer("mia", 2), studiotest::Customer("ama", 1)};
        engine.random().Seed(seed);
        engine.Set(engine::KeyValueStore::OpenInMemory());
        engine.Set(std::make_unique<engine::DataFolder>(data.Path()));
        // This builder runs when the scene is loaded and fills the hub and customer pointers,
        // which are null until then. It holds this, so the scene object must not move.
        engine.scenes().AddToBuild("Game", [this](engine::Scene& s) {
            hub = &s.CreateObject("GameManager").AddComponent<GameManager>();
            hub->charactersConfig = &characters;
            mia = &Seat(s, "mia");
            ama = &Seat(s, "ama");
        });
        engine.scenes().LoadScene("Game");
        engine.Step(1.0 / 60.0);
    }

    ReturningCustomers& store() { return *hub->returningCustomers; }
    fs::path Root() const { return data.Path() / "TDS"; }
    // Goes through the event, as the game does, so the store learns the wearer in the same way and
    // not by a direct call.
    void InChair(Character& customer) {
        GameEvents::Publish(GameEvents::CharacterSelected{&customer});
    }
    // A 4 x 4 drawing whose first pixel tells drawings apart.
    static engine::Texture Drawing(uint8_t red) {
        engine::Texture texture(4, 4);
        texture.SetPixel32(0, 0, {red, 0, 0, 255});
        return texture;
    }
    // A saved folder made by hand: "Setup" with `id` and `pictures` drawings.
    fs::path SavedFolder(const std::string& name, const std::string& id, int pictures) {
        // Picture i gets the red value 10 + i. The names are not GUIDs, so tests using this folder
        // also show that the store accepts pictures under other names. The folder's own name is
        // taken as given.
        fs::path folder = Root() / name;
        fs::create_directories(folder);
        engine::Files::WriteAtomically(folder / "Setup", id);
        for (int i = 0; i < pictures; ++i)
            engine::WritePngFile(Drawing(static_cast<uint8_t>(10 + i)),
                                 folder / ("picture" + std::to_string(i)));
        return folder;
    }

private:
    static Character& Seat(engine::Scene& s, const char* id) {
        auto& character = s.CreateObject(id).AddComponent<Character>();
        character.id = id;
        return character;
    }
};

// A folder that is missing or cannot be read gives an empty list and no exception, so an empty
// result does not prove that the folder exists. Sorting is needed because the order of a directory
// listing is not specified.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

// 32 lower-case hex digits with no dashes. Upper-case letters do not count.
bool IsGuid(const std::string& name) {
    return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(ReturningCustomers, EachFinishedTattooGetsAFolderWithTheWearersIdAndOnePicture) {
    StoreScene scene;
    // The path ends in a slash because folder names are joined to it as plain text.
    EXPECT_EQ(scene.store().directoryPath, (scene.data.Path() / "TDS").string() + "/");
    scene.InChair(*scene.mia);
    engine::Texture first = StoreScene::Drawing(200);
    ASSERT_TRUE(scene.store().TattooCompleted(&first));
    scene.InChair(*scene.ama);
    engine::Texture second = StoreScene::Drawing(100);
    ASSERT_TRUE(scene.store().TattooCompleted(&second));

    std::vector<fs::path> folders = Entries(scene.Root());
    ASSERT_EQ(folders.size(), 2u);
    std::vector<std::string> ids;
    for (const fs::path& folder : folders) {
        EXPECT_TRUE(IsGuid(folder.filename().string())) << folder;
        std::vector<fs::path> files = Entries(folder);
        ASSERT_EQ(files.size(), 2u) << folder;
        ids.push_back(engine::Files::ReadAll(folder / "Setup").value_or("?"));
        // The position of Setup depends on the picture's name: in the sorted list it comes after
        // names that begin with a digit and before those that begin with a lower-case letter.
        fs::path picture = files[0].filename() == "Setup" ? files[1] : files[0];
        EXPECT_TRUE(IsGuid(picture.filename().string())) << picture;
        std::optional<engine::Texture> read = engine::ReadPngFile(picture);
        ASSERT_TRUE(read.has_value());
        uint8_t red = read->GetPixel32(0, 0).r;
        // Folder names are random, so the order of the two customers is not known. The picture is
        // therefore matched to the id found beside it.
        EXPECT_EQ(red, ids.back() == "mia" ? 200 : 100);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"ama", "mia"}));
}

TEST(ReturningCustomers, ACustomerWithAFreeSkinAreaCanComeBackWithTheirDrawings) {
    struct ReturnCase {
        const char* id;
        int pictures;
        bool returns;
    };
    // A customer returns while there are fewer pictures than skin areas: mia has two areas, so one
    // picture leaves room and two do not, and ama's single area is free only with none. An id that
    // is not in the configuration never returns.
    for (ReturnCase c :
         {ReturnCase{"mia", 1, true}, ReturnCase{"mia", 2, false}, ReturnCase{"ama", 0, true},
          ReturnCase{"ama", 1, false}, ReturnCase{"nobody", 0, false}}) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.pictures) + " pictures");
        StoreScene scene;
        fs::path folder = scene.SavedFolder("0123456789abcdef0123456789abcdef", c.id, c.pictures);
        // The list starts with a texture already in it, to show that the call empties it even when
        // nobody comes back.
        std::vector<std::shared_ptr<engine::Texture>> tattoos{
            std::make_shared<engine::Texture>(1, 1)};
        std::optional<std::string> id = scene.store().CustomerReturned(tattoos);
        EXPECT_EQ(id.has_value(), c.returns);
        if (!c.returns) {
            EXPECT_TRUE(tattoos.empty());
            EXPECT_TRUE(scene.store().selectedCharacter.empty());
            continue;
        }
        EXPECT_EQ(*id, c.id);
        // The drawings replace the old content of the list. For ama, who has none yet, that makes
        // it empty although she does return.
        ASSERT_EQ(tattoos.size(), static_cast<size_t>(c.pictures));
        for (int i = 0; i < c.pictures; ++i)
            EXPECT_EQ(tattoos[static_cast<size_t>(i)]->GetPixel32(0, 0).r, 10 + i);
        // The chosen folder is remembered with its closing slash, ready for a file name to be
        // added. The next save reads it.
        EXPECT_EQ(scene.store().selectedCharacter, folder.string() + "/");
    }
}

TEST(ReturningCustomers, AReturnedCustomersNextDrawingJoinsTheirFolderWithoutANewSetup) {
    StoreScene scene;
    fs::path folder = scene.SavedFolder("00000000000000000000000000000001", "mia", 1);
    std::vector<std::shared_ptr<engine::Texture>> tattoos;
    ASSERT_TRUE(scene.store().CustomerReturned(tattoos).has_value());
    // Whoever the chair says, the returned customer's folder keeps its own id.
    scene.InChair(*scene.ama);
    engine::Texture drawing = StoreScene::Drawing(50);
    ASSERT_TRUE(scene.store().TattooCompleted(&drawing));

    EXPECT_EQ(Entries(scene.Root()).size(), 1u);
    // Setup, the old picture and the new one. A second folder or a second Setup would mean that
    // the save had treated her as new.
    EXPECT_EQ(Entries(folder).size(), 3u);
    EXPECT_EQ(engine::Files::ReadAll(folder / "Setup").value_or(""), "mia");
    // The choice serves one save. If it stayed, the next customer's tattoo would land in mia's
    // folder.
    EXPECT_TRUE(scene.store().selectedCharacter.empty());
    // The visit after that is a new customer again.
    ASSERT_TRUE(scene.store().TattooCompleted(&drawing));
    EXPECT_EQ(Entries(scene.Root()).size(), 2u);
}

TEST(ReturningCustomers, UnreadableFoldersArePassedOverAndAnEmptyStoreReturnsNobody) {
    StoreScene scene;
    std::vector<std::shared_ptr<engine::Texture>> tattoos;
    // Before the store's folder exists.
    EXPECT_FALSE(scene.store().CustomerReturned(tattoos).has_value());

    // "Setup" that is a folder, a folder without "Setup", and one good folder.
    fs::create_directories(scene.Root() / "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" / "Setup");
    // Neither folder gives an id: in the first, Setup is a directory and cannot be read as a file,
    // and here it does not exist.
    fs::create_directories(scene.Root() / "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    EXPECT_FALSE(scene.store().CustomerReturned(tattoos).has_value());
    scene.SavedFolder("cccccccccccccccccccccccccccccccc", "mia", 1);
    // Fifteen random tries over three folders find the good one in all but a tiny share of
    // seeds; this seed is one of them.
    std::optional<std::string> id = scene.store().CustomerReturned(tattoos);
    // If each try picks evenly, it misses with a chance of two in three, and fifteen misses in a
    // row come up about 0.23 percent of the time. A change to the seed, or to how many random
    // numbers are drawn before this point, can therefore turn the result.
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, "mia");
    EXPECT_EQ(tattoos.size(), 1u);
}

TEST(ReturningCustomers, ADrawingThatCannotBeWrittenIsDroppedAndTheNextOneIsSaved) {
    StoreScene scene;
    scene.InChair(*scene.mia);
    // No drawing and a drawing without pixels are both refused before anything is written, as the
    // listing below shows.
    EXPECT_FALSE(scene.store().TattooCompleted(nullptr));
    engine::Texture empty;
    EXPECT_FALSE(scene.store().TattooCompleted(&empty));
    EXPECT_TRUE(Entries(scene.Root()).empty());

    // Something that is not a folder stands where the store should be.
    std::ofstream(scene.Root()) << "not a folder";
    engine::Texture drawing = StoreScene::Drawing(1);
    EXPECT_FALSE(scene.store().TattooCompleted(&drawing));

    fs::remove(scene.Root());
    // The failure above must leave nothing behind that blocks a later save. Once the obstacle is
    // gone, the store creates its folder by itself.
    EXPECT_TRUE(scene.store().TattooCompleted(&drawing));
    EXPECT_EQ(Entries(scene.Root()).size(), 1u);
}

TEST(ReturningCustomers, ASelectedFolderOutsideTheStoreIsNeverWrittenTo) {
    StoreScene scene;
    TempFolder elsewhere;
    // The second and third paths begin with the store's own path as text and leave it through the
    // dots, so comparing the beginning of the string would not be enough to catch them.
    for (std::string outside :
         {elsewhere.Path().string() + "/", scene.store().directoryPath + "../",
          scene.store().directoryPath + "../../x/"}) {
        SCOPED_TRACE(outside);
        scene.store().selectedCharacter = outside;
        engine::Texture drawing = StoreScene::Drawing(1);
        // The drawing is not lost: it goes into a new folder inside the store, which makes three
        // folders after the three rounds.
        EXPECT_TRUE(scene.store().TattooCompleted(&drawing));
    }
    EXPECT_TRUE(Entries(elsewhere.Path()).empty());
    EXPECT_EQ(Entries(scene.Root()).size(), 3u);
    // The data folder holds the store and nothing else.
    EXPECT_EQ(Entries(scene.data.Path()), (std::vector<fs::path>{scene.Root()}));
}

TEST(ReturningCustomers, ARepeatedSeedNeverOverwritesASavedDrawing) {
    TempFolder shared;
    // Both rounds start from seed 7 and so draw the same names. The second finds them taken and
    // has to go on to others.
    for (uint8_t red : {uint8_t{1}, uint8_t{2}}) {
        StoreScene scene(7);
        // The scene has already worked out its path from its own temporary folder, so the data
        // folder and the path are both pointed at the shared one.
        scene.engine.Get<engine::DataFolder>() = engine::DataFolder(shared.Path());
        scene.store().directoryPath = (shared.Path() / "TDS").string() + "/";
        engine::Texture drawing = StoreScene::Drawing(red);
        ASSERT_TRUE(scene.store().TattooCompleted(&drawing));
    }
    std::vector<fs::path> folders = Entries(shared.Path() / "TDS");
    ASSERT_EQ(folders.size(), 2u);
    // Both red values must be found, 1 and 2. A single folder, or the same value twice, would mean
    // that the second save had replaced the first.
    std::vector<int> reds;
    for (const fs::path& folder : folders)
        for (const fs::path& file : Entries(folder))
            if (file.filename() != "Setup")
                reds.push_back(engine::ReadPngFile(file)->GetPixel32(0, 0).r);
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(reds, (std::vector<int>{1, 2}));
}

TEST(ReturningCustomers, WhatAStoppedSaveLeftBehindIsRemovedAtStartAndSavedFoldersStay) {
    StoreScene scene;
    fs::path kept = scene.SavedFolder(std::string(32, 'a'), "mia", 1);
    const std::string guid(32, 'b');
    // The name a folder carries while it is being filled: a GUID followed by the mark. The
    // clean-up knows it by this form, not by its content.
    fs::path partial = scene.Root() / (guid + ReturningCustomers::partialMark);
    fs::create_directories(partial);
    engine::Files::WriteAtomically(partial / "Setup", "ama");
    // A leftover of an interrupted file write, lying inside a folder that is itself complete. The
    // file has to go while the folder around it stays.
    fs::path temporary = kept / (std::string(32, 'c') + engine::Files::temporaryMark + "4242");
    std::ofstream(temporary) << "half a picture";
    // A folder of someone else's naming is not ours to remove.
    fs::create_directories(scene.Root() / "notes.partial");
    // A drawing staged for a Play that never came goes too.
    fs::path staging = scene.Root() / ReturningCustomers::stagingName;
    fs::create_directories(staging);
    engine::Files::WriteAtomically(staging / "Setup", "mia");

    // The scene has already started once, so Init is called again to run the start-up clean-up
    // over the leftovers placed here.
    scene.store().Init(scene.engine);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_FALSE(fs::exists(temporary));
    // Setup and the one picture, the same two files as before the leftover was put beside them.
    EXPECT_EQ(Entries(kept).size(), 2u);
    EXPECT_TRUE(fs::exists(scene.Root() / "notes.partial"));

    // A save now leaves only whole folders under GUID names.
    scene.InChair(*scene.ama);
    engine::Texture drawing = StoreScene::Drawing(9);
    ASSERT_TRUE(scene.store().TattooCompleted(&drawing));
    for (const fs::path& folder : Entries(scene.Root())) {
        if (folder.filename() == "notes.partial") continue;
        EXPECT_TRUE(IsGuid(folder.filename().string())) << folder;
        EXPECT_TRUE(fs::exists(folder / "Setup")) << folder;
    }
}

TEST(ReturningCustomers, OnlyTheNewestCustomersUpToTheLimitAreKept) {
    StoreScene scene;
    engine::BuildSettings settings;
    // A small limit, so that four folders are already one too many.
    settings.savedCustomersLimit = 3;
    scene.engine.Set(std::make_unique<engine::BuildSettings>(settings));
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> byAge;
    for (int i = 0; i < 4; ++i) {
        fs::path folder = scene.SavedFolder(std::string(31, 'a') + char('0' + i), "mia", 1);
        // The folders are made within moments of each other, so their ages are set by hand: 10, 9,
        // 8 and 7 hours, the first being the oldest. This comes after the files are written, since
        // adding a file would renew the folder's time.
        fs::last_write_time(folder, now - std::chrono::hours(10 - i));
        byAge.push_back(folder);
    }
    // Start-up trims to the limit, the oldest first ...
    scene.store().Init(scene.engine);
    EXPECT_FALSE(fs::exists(byAge[0]));
    EXPECT_EQ(Entries(scene.Root()).size(), 3u);
    // ... and so does every new customer's folder.
    scene.InChair(*scene.mia);
    engine::Texture drawing = StoreScene::Drawing(3);
    // The new folder would be the fourth, so the oldest one left, byAge[1], has to make room while
    // the new one stays.
    ASSERT_TRUE(scene.store().TattooCompleted(&drawing));
    std::vector<fs::path> left = Entries(scene.Root());
    EXPECT_EQ(left.size(), 3u);
    EXPECT_FALSE(fs::exists(byAge[1]));
    EXPECT_TRUE(fs::exists(byAge[2]));
    EXPECT_TRUE(fs::exists(byAge[3]));
}

}  // namespace

TEST(ReturningCustomers, AStrokeLogGoesBesideItsPictureReplaysToItAndIsNoTattooOfItsOwn) {
    StoreScene scene;
    scene.InChair(*scene.mia);
    // A drawing made on the canvas, change by change, as the drawing screen logs it.
    Penwork::Canvas canvas(64, 64);
    // The two flags are set by hand to put the canvas in the state of a drawing already under way,
    // since no input reaches it here.
    canvas.firstClick = false;
    canvas.startedPenwork = true;
    Penwork::StrokeLog log;
    log.Begin(canvas.layer1());
    // The third ink is partly transparent, so overlapping strokes mix and the replay must repeat
    // them in the right order to reach the same colours.
    const Penwork::Color inks[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 60 / 255.0f}};
    for (int stroke = 0; stroke < 6; ++stroke) {
        // A stroke is two brush calls, one near each edge. The starts run from x 5 to 50 and the
        // ends from 50 back to 15, so the strokes cross and stay inside the 64 pixels.
        Penwork::LayerChanges changes = canvas.PenBrush(
            {5.0f + stroke * 9, 5}, inks[stroke % 3], 3);
        changes.Add(canvas.PenBrush({50.0f - stroke * 7, 58}, inks[stroke % 3], 3));
        canvas.previous_drag_position = {};
        changes.Add(canvas.ApplyLayer2());
        // Recorded after ApplyLayer2 has merged the stroke into the first layer, because the log
        // is given that layer together with the changes committed to it.
        log.Record(canvas.layer1(), changes.committed);
    }
    engine::Texture drawing(64, 64);
    drawing.SetPixels32(canvas.layer1().pixels);
    ASSERT_TRUE(scene.store().TattooCompleted(&drawing, log.Encode()));

    fs::path picture = scene.store().lastSaved;
    std::optional<engine::Texture> saved = engine::ReadPngFile(picture);
    ASSERT_TRUE(saved);
    std::optional<std::string> bytes = engine::Files::ReadAll(picture.string() + ".strokes");
    ASSERT_TRUE(bytes);
    std::string error;
    std::optional<Penwork::StrokeLog> read =
        Penwork::StrokeLog::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()), error);
    ASSERT_TRUE(read) << error;
    // One entry for each of the six strokes, though each consists of two brush calls.
    EXPECT_EQ(read->Entries(), 6);
    // The replay is compared with the picture read back from disk, so the log and the PNG must
    // both be exact. Comparing inside EXPECT_TRUE keeps a failure from printing thousands of
    // pixels.
    EXPECT_TRUE(read->Replay().pixels == saved->GetPixels32());

    // Mia has two skin areas and one tattoo: the log beside it does not fill the second.
    std::vector<std::shared_ptr<engine::Texture>> tattoos;
    ASSERT_EQ(scene.store().CustomerReturned(tattoos), std::optional<std::string>("mia"));
    EXPECT_EQ(tattoos.size(), 1u);
}

namespace {

// The save points reached, and on which thread, while the object lives.
struct SavePoints {
    struct Point {
        std::string name;
        std::thread::id thread;
    };
    // Static because the hook captures nothing and can reach only static data. The lock is needed
    // since the worker and the test's thread both add points. Two of these objects must not live
    // at once, as they would share the list and the hook.
    static inline std::mutex mutex;
    static inline std::vector<Point> reached;
    SavePoints() {
        // Cleared before the hook is set, so nothing can be adding to the list at that moment.
        reached.clear();
        engine::FaultPoint::SetHook([](const char* point) {
            std::lock_guard<std::mutex> lock(mutex);
            reached.push_back({point, std::this_thread::get_id()});
        });
    }
    ~SavePoints() { engine::FaultPoint::SetHook(nullptr); }
    std::vector<std::string> Names() const {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> names;
        for (const Point& p : reached) names.push_back(p.name);
        return names;
    }
};

// Keeps the worker inside a job until Open, as a slow disk would.
struct StuckWorker {
    // The posted job refers to this gate, so the object must live until the job has ended. Open
    // has to be called before anything waits for the worker, or the wait does not end.
    engine::WorkerGate gate;
    explicit StuckWorker(engine::Worker& worker) {
        worker.Post([this] { gate.Block(); });
    }
    void Open() { gate.Open(); }
};

struct StagedScene : StoreScene {
    // A plain pointer to what the engine owns, taken before ownership moves and valid as long as
    // the engine keeps it.
    engine::Resources* resources = nullptr;
    StagedScene() {
        auto owned = std::make_unique<engine::Resources>();
        resources = owned.get();
        engine.Set(std::move(owned));
    }
    // Returns once the worker has done everything posted before.
    void Settle() { resources->Jobs().Wait(resources->Jobs().Post([] {})); }
};

}  // namespace

TEST(ReturningCustomers, AStagedDrawingIsWrittenOnTheWorkerAndPlayWaitsForItThenOnlyRenames) {
    StagedScene scene;
    scene.InChair(*scene.mia);
    engine::Texture drawing = StoreScene::Drawing(7);
    const std::vector<uint8_t> strokes = {1, 2, 3};
    SavePoints points;
    // Blocks the worker before Stage posts its job. Otherwise the files could be written before
    // the checks below, and Play would have nothing to wait for.
    StuckWorker stuck(scene.resources->Jobs());
    scene.store().Stage(drawing, strokes);
    ASSERT_TRUE(scene.store().Staged());
    // Staging counts from the moment it is requested, although no file has been touched yet.
    EXPECT_TRUE(points.Names().empty());
    // The disk is slow: the worker gets to the files only after Play has been pressed.
    std::thread late([&stuck] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stuck.Open();
    });
    const bool saved = scene.store().TattooCompleted(&drawing, strokes);
    // Joined before the result is checked: an ASSERT that returned with the thread still joinable
    // would end the whole program.
    late.join();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(scene.store().Staged());

    // Every file was written and synced on the worker before Play moved one into place.
    EXPECT_EQ(points.Names(), (std::vector<std::string>{"file write", "file write", "file write",
                                                        "file move", "file move", "file move"}));
    // The points with index 0 to 2, the writes, must come from the worker, and 3 to 5, the moves,
    // from this thread.
    for (size_t i = 0; i < SavePoints::reached.size(); ++i)
        EXPECT_EQ(SavePoints::reached[i].thread == std::this_thread::get_id(), i >= 3) << i;
    const fs::path picture = scene.store().lastSaved;
    std::optional<engine::Texture> read = engine::ReadPngFile(picture);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPixel32(0, 0).r, 7);
    EXPECT_EQ(engine::Files::ReadAll(picture.string() + ".strokes"), std::string("\x01\x02\x03"));
    EXPECT_EQ(engine::Files::ReadAll(picture.parent_path() / "Setup"), std::string("mia"));
    // Lets work still queued on the worker finish, so that the listing shows the final state: the
    // customer's folder alone, with no staging folder beside it.
    scene.Settle();
    EXPECT_EQ(Entries(scene.Root()), std::vector<fs::path>{picture.parent_path()});
}

TEST(ReturningCustomers, AStagedWriteThatFailsIsReportedAtPlayAndAChangedDrawingIsSavedAsPlayed) {
    {
        StagedScene scene;
        scene.InChair(*scene.mia);
        // Something that is not a folder stands where the store should be.
        std::ofstream(scene.Root()) << "not a folder";
        engine::Texture drawing = StoreScene::Drawing(1);
        storagetest::ErrorLines errors;
        scene.store().Stage(drawing, {});
        // The failed write has to be over before the error lines are looked at, or an empty list
        // would prove nothing.
        scene.Settle();
        // The worker writes no log line; the failure waits for Play, which says it.
        EXPECT_TRUE(errors.lines.empty());
        EXPECT_FALSE(scene.store().TattooCompleted(&drawing));
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("Cannot create folder"), std::string::npos)
            << errors.lines[0];
        // No path is left from the failed save, so a caller cannot take it for a saved picture.
        EXPECT_TRUE(scene.store().lastSaved.empty());
    }
    // Each case alters one thing between staging and Play. One difference must be enough to make
    // the staged files unfit for use.
    struct Case {
        const char* what;
        std::function<void(engine::Texture&, std::vector<uint8_t>&, StoreScene&)> change;
    };
    const Case cases[] = {
        {"a pixel", [](engine::Texture& t, std::vector<uint8_t>&, StoreScene&) {
             t.SetPixel32(0, 0, {99, 0, 0, 255});
         }},
        {"the stroke log", [](engine::Texture&, std::vector<uint8_t>& log, StoreScene&) {
             log.push_back(9);
         }},
        {"the wearer", [](engine::Texture&, std::vector<uint8_t>&, StoreScene& scene) {
             scene.InChair(*scene.ama);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagedScene scene;
        scene.InChair(*scene.mia);
        engine::Texture drawing = StoreScene::Drawing(5);
        std::vector<uint8_t> strokes = {4, 5};
        scene.store().Stage(drawing, strokes);
        c.change(drawing, strokes, scene);
        // The save still succeeds with what it is given now, and the checks below compare the disk
        // with the changed values and not the staged ones.
        ASSERT_TRUE(scene.store().TattooCompleted(&drawing, strokes));
        const fs::path picture = scene.store().lastSaved;
        std::optional<engine::Texture> read = engine::ReadPngFile(picture);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPixels32(), drawing.GetPixels32());
        std::optional<std::string> log = engine::Files::ReadAll(picture.string() + ".strokes");
        EXPECT_EQ(log, std::string(strokes.begin(), strokes.end()));
        // When the wearer changes, this is ama: the id comes from the chair at the time of the
        // save, not from the staged Setup.
        EXPECT_EQ(engine::Files::ReadAll(picture.parent_path() / "Setup"), scene.store().currentId);
        scene.Settle();
        // The outdated staged files are gone as well, which leaves the one folder that was saved.
        EXPECT_EQ(Entries(scene.Root()).size(), 1u);
    }
}
