// tavolle-kit movie, run as the authors run it, and its movie played by the game's player.

#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/fakes/fake_clock.h"
#include "platform/movie_player.h"
#include "support/kit_run.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::kit;
using ::testing::HasSubstr;

// Builds two solid-colour bitmaps and a three-second tone, has the kit join them into a WebM
// slideshow, and checks the result from two sides: ffprobe names the streams, and the player
// decodes frames at chosen times of a fake clock. A second test runs faulty command lines and
// expects a status, a message and no output file. Tools get bare file names while the player gets
// a path under dir(), so the working directory has to be the scratch folder.
class MovieToolTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        for (const auto& [name, colour] :
             {std::pair{"red.bmp", 0xE02020u}, {"blue.bmp", 0x2020E0u}}) {
            Surface picture(64, 48, false);
            picture.Fill(nullptr, colour);
            ASSERT_TRUE(SaveAsBitmap(picture, name));
        }
        // The tone is mono at 22050 Hz, while the movie must hold 44100 Hz stereo, so the run has
        // to convert it. At 3 seconds it also ends before the 4 seconds of pictures.
        const auto made =
            test::runCommand("sox -n -r 22050 -c 1 -b 16 tone.wav synth 3 sine 440 vol 0.5");
        ASSERT_EQ(made.status, 0) << made.output;
    }
};

TEST_F(MovieToolTest, MakesASlideshowWithMusicThatTheGamePlays) {
    const auto made = kit("movie make red.bmp blue.bmp --music tone.wav --seconds 4 --fps 10 "
                          "--size 64x48 -o out.webm");
    ASSERT_EQ(made.status, 0) << made.output;
    // 4 seconds at 10 a second make 40 pictures, 20 for each bitmap.
    EXPECT_THAT(made.output, HasSubstr("40 pictures at 10 a second, 64x48, with music"));
    const auto probe =
        test::runCommand("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels "
                         "-of csv=p=0 out.webm");
    EXPECT_THAT(probe.output, HasSubstr("vp8"));
    EXPECT_THAT(probe.output, HasSubstr("vorbis,44100,2"));
    EXPECT_FALSE(std::filesystem::exists("out.webm.part"));

    // Each picture for half the time: red in the middle of the first two seconds, blue in the
    // middle of the others.
    platform::FakeClock clock;
    auto player = platform::FfmpegMovieSystem().createPlayer(nullptr, false, clock);
    ASSERT_TRUE(player->open(platform::MovieSource::file(dir() / "out.webm")));
    player->play();
    std::vector<std::uint32_t> target(64 * 48);
    for (const auto& [at, colour] : {std::pair{1000u, 0xE02020u}, {3000u, 0x2020E0u}}) {
        clock.set(at);
        player->update();
        player->draw({target.data(), 64, 48, 64});
        // Row 24, column 32 is the centre of the 64x48 frame.
        const std::uint32_t middle = target[24 * 64 + 32];
        // VP8 is lossy and stores no RGB, so each channel may differ a little from the bitmap's
        // colour.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int(middle >> shift & 0xFF), int(colour >> shift & 0xFF), 12)
                << "at " << at << " ms";
    }
}

TEST_F(MovieToolTest, SaysWhatIsWrong) {
    // Status 2 marks a command line that is wrong in itself, 1 a well-formed one whose work fails:
    // 63x48 parses as a size and is refused only for its odd width.
    const test::KitCase cases[] = {
        {"movie make red.bmp", 2, "needs at least one PICTURE and -o"},
        {"movie make -o out.webm", 2, "needs at least one PICTURE"},
        {"movie make red.bmp --size 64 -o out.webm", 2, "--size takes WIDTHxHEIGHT"},
        {"movie make red.bmp --seconds 0 -o out.webm", 2, "--seconds takes 1 to 600"},
        {"movie make red.bmp --size 63x48 -o out.webm", 1, "must be even"},
        {"movie make missing.bmp -o out.webm", 1, "cannot read the picture 'missing.bmp'"},
        {"movie make red.bmp --music red.bmp -o out.webm", 1, "is not a sound the game can play"},
    };
    test::expectKitRuns(cases);
    EXPECT_FALSE(std::filesystem::exists("out.webm"));
}

} // namespace
} // namespace tavolle
