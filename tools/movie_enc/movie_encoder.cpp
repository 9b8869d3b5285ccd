/*
 * Encodes pictures and 16-bit stereo sound into a WebM file through FFmpeg. create runs start,
 * which opens the codecs, the output and the header; addPicture and addSound then convert their
 * input into one reused frame each, and encode moves the resulting packets into the muxer. finish
 * flushes the codecs, writes the trailer and renames the .part file to its real name. The first
 * failure stays in error_, after which the add calls refuse and finish just closes the file and
 * removes the part.
 */
#include "tools/movie_enc/movie_encoder.h"

#include "platform/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <system_error>
#include <vector>

namespace tavolle::movie {
namespace {

using namespace platform::ffmpeg;

constexpr int kSoundRate = 44100;

// Freeing the context does not close the output, so an open pb is closed first. avio_closep also
// sets pb to null, which keeps a file that finish has closed from being closed twice.
struct FormatFreer {
    void operator()(AVFormatContext* c) const {
        if (c && c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

class WebmEncoder final : public MovieEncoder {
  public:
    // format_ is reset before the removal so that the file is closed by then. Once finish has run,
    // it has dealt with the part itself, and finished_ keeps the destructor away from it.
    ~WebmEncoder() override {
        // A movie given up on leaves no part behind.
        format_.reset();
        if (!partPath_.empty() && !finished_) {
            std::error_code e;
            std::filesystem::remove(partPath_, e);
        }
    }
    bool start(const std::filesystem::path& path, const MovieSettings& settings);
    bool addPicture(std::span<const std::uint32_t> pixels) override;
    bool addSound(std::span<const std::int16_t> stereo) override;
    bool finish() override;
    const std::string& error() const override { return error_; }

  private:
    // Keeps the first reason, since later failures tend to be its consequences. A non-empty error_
    // is also what makes addPicture and addSound refuse further input.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    bool openVideo();
    bool openAudio();
    bool encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
    bool sendSound(int samples);

    MovieSettings settings_;
    std::filesystem::path path_, partPath_;
    std::string error_;
    std::unique_ptr<AVFormatContext, FormatFreer> format_;
    std::unique_ptr<AVCodecContext, CodecFreer> video_, audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    std::unique_ptr<AVFrame, FrameFreer> picture_, sound_;
    std::unique_ptr<AVPacket, PacketFreer> packet_;
    std::unique_ptr<SwsContext, SwsFreer> converter_;
    std::int64_t pictures_ = 0;
    std::int64_t samples_ = 0;
    std::vector<std::int16_t> held_; // sound waiting for a whole encoder frame
    bool finished_ = false;
};

// The order matters: the streams must exist, and the output must be open, before the header is
// written. A size or rate outside the limits fails before partPath_ is set, so the destructor then
// has nothing to remove.
bool WebmEncoder::start(const std::filesystem::path& path, const MovieSettings& settings) {
    settings_ = settings;
    // YUV 4:2:0 stores colour at half the width and height, hence the even sides.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2 ||
        settings.width > 4096 || settings.height > 4096)
        return fail("the picture size must be even and at most 4096 on each side");
    if (settings.framesPerSecond < 1 || settings.framesPerSecond > 120)
        return fail("the frame rate must be 1 to 120");
    path_ = path;
    partPath_ = path;
    partPath_ += ".part";

    AVFormatContext* format = nullptr;
    // The muxer is named outright, as the .part ending would not lead FFmpeg to WebM.
    if (avformat_alloc_output_context2(&format, nullptr, "webm", nullptr) < 0 || !format)
        return fail("FFmpeg cannot write WebM");
    format_.reset(format);
    // With sound off audio_ stays null, which addSound and finish test for.
    if (!openVideo() || (settings.sound && !openAudio())) return false;
    if (const int e = avio_open(&format_->pb, partPath_.c_str(), AVIO_FLAG_WRITE); e < 0)
        return fail("cannot write '" + partPath_.string() + "' (" + describe(e) + ")");
    if (const int e = avformat_write_header(format_.get(), nullptr); e < 0)
        return fail("cannot start the movie (" + describe(e) + ")");
    packet_.reset(av_packet_alloc());
    return packet_ ? true : fail("out of memory");
}

bool WebmEncoder::openVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
    if (!codec) return fail("FFmpeg has no VP8 encoder (libvpx)");
    videoStream_ = avformat_new_stream(format_.get(), nullptr);
    video_.reset(avcodec_alloc_context3(codec));
    if (!videoStream_ || !video_) return fail("out of memory");
    video_->width = settings_.width;
    video_->height = settings_.height;
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->time_base = {1, settings_.framesPerSecond};
    video_->framerate = {settings_.framesPerSecond, 1};
    video_->gop_size = std::max(settings_.keyFrameInterval, 1);
    video_->bit_rate = 4'000'000;
    // The encoder may go eight steps above the chosen quality: 10 allows 10 to 18, and 60 is
    // clamped to 60 to 63.
    video_->qmin = std::clamp(settings_.quality, 4, 63);
    video_->qmax = std::clamp(settings_.quality + 8, 4, 63);
    video_->thread_count = 1; // the same file on every machine
    // Must be set before avcodec_open2, which then puts the codec headers in extradata for
    // avcodec_parameters_from_context to copy to the stream.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video_->priv_data, "deadline", "good", 0);
    av_opt_set_int(video_->priv_data, "cpu-used", 4, 0);
    av_opt_set_int(video_->priv_data, "crf", std::clamp(settings_.quality, 4, 63), 0);
    if (const int e = avcodec_open2(video_.get(), codec, nullptr); e < 0)
        return fail("cannot open the VP8 encoder (" + describe(e) + ")");
    avcodec_parameters_from_context(videoStream_->codecpar, video_.get());
    videoStream_->time_base = video_->time_base;
    videoStream_->avg_frame_rate = video_->framerate;

    picture_.reset(av_frame_alloc());
    if (!picture_) return fail("out of memory");
    picture_->format = video_->pix_fmt;
    picture_->width = video_->width;
    picture_->height = video_->height;
    if (av_frame_get_buffer(picture_.get(), 0) < 0) return fail("out of memory");
    // BGR0 names the bytes in memory order, which is how a little-endian machine stores
    // 0x00RRGGBB. The size is unchanged; the colour format alone is converted.
    converter_.reset(sws_getContext(settings_.width, settings_.height, AV_PIX_FMT_BGR0,
                                    settings_.width, settings_.height, AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr));
    return converter_ ? true : fail("cannot convert pictures to YUV");
}

bool WebmEncoder::openAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
    if (!codec) return fail("FFmpeg has no Vorbis encoder (libvorbis)");
    audioStream_ = avformat_new_stream(format_.get(), nullptr);
    audio_.reset(avcodec_alloc_context3(codec));
    if (!audioStream_ || !audio_) return fail("out of memory");
    audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio_->sample_rate = kSoundRate;
    audio_->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    audio_->time_base = {1, kSoundRate};
    audio_->bit_rate = 128'000;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int e = avcodec_open2(audio_.get(), codec, nullptr); e < 0)
        return fail("cannot open the Vorbis encoder (" + describe(e) + ")");
    avcodec_parameters_from_context(audioStream_->codecpar, audio_.get());
    audioStream_->time_base = audio_->time_base;

    sound_.reset(av_frame_alloc());
    if (!sound_) return fail("out of memory");
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = kSoundRate;
    // A frame_size of 0 means the encoder takes any length. addSound picks its chunk by the same
    // rule, and the two must agree or sendSound would write past this buffer.
    sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    if (av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout) < 0 ||
        av_frame_get_buffer(sound_.get(), 0) < 0)
        return fail("out of memory");
    return true;
}

// Sends one frame and collects the packets that are ready. EAGAIN means the codec wants more input
// first; AVERROR_EOF ends the draining that finish starts with a null frame.
bool WebmEncoder::encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (const int e = avcodec_send_frame(codec, frame); e < 0)
        return fail("cannot encode (" + describe(e) + ")");
    for (;;) {
        const int e = avcodec_receive_packet(codec, packet_.get());
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return true;
        if (e < 0) return fail("cannot encode (" + describe(e) + ")");
        // Writing the header may have changed the stream's time base, so the codec's units no
        // longer fit. Picture 15 at 30 a second becomes 500 in a stream that counts milliseconds.
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        if (const int w = av_interleaved_write_frame(format_.get(), packet_.get()); w < 0)
            return fail("cannot write the movie (" + describe(w) + ")");
    }
}

bool WebmEncoder::addPicture(std::span<const std::uint32_t> pixels) {
    if (!error_.empty() || finished_) return false;
    if (pixels.size() != std::size_t(settings_.width) * std::size_t(settings_.height))
        return fail("a picture of the wrong size");
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame one of its own before it is overwritten.
    if (av_frame_make_writable(picture_.get()) < 0) return fail("out of memory");
    const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(pixels.data())};
    const int strides[1] = {settings_.width * 4};
    sws_scale(converter_.get(), planes, strides, 0, settings_.height, picture_->data,
              picture_->linesize);
    picture_->pts = pictures_++;
    return encode(video_.get(), videoStream_, picture_.get());
}

// Needs at least 2 * samples values in held_ and removes them once converted. A frame shorter than
// the encoder's size may only come last, so finish alone sends one.
bool WebmEncoder::sendSound(int samples) {
    if (av_frame_make_writable(sound_.get()) < 0) return fail("out of memory");
    auto* left = reinterpret_cast<float*>(sound_->data[0]);
    auto* right = reinterpret_cast<float*>(sound_->data[1]);
    for (int i = 0; i < samples; ++i) {
        // Each channel has its own plane of floats: -32768 becomes -1.0 and 16384 becomes 0.5.
        left[i] = held_[std::size_t(2 * i)] / 32768.0f;
        right[i] = held_[std::size_t(2 * i + 1)] / 32768.0f;
    }
    sound_->nb_samples = samples;
    sound_->pts = samples_;
    samples_ += samples;
    held_.erase(held_.begin(), held_.begin() + 2 * samples);
    return encode(audio_.get(), audioStream_, sound_.get());
}

bool WebmEncoder::addSound(std::span<const std::int16_t> stereo) {
    if (!error_.empty() || finished_) return false;
    if (!audio_) return true;
    // Drops the last value of an uneven span, so held_ keeps starting with a left sample.
    held_.insert(held_.end(), stereo.begin(), stereo.end() - stereo.size() % 2);
    const int frameSize = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    while (held_.size() >= std::size_t(2 * frameSize))
        if (!sendSound(frameSize)) return false;
    return true;
}

// A second call does no work and repeats the result. After an earlier failure the encoding is
// skipped, but the file is still closed and the part removed.
bool WebmEncoder::finish() {
    if (finished_) return error_.empty();
    finished_ = true;
    bool ok = error_.empty();
    // addSound leaves less than one encoder frame behind, so a single short frame takes the rest.
    // Both codecs are drained before the trailer, which must follow their last packets.
    if (ok && audio_ && !held_.empty()) ok = sendSound(static_cast<int>(held_.size() / 2));
    if (ok) ok = encode(video_.get(), videoStream_, nullptr);
    if (ok && audio_) ok = encode(audio_.get(), audioStream_, nullptr);
    if (ok) {
        if (const int e = av_write_trailer(format_.get()); e < 0)
            ok = fail("cannot finish the movie (" + describe(e) + ")");
    }
    // Closed here and not left to FormatFreer because closing can report a late write error, and
    // before the rename so that the real name gets a complete file.
    if (format_->pb && avio_closep(&format_->pb) < 0) ok = fail("cannot write the movie");
    std::error_code e;
    if (ok) {
        std::filesystem::rename(partPath_, path_, e);
        if (e) ok = fail("cannot write '" + path_.string() + "' (" + e.message() + ")");
    }
    if (!ok) std::filesystem::remove(partPath_, e);
    return ok;
}

} // namespace

std::unique_ptr<MovieEncoder> MovieEncoder::create(const std::filesystem::path& path,
                                                   const MovieSettings& settings,
                                                   std::string& error) {
    auto encoder = std::make_unique<WebmEncoder>();
    // The reason is copied out before the return destroys the encoder, whose destructor removes
    // the part.
    if (!encoder->start(path, settings)) {
        error = encoder->error();
        return nullptr;
    }
    return encoder;
}

} // namespace tavolle::movie
