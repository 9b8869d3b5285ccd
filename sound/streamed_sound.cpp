#include "sound/streamed_sound.h"

#include "resources/file_stream.h"
#include "sound/decoder_probe.h"
#include "sound/sound_device.h"

#include <algorithm>
#include <cstring>

namespace tavolle {

namespace {

void fillSilence(std::span<std::uint8_t> region, const platform::PcmFormat& format) {
    std::memset(region.data(), format.bitsPerSample == 8 ? 0x80 : 0, region.size());
}

} // namespace

StreamedSound::~StreamedSound() {
    StreamedSound::unload();
}

bool StreamedSound::open(const ArchiveSet& set, std::string_view name) {
    unload();
    stream_ = std::make_unique<FileStream>();
    if (!stream_->openEntry(set, name)) {
        stream_.reset();
        return false;
    }
    if (!gSoundMixer || !gSoundClock) return true;
    clock_ = gSoundClock;
    decoder_ = openDecoder(*stream_, SoundUse::Streamed);
    if (!decoder_) return false;
    total_ = decoder_->decodedLength();
    const platform::PcmFormat format = decoder_->format().pcm();
    // Two seconds: the thread refills one half while the other plays.
    return adoptBuffer(
        gSoundMixer->createBuffer(format, 2 * format.bytesPerSecond(), gSoundGlobalFocus));
}

void StreamedSound::play(std::uint32_t startFrame) {
    if (!buffer_) return;
    const std::uint64_t start = std::uint64_t{startFrame} * blockSize_;
    if (start >= total_) return;
    beginStream(start, false, 0);
}

void StreamedSound::playFromLoop(std::uint32_t loopStart, std::uint32_t startFrame) {
    if (!buffer_) return;
    const std::uint64_t loopBytes = std::uint64_t{loopStart} * blockSize_;
    std::uint64_t start = std::uint64_t{startFrame} * blockSize_;
    if (start >= total_) start = loopBytes;
    if (start >= total_) return;
    beginStream(start, loopBytes < total_, loopStart);
}

void StreamedSound::beginStream(std::uint64_t start, bool loop, std::uint32_t loopStart) {
    // Whatever played before stops first, thread and all, so nothing refills meanwhile.
    stop();
    lastRefill_ = clock_->now();
    written_ = static_cast<std::uint32_t>(start);
    startByte_ = start;
    streamed_ = 0;
    loop_ = loop;
    loopStart_ = loopStart;
    decoder_->seek(static_cast<std::uint32_t>(start));
    state_ = StreamState::Playing;
    refill(0);
    // The thread exists before the buffer plays, so it sees the first notification.
    startThread();
    buffer_->setPlayCursor(0);
    buffer_->play(true);
}

void StreamedSound::refill(std::uint32_t offset) {
    const StreamState state = state_.load();
    if (state == StreamState::Stopped) return;
    const std::span<std::uint8_t> region = buffer_->lock(offset, bytesPerSecond_);
    if (region.empty()) return;
    const platform::PcmFormat& format = buffer_->format();
    streamed_ += region.size();
    if (state == StreamState::Draining) {
        fillSilence(region, format);
        buffer_->unlock();
        return;
    }
    std::size_t filled = 0;
    bool atLoopStart = false;
    while (filled < region.size()) {
        const std::uint32_t written = written_.load();
        const std::uint32_t total = total_.load();
        const std::size_t want =
            std::min<std::size_t>(region.size() - filled, written < total ? total - written : 0);
        const std::size_t got = want ? decoder_->read(region.subspan(filled, want)) : 0;
        filled += got;
        written_ = static_cast<std::uint32_t>(written + got);
        if (filled == region.size()) break;
        // The data ended inside this half; when that was before its stated length, the
        // track is as long as what was really there.
        if (got < want) total_ = static_cast<std::uint32_t>(written + got);
        if (got > 0) atLoopStart = false;
        const std::uint64_t loopBytes = std::uint64_t{loopStart_} * blockSize_;
        if (loop_ && loopBytes < total_.load() && !atLoopStart) {
            // Repeats the loop section as often as the half needs.
            decoder_->seek(static_cast<std::uint32_t>(loopBytes));
            written_ = static_cast<std::uint32_t>(loopBytes);
            atLoopStart = true;
            continue;
        }
        // Only a playing track drains: a stop that came meanwhile stays a stop.
        StreamState playing = StreamState::Playing;
        state_.compare_exchange_strong(playing, StreamState::Draining);
        fillSilence(region.subspan(filled), format);
        break;
    }
    lastRefill_ = clock_->now();
    buffer_->unlock();
}

void StreamedSound::startThread() {
    stopThread();
    events_ = std::make_shared<platform::AudioEvents>();
    const platform::AudioNotification positions[] = {
        {0, kStartEvent}, {bytesPerSecond_, kHalfEvent}, {platform::kNotifyOnStop, kStopEvent}};
    buffer_->setNotifications(positions, events_);
    thread_ = std::thread([this, events = events_] {
        for (;;) {
            switch (events->wait()) {
            case kStartEvent:
                refill(bytesPerSecond_);
                break;
            case kHalfEvent:
                refill(0);
                break;
            default:
                events->idle();
                return;
            }
        }
    });
}

void StreamedSound::stopThread() {
    if (!thread_.joinable()) return;
    buffer_->clearNotifications();
    events_->signal(kStopEvent);
    thread_.join();
    events_.reset();
}

void StreamedSound::stop() {
    if (!buffer_ || state_ == StreamState::Stopped) return;
    // Stopped before the thread is told to end: a refill that starts meanwhile does nothing,
    // and one already under way leaves the state alone.
    state_ = StreamState::Stopped;
    buffer_->stop();
    stopThread();
}

void StreamedSound::pause() {
    if (!buffer_) return;
    const StreamState state = state_.load();
    if (state == StreamState::Paused || state == StreamState::Stopped) return;
    pausedAt_ = currentFrame();
    stop();
    state_ = StreamState::Paused;
}

void StreamedSound::resume() {
    stop();
    if (loop_) {
        playFromLoop(loopStart_, 0);
    } else {
        play(0);
    }
}

void StreamedSound::unload() {
    if (buffer_) stop();
    Sound::unload();
    decoder_.reset();
    stream_.reset();
    state_ = StreamState::Stopped;
    loop_ = false;
    written_ = 0;
    total_ = 0;
}

std::uint32_t StreamedSound::playPositionMs() const {
    // Bytes per hundredth of a second, truncated, as script waits on music positions have
    // always been measured (60,140 ms rather than 60,000 at 11,025 bytes a second).
    const std::uint32_t bytesPerHundredth = bytesPerSecond_ / 100;
    if (!buffer_ || !thread_.joinable() || bytesPerHundredth == 0) return 0;
    // The decode position runs two seconds ahead of the ear.
    const std::int64_t sinceRefill =
        std::min<std::uint32_t>(clock_->now() - lastRefill_.load(), 1000);
    const std::int64_t ms =
        static_cast<std::int64_t>(std::uint64_t{written_.load()} * 10 / bytesPerHundredth) - 2000 +
        sinceRefill;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(ms, 0));
}

bool StreamedSound::finished() const {
    return buffer_ && state_.load() == StreamState::Draining &&
           currentFrame() >= total_.load() / blockSize_;
}

std::uint32_t StreamedSound::currentFrame() const {
    if (!buffer_) return 0;
    // The buffer holds the two seconds of the timeline that end at the last refill; the
    // cursor says where in them the ear is.
    const std::int64_t framesPerSecond = bytesPerSecond_ / blockSize_;
    const std::int64_t cursor = buffer_->playCursor() / blockSize_ % framesPerSecond;
    const auto filled = static_cast<std::int64_t>((startByte_ + streamed_.load()) / blockSize_);
    const std::int64_t heard = std::max<std::int64_t>(cursor + filled - 2 * framesPerSecond, 0);
    // Map the timeline onto the track: past the end a looped track repeats its loop section.
    const std::int64_t length = total_.load() / blockSize_;
    std::int64_t frame = heard;
    if (heard >= length) {
        frame = loop_ && loopStart_ < length ? loopStart_ + (heard - length) % (length - loopStart_)
                                             : length;
    }
    return static_cast<std::uint32_t>(std::min<std::int64_t>(frame, UINT32_MAX));
}

} // namespace tavolle
