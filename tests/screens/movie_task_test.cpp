// Movies on the movie system's double: which entry the task plays, how loud and from where;
// the screen it owns while it lives; its end by the stream, by the player's click or by the end
// of the scene; movies that are skipped with a message; and the script's movie command and
// wait.

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/modes.h"
#include "graphics/surface.h"
#include "input/input_state.h"
#include "platform/fakes/fake_movie_system.h"
#include "resources/archive_plan.h"
#include "screens/movie/movie_screen.h"
#include "screens/movie/movie_task.h"
#include "sound/sound_device.h"
#include "support/fake_game_operations.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <map>

namespace tavolle {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The volume is in hundredths of a decibel under full: the percentage becomes a whole level out of
// 256, then 2000 * log10(level / 256). 50 % gives level 128 and -602; 1 % gives 2.56, cut to 2,
// and -4214. Zero and below give the floor of -10000, and above 100 % gives the same 0 as full
// volume.
TEST(MovieVolume, PercentThroughTheVolumeLawClampedToSilentAndFull) {
    const std::pair<int, std::int32_t> cases[] = {
        {100, 0},    {50, -602},    {25, -1204}, {1, -4214}, // 1 % is level 2 of 256
        {0, -10000}, {-20, -10000}, {150, 0},    {100000, 0},
    };
    for (const auto& [percent, volume] : cases)
        EXPECT_EQ(movieVolume(percent), volume) << percent;
}

// Runs a movie task straight on a task manager, with two small archives written to a scratch
// directory for each test. The script's command and wait are left to the derived fixture.
class MovieTaskTest : public test::ScratchDir {
  protected:
    // The base SetUp goes first because the archives are written under dir(). The task finds its
    // target and input through globals, so these are pointed at this fixture before a movie
    // starts.
    void SetUp() override {
        ScratchDir::SetUp();
        // The compressed archive first: a movie must be found as the stored entry behind it.
        test::writePac(dir() / "Packed.pac", Compression::Zlib,
                       std::map<std::string, Bytes>{{"Packed.webm", Bytes(100, 1)},
                                                    {"Both.webm", Bytes(100, 2)}});
        // The entries differ in length so that a test can tell by size which one was played:
        // "Both.webm" has 100 bytes in the compressed archive and 200 in the stored one.
        test::writePac(dir() / "Movie.pac", Compression::Stored,
                       std::map<std::string, Bytes>{{"Opening.webm", Bytes(300, 3)},
                                                    {"Both.webm", Bytes(200, 4)}});
        ASSERT_TRUE(set.addArchive("Packed.pac"));
        ASSERT_TRUE(set.addArchive("Movie.pac"));
        screen.Create(80, 60, false);
        currentTarget = &screen;
        game.tasks = &tasks;
        inputState = {};
    }
    void TearDown() override {
        // The target is a member of this fixture, so the global must let go of it before the
        // fixture is destroyed.
        currentTarget = nullptr;
        inputState = {};
        ScratchDir::TearDown();
    }

    MovieTask* start(std::string name, int level = 100, int startMs = 0) {
        // The request lives on this stack frame and holds bare pointers, so the task can use it
        // only while AddTask runs. The movie is opened within that call: a player exists as soon
        // as this returns, before a frame has run.
        MovieRequest request{&game, &set, std::move(name), level, startMs};
        return static_cast<MovieTask*>(AddTask(new MovieTask, paramOf(&request)));
    }
    // Turns false as soon as a movie ends, while the task itself stays in its layer until a frame
    // reaps it.
    bool playing() const { return RunningMovie(game) != nullptr; }
    // New tasks are filed after the update, so a movie started between frames gets its first
    // update in the second one. Nothing is drawn here; a test that looks at pixels calls Draw
    // itself.
    void frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }

    // Declared first and so destroyed last: the double is still there when the task manager goes
    // with its remaining tasks. In the same way, effects must come before the tasks that refer to
    // it.
    platform::ScopedFakeMovieSystem movies;
    test::FakeGameOperations operations;
    Game game{operations};
    ArchiveSets archives;
    ArchiveSet& set = archives.main;
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    Surface screen;
};

TEST_F(MovieTaskTest, PlaysTheStoredEntryInPlaceAtItsLevelAndPosition) {
    // The capitals differ from the entry's own name, so the lookup has to ignore case.
    MovieTask* task = start("OPENING.WEBM", 50, 300000);
    ASSERT_EQ(movies.system.players().size(), 1u);
    const auto& record = *movies.system.players()[0];
    const ArchiveEntry* entry = set.findStoredEntry("Opening.webm");
    ASSERT_NE(entry, nullptr);
    // The player gets the archive's path with an offset and a size, and reads the movie from
    // inside the archive.
    EXPECT_EQ(record.source.path, entry->path);
    EXPECT_EQ(record.source.offset, entry->offset);
    EXPECT_EQ(record.source.size, std::optional<std::uint64_t>(300));
    EXPECT_EQ(record.volume, std::optional<std::int32_t>(-602));
    // Seek positions are in units of 100 ns, 10,000 to the millisecond. 300,000 ms makes
    // 3,000,000,000, which is more than 32 signed bits hold, so the product has to be formed in 64
    // bits.
    EXPECT_EQ(record.seek, std::optional<std::int64_t>(3'000'000'000LL));
    EXPECT_EQ(record.plays, 1);
    EXPECT_TRUE(playing());
    EXPECT_FALSE(movies.system.hadSound()); // this game runs silent
    EXPECT_FALSE(movies.system.hadGlobalFocus());
    EXPECT_EQ(game.frame.exclusiveOwner, task); // it owns the whole screen

    // The one stored entry of a name that also has a compressed one; with the sound set to go
    // on while the game is inactive, the movie's too.
    gSoundGlobalFocus = true;
    start("Both.webm");
    // The flag is global and would carry over into later tests. The movie has already taken it at
    // its start, so putting it back here does not change what is checked below.
    gSoundGlobalFocus = false;
    EXPECT_EQ(movies.system.players().back()->source.size, std::optional<std::uint64_t>(200));
    EXPECT_TRUE(movies.system.hadGlobalFocus());
}

TEST_F(MovieTaskTest, EndsWithTheMovie) {
    // The first frame only files the task; frames two and three give updates one and two, and the
    // fourth gives the third update, which ends the movie.
    movies.system.updatesToEnd = 3;
    start("Opening.webm");
    frame(); // filed; updated from the next frame on
    frame();
    frame();
    EXPECT_TRUE(playing());
    frame();
    EXPECT_FALSE(playing());
    EXPECT_TRUE(movies.system.players()[0]->destroyed);
    EXPECT_TRUE(tasks.Layer(kDefaultLayer).empty());
}

TEST_F(MovieTaskTest, Action1EndsItEarly) {
    movies.system.updatesToEnd = 0; // never by itself
    MovieTask* task = start("Opening.webm");
    frame();
    task->Action1();
    // The movie is over within the call, without waiting for a frame; the frame below only removes
    // the dead task.
    EXPECT_FALSE(playing());
    const auto& record = *movies.system.players()[0];
    EXPECT_EQ(record.stops, 1);
    EXPECT_TRUE(record.destroyed);
    frame();
    EXPECT_TRUE(tasks.Layer(kDefaultLayer).empty());
}

TEST_F(MovieTaskTest, AMovieThatCannotBePlayedIsSkippedWithAMessage) {
    struct Case {
        std::string name;
        bool refuse;
        std::string says;
    };
    // One case for each stage that can fail: no such entry, an entry that exists only compressed,
    // and a stored entry that the movie system refuses to open.
    const Case cases[] = {
        {"Missing.webm", false, "is not in the game's archives"},
        {"Packed.webm", false, "compressed"},
        {"Opening.webm", true, "is not a movie"},
    };
    for (const Case& c : cases) {
        movies.system.refuseOpen = c.refuse;
        testing::internal::CaptureStderr();
        start(c.name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_THAT(said, testing::HasSubstr("\"" + c.name + "\""));
        EXPECT_THAT(said, testing::HasSubstr(c.says));
        EXPECT_FALSE(playing()) << c.name;
        // The task was added even though its movie failed, so it takes a frame to leave the layer.
        frame();
        EXPECT_TRUE(tasks.Layer(kDefaultLayer).empty()) << c.name;
    }
}

TEST_F(MovieTaskTest, DrawsTheMovieOverTheWholeScreen) {
    // A colour other than black, so that the clearing at the start can be seen.
    screen.Fill(nullptr, 0x123456);
    MovieTask* task = start("Opening.webm");
    EXPECT_EQ(screen.at(40, 30), 0u); // cleared to black as it starts
    task->Draw();
    // The first and last pixels of the 80 by 60 target show that the picture is stretched to its
    // corners.
    EXPECT_EQ(screen.at(0, 0), movies.system.colour);
    EXPECT_EQ(screen.at(79, 59), movies.system.colour);
}

TEST_F(MovieTaskTest, ANewMovieReplacesThePlayingOne) {
    movies.system.updatesToEnd = 0;
    start("Opening.webm");
    MovieTask* second = start("Both.webm");
    // The first movie goes while the second is being started, with no frame in between, so two
    // never play together.
    EXPECT_TRUE(movies.system.players()[0]->destroyed);
    EXPECT_EQ(RunningMovie(game), second);
    second->Action1();
}

class MovieCommandTest : public MovieTaskTest {
  protected:
    void SetUp() override {
        MovieTaskTest::SetUp();
        // The command is given no archive set, unlike start(); it has to find the movie through
        // the game.
        game.archives = &archives;
        RegisterMovieScreen(game);
        // By default a movie here ends only when something stops it; a test that wants it to run
        // out sets its own count.
        movies.system.updatesToEnd = 0;
    }
    // The script's movie command: file, level, start position.
    void command(std::string_view file, int level, int startMs) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        args[1] = level;
        args[2] = startMs;
        // The slots are zeroed, so the copied name is followed by zeros. The result is 0 for a
        // missing movie too, since that test also comes through here.
        CommandCall::TextSlots texts{};
        std::copy(file.begin(), file.end(), texts[0].begin());
        EXPECT_EQ(game.commands.Execute(game, CommandCall{5, args, texts}), 0);
    }
    // Asking is not passive: this test of the wait also reads the input and stops the movie on a
    // press, so each call can change the state.
    bool waitEnded() { return game.waits.HasEnded(game, wait::Movie); }
};

TEST_F(MovieCommandTest, PlaysTheMovieAndTheScriptWaitsForItsEnd) {
    movies.system.updatesToEnd = 3;
    command("Opening.webm", 50, 1200);
    EXPECT_EQ(game.wait, wait::Movie);
    ASSERT_EQ(movies.system.players().size(), 1u);
    EXPECT_EQ(movies.system.players()[0]->volume, std::optional<std::int32_t>(-602));
    EXPECT_EQ(movies.system.players()[0]->seek, std::optional<std::int64_t>(12'000'000));
    for (int f = 0; f < 3; ++f) {
        EXPECT_FALSE(waitEnded()) << f;
        frame();
    }
    frame();
    EXPECT_TRUE(waitEnded());
}

TEST_F(MovieCommandTest, AClickOrTheCancelKeysStopTheMovie) {
    struct Case {
        const char* what;
        void (*press)(InputState&);
    };
    const Case cases[] = {
        {"left click", [](InputState& in) { in.left = MousePressed; }},
        {"right click", [](InputState& in) { in.right = MousePressed; }},
        {"FunctionA", [](InputState& in) { in.triggered = InputFunctionA; }},
        {"FunctionB", [](InputState& in) { in.triggered = InputFunctionB; }},
    };
    for (const Case& c : cases) {
        command("Opening.webm", 100, 0);
        frame();
        EXPECT_FALSE(waitEnded()) << c.what;
        inputState.middle = MousePressed; // not one of them
        inputState.triggered = InputFunctionC;
        EXPECT_FALSE(waitEnded()) << c.what;
        // Clears the middle button and FunctionC, so that the press under test is the only input.
        inputState = {};
        c.press(inputState);
        EXPECT_TRUE(waitEnded()) << c.what;
        EXPECT_FALSE(playing()) << c.what;
        EXPECT_EQ(movies.system.players().back()->stops, 1) << c.what;
        // A press left standing would end the next case's movie at its first check. The frame then
        // clears away the stopped task.
        inputState = {};
        frame();
    }
}

TEST_F(MovieCommandTest, AMissingMovieLetsTheScriptGoOn) {
    testing::internal::CaptureStderr();
    command("Missing.webm", 100, 0);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Missing.webm"));
    // With no movie running the wait is over at its first test, so the script is not held up by a
    // file that is not there.
    EXPECT_TRUE(waitEnded());
}

TEST_F(MovieCommandTest, TheEndOfTheSceneEndsTheMovie) {
    command("Opening.webm", 100, 0);
    // The hook ends the movie at once, and the wait then finds none running.
    game.hooks.Run(HookPoint::SceneEnd, game);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(waitEnded());
}

TEST_F(MovieCommandTest, TheCoverScreenHoldsTheMovie) {
    command("Opening.webm", 100, 0);
    frame();
    // The first frame files the task and the second updates it, so the movie is under way before
    // it is held.
    frame();
    const auto& record = *movies.system.players()[0];
    const int updates = record.updates;
    game.hooks.Run(HookPoint::CoverShown, game);
    // Here a stop is only a pause: the player is kept, and the second play below resumes it. The
    // same counter also rises when a movie is ended, so it does not tell the two apart.
    EXPECT_EQ(record.stops, 1);
    frame();
    EXPECT_EQ(record.updates, updates); // a held movie does not move on
    game.hooks.Run(HookPoint::CoverHidden, game);
    EXPECT_EQ(record.plays, 2);
    frame();
    EXPECT_EQ(record.updates, updates + 1);
    EXPECT_TRUE(playing());
}

} // namespace
} // namespace tavolle
