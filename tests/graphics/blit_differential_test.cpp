// Every fast path against the reference: random sources, destinations, levels, colours,
// rectangles, clips and flags, compared pixel for pixel.

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/blit_internal.h"
#include "graphics/surface.h"
#include "surface_helpers.h"

namespace tavolle {
namespace {

using blit::BlitPath;

// The five copies in the order of testing_support::CopyOp, then the fills.
enum class Op { Blit, Stretch, Alpha, AlphaStretch, Threshold, FillRect, HLine, VLine };

// The table is indexed by the value of op, so its entries must stay in the order of Op.
const char* name(Op op) {
    const char* names[] = {"Blit",          "StretchBlit", "AlphaBlit", "AlphaStretchBlit",
                           "ThresholdBlit", "FillRect",    "HLine",     "VLine"};
    return names[int(op)];
}

// Every mode of every operation, plus 3 (not a mode anywhere).
const std::vector<int> copyModes = {0,   1,   2,    4,    8,    16,   32,     64,     128, 256,
                                    320, 512, 1024, 2048, 4096, 8192, 0x4000, 0x8000, 3};
const std::vector<int> fillModes = {0, 8, 64, 128, 256, 512, 8192, 16, 3};

// One complete input for run(). Both paths get the same const Case, so the path is the one thing
// that differs between the two runs.
struct Case {
    Op op;
    int mode;
    int flags;
    int param;
    Pixel colour;
    bool keyed;
    bool destAlpha;
    Rect srcRect, destRect, clip;
    int sourceWidth, sourceHeight, destWidth, destHeight;
    std::vector<Pixel> source, dest;

    // Gives shapes and settings but not the pixels. The seeds in check() are fixed, so running the
    // same test again brings the same pixels back.
    std::string describe() const {
        std::ostringstream out;
        // std::hex stays in force on a stream, so std::dec follows each hexadecimal value to keep
        // the later numbers decimal.
        out << name(op) << " mode " << mode << " flags 0x" << std::hex << flags << std::dec
            << " param " << param << " colour 0x" << std::hex << colour << std::dec
            << (keyed ? " keyed" : "") << (destAlpha ? " destAlpha" : "") << " src " << sourceWidth
            << "x" << sourceHeight << " rect (" << srcRect.left << "," << srcRect.top << ","
            << srcRect.right << "," << srcRect.bottom << ") dest " << destWidth << "x" << destHeight
            << " at (" << destRect.left << "," << destRect.top << "," << destRect.right << ","
            << destRect.bottom << ") clip (" << clip.left << "," << clip.top << "," << clip.right
            << "," << clip.bottom << ")";
        return out.str();
    }
};

class CaseMaker {
  public:
    explicit CaseMaker(unsigned seed) : rng_(seed) {}

    // Both ends are included: uniform(0, 15) can return 15.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Of the hundred values 0 to 99, exactly percent lie below percent, so chance(25) holds for 0
    // to 24.
    bool chance(int percent) { return uniform(0, 99) < percent; }

    // Pixels with the values the formulas treat specially: empty, opaque (alpha 0), channel
    // extremes, plus random words.
    Pixel pixel() {
        // The special kinds take half of the draws, 0 to 3; the values 4 to 7 share the default
        // and give a random word.
        switch (uniform(0, 7)) {
        case 0:
            return 0;
        case 1:
            return Pixel(uniform(0, 0xFFFFFF));
        case 2:
            return Pixel(uniform(0, 1) ? 0xFF : 0) << 16 | Pixel(uniform(0, 1) ? 0xFF : 0) << 8 |
                   Pixel(uniform(0, 1) ? 0xFF : 0) | Pixel(uniform(0, 255)) << 24;
        case 3:
            return 0xFF000000u | Pixel(uniform(0, 0xFFFFFF));
        default:
            // The word is put together from two halves because uniform() works on int, which
            // cannot hold 0xFFFFFFFF.
            return Pixel(uniform(0, 0xFFFF)) << 16 | Pixel(uniform(0, 0xFFFF));
        }
    }

    int level() {
        const int levels[] = {-7,  0,   1,   2,   15,  16,  17,  100,
                              128, 200, 239, 240, 255, 256, 257, 1000};
        // The index range 0 to 15 has to match the sixteen entries of the table. The other 30
        // percent fall anywhere in -300 to 600, on both sides of the range 0 to 256.
        return chance(70) ? levels[uniform(0, 15)] : uniform(-300, 600);
    }

    // A rectangle around [0, size), often reaching outside it, sometimes empty or inverted.
    Rect rectAround(int w, int h) {
        // For size 10 an edge is mostly 0 to 10, where 10 is a valid right or bottom edge, and
        // otherwise -13 to 23.
        auto edge = [this](int size) {
            return chance(75) ? uniform(0, size) : uniform(-size - 3, 2 * size + 3);
        };
        Rect r{edge(w), edge(h), edge(w), edge(h)};
        // Independent edges come out in either order. Sorting them in 85 percent of the cases
        // leaves some inverted rectangles; equal edges stay and give empty ones.
        if (chance(85)) {
            if (r.left > r.right) std::swap(r.left, r.right);
            if (r.top > r.bottom) std::swap(r.top, r.bottom);
        }
        if (chance(25)) r = {0, 0, w, h};
        return r;
    }

    // All choices come from one generator, so adding, removing or reordering a draw here changes
    // every case that follows it.
    Case make(Op op, int mode) {
        Case c;
        c.op = op;
        c.mode = mode;
        c.flags = mode | (chance(40) ? FlagMirror : 0) | (chance(40) ? FlagFlip : 0);
        // Mosaic is tried without mirroring and flipping, whose bits are cleared first. For the
        // other operations the test stops at op and draws no number.
        if (op == Op::Blit && chance(15))
            c.flags = (c.flags & ~(FlagMirror | FlagFlip)) | FlagMosaic;
        // A quarter of the parameters are whole pixel words, so the paths must also agree on
        // values far outside the levels, negative ones included.
        c.param = chance(25) ? int(pixel()) : level();
        c.colour = pixel();
        c.keyed = chance(50);
        c.destAlpha = chance(50);
        // Widths up to three pairs of vectors and a tail of the widest instruction set (the
        // alpha copy takes its vectors two at a time).
        c.sourceWidth = uniform(1, 54);
        c.sourceHeight = uniform(1, 12);
        // Sizes start at 1, so neither surface is empty and check() can divide by destWidth.
        c.destWidth = uniform(1, 64);
        c.destHeight = uniform(1, 12);
        c.srcRect = rectAround(c.sourceWidth, c.sourceHeight);
        c.destRect = rectAround(c.destWidth, c.destHeight);
        c.clip = rectAround(c.destWidth, c.destHeight);
        if (chance(30)) c.clip = {0, 0, c.destWidth, c.destHeight};
        c.source.resize(std::size_t(c.sourceWidth) * c.sourceHeight);
        if (chance(50)) {
            for (Pixel& p : c.source)
                p = pixel();
        } else {
            // Runs of empty, opaque and other pixels, as sprites have, some of them long enough
            // to cover a pair of vectors.
            for (std::size_t i = 0; i < c.source.size();) {
                // The kind is chosen once for a whole run: 0 gives empty pixels, 1 clears the top
                // byte to make them opaque, 2 takes whatever pixel() returns.
                const int kind = uniform(0, 2);
                // A run goes on across row ends, since the pixels lie row after row, and stops
                // early at the end of the vector. It is at least 1 long, so the outer loop always
                // advances.
                for (int run = uniform(1, 40); run > 0 && i < c.source.size(); --run, ++i)
                    c.source[i] = kind == 0 ? 0 : kind == 1 ? pixel() & 0x00FFFFFF : pixel();
            }
        }
        c.dest.resize(std::size_t(c.destWidth) * c.destHeight);
        for (Pixel& p : c.dest)
            p = pixel();
        return c;
    }

  private:
    std::mt19937 rng_;
};

// Draws the case on fresh surfaces and returns the destination, so nothing of one run reaches the
// next.
std::vector<Pixel> run(const Case& c, BlitPath path) {
    // The path is a global setting, so it must be chosen before any drawing and stays chosen after
    // the return.
    blit::setBlitPath(path);
    Surface src(c.sourceWidth, c.sourceHeight, c.keyed);
    std::copy(c.source.begin(), c.source.end(), src.pixels().begin());
    src.SetHasAlpha();
    Surface dest(c.destWidth, c.destHeight, false);
    std::copy(c.dest.begin(), c.dest.end(), dest.pixels().begin());
    if (c.destAlpha) dest.SetHasAlpha();
    dest.SetClipRect(c.clip);
    const Rect& r = c.destRect;
    // Fills and lines take c.mode, not c.flags, so the mirror and flip bits that describe() prints
    // have no effect on them.
    switch (c.op) {
    case Op::FillRect:
        dest.FillRect(r.left, r.top, r.right, r.bottom, c.colour, c.mode, c.param);
        break;
    case Op::HLine:
        dest.HLine(r.left, r.right, r.top, c.colour, c.mode, c.param);
        break;
    case Op::VLine:
        dest.VLine(r.left, r.top, r.bottom, c.colour, c.mode, c.param);
        break;
    default:
        testing_support::runCopy(testing_support::CopyOp(int(c.op)), src, dest, c.srcRect, r,
                                 c.flags, c.param);
    }
    // The whole destination is returned, not just the clip, so a stray write outside the clip
    // shows up as a mismatch too.
    return {dest.pixels().begin(), dest.pixels().end()};
}

class FastPathMatchesReference : public testing::TestWithParam<BlitPath> {
  protected:
    // run() leaves its last path set; without this reset, tests that follow in the same process
    // would draw with it.
    void TearDown() override { blit::setBlitPath(blit::defaultBlitPath()); }

    // Runs many random cases of each mode and reports the first mismatch of each mode.
    void check(Op op, const std::vector<int>& modes, int casesPerMode) {
        // GTEST_SKIP returns from check() only. A test that calls check() several times comes here
        // again for each call.
        if (!blit::blitPathSupported(GetParam()))
            GTEST_SKIP() << "processor lacks this instruction set";
        // Each operation has its own seed, 1234 for Blit up to 1241 for VLine. It does not depend
        // on the path, so all paths start from the same cases.
        CaseMaker maker(1234u + unsigned(op));
        for (int mode : modes) {
            for (int n = 0; n < casesPerMode; ++n) {
                // One maker serves all modes. A mode that stops early at a mismatch leaves the
                // generator at another place, so the later modes then see other cases than in a
                // passing run.
                const Case c = maker.make(op, mode);
                const std::vector<Pixel> expected = run(c, BlitPath::Reference);
                const std::vector<Pixel> actual = run(c, GetParam());
                std::size_t i = 0;
                while (i < expected.size() && expected[i] == actual[i])
                    ++i;
                if (i < expected.size()) {
                    // The index is turned back into a position: with destWidth 64, index 70 is
                    // pixel (6,1).
                    ADD_FAILURE() << c.describe() << "\n  pixel (" << i % c.destWidth << ","
                                  << i / c.destWidth << "): reference 0x" << std::hex << expected[i]
                                  << ", fast 0x" << actual[i];
                    // Leaves the cases of this mode only; the next mode is still checked.
                    break;
                }
            }
        }
    }
};

TEST_P(FastPathMatchesReference, Blit) {
    check(Op::Blit, copyModes, 600);
}
TEST_P(FastPathMatchesReference, StretchBlit) {
    check(Op::Stretch, copyModes, 400);
}
TEST_P(FastPathMatchesReference, AlphaBlit) {
    check(Op::Alpha, copyModes, 600);
}
TEST_P(FastPathMatchesReference, AlphaStretchBlit) {
    check(Op::AlphaStretch, copyModes, 400);
}
TEST_P(FastPathMatchesReference, ThresholdBlit) {
    check(Op::Threshold, copyModes, 600);
}
TEST_P(FastPathMatchesReference, FillsAndLines) {
    check(Op::FillRect, fillModes, 400);
    check(Op::HLine, fillModes, 200);
    check(Op::VLine, fillModes, 200);
}

// The reference path is not listed, as it would only be compared with itself.
INSTANTIATE_TEST_SUITE_P(, FastPathMatchesReference,
                         testing::Values(BlitPath::Sse2, BlitPath::Avx2), [](const auto& info) {
                             return std::string(blit::blitPathName(info.param));
                         });

// TAVOLLE_BLIT forces a path by its name; what this processor cannot run falls back to the
// fastest path it has, and says so.
TEST(BlitPathSetting, NamesAPathOrFallsBackToTheFastestAndSaysWhy) {
    // named is false where the setting is not a path name at all. "AVX2" is such a case: names
    // must match in lower case.
    const struct {
        const char* setting;
        BlitPath wanted; // when supported
        bool named;
    } cases[] = {
        {nullptr, blit::fastestBlitPath(), true}, {"", blit::fastestBlitPath(), true},
        {"reference", BlitPath::Reference, true}, {"sse2", BlitPath::Sse2, true},
        {"avx2", BlitPath::Avx2, true},           {"AVX2", blit::fastestBlitPath(), false},
        {"neon", blit::fastestBlitPath(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        // There are two ways to be unusable, an unknown name and a path this processor lacks; both
        // must end at the fastest path with a message.
        const bool usable = c.named && blit::blitPathSupported(c.wanted);
        // The capture must surround the call alone, because the message is written while the
        // setting is being resolved.
        testing::internal::CaptureStderr();
        const BlitPath path = blit::blitPathForSetting(c.setting);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(path, usable ? c.wanted : blit::fastestBlitPath());
        // Checks both directions: a usable setting must stay silent and an unusable one must not.
        EXPECT_EQ(message.empty(), usable) << message;
        if (!usable) {
            EXPECT_NE(message.find("TAVOLLE_BLIT"), std::string::npos);
        }
    }
    EXPECT_TRUE(blit::blitPathSupported(BlitPath::Reference));
    EXPECT_TRUE(blit::blitPathSupported(blit::fastestBlitPath()));
}

} // namespace
} // namespace tavolle
