/*
 * Computes the pictures and sound of a slideshow and feeds them to a MovieEncoder.
 * slideshowPicture works from the plan and a frame number alone: it finds the picture whose share
 * of the time the frame falls in, zooms it, dissolves into the next and fades at both ends of the
 * movie. slideshowSound loops the music to the movie's length, and encodeSlideshow passes both on
 * frame by frame. stereoAt44100 converts PCM sound to the layout and rate that slideshowSound
 * expects of the music.
 */
#include "tools/movie_enc/slideshow.h"

#include <algorithm>
#include <cmath>

namespace tavolle::movie {
namespace {

// How far each picture draws nearer over its share of the time.
constexpr double kZoom = 0.08;
constexpr double kDissolveSeconds = 0.6;
constexpr double kFadeSeconds = 0.5;
constexpr double kSoundFadeInSeconds = 0.05;
constexpr double kSoundFadeOutSeconds = 1.0;

// Blends each colour channel on its own and leaves the top byte 0. The weight must lie in 0 to 1,
// or a channel could outgrow its 8 bits and spill into its neighbour. Black and white at 0.5 give
// 127.5 a channel, rounded to 0x808080.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double weightOfB) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * weightOfB)) << shift;
    }
    return out;
}

// The picture drawn at `zoom` (1 = the movie's aspect cut from its middle, fitted), sampled
// between its pixels.
std::vector<std::uint32_t> framed(const Surface& picture, int width, int height, double zoom) {
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height), 0);
    if (picture.empty()) return out;
    // The larger ratio makes the picture cover the frame, and the excess is cut equally from both
    // sides. At zoom 1 a 1000 x 600 picture in an 800 x 600 frame has scale 1 and loses 100
    // columns left and right.
    const double scale =
        std::max(double(width) / picture.width(), double(height) / picture.height()) * zoom;
    const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
    for (int y = 0; y < height; ++y) {
        // The halves measure between pixel centres, so at scale 1 and equal sizes row 0 samples
        // exactly row 0. The clamp repeats the edge pixel where the sample would fall outside.
        const double sy =
            std::clamp(cy + (y + 0.5 - height / 2.0) / scale - 0.5, 0.0, picture.height() - 1.0);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, picture.height() - 1);
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx =
                std::clamp(cx + (x + 0.5 - width / 2.0) / scale - 0.5, 0.0, picture.width() - 1.0);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, picture.width() - 1);
            const double fx = sx - x0;
            const std::uint32_t top = mix(picture.at(x0, y0), picture.at(x1, y0), fx);
            const std::uint32_t bottom = mix(picture.at(x0, y1), picture.at(x1, y1), fx);
            out[std::size_t(y) * width + x] = mix(top, bottom, fy) & 0x00FFFFFF;
        }
    }
    return out;
}

} // namespace

std::vector<std::uint32_t> slideshowPicture(const SlideshowPlan& plan, int frame) {
    const int width = plan.settings.width, height = plan.settings.height;
    const double fps = plan.settings.framesPerSecond;
    const int count = static_cast<int>(plan.pictures.size());
    if (count == 0) return std::vector<std::uint32_t>(std::size_t(width) * height, 0);
    // With 300 frames and 3 pictures a share is 100 frames: frame 250 falls in the picture at
    // index 2, halfway through, and is drawn at zoom 1.04. The empty plan has to return before
    // this division.
    const double share = double(plan.frames) / count; // frames per picture
    const int index = std::min(static_cast<int>(frame / share), count - 1);
    const double within = (frame - index * share) / share; // 0..1 through the picture's share
    auto picture = framed(plan.pictures[std::size_t(index)], width, height, 1 + kZoom * within);

    // The last stretch of each share dissolves into the next picture, just starting to move.
    const double dissolve = kDissolveSeconds * fps;
    const double left = (index + 1) * share - frame;
    if (index + 1 < count && left < dissolve) {
        const auto next = framed(plan.pictures[std::size_t(index) + 1], width, height, 1);
        // At 30 frames a second the dissolve takes 18 frames, so 9 frames before the share ends
        // the weight is 0.5. The next picture is drawn at zoom 1 because its own share begins
        // there, which avoids a jump.
        const double weight = 1 - left / dissolve;
        for (std::size_t i = 0; i < picture.size(); ++i)
            picture[i] = mix(picture[i], next[i], weight);
    }
    const double fade = kFadeSeconds * fps;
    // The + 1 keeps frame 0 from being fully black: at 30 frames a second the first and last
    // frames are both at 1/15 light.
    const double light =
        std::clamp(std::min((frame + 1) / fade, (plan.frames - frame) / fade), 0.0, 1.0);
    if (light < 1)
        for (auto& pixel : picture)
            pixel = mix(0, pixel, light);
    return picture;
}

std::vector<std::int16_t> slideshowSound(const SlideshowPlan& plan) {
    const std::size_t samples = std::size_t(plan.frames) * 44100 / plan.settings.framesPerSecond;
    std::vector<std::int16_t> out(samples * 2, 0);
    // Gives silence when there is no music, and keeps musicSamples from being 0 in the modulo
    // below.
    if (plan.music.size() < 2) return out;
    const std::size_t musicSamples = plan.music.size() / 2;
    const double fadeIn = kSoundFadeInSeconds * 44100, fadeOut = kSoundFadeOutSeconds * 44100;
    for (std::size_t i = 0; i < samples; ++i) {
        const double gain =
            std::clamp(std::min((i + 1) / fadeIn, (samples - i) / fadeOut), 0.0, 1.0);
        const std::size_t from = i % musicSamples;
        for (int c = 0; c < 2; ++c)
            out[2 * i + c] =
                static_cast<std::int16_t>(std::lround(plan.music[2 * from + c] * gain));
    }
    return out;
}

std::vector<std::int16_t> stereoAt44100(const platform::PcmFormat& format,
                                        std::span<const std::uint8_t> pcm) {
    if (!format.valid()) return {};
    const std::size_t frames = pcm.size() / format.blockSize();
    // Reads one value on the 16-bit scale; mono serves both channels. 8-bit PCM is unsigned around
    // 128, so 200 becomes 18432. 16-bit PCM has its low byte first, and the cast turns 0xFFFF back
    // into -1.
    auto sample = [&](std::size_t frame, int channel) -> double {
        const std::size_t c = format.channels == 2 ? std::size_t(channel) : 0;
        if (format.bitsPerSample == 8) return (pcm[frame * format.channels + c] - 128) * 256.0;
        const std::size_t at = (frame * format.channels + c) * 2;
        return static_cast<std::int16_t>(pcm[at] | pcm[at + 1] << 8);
    };
    // Without this return, frames - 1 below would wrap around to a huge index.
    if (frames == 0) return {};
    const std::size_t outFrames = frames * 44100 / format.sampleRate;
    std::vector<std::int16_t> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // The output's place between source frames: from 22050 Hz, output 3 lies at 1.5, halfway
        // between frames 1 and 2. The last frame serves as its own neighbour.
        const double at = double(i) * format.sampleRate / 44100;
        const std::size_t f0 = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t f1 = std::min(f0 + 1, frames - 1);
        const double w = at - f0;
        for (int c = 0; c < 2; ++c)
            out[2 * i + c] = static_cast<std::int16_t>(
                std::lround(sample(f0, c) + (sample(f1, c) - sample(f0, c)) * w));
    }
    return out;
}

bool encodeSlideshow(const SlideshowPlan& plan, const std::filesystem::path& path,
                     std::string& error) {
    auto encoder = MovieEncoder::create(path, plan.settings, error);
    if (!encoder) return false;
    const auto sound = plan.settings.sound ? slideshowSound(plan) : std::vector<std::int16_t>{};
    // At 24 frames a second 1837.5 is rounded down to 1837, and the last picture takes whatever
    // sound remains. create has already refused rates outside 1 to 120, so the divisor is not 0.
    const std::size_t perFrame = 44100 / std::size_t(plan.settings.framesPerSecond);
    bool ok = true;
    for (int frame = 0; ok && frame < plan.frames; ++frame) {
        ok = encoder->addPicture(slideshowPicture(plan, frame));
        // The sound goes in beside its pictures, so the muxer interleaves them closely.
        const std::size_t begin = std::min(sound.size(), 2 * perFrame * std::size_t(frame));
        const std::size_t end = frame + 1 == plan.frames
                                    ? sound.size()
                                    : std::min(sound.size(), 2 * perFrame * std::size_t(frame + 1));
        if (ok && end > begin) ok = encoder->addSound(std::span(sound).subspan(begin, end - begin));
    }
    // finish stands first so that it runs even after a failure, to close the file and remove the
    // part.
    ok = encoder->finish() && ok;
    if (!ok) error = encoder->error();
    return ok;
}

} // namespace tavolle::movie
