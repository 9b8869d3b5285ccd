// tavolle-kit movie: makes a movie the game plays from pictures and a piece of music.

#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/files.h"
#include "resources/file_stream.h"
#include "sound/sound_file.h"
#include "tools/kit/subcommand.h"
#include "tools/movie_enc/movie_encoder.h"
#include "tools/movie_enc/slideshow.h"

#include <charconv>
#include <iostream>

namespace tavolle::kit {
namespace {

// Builds a slideshow plan from the command line and has it encoded as a movie. make checks the
// numbers first, then loads the pictures in the order given, then decodes the music if there is
// any; all of it gathers in one SlideshowPlan that encodeSlideshow turns into the output file. Any
// input that cannot be used ends the run before encoding starts.
constexpr std::string_view kUsage =
    "usage: tavolle-kit movie make PICTURE... -o OUT.webm [--music SOUND] [--seconds N]\n"
    "                              [--fps N] [--size WxH]\n"
    "\n"
    "make  a slideshow of the pictures (bitmaps, PNG, JPEG; shown in turn, each slowly\n"
    "      drawing nearer, dissolving into the next, out of black and back into it) with the\n"
    "      music under it (WAV or Ogg Vorbis, faded out at the end), encoded as WebM\n"
    "      (VP8 and Vorbis). Defaults: 10 seconds, 30 frames a second, 800x600.\n";

int run(Args args);
const Subcommand kMovie{"movie", "make movies the game plays", kUsage, run};

// An absent option gives the fallback, while text that is not wholly a number gives nullopt: "30"
// is 30, but "30s" and an empty text are refused, the first because parsing stops before the end.
std::optional<int> number(const std::optional<std::string>& text, int fallback) {
    if (!text) return fallback;
    int value = 0;
    const auto [end, e] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (e != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

bool readSurface(const std::string& path, Surface& surface) {
    const auto bytes = platform::readWholeFileHost(path);
    if (!bytes) return false;
    FileStream stream;
    ImageFile image;
    // The steps depend on each other from left to right, and the first that fails ends the chain,
    // so surface is converted from a fully read image or not at all.
    return stream.openBytes(*bytes) && image.ReadStream(stream) &&
           ConvertImage(image, surface, false);
}

int make(Args args) {
    std::string error;
    const auto words =
        splitWords(args, {"-o", "--music", "--seconds", "--fps", "--size"}, {}, error);
    if (!words) return usageError(kMovie, error);
    if (words->files.empty() || !words->value("-o"))
        return usageError(kMovie, "make needs at least one PICTURE and -o OUT.webm");

    movie::SlideshowPlan plan;
    const auto seconds = number(words->value("--seconds"), 10);
    const auto fps = number(words->value("--fps"), 30);
    if (!seconds || *seconds < 1 || *seconds > 600)
        return usageError(kMovie, "--seconds takes 1 to 600");
    if (!fps) return usageError(kMovie, "--fps takes a number");
    plan.settings.framesPerSecond = *fps;
    // The length is fixed in frames, not in time: the defaults give 10 * 30 = 300.
    plan.frames = *seconds * *fps;
    if (const auto size = words->value("--size")) {
        const auto x = size->find('x');
        const auto w = number(size->substr(0, x), 0);
        // Without an 'x' the position is npos, and npos + 1 wraps to 0, so "800" would be read a
        // second time as the height; nullopt makes it a usage error instead. "800x600" splits into
        // 800 and 600.
        const auto h = x == std::string::npos ? std::nullopt : number(size->substr(x + 1), 0);
        if (!w || !h) return usageError(kMovie, "--size takes WIDTHxHEIGHT");
        plan.settings.width = *w;
        plan.settings.height = *h;
    }

    for (const std::string& file : words->files) {
        Surface picture;
        if (!readSurface(file, picture)) return fail("cannot read the picture " + inQuotes(file));
        plan.pictures.push_back(std::move(picture));
    }
    // The encoder settings and the closing message both go by this flag, so it is set even when no
    // music was asked for.
    plan.settings.sound = words->value("--music").has_value();
    if (plan.settings.sound) {
        const std::string music = *words->value("--music");
        const auto bytes = platform::readWholeFileHost(music);
        if (!bytes) return fail("cannot read " + inQuotes(music));
        auto sound = decodeSoundFile(*bytes, SoundUse::Static);
        if (!sound) return fail(inQuotes(music) + " is not a sound the game can play");
        plan.music = movie::stereoAt44100(sound->format.pcm(), sound->pcm);
        // A file can decode well and still hold no samples, which would leave nothing to play
        // under the pictures.
        if (plan.music.empty()) return fail(inQuotes(music) + " holds no sound");
    }

    const std::string out = *words->value("-o");
    if (!movie::encodeSlideshow(plan, out, error)) return fail(error);
    std::cout << out << ": " << plan.frames << " pictures at " << plan.settings.framesPerSecond
              << " a second, " << plan.settings.width << "x" << plan.settings.height
              << (plan.settings.sound ? ", with music" : ", silent") << "\n";
    return 0;
}

constexpr Action kActions[] = {{"make", make}};
int run(Args args) {
    return runAction(kMovie, args, kActions);
}

const Registration registration{kMovie};

} // namespace
} // namespace tavolle::kit
