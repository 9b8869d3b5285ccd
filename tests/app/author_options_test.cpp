// The authors' command line of the game, and the record of a play read back.

#include "app/author_options.h"
#include "app/author_session.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavolle {
namespace {

// Runs the two text readers of the authors' tools: one turns command-line words into options, the
// other turns a recorded play into a seed, a map of inputs by frame number and an end frame. Both
// tell success by their result and give the reason for a refusal in an error string. The tables of
// bad input look for a part of that message, so its other words can change without breaking a
// test.
TEST(AuthorOptions, TheWordsGiveTheOptionsOrSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> words;
        const char* error; // empty: the words are fine
    };
    const Case cases[] = {
        {{}, ""},
        {{"--script", "day2.bin", "--entry", "3", "--overlay", "edits"}, ""},
        {{"--record", "play.txt"}, ""},
        {{"--script", "日记.bin"}, ""},
        {{"--entry", "3"}, "--entry needs --script"},
        {{"--script"}, "--script needs a value"},
        {{"--script", "a.bin", "--entry", "3x"}, "the entry '3x' is not a number"},
        {{"--script", "\xF0\x9F\x8E\x88.bin"}, "is no GBK name"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay do not go together"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"day2.bin"}, "unknown option 'day2.bin'"},
    };
    for (const Case& c : cases) {
        // An empty word list has no first element to name the case by, hence the substitute.
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
        std::string error;
        const auto options = ParseAuthorOptions(c.words, error);
        // An empty expected text has to be told apart here, because searching for it would succeed
        // in whatever message came back.
        if (*c.error) {
            EXPECT_FALSE(options);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_TRUE(options) << error;
        }
    }
    std::string error;
    // The -2 starts with a dash but follows --entry, so it must be taken as that option's value
    // and not as an unknown option.
    const std::vector<std::string> words = {"--script", "日记.bin", "--entry", "-2"};
    const auto options = ParseAuthorOptions(words, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->script, platform::gbk("日记.bin")); // the game's names are GBK
    EXPECT_EQ(options->entry, -2);
    EXPECT_TRUE(options->any());
    // No words at all still give a valid result, one with nothing chosen, so it can be
    // dereferenced without a check.
    EXPECT_FALSE(ParseAuthorOptions({}, error)->any()); // a player's start
}

TEST(PlayRecord, AGoodRecordReadsFrameByFrame) {
    unsigned seed = 0;
    std::map<std::uint64_t, RecordedInput> frames;
    std::uint64_t end = 0;
    std::string error;
    // Function masks and keys are hexadecimal, so 10 is read as 0x10, while the position and the
    // wheel are decimal. The record is sparse: it ends at 9 but holds only frames 3 and 4.
    ASSERT_TRUE(ReadRecord("tavolle record 1\nseed 77\n"
                           "3 10 10 400 300 1 0 0 0 1c:80:80\n"
                           "4 0 10 401 300 0 0 0 -120 1c:0:80\n"
                           "end 9\n",
                           seed, frames, end, error))
        << error;
    EXPECT_EQ(seed, 77u);
    EXPECT_EQ(end, 9u);
    ASSERT_EQ(frames.size(), 2u);
    const RecordedInput& first = frames.at(3);
    EXPECT_EQ(first.triggered, 0x10u);
    EXPECT_EQ(first.mouseX, 400);
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(first.keys.at(0x1C).first, 0x80);
    EXPECT_EQ(first.keys.at(0x1C).second, 0x80);
    EXPECT_EQ(frames.at(4).wheel, -120);
    // The entry 1c:0:80 is kept although its first value is 0, so a key's two values are stored
    // independently.
    EXPECT_EQ(frames.at(4).keys.at(0x1C).first, 0);
}

TEST(PlayRecord, ADamagedRecordIsRefusedWithItsLine) {
    // Most rows break one rule of the format. A frame line needs nine numbers before its keys, and
    // the first bad one has eight. Frame numbers must rise strictly, so 5 after 5 is refused, and
    // the end must lie beyond the last frame, so end 5 after frame 5 is refused too. Lines are
    // counted from 1, the heading included.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "this is no record of a play"},
        {"tavolle record 2\nseed 1\nend 1\n", "line 1: this is no record of a play"},
        {"tavolle record 1\nend 3\n", "line 2: the seed is missing"},
        {"tavolle record 1\nseed 1\n3 0 0 0 0 0 0 0\nend 5\n", "line 3: a frame is not"},
        {"tavolle record 1\nseed 1\n3 0 0 0 0 100 0 0 0\nend 5\n", "line 3: a frame is not"},
        {"tavolle record 1\nseed 1\n3 0 0 0 0 0 0 0 0 1c\nend 5\n", "line 3: a key is not"},
        {"tavolle record 1\nseed 1\n3 0 0 0 0 0 0 0 0 1ff:0:0\nend 5\n", "line 3: a key is not"},
        {"tavolle record 1\nseed 1\n5 0 0 0 0 0 0 0 0\n5 1 0 0 0 0 0 0 0\nend 9\n",
         "line 4: the frames do not increase"},
        {"tavolle record 1\nseed 1\n5 0 0 0 0 0 0 0 0\nend 5\n", "line 4: a bad end"},
        {"tavolle record 1\nseed 1\n5 0 0 0 0 0 0 0 0\n", "the record has no end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The outputs start fresh for each row and are not looked at after a refusal, so callers
        // can't rely on what they then hold.
        unsigned seed = 0;
        std::map<std::uint64_t, RecordedInput> frames;
        std::uint64_t end = 0;
        std::string error;
        EXPECT_FALSE(ReadRecord(c.text, seed, frames, end, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
} // namespace tavolle
