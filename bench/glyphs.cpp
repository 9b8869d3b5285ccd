// Rasterising 1,000 distinct Chinese characters in the game's text font (20-pixel cells,
// heavy), through the font service alone and as glyph sprites rendering into a text's
// render surface with the default styles.
//
//   bench_glyphs [--benchmark_filter=<regex>]

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/surface.h"
#include "persist/config.h"
#include "platform/font.h"
#include "text/glyph_sprite.h"
#include "text/text_style.h"

namespace tavolle {
namespace {

constexpr int kCharacters = 1000;

// The first 1,000 characters of the common Chinese block, 94 to a row of lead bytes.
std::vector<std::string> characters() {
    std::vector<std::string> list;
    for (int lead = 0xB0; list.size() < kCharacters; ++lead)
        for (int trail = 0xA1; trail <= 0xFE && list.size() < kCharacters; ++trail)
            list.push_back({char(lead), char(trail)});
    return list;
}

void FontService(benchmark::State& state) {
    SetConfigDefaults(config);
    const platform::FontRequest request = GlyphFont(20, 20);
    const std::vector<std::string> list = characters();
    for (auto _ : state) {
        for (const std::string& c : list) {
            const auto code =
                static_cast<std::uint16_t>(std::uint8_t(c[0]) << 8 | std::uint8_t(c[1]));
            benchmark::DoNotOptimize(platform::fontService().glyph(request, code));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(FontService)->Unit(benchmark::kMillisecond);

void GlyphSprites(benchmark::State& state) {
    SetConfigDefaults(config);
    const std::vector<std::string> list = characters();
    // Forty lines of 25 characters, as a long text's render surface holds them.
    Surface renderSurface(25 * 20 + 16, 40 * 30 + 16, false);
    renderSurface.SetHasAlpha();
    Task owner;
    for (auto _ : state) {
        std::vector<std::unique_ptr<GlyphSprite>> glyphs;
        glyphs.reserve(kCharacters);
        for (int i = 0; i < kCharacters; ++i) {
            GlyphRecord r{
                .x = 8 + i % 25 * 20, .y = 8 + i / 25 * 30, .text = list[i], .owner = &owner};
            auto g = std::make_unique<GlyphSprite>();
            g->Create(paramOf(&r));
            g->surface = &renderSurface;
            g->Render();
            glyphs.push_back(std::move(g));
        }
        benchmark::DoNotOptimize(glyphs.data());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(GlyphSprites)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavolle
