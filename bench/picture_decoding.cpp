// Decoding an 800 x 600 picture into a surface: a 24-bit bitmap through our reader, and a
// JPEG through the platform decoder, each from memory; with a plain copy of the bitmap's
// bytes as the floor.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/files.h"
#include "resources/file_stream.h"

namespace {

using namespace tavolle;

// An 800 x 600 scene-like picture: smooth gradients with some detail.
Surface scene() {
    Surface s(800, 600, false);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            s.at(x, y) = Pixel((x * 255 / 799) << 16 | (y * 255 / 599) << 8 | ((x ^ y) & 0xFF));
    return s;
}

const std::vector<std::uint8_t>& bitmapBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        ImageFile image;
        StoreAs24Bit(scene(), image);
        return image.FileBytes();
    }();
    return bytes;
}

// The same picture as a JPEG, made by ImageMagick once per run.
const std::vector<std::uint8_t>& jpegBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        const auto dir = std::filesystem::temp_directory_path();
        const std::string bmp = (dir / "bench-scene.bmp").string(),
                          jpg = (dir / "bench-scene.jpg").string();
        const std::string command = "convert '" + bmp + "' -quality 90 '" + jpg + "'";
        std::vector<std::uint8_t> data;
        if (SaveAsBitmap(scene(), bmp) && std::system(command.c_str()) == 0)
            data = platform::readWholeFile(jpg).value_or(std::vector<std::uint8_t>{});
        std::filesystem::remove(bmp);
        std::filesystem::remove(jpg);
        return data;
    }();
    return bytes;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        state.SkipWithError("no input picture (is ImageMagick installed?)");
        return;
    }
    for (auto _ : state) {
        FileStream stream;
        ImageFile image;
        Surface surface;
        if (!stream.openBytes(bytes) || !image.ReadStream(stream) ||
            !ConvertImage(image, surface, false)) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 800 * 600 * 4);
}

void BM_Bitmap24(benchmark::State& state) {
    decode(state, bitmapBytes());
}
void BM_Jpeg(benchmark::State& state) {
    decode(state, jpegBytes());
}

// The floor: the bitmap's bytes copied once and the surface's bytes written once.
void BM_CopyFloor(benchmark::State& state) {
    const auto& bytes = bitmapBytes();
    std::vector<std::uint8_t> copy(bytes.size());
    std::vector<Pixel> pixels(800 * 600);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        std::memset(pixels.data(), 0, pixels.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 800 * 600 * 4);
}

BENCHMARK(BM_Bitmap24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

} // namespace
