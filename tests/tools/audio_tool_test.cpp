// tavolle-kit audio, run as the authors run it.

#include "support/kit_run.h"
#include "support/sound_files.h"

#include <gmock/gmock.h>

namespace tavolle {
namespace {

using test::kit;
using ::testing::HasSubstr;

class AudioToolTest : public test::SoundFiles {};

TEST_F(AudioToolTest, DecodesThroughTheGamesProbeIntoAPlainWav) {
    // Each channel carries a different tone, so swapped or merged channels would show when the
    // samples are compared.
    run("sox -n -r 22050 -c 2 -e ms-adpcm in.wav synth 0.3 sine 440 sine 660");
    const auto decoded = kit("audio decode in.wav -o out.wav");
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    EXPECT_THAT(decoded.output, HasSubstr("WAV (MS-ADPCM), 2 channel(s), 22050 Hz, 16 bits"));
    const auto expected = soxDecode("in.wav");
    EXPECT_EQ(soxDecode("out.wav", true), expected);

    // The same file that decodes well is refused once streaming is asked for. Status 1 reports an
    // input that can't be used, as with the missing file below, and 2 a command line without its
    // output name.
    const auto streamed = kit("audio decode in.wav -o music.wav --streamed");
    EXPECT_EQ(streamed.status, 1);
    EXPECT_THAT(streamed.output, HasSubstr("not a sound the game can stream"));

    EXPECT_EQ(kit("audio decode in.wav").status, 2);
    EXPECT_EQ(kit("audio decode missing.ogg -o x.wav").status, 1);
}

} // namespace
} // namespace tavolle
