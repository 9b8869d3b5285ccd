// The movie player on FFmpeg's libraries: libavformat demuxes the entry through our own I/O,
// libavcodec decodes, libswscale scales the picture into the target and libswresample turns
// the sound into the mixer's 44,100 Hz stereo 16-bit.
//
// Everything runs on the caller's thread, once a game frame: the sound is decoded about half a
// second ahead into a looping one-second buffer of the mixer, and the pictures a few frames
// ahead. The mixer's play cursor, counted across the loops, is the clock. One small thread
// only guards the buffer: four times a loop it silences what lies beyond the sound written
// ahead, so that a game that stops feeding the player (a message box, a stuck frame) hears
// silence after the last sound, not the last second again and again.

#include "platform/ffmpeg_handles.h"
#include "platform/movie_ffmpeg_input.h"
#include "platform/movie_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace tavolle::platform {
namespace {

using namespace ffmpeg;

constexpr AVRational kUnits{1, 10000000}; // 100 ns
constexpr std::int64_t kUnitsPerSecond = 10000000;
constexpr int kOutRate = static_cast<int>(Mixer::kOutputRate);
constexpr std::uint32_t kOutBlock = 4;                     // stereo, 16 bits
constexpr std::uint32_t kRingBytes = kOutRate * kOutBlock; // one second
constexpr std::uint32_t kLeadBytes = kRingBytes / 2;       // decoded ahead of the cursor
// Packets read at most in one update, so that a damaged file costs bounded work a frame.
constexpr int kPacketsPerUpdate = 256;
// Pictures decoded ahead at most; more only while the sound still needs data.
constexpr std::size_t kPicturesAhead = 4;
constexpr std::size_t kPicturesAheadMax = 32;
// Pictures larger than this are refused: no movie of the game comes near it.
constexpr int kMaxSide = 4096;
// A picture time further than this past the one before is damage: it is shown a frame later.
constexpr std::int64_t kMaxPictureGap = 10 * kUnitsPerSecond;
// Silence put before a sound track that starts late, at most.
constexpr std::int64_t kMaxLeadSilence = 10 * kOutRate;
// Longest that one call into the demuxer may take before it is interrupted.
constexpr std::chrono::seconds kCallLimit{5};

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct IoFreer {
    void operator()(AVIOContext* io) const {
        if (!io) return;
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

void quietLibraries() {
    static std::once_flag once;
    // The player says itself what went wrong; FFmpeg's own notes on damaged data would only
    // flood standard error.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct Picture {
    FramePtr frame;
    std::int64_t time = 0; // 100-ns units
};

class FfmpegMoviePlayer final : public MoviePlayer {
  public:
    FfmpegMoviePlayer(std::shared_ptr<Mixer> mixer, bool globalFocus, Clock& clock)
        : mixer_(std::move(mixer)), globalFocus_(globalFocus), clock_(clock) {
        quietLibraries();
    }
    ~FfmpegMoviePlayer() override {
        stop();
        stopGuard();
    }

    bool open(MovieSource source) override;
    void play() override;
    void stop() override;
    bool finished() override;
    void seek(std::int64_t position) override;
    void setVolume(std::int32_t hundredthsOfDb) override;
    void update() override;
    void draw(const PixelTarget& target) override;
    const std::string& error() const override { return error_; }

  private:
    static int readPacket(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seekInput(void* opaque, std::int64_t offset, int whence);
    static int interrupted(void* opaque);
    void armDeadline() { deadline_ = std::chrono::steady_clock::now() + kCallLimit; }

    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    bool openDecoder(int stream, std::unique_ptr<AVCodecContext, CodecFreer>& out);
    bool openSound();
    void restart(std::int64_t position);

    // Reading and decoding.
    void fill(std::int64_t time);
    void showDue(std::int64_t time);
    bool wantsData() const;
    void readOne();
    void receivePictures();
    void receiveSound();
    void addPicture(FramePtr frame);
    void addSound(const AVFrame& frame);
    void drainDecoders();

    // The clock and the sound buffer.
    std::int64_t now();
    void followCursor();
    void feedSound();
    bool soundDone() const;
    bool picturesDone();
    void startGuard();
    void stopGuard();
    void silenceBeyondWritten();

    std::shared_ptr<Mixer> mixer_;
    bool globalFocus_;
    Clock& clock_;
    std::string error_;

    std::optional<MovieInput> input_;
    std::unique_ptr<AVIOContext, IoFreer> io_;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::chrono::steady_clock::time_point deadline_{};
    int videoStream_ = -1;
    int audioStream_ = -1;
    std::unique_ptr<AVCodecContext, CodecFreer> video_;
    std::unique_ptr<AVCodecContext, CodecFreer> audio_;
    std::unique_ptr<AVPacket, PacketFreer> packet_;
    FramePtr decoded_;
    std::unique_ptr<SwrContext, SwrFreer> resampler_;
    std::unique_ptr<SwsContext, SwsFreer> scaler_;

    bool playing_ = false;
    bool readFrom_ = false; // packets were read since the last restart
    bool endOfInput_ = false;
    bool drained_ = false;
    std::int64_t start_ = 0; // position the clock counts from

    // Pictures: those decoded ahead, and the one shown.
    std::deque<Picture> ahead_;
    Picture shown_;
    std::int64_t lastTime_ = -1;
    std::int64_t frameLength_ = kUnitsPerSecond / 25;
    bool seeking_ = false; // pictures before start_ only replace the shown one
    std::uint64_t shownSerial_ = 0;
    // The shown picture scaled into the last target's box.
    std::vector<std::uint32_t> scaled_;
    PictureBox scaledBox_{};
    std::uint64_t scaledSerial_ = 0;

    // Sound: samples decoded and not yet in the buffer, and the buffer's accounts in bytes.
    std::unique_ptr<AudioBuffer> buffer_;
    std::vector<std::uint8_t> pending_;
    std::size_t pendingRead_ = 0;
    bool firstSound_ = true;
    bool soundEnded_ = false;    // the decoder gave its last samples
    std::uint64_t written_ = 0;  // into the buffer, data and silence
    std::uint64_t dataEnd_ = 0;  // where the data ended in `written_` terms
    std::uint64_t consumed_ = 0; // played by the mixer
    std::uint32_t lastCursor_ = 0;
    std::int32_t volume_ = kVolumeFull;
    // The guard shares the buffer and its accounts (written_, consumed_, lastCursor_) with
    // this thread, under the mutex.
    std::mutex soundMutex_;
    std::shared_ptr<AudioEvents> guardEvents_;
    std::thread guard_;

    // The game's clock, for movies without sound: the milliseconds played before the last
    // stop, and when the current stretch started.
    std::int64_t wallPlayed_ = 0;
    std::uint32_t wallStart_ = 0;
};

int FfmpegMoviePlayer::readPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<FfmpegMoviePlayer*>(opaque);
    if (size <= 0) return 0;
    const std::size_t got = self->input_->read({buffer, static_cast<std::size_t>(size)});
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

std::int64_t FfmpegMoviePlayer::seekInput(void* opaque, std::int64_t offset, int whence) {
    auto& input = *static_cast<FfmpegMoviePlayer*>(opaque)->input_;
    const auto size = static_cast<std::int64_t>(input.size());
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(input.position());
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    if (offset > size || offset < -size) return -1;
    const std::int64_t target = base + offset;
    if (target < 0 || !input.seek(static_cast<std::uint64_t>(target))) return -1;
    return target;
}

int FfmpegMoviePlayer::interrupted(void* opaque) {
    auto* self = static_cast<FfmpegMoviePlayer*>(opaque);
    return std::chrono::steady_clock::now() > self->deadline_ ? 1 : 0;
}

bool FfmpegMoviePlayer::open(MovieSource source) {
    stop();
    stopGuard();
    buffer_.reset();
    video_.reset();
    audio_.reset();
    format_.reset();
    io_.reset();
    videoStream_ = audioStream_ = -1;
    error_.clear();
    input_ = MovieInput::open(std::move(source));
    if (!input_) return fail("cannot be read");
    if (input_->size() == 0) return fail("is empty");

    constexpr int kIoBuffer = 32768;
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    if (!ioBuffer) return fail("out of memory");
    io_.reset(avio_alloc_context(ioBuffer, kIoBuffer, 0, this, readPacket, nullptr, seekInput));
    if (!io_) {
        av_free(ioBuffer);
        return fail("out of memory");
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return fail("out of memory");
    format->pb = io_.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = {interrupted, this};
    armDeadline();
    if (const int e = avformat_open_input(&format, nullptr, nullptr, nullptr); e < 0)
        return fail("is not a movie (" + describe(e) + ")"); // the context is freed by FFmpeg
    format_.reset(format);
    armDeadline();
    if (const int e = avformat_find_stream_info(format, nullptr); e < 0)
        return fail("is damaged (" + describe(e) + ")");

    videoStream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream_ >= 0 && !openDecoder(videoStream_, video_)) videoStream_ = -1;
    if (video_ && (video_->width <= 0 || video_->height <= 0 || video_->width > kMaxSide ||
                   video_->height > kMaxSide)) {
        video_.reset();
        videoStream_ = -1;
    }
    if (mixer_) {
        audioStream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (audioStream_ >= 0 && !(openDecoder(audioStream_, audio_) && openSound())) {
            audio_.reset();
            audioStream_ = -1;
        }
    }
    if (!video_ && !audio_) return fail("holds no picture or sound this player can decode");
    if (video_) {
        const AVRational rate = av_guess_frame_rate(format, format->streams[videoStream_], nullptr);
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240)
            frameLength_ = av_rescale_q(1, av_inv_q(rate), kUnits);
    }
    packet_.reset(av_packet_alloc());
    decoded_.reset(av_frame_alloc());
    if (!packet_ || !decoded_) return fail("out of memory");
    restart(0);
    return true;
}

bool FfmpegMoviePlayer::openDecoder(int stream, std::unique_ptr<AVCodecContext, CodecFreer>& out) {
    const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return false;
    std::unique_ptr<AVCodecContext, CodecFreer> context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0) return false;
    // One thread: the game decodes on its own frame, and the result does not depend on the host.
    context->thread_count = 1;
    context->pkt_timebase = format_->streams[stream]->time_base;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;
    out = std::move(context);
    return true;
}

bool FfmpegMoviePlayer::openSound() {
    AVChannelLayout in{};
    if (audio_->ch_layout.nb_channels <= 0 || audio_->ch_layout.nb_channels > 8 ||
        audio_->sample_rate <= 0 || audio_->sample_rate > 384000)
        return false;
    if (audio_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, audio_->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &audio_->ch_layout) < 0)
        return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* resampler = nullptr;
    const int e = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kOutRate, &in,
                                      audio_->sample_fmt, audio_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    resampler_.reset(resampler);
    if (e < 0 || swr_init(resampler) < 0) return false;
    buffer_ = mixer_->createBuffer(PcmFormat{2, Mixer::kOutputRate, 16}, kRingBytes, globalFocus_);
    if (!buffer_) return false;
    buffer_->setVolume(volume_);
    startGuard();
    return true;
}

namespace {
constexpr unsigned kGuardQuit = 4; // events 0..3: the cursor at a quarter of the buffer
} // namespace

void FfmpegMoviePlayer::startGuard() {
    guardEvents_ = std::make_shared<AudioEvents>();
    const AudioNotification quarters[] = {
        {0, 0}, {kRingBytes / 4, 1}, {kRingBytes / 2, 2}, {kRingBytes / 4 * 3, 3}};
    if (!buffer_->setNotifications(quarters, guardEvents_)) return;
    guard_ = std::thread([this, events = guardEvents_] {
        while (events->wait() != kGuardQuit)
            silenceBeyondWritten();
        events->idle();
    });
}

void FfmpegMoviePlayer::stopGuard() {
    if (!guard_.joinable()) return;
    buffer_->clearNotifications();
    guardEvents_->signal(kGuardQuit);
    guard_.join();
    guardEvents_.reset();
}

// The guard's work: the sound written ahead of the cursor stays, the rest of the buffer
// becomes silence.
void FfmpegMoviePlayer::silenceBeyondWritten() {
    std::lock_guard lock(soundMutex_);
    const std::uint32_t cursor = buffer_->playCursor();
    const std::uint64_t played = (cursor + kRingBytes - lastCursor_) % kRingBytes;
    const std::uint64_t ahead = written_ - consumed_;
    const auto valid = static_cast<std::uint32_t>(ahead > played ? ahead - played : 0);
    if (valid >= kRingBytes) return;
    auto region = buffer_->lock((cursor + valid) % kRingBytes, kRingBytes - valid);
    if (region.empty()) return;
    std::fill(region.begin(), region.end(), std::uint8_t{0});
    buffer_->unlock();
}

void FfmpegMoviePlayer::restart(std::int64_t position) {
    const bool wasPlaying = playing_;
    stop();
    start_ = std::max<std::int64_t>(position, 0);
    if (video_) avcodec_flush_buffers(video_.get());
    if (audio_) {
        avcodec_flush_buffers(audio_.get());
        swr_init(resampler_.get()); // forgets samples held back
    }
    if (readFrom_) {
        // Backwards to a key frame; the pictures and samples before the position are skipped
        // as they are decoded. When the seek fails (beyond the end, a file without an index)
        // reading goes on where it is and skips just the same.
        armDeadline();
        avformat_seek_file(format_.get(), -1, INT64_MIN,
                           av_rescale_q(start_, kUnits, AV_TIME_BASE_Q), INT64_MAX, 0);
    }
    readFrom_ = endOfInput_ = drained_ = false;
    ahead_.clear();
    shown_ = {};
    ++shownSerial_;
    lastTime_ = -1;
    seeking_ = true;
    pending_.clear();
    pendingRead_ = 0;
    firstSound_ = true;
    soundEnded_ = false;
    wallPlayed_ = 0;
    {
        std::lock_guard lock(soundMutex_);
        written_ = dataEnd_ = consumed_ = 0;
        lastCursor_ = 0;
        if (buffer_) {
            buffer_->setPlayCursor(0);
            if (auto region = buffer_->lock(0, kRingBytes); !region.empty()) {
                std::fill(region.begin(), region.end(), std::uint8_t{0});
                buffer_->unlock();
            }
        }
    }
    if (wasPlaying) play();
}

void FfmpegMoviePlayer::play() {
    if (!format_ || playing_) return;
    followCursor();
    fill(now());
    feedSound();
    if (buffer_) {
        std::lock_guard lock(soundMutex_);
        buffer_->play(true);
    }
    wallStart_ = clock_.now();
    playing_ = true;
    update();
}

void FfmpegMoviePlayer::stop() {
    if (!playing_) return;
    followCursor();
    if (buffer_) {
        std::lock_guard lock(soundMutex_);
        buffer_->stop();
    }
    wallPlayed_ += clock_.now() - wallStart_;
    playing_ = false;
}

void FfmpegMoviePlayer::seek(std::int64_t position) {
    if (format_) restart(position);
}

void FfmpegMoviePlayer::setVolume(std::int32_t hundredthsOfDb) {
    volume_ = std::clamp(hundredthsOfDb, kVolumeSilent, kVolumeFull);
    std::lock_guard lock(soundMutex_);
    if (buffer_) buffer_->setVolume(volume_);
}

bool FfmpegMoviePlayer::finished() {
    if (!format_) return true;
    return soundDone() && picturesDone();
}

// --- Reading and decoding --------------------------------------------------------------------

bool FfmpegMoviePlayer::wantsData() const {
    if (drained_) return false;
    const bool soundLow = audio_ && !soundEnded_ &&
                          (pending_.size() - pendingRead_) + (written_ - consumed_) <
                              std::uint64_t(kLeadBytes) + kOutBlock * 2048;
    const bool picturesLow = video_ && ahead_.size() < kPicturesAhead;
    return (soundLow || picturesLow) && ahead_.size() < kPicturesAheadMax;
}

void FfmpegMoviePlayer::fill(std::int64_t time) {
    showDue(time);
    for (int budget = kPacketsPerUpdate; budget > 0 && wantsData(); --budget) {
        if (endOfInput_)
            drainDecoders();
        else
            readOne();
        showDue(time);
    }
}

// Pictures whose time has come leave the queue, the last of them shown: after a stall the
// player skips ahead instead of lagging behind the sound.
void FfmpegMoviePlayer::showDue(std::int64_t time) {
    while (!ahead_.empty() && ahead_.front().time <= time) {
        shown_ = std::move(ahead_.front());
        ahead_.pop_front();
        ++shownSerial_;
    }
}

void FfmpegMoviePlayer::readOne() {
    armDeadline();
    readFrom_ = true;
    const int e = av_read_frame(format_.get(), packet_.get());
    if (e < 0) {
        // The end, or data that cannot be read on: what was decoded is still played.
        if (e != AVERROR_EOF && error_.empty()) error_ = "is damaged (" + describe(e) + ")";
        endOfInput_ = true;
        if (video_) avcodec_send_packet(video_.get(), nullptr);
        if (audio_) avcodec_send_packet(audio_.get(), nullptr);
        return;
    }
    if (packet_->stream_index == videoStream_ && video_) {
        if (avcodec_send_packet(video_.get(), packet_.get()) == AVERROR(EAGAIN)) {
            receivePictures();
            avcodec_send_packet(video_.get(), packet_.get());
        }
        receivePictures();
    } else if (packet_->stream_index == audioStream_ && audio_) {
        if (avcodec_send_packet(audio_.get(), packet_.get()) == AVERROR(EAGAIN)) {
            receiveSound();
            avcodec_send_packet(audio_.get(), packet_.get());
        }
        receiveSound();
    }
    av_packet_unref(packet_.get());
}

void FfmpegMoviePlayer::drainDecoders() {
    if (video_) receivePictures();
    if (audio_) receiveSound();
    soundEnded_ = true;
    drained_ = true;
}

void FfmpegMoviePlayer::receivePictures() {
    while (avcodec_receive_frame(video_.get(), decoded_.get()) >= 0) {
        FramePtr frame(av_frame_alloc());
        if (!frame) return;
        av_frame_move_ref(frame.get(), decoded_.get());
        addPicture(std::move(frame));
    }
}

void FfmpegMoviePlayer::addPicture(FramePtr frame) {
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide ||
        frame->height > kMaxSide)
        return;
    std::int64_t time = lastTime_ < 0 ? start_ : lastTime_ + frameLength_;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        const std::int64_t stamped = av_rescale_q(
            frame->best_effort_timestamp, format_->streams[videoStream_]->time_base, kUnits);
        // Times that go back or leap far ahead are damage; the picture follows the last.
        if (lastTime_ < 0 || (stamped >= lastTime_ && stamped - lastTime_ <= kMaxPictureGap))
            time = stamped;
    }
    lastTime_ = time;
    if (seeking_ && time + frameLength_ <= start_) {
        shown_ = {std::move(frame), time}; // before the position: shown only if nothing follows
        ++shownSerial_;
        return;
    }
    seeking_ = false;
    ahead_.push_back({std::move(frame), time});
}

void FfmpegMoviePlayer::receiveSound() {
    while (avcodec_receive_frame(audio_.get(), decoded_.get()) >= 0) {
        addSound(*decoded_);
        av_frame_unref(decoded_.get());
    }
}

void FfmpegMoviePlayer::addSound(const AVFrame& frame) {
    // Frames whose layout differs from the stream's are damage; the resampler was set up for
    // the stream's.
    if (frame.nb_samples <= 0 || frame.format != audio_->sample_fmt ||
        frame.sample_rate != audio_->sample_rate ||
        frame.ch_layout.nb_channels != audio_->ch_layout.nb_channels)
        return;
    const int capacity = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    if (capacity <= 0) return;
    std::vector<std::uint8_t> out(std::size_t(capacity) * kOutBlock);
    std::uint8_t* outPlanes[1] = {out.data()};
    const int made =
        swr_convert(resampler_.get(), outPlanes, capacity,
                    const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (made <= 0) return;
    out.resize(std::size_t(made) * kOutBlock);

    std::size_t skip = 0;
    if (firstSound_) {
        // The sound begins at the position: samples before it are left out, and a track that
        // starts later gets silence in front.
        firstSound_ = false;
        std::int64_t offset = 0;
        if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
            const std::int64_t time = av_rescale_q(
                frame.best_effort_timestamp, format_->streams[audioStream_]->time_base, kUnits);
            offset = av_rescale(time - start_, kOutRate, kUnitsPerSecond);
        }
        if (offset < 0) {
            skip = std::min<std::size_t>(std::size_t(-offset) * kOutBlock, out.size());
            if (skip == out.size()) firstSound_ = true; // wholly before it: look at the next
        } else if (offset > 0) {
            pending_.insert(pending_.end(),
                            std::size_t(std::min(offset, kMaxLeadSilence)) * kOutBlock, 0);
        }
    }
    if (pendingRead_ > 0 && pendingRead_ == pending_.size()) {
        pending_.clear();
        pendingRead_ = 0;
    }
    pending_.insert(pending_.end(), out.begin() + static_cast<std::ptrdiff_t>(skip), out.end());
}

// --- The clock and the sound buffer ----------------------------------------------------------

void FfmpegMoviePlayer::followCursor() {
    if (!buffer_) return;
    std::lock_guard lock(soundMutex_);
    const std::uint32_t cursor = buffer_->playCursor();
    consumed_ += (cursor + kRingBytes - lastCursor_) % kRingBytes;
    lastCursor_ = cursor;
    if (consumed_ > written_) written_ = consumed_; // ran dry: write on where it plays
}

std::int64_t FfmpegMoviePlayer::now() {
    if (buffer_)
        return start_ +
               static_cast<std::int64_t>(av_rescale(
                   static_cast<std::int64_t>(consumed_ / kOutBlock), kUnitsPerSecond, kOutRate));
    std::int64_t played = wallPlayed_;
    if (playing_) played += clock_.now() - wallStart_;
    return start_ + played * kMovieUnitsPerMs;
}

void FfmpegMoviePlayer::feedSound() {
    if (!buffer_) return;
    std::lock_guard lock(soundMutex_);
    while (written_ - consumed_ < kLeadBytes) {
        const std::uint32_t at = static_cast<std::uint32_t>(written_ % kRingBytes);
        std::uint32_t count = std::min<std::uint32_t>(
            kLeadBytes - static_cast<std::uint32_t>(written_ - consumed_), kRingBytes - at);
        const std::size_t available = pending_.size() - pendingRead_;
        const bool data = available > 0;
        if (data)
            count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(available));
        else if (!soundEnded_)
            return; // more is being decoded
        auto region = buffer_->lock(at, count);
        if (region.empty()) return;
        if (data) {
            std::memcpy(region.data(), pending_.data() + pendingRead_, count);
            pendingRead_ += count;
        } else {
            std::fill(region.begin(), region.end(), std::uint8_t{0});
        }
        buffer_->unlock();
        written_ += count;
        if (data) dataEnd_ = written_;
    }
    // What has gone into the buffer is dropped now and then, not on every write.
    if (pendingRead_ == pending_.size() || pendingRead_ >= kRingBytes) {
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(pendingRead_));
        pendingRead_ = 0;
    }
}

bool FfmpegMoviePlayer::soundDone() const {
    if (!audio_) return true;
    return soundEnded_ && pendingRead_ == pending_.size() && consumed_ >= dataEnd_;
}

bool FfmpegMoviePlayer::picturesDone() {
    if (!video_) return true;
    if (!drained_ || !ahead_.empty()) return false;
    return !shown_.frame || now() >= shown_.time + frameLength_;
}

void FfmpegMoviePlayer::update() {
    if (!playing_) return;
    followCursor();
    fill(now());
    feedSound();
}

void FfmpegMoviePlayer::draw(const PixelTarget& target) {
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch < target.width)
        return;
    const AVFrame* frame = shown_.frame.get();
    PictureBox box{};
    if (frame) box = fitPicture(frame->width, frame->height, target.width, target.height);
    if (frame && box.width > 0 && box.height > 0 &&
        (scaledSerial_ != shownSerial_ || !(scaledBox_ == box))) {
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), box.width,
                                           box.height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr,
                                           nullptr, nullptr));
        scaled_.assign(std::size_t(box.width) * std::size_t(box.height), 0);
        if (scaler_) {
            std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(scaled_.data())};
            const int strides[1] = {box.width * 4};
            sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes,
                      strides);
        }
        scaledBox_ = box;
        scaledSerial_ = shownSerial_;
    }
    const bool picture = frame && scaledBox_ == box && box.width > 0 && box.height > 0;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.pixels + std::ptrdiff_t(y) * target.pitch;
        if (!picture || y < box.top || y >= box.top + box.height) {
            std::fill_n(row, target.width, 0u);
            continue;
        }
        std::fill_n(row, box.left, 0u);
        const std::uint32_t* from = scaled_.data() + std::ptrdiff_t(y - box.top) * box.width;
        // The game's pixels carry no alpha: the converter's opaque alpha byte is dropped.
        for (int x = 0; x < box.width; ++x)
            row[box.left + x] = from[x] & 0x00FFFFFFu;
        std::fill_n(row + box.left + box.width, target.width - box.left - box.width, 0u);
    }
}

FfmpegMovieSystem ffmpegSystem;
MovieSystem* installed = &ffmpegSystem;

} // namespace

PictureBox fitPicture(int movieWidth, int movieHeight, int targetWidth, int targetHeight) {
    if (movieWidth <= 0 || movieHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return {};
    // The width that the full height allows, unless it is wider than the target.
    std::int64_t width = std::int64_t(targetHeight) * movieWidth / movieHeight;
    std::int64_t height = targetHeight;
    if (width > targetWidth) {
        width = targetWidth;
        height = std::int64_t(targetWidth) * movieHeight / movieWidth;
    }
    width = std::max<std::int64_t>(width, 1);
    height = std::max<std::int64_t>(height, 1);
    return {static_cast<int>((targetWidth - width) / 2),
            static_cast<int>((targetHeight - height) / 2), static_cast<int>(width),
            static_cast<int>(height)};
}

std::unique_ptr<MoviePlayer> FfmpegMovieSystem::createPlayer(std::shared_ptr<Mixer> mixer,
                                                             bool globalFocus, Clock& clock) {
    return std::make_unique<FfmpegMoviePlayer>(std::move(mixer), globalFocus, clock);
}

MovieSystem& movieSystem() {
    return *installed;
}

void setMovieSystem(MovieSystem* system) {
    installed = system ? system : &ffmpegSystem;
}

} // namespace tavolle::platform
