/*
 * Drives the mixer with tiny hand-made PCM buffers and compares the interleaved 16-bit stereo it
 * returns with values worked out by hand. Each mixer test creates its own mixer, and playback
 * moves on only as mixFrames() asks for output, so ends, wraps and notifications can be placed on
 * exact frames. Most buffers run at 44100 Hz, where one source frame gives one output frame. The
 * final test works on the event object alone, with a second thread as its listener.
 */
#include "platform/audio_mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tavolle::platform {
namespace {

using ::testing::ElementsAreArray;

// The length of the span is the request: 2 * frames samples make mix() advance the playing buffers
// by that many output frames.
std::vector<std::int16_t> mixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(2 * frames);
    mixer.mix(out);
    return out;
}

std::vector<std::uint8_t> bytesOf16(std::initializer_list<std::int16_t> samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.begin(), bytes.size());
    return bytes;
}

// Interleaved stereo frames of a constant sample.
std::vector<std::int16_t> constant(std::size_t frames, std::int16_t left, std::int16_t right) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i)
        out.insert(out.end(), {left, right});
    return out;
}

struct FormatCase {
    PcmFormat format;
    std::vector<std::uint8_t> samples;
    std::vector<std::int16_t> expected; // stereo output frames
};

TEST(AudioMixer, PlaysEveryFormatExactlyAtFullLevelThenStopsAtTheEnd) {
    // Mono samples are repeated in both channels. 8-bit samples are unsigned around 0x80 and
    // scaled by 256: 0xFF gives (255 - 128) * 256 = 32512, 0x00 gives -32768 and 0x7F gives -256.
    const FormatCase cases[] = {
        {{2, 44100, 16}, bytesOf16({100, -200, 32767, -32768}), {100, -200, 32767, -32768}},
        {{1, 44100, 16}, bytesOf16({1234, -4321}), {1234, 1234, -4321, -4321}},
        {{2, 44100, 8}, {0x80, 0xFF, 0x00, 0x81}, {0, 127 * 256, -128 * 256, 256}},
        {{1, 44100, 8}, {0x7F, 0x90}, {-256, -256, 16 * 256, 16 * 256}},
    };
    for (const FormatCase& c : cases) {
        auto mixer = Mixer::create();
        auto buffer = mixer->createBuffer(c.format, c.samples, false);
        ASSERT_TRUE(buffer);
        buffer->play(false);
        EXPECT_TRUE(buffer->status().playing);
        std::vector<std::int16_t> expected = c.expected;
        // Six more samples are three frames, so a single mix() call has to cross the end and fill
        // the rest with zeros.
        expected.resize(expected.size() + 6, 0); // silence after the end
        EXPECT_THAT(mixFrames(*mixer, expected.size() / 2), ElementsAreArray(expected));
        // The same mix() call that runs out of data ends the playback and rewinds the cursor, so a
        // later play() starts from the beginning.
        EXPECT_FALSE(buffer->status().playing);
        EXPECT_EQ(buffer->playCursor(), 0u);
    }
}

TEST(AudioMixer, LoopedBufferWrapsAndStopKeepsThePosition) {
    auto mixer = Mixer::create();
    auto buffer = mixer->createBuffer({1, 44100, 16}, bytesOf16({1, 2, 3}), false);
    buffer->play(true);
    EXPECT_TRUE(buffer->status().looping);
    const std::vector<std::int16_t> expected{1, 1, 2, 2, 3, 3, 1, 1, 2, 2};
    // Five frames from a loop of three: 1, 2, 3, then 1, 2. The cursor is left before the sample
    // 3, which the resumed playback below must give first.
    EXPECT_THAT(mixFrames(*mixer, 5), ElementsAreArray(expected));
    buffer->stop();
    EXPECT_EQ(buffer->status().playing, false);
    EXPECT_EQ(buffer->playCursor(), 4u); // frame 2 of 2-byte frames
    EXPECT_THAT(mixFrames(*mixer, 2), ElementsAreArray(constant(2, 0, 0)));
    // play() does not rewind: it goes on from where stop() left the cursor, then wraps to 1.
    buffer->play(true);
    EXPECT_THAT(mixFrames(*mixer, 2), ElementsAreArray({3, 3, 1, 1}));

    EXPECT_TRUE(buffer->setPlayCursor(3)); // rounded down to frame 1
    EXPECT_EQ(buffer->playCursor(), 2u);
    // Offsets are bytes and the buffer holds 3 * 2 = 6 of them, so 6 is one past the last valid
    // offset. A refused call leaves the cursor where it was.
    EXPECT_FALSE(buffer->setPlayCursor(6));
    EXPECT_EQ(buffer->playCursor(), 2u);
}

TEST(AudioMixer, MixingSaturates) {
    auto mixer = Mixer::create();
    auto a = mixer->createBuffer({2, 44100, 16}, bytesOf16({30000, -30000}), false);
    auto b = mixer->createBuffer({2, 44100, 16}, bytesOf16({30000, -30000}), false);
    auto c = mixer->createBuffer({2, 44100, 16}, bytesOf16({-5000, 5000}), false);
    a->play(false);
    b->play(false);
    // 30000 + 30000 = 60000 is held at 32767 and -60000 at -32768, where plain 16-bit addition
    // would wrap. Both one-frame buffers end here, so b is silent in the next mix and a with c
    // gives 30000 - 5000 = 25000.
    EXPECT_THAT(mixFrames(*mixer, 1), ElementsAreArray({32767, -32768}));
    a->play(false);
    c->play(false);
    EXPECT_THAT(mixFrames(*mixer, 1), ElementsAreArray({25000, -25000}));
}

TEST(AudioMixer, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        std::int32_t volume, pan;
        int left, right; // expected output of a 16000 sample, within 2
    };
    // The gain is 10^(value / 2000): -602 halves the sample and -2000 leaves a tenth. A positive
    // pan attenuates the left side and a negative one the right, on top of the volume, so {-602,
    // -602} gives 16000 / 2 = 8000 left and 16000 / 4 = 4000 right. Values outside the range act
    // like its ends: a volume of 500 does not amplify.
    const Case cases[] = {
        {0, 0, 16000, 16000},     {-602, 0, 8000, 8000},    {-2000, 0, 1600, 1600},
        {-10000, 0, 0, 0},        {-20000, 0, 0, 0},        {500, 0, 16000, 16000},
        {0, kPanLeft, 16000, 0},  {0, kPanRight, 0, 16000}, {0, 602, 8000, 16000},
        {-602, -602, 8000, 4000}, {0, 30000, 0, 16000},
    };
    for (const Case& c : cases) {
        auto mixer = Mixer::create();
        auto buffer = mixer->createBuffer({1, 44100, 16}, bytesOf16({16000}), false);
        buffer->setVolume(c.volume);
        buffer->setPan(c.pan);
        buffer->play(false);
        const auto out = mixFrames(*mixer, 1);
        EXPECT_NEAR(out[0], c.left, 2) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 2) << c.volume << " " << c.pan;
    }
}

TEST(AudioMixer, ResamplesOtherRatesLinearly) {
    auto mixer = Mixer::create();
    // The step is 22050 / 44100 = half a source frame, so the second output frame lies between 0
    // and 1000 and gives 500. Four source frames fill eight output frames, and the ninth is
    // silent.
    auto buffer = mixer->createBuffer({1, 22050, 16}, bytesOf16({0, 1000, 2000, 3000}), false);
    buffer->play(false);
    // Two output frames per source frame; the last frame is held, not blended with silence.
    const std::vector<std::int16_t> expected{0,    0,    500,  500,  1000, 1000, 1500, 1500, 2000,
                                             2000, 2500, 2500, 3000, 3000, 3000, 3000, 0,    0};
    EXPECT_THAT(mixFrames(*mixer, 9), ElementsAreArray(expected));

    buffer->setFrequency(88200); // twice the output rate: every other frame
    EXPECT_EQ(buffer->frequency(), 88200u);
    buffer->play(false);
    // The step is now two source frames: positions 0 and 2 give 0 and 2000, and position 4 is the
    // end, hence the silent third frame.
    EXPECT_THAT(mixFrames(*mixer, 3), ElementsAreArray({0, 0, 2000, 2000, 0, 0}));
    // Zero restores the rate of the format the buffer was created with.
    buffer->setFrequency(0);
    EXPECT_EQ(buffer->frequency(), 22050u);
}

TEST(AudioMixer, NotificationsFireWhenTheCursorReachesTheirOffsets) {
    auto mixer = Mixer::create();
    auto buffer = mixer->createBuffer({2, 44100, 16}, 1000 * 4, false);
    auto events = std::make_shared<AudioEvents>();
    // Each entry pairs a byte offset with the event number to signal. Frames are 4 bytes here, so
    // 500 * 4 is frame 500; kNotifyOnStop stands for the stop instead of a position.
    const AudioNotification positions[] = {{0, 0}, {500 * 4, 1}, {kNotifyOnStop, 2}};
    ASSERT_TRUE(buffer->setNotifications(positions, events));

    // idle() reports the work for the event as done. Quiescence waits for that as well as for
    // pending events, so the checks below depend on it.
    auto take = [&] {
        const unsigned event = events->wait();
        events->idle();
        return event;
    };
    buffer->play(true); // the cursor starts on offset 0
    EXPECT_EQ(take(), 0u);
    EXPECT_TRUE(events->quiescent());
    // This leaves the cursor at frame 499, one short of the offset. The next single frame brings
    // it to 500, and the event fires on arrival, before frame 500 itself is played.
    mixFrames(*mixer, 499);
    EXPECT_TRUE(events->quiescent());
    mixFrames(*mixer, 1);
    EXPECT_EQ(take(), 1u);
    mixFrames(*mixer, 499);
    EXPECT_TRUE(events->quiescent());
    // From frame 999 two frames lead to 1001, which wraps to frame 1 and passes offset 0 on the
    // way.
    mixFrames(*mixer, 2); // across the end of the buffer
    EXPECT_EQ(take(), 0u);
    buffer->stop();
    EXPECT_EQ(take(), 2u);
    buffer->stop(); // already stopped: no second notification
    EXPECT_TRUE(events->quiescent());

    // 4000 is the size of the buffer, so the cursor can never stand there.
    const AudioNotification outside[] = {{1000 * 4, 0}};
    EXPECT_FALSE(buffer->setNotifications(outside, events));
}

TEST(AudioMixer, BufferPlayedOnceNotifiesItsStop) {
    auto mixer = Mixer::create();
    auto buffer = mixer->createBuffer({1, 44100, 8}, 300, false);
    auto events = std::make_shared<AudioEvents>();
    const AudioNotification stop[] = {{kNotifyOnStop, 3}};
    buffer->setNotifications(stop, events);
    buffer->play(false);
    mixFrames(*mixer, 299);
    EXPECT_TRUE(events->quiescent());
    // The call that consumes the last of the 300 one-byte frames signals the stop, without waiting
    // for a further call to find the buffer empty.
    mixFrames(*mixer, 1);
    EXPECT_EQ(events->wait(), 3u);
}

TEST(AudioMixer, LockedRegionReachesTheBufferAtUnlockAndWraps) {
    auto mixer = Mixer::create();
    auto buffer = mixer->createBuffer({1, 44100, 16}, bytesOf16({1, 2, 3, 4}), false);
    // Bytes 6 and 7 are followed by bytes 0 and 1 of the 8-byte buffer; the region presents them
    // as one contiguous run.
    auto region = buffer->lock(6, 4); // frames 3 and 0
    ASSERT_EQ(region.size(), 4u);
    EXPECT_THAT(region, ElementsAreArray(bytesOf16({4, 1})));
    EXPECT_TRUE(buffer->lock(0, 2).empty()); // one lock at a time
    std::memcpy(region.data(), bytesOf16({40, 10}).data(), 4);
    buffer->play(true);
    // Frame 0 still sounds as 1 although the region already holds 10 for it.
    EXPECT_THAT(mixFrames(*mixer, 1), ElementsAreArray({1, 1})); // not yet unlocked
    buffer->unlock();
    EXPECT_THAT(mixFrames(*mixer, 4), ElementsAreArray({2, 2, 3, 3, 40, 40, 10, 10}));
    // No lock is held any more, so these are refused for their range: offset 8 is the end, and 10
    // bytes exceed the buffer.
    EXPECT_TRUE(buffer->lock(8, 2).empty());
    EXPECT_TRUE(buffer->lock(0, 10).empty());
}

TEST(AudioMixer, InactiveApplicationMutesBuffersWithoutGlobalFocus) {
    auto mixer = Mixer::create();
    auto local = mixer->createBuffer({1, 44100, 16}, bytesOf16({100, 200, 300}), false);
    auto global = mixer->createBuffer({1, 44100, 16}, bytesOf16({10, 20, 30}), true);
    local->play(false);
    global->play(false);
    mixer->setApplicationActive(false);
    EXPECT_THAT(mixFrames(*mixer, 1), ElementsAreArray({10, 10}));
    mixer->setApplicationActive(true);
    // The muted buffer kept advancing in silence, so both are at their second frame: 200 + 20 =
    // 220.
    EXPECT_THAT(mixFrames(*mixer, 1), ElementsAreArray({220, 220})); // both moved on
}

TEST(AudioMixer, RefusesFormatsAndLengthsItCannotPlay) {
    auto mixer = Mixer::create();
    const PcmFormat invalid[] = {
        {0, 44100, 16}, {3, 44100, 16}, {2, 44100, 24}, {2, 0, 16}, {1, 200001, 8}};
    for (const PcmFormat& format : invalid)
        EXPECT_FALSE(mixer->createBuffer(format, 64, false));
    // Three bytes do not fill one 4-byte frame. A longer odd length is cut to whole frames, as the
    // 10 bytes below become 8.
    EXPECT_FALSE(mixer->createBuffer({2, 44100, 16}, 3, false));
    EXPECT_FALSE(mixer->createBuffer({2, 44100, 16}, kMaxBufferBytes + 1, false));
    EXPECT_FALSE(mixer->createBuffer({2, 44100, 16}, std::vector<std::uint8_t>{1, 2}, false));
    auto cut = mixer->createBuffer({2, 44100, 16}, 10, false);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 8u);
    // The refused buffers left nothing registered, and dropping the handle takes the accepted one
    // out of the count.
    EXPECT_EQ(mixer->bufferCount(), 1u);
    cut.reset();
    EXPECT_EQ(mixer->bufferCount(), 0u);
}

TEST(AudioEvents, ListenerTakesTheLowestEventAndQuiescenceWaitsForItsWork) {
    AudioEvents events;
    events.signal(2);
    events.signal(1);
    events.signal(1); // auto-reset events do not count
    // The lowest number comes first, whatever the order of the signals, and the two signals of 1
    // are delivered as one.
    EXPECT_EQ(events.wait(), 1u);
    EXPECT_EQ(events.wait(), 2u);
    events.idle();
    EXPECT_TRUE(events.quiescent());

    std::atomic<int> handled{0};
    std::thread listener([&] {
        while (events.wait() != 0) {
            // The delay keeps the listener busy after it has taken event 5. If quiescence meant
            // only that no event is pending, the wait below could return with handled still 0.
            // Going back into wait() is what marks the work as done.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++handled;
        }
        events.idle();
    });
    events.signal(5);
    ASSERT_TRUE(events.waitUntilQuiescent(std::chrono::seconds(10)));
    EXPECT_EQ(handled.load(), 1);
    events.signal(0);
    listener.join();
    EXPECT_TRUE(events.quiescent());
    // reset() drops the pending event, so no listener is needed to take it.
    events.signal(3);
    events.reset();
    EXPECT_TRUE(events.quiescent());
}

} // namespace
} // namespace tavolle::platform
