/*
 * Turns a font request and a GBK character code into a box of coverage values, and lists the
 * installed families. A request goes through a lookup by name and weight, a fontconfig search, a
 * FreeType face opened once per file, a size computed from that face's own metrics, and then
 * loading, optional widening and rendering of the outline. Opened faces and lookup results are
 * cached for the life of the service. The faces are shared between requests and carry the size
 * last set, so the size has to be set before each glyph is loaded. Failures along the way end in
 * an empty box instead of an error.
 */
#include "platform/font_freetype.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/ascii_case.h"
#include "platform/gbk.h"

namespace tavolle::platform {
namespace {

// Requests beyond these are damaged text escapes, not fonts anyone reads.
constexpr int kMaxFontPixels = 1024;
// A Chinese face stands in for one that is not installed.
constexpr const char* kFallbackLanguage = "zh-cn";
// Half the advance of this ideograph is a Chinese face's half-width character width.
constexpr char32_t kReferenceIdeograph = U'\u6C34';
// The weight difference from which strokes are widened.
constexpr int kEmboldenFrom = 200;

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// Destroying a font set also destroys the patterns in it, so families() may use its fonts only
// while the set lives.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family names of a font pattern (UTF-8) with the language each is in.
std::vector<std::pair<std::string, std::string>> familyNames(FcPattern* font) {
    // The two properties run in parallel: language i belongs to name i. A name without a language
    // gets an empty string and is still listed.
    std::vector<std::pair<std::string, std::string>> names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        FcChar8* lang = nullptr;
        std::string language;
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch)
            language = reinterpret_cast<const char*>(lang);
        names.emplace_back(reinterpret_cast<const char*>(name), std::move(language));
    }
    return names;
}

// The name a family goes by, in GBK: its simplified-Chinese name where it has one (the game's
// players read Chinese), else its first name that GBK can hold.
std::optional<std::string> gbkFamilyName(FcPattern* font) {
    std::optional<std::string> first;
    for (const auto& [name, language] : familyNames(font)) {
        std::optional<std::string> text = utf8ToGbk(name);
        // A name GBK cannot hold is passed over. When no name is left the result is nullopt, and
        // families() then leaves the font out of the list.
        if (!text || text->empty()) continue;
        if (language == kFallbackLanguage) return text;
        if (!first) first = std::move(text);
    }
    return first;
}

// Compares the name with the font's names in all languages, so a face can be asked for by its
// Chinese or its English name.
bool hasFamily(FcPattern* font, std::string_view utf8) {
    for (const auto& [name, language] : familyNames(font))
        if (equalsIgnoringAsciiCase(name, utf8)) return true;
    return false;
}

// The language set belongs to the pattern and is not freed here. With exactTerritory, a font that
// covers the language only for another territory does not count, which keeps zh-cn and zh-tw
// apart.
bool coversLanguage(FcPattern* font, const char* language, bool exactTerritory) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
    const FcLangResult result =
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language));
    return result == FcLangEqual || (!exactTerritory && result == FcLangDifferentTerritory);
}

std::vector<int> charsetsOf(FcPattern* font) {
    struct Coverage {
        int charset;
        const char* language;
        bool exactTerritory;
    };
    // Kept in ascending order of charset number, because the result is built in this order and
    // FontFamily promises ascending charsets.
    static constexpr Coverage kCoverage[] = {
        {kCharsetAnsi, "en", false},   {kCharsetShiftJis, "ja", false},
        {kCharsetHangul, "ko", false}, {kCharsetGb2312, "zh-cn", true},
        {kCharsetBig5, "zh-tw", true},
    };
    std::vector<int> charsets;
    for (const Coverage& c : kCoverage)
        if (coversLanguage(font, c.language, c.exactTerritory)) charsets.push_back(c.charset);
    return charsets;
}

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Owns the FreeType library, the fontconfig configuration and both caches. Pointers in resolved
// point into faces, whose entries stay until destruction once a face has been opened, so they
// remain valid however many requests follow.
struct FreeTypeFontService::Impl {
    // One opened face with the metrics that size it.
    struct Face {
        FT_Face face = nullptr;
        std::string name; // GBK, as the family list shows it
        int unitsPerEm = 0;
        // measure() keeps this above 0, since sizeOf() divides by it.
        int cellUnits = 0; // Windows ascent + descent
        int ascentUnits = 0;
        int halfWidthUnits = 0; // the width a FontRequest's width stands for
        int weight = kFontWeightNormal;
        // In 1/64 pixel. 0 means no size is set; setSize() asks for at least 1, so the first
        // request on a face is sure to set one.
        FT_F26Dot6 sizeX = 0, sizeY = 0; // the size last set

        ~Face() {
            if (face) FT_Done_Face(face);
        }
    };

    // What a request means on a face, in pixels.
    struct Size {
        double emX = 0, emY = 0;
        int cell = 0;
        int ascent = 0;
    };

    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces; // by file and index
    // A null entry records that no face could be opened. Several names and weights may lead to the
    // same Face.
    std::map<std::pair<std::string, int>, Face*> resolved;              // by face name, weight

    Impl() {
        // Either part may fail to start and leave a null pointer. Without the library open()
        // yields no face; without the configuration match() finds nothing and families() is empty.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        config = FcInitLoadConfigAndFonts();
    }
    ~Impl() {
        // The faces must be closed while the library still exists. Members are destroyed only
        // after this body has run, so leaving it to them would call FT_Done_Face after
        // FT_Done_FreeType.
        faces.clear();
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
    }

    // Fontconfig needs both substitutions, in this order, before a match. They write into the
    // request, so each pattern is built for one search. The result is the nearest font, which need
    // not have the family or language asked for, so find() checks it.
    Pattern match(FcPattern* request) {
        if (!config) return nullptr;
        FcConfigSubstitute(config, request, FcMatchPattern);
        FcDefaultSubstitute(request);
        FcResult result = FcResultNoMatch;
        return Pattern(FcFontMatch(config, request, &result));
    }

    // Outline is a preference in the match and not a filter, so open() still tests that the face
    // is scalable. Weights are converted because fontconfig has its own scale, on which 400
    // becomes 80.
    Pattern request(int weight) {
        Pattern p(FcPatternCreate());
        FcPatternAddBool(p.get(), FC_OUTLINE, FcTrue);
        FcPatternAddDouble(p.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
        return p;
    }

    // The installed font for a face name: the face itself, else a Chinese face, else whatever
    // the configuration offers.
    Pattern find(std::string_view gbkFace, int weight) {
        const std::string utf8 = gbkToUtf8(gbkFace);
        Pattern named = request(weight);
        FcPatternAddString(named.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
        Pattern found = match(named.get());
        // A match for a missing family still returns some font; only the name tells whether it is
        // the one requested.
        if (found && hasFamily(found.get(), utf8)) return found;
        Pattern chinese = request(weight);
        FcPatternAddString(chinese.get(), FC_LANG,
                           reinterpret_cast<const FcChar8*>(kFallbackLanguage));
        Pattern stand = match(chinese.get());
        if (stand && coversLanguage(stand.get(), kFallbackLanguage, true)) return stand;
        return found;
    }

    // Returns the cached face for the pattern's file and index, opening and measuring it on first
    // use. The index matters because one file can hold several faces.
    Face* open(FcPattern* font) {
        FcChar8* file = nullptr;
        int index = 0;
        if (!library || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            return nullptr;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const std::string path = reinterpret_cast<const char*>(file);
        // This inserts an empty slot when the key is new, so the failure path below must erase it.
        // A face that opened but is not scalable is closed by ~Face.
        auto& slot = faces[{path, index}];
        if (slot) return slot.get();
        auto face = std::make_unique<Face>();
        if (FT_New_Face(library, path.c_str(), index, &face->face) != 0 ||
            !FT_IS_SCALABLE(face->face)) {
            faces.erase({path, index});
            return nullptr;
        }
        measure(*face);
        face->name = gbkFamilyName(font).value_or(std::string());
        slot = std::move(face);
        return slot.get();
    }

    // Reads the metrics in font units, so they hold for every size and are computed once per face.
    static void measure(Face& f) {
        FT_Face face = f.face;
        f.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // FreeType gives the descender as a negative number below the baseline, while usWinDescent
        // is positive; the sign is flipped so that both mean a depth.
        int ascent = face->ascender, descent = -face->descender;
        // Version 0xFFFF is FreeType's mark for a face without a usable OS/2 table, so each use of
        // the table tests for it.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
        // Metrics that add up to nothing are replaced by a 4:1 split of the em: 1000 units give an
        // ascent of 800 and a descent of 200.
        if (ascent + descent <= 0) {
            ascent = f.unitsPerEm * 4 / 5;
            descent = f.unitsPerEm - ascent;
        }
        f.ascentUnits = ascent;
        f.cellUnits = ascent + descent;
        if (os2 && os2->version != 0xFFFF && os2->usWeightClass > 0)
            f.weight = os2->usWeightClass;
        else if (face->style_flags & FT_STYLE_FLAG_BOLD)
            f.weight = 700;

        FT_Fixed advance = 0;
        const FT_UInt ideograph = FT_Get_Char_Index(face, kReferenceIdeograph);
        // The advance is read unscaled, in font units, so no size has to be set yet. Requiring
        // more than 1 keeps the half from becoming 0, which sizeOf() would divide by.
        if (ideograph && FT_Get_Advance(face, ideograph, FT_LOAD_NO_SCALE, &advance) == 0 &&
            advance > 1)
            f.halfWidthUnits = static_cast<int>(advance / 2);
        else if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
            f.halfWidthUnits = os2->xAvgCharWidth;
        else
            f.halfWidthUnits = f.unitsPerEm / 2;
    }

    // Looks a name and weight up once and remembers the outcome, a failure included, so repeated
    // text in a missing face does not repeat the search.
    Face* resolve(std::string_view gbkFace, int weight) {
        auto key = std::make_pair(std::string(gbkFace), weight);
        if (auto it = resolved.find(key); it != resolved.end()) return it->second;
        Pattern font = find(gbkFace, weight);
        Face* face = font ? open(font.get()) : nullptr;
        resolved.emplace(std::move(key), face);
        return face;
    }

    // Turns the request into em sizes. With 1000 units per em, a cell of 1200 and an ascent of
    // 900, height 24 gives emY 20, cell 24 and ascent 18; height -20 gives the same. If half an
    // ideograph is 500 units, width 8 gives emX 16.
    static Size sizeOf(const Face& f, const FontRequest& request) {
        Size s;
        const int height = std::clamp(request.height, -kMaxFontPixels, kMaxFontPixels);
        const int width = std::clamp(request.width, 0, kMaxFontPixels);
        if (height > 0) {
            s.emY = double(height) * f.unitsPerEm / f.cellUnits;
        } else {
            // 0 asks for the face at a customary size, as font creation elsewhere does.
            s.emY = height < 0 ? -height : 16.0;
        }
        s.cell = std::max(1, roundToInt(s.emY * f.cellUnits / f.unitsPerEm));
        s.ascent = roundToInt(s.emY * f.ascentUnits / f.unitsPerEm);
        s.emX = width > 0 ? double(width) * f.unitsPerEm / f.halfWidthUnits : s.emY;
        // A face with very narrow half-width characters would otherwise blow a permitted width up
        // into a huge em.
        s.emX = std::min(s.emX, double(4 * kMaxFontPixels));
        return s;
    }

    // Skips the FreeType call when the face already has this size, as it does through a run of
    // text in one font.
    bool setSize(Face& f, const Size& s) {
        const FT_F26Dot6 x = std::max<FT_F26Dot6>(1, std::lround(s.emX * 64));
        const FT_F26Dot6 y = std::max<FT_F26Dot6>(1, std::lround(s.emY * 64));
        if (x == f.sizeX && y == f.sizeY) return true;
        // At 72 dpi a point is one pixel, so sizes in 1/64 point are also 1/64 pixel: an em of 20
        // pixels is passed as 1280.
        if (FT_Set_Char_Size(f.face, x, y, 72, 72) != 0) {
            // The face's size is unknown after a failure, so the record is cleared and the next
            // request sets it again.
            f.sizeX = f.sizeY = 0;
            return false;
        }
        f.sizeX = x;
        f.sizeY = y;
        return true;
    }

    // Nothing to draw: an empty box of the character's advance over the whole cell.
    static Glyph emptyBox(const Size& s, std::uint16_t code) {
        Glyph g;
        // A double-byte code takes the full em and a single-byte code half of it: with emX 16,
        // 0xB0A1 advances 16 and 0x41 advances 8. At least 1 keeps the pen moving.
        g.advance = std::max(1, roundToInt(code > 0xFF ? s.emX : s.emX / 2));
        g.width = g.advance;
        g.height = s.cell;
        g.stride = coverageStride(g.width);
        g.originY = s.ascent;
        g.ascent = s.ascent;
        g.coverage.assign(std::size_t(g.stride) * g.height, 0);
        return g;
    }

    // Widening has to happen between loading and rendering, because it changes the outline from
    // which the coverage is made.
    Glyph render(Face& f, const FontRequest& request, std::uint16_t code) {
        const Size size = sizeOf(f, request);
        const char32_t c = gbkCodeToUnicode(code);
        const FT_UInt index = c ? FT_Get_Char_Index(f.face, c) : 0;
        // Glyph index 0 is the face's missing-character glyph, often a visible frame, so it is
        // treated as nothing to draw.
        if (!index || !setSize(f, size) ||
            FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
            return emptyBox(size, code);
        FT_GlyphSlot slot = f.face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return emptyBox(size, code);
        FT_Pos advance = slot->advance.x;
        if (request.weight - f.weight >= kEmboldenFrom) {
            // Strength is in 1/64 pixel, one 24th of the em but at least one pixel: emX 48 gives
            // 128, two pixels, and emX 24 or less gives 64. The advance grows by the same amount
            // so that widened letters do not run together.
            const FT_Pos strength = std::max<FT_Pos>(64, std::lround(size.emX * 64 / 24));
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            advance += strength;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return emptyBox(size, code);

        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph g;
        // Adding 32, half a pixel, rounds to the nearest whole pixel: 672 is 10.5 pixels and
        // becomes 11.
        g.advance = static_cast<int>((advance + 32) >> 6);
        g.ascent = size.ascent;
        g.originX = slot->bitmap_left;
        g.originY = slot->bitmap_top;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
            return g; // an empty outline (a space): no box
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.stride = coverageStride(g.width);
        g.coverage.assign(std::size_t(g.stride) * g.height, 0);
        // The highest grey value, 255 for 256 levels. The floor of 2 levels keeps the divisor at 1
        // or more.
        const int greys = std::max<int>(2, bitmap.num_grays) - 1;
        for (int y = 0; y < g.height; ++y) {
            // FreeType's row length can differ from the glyph's stride, so the rows are converted
            // one at a time, each with its own step.
            const unsigned char* in = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
            std::uint8_t* out = g.coverage.data() + std::size_t(y) * g.stride;
            for (int x = 0; x < g.width; ++x)
                out[x] = static_cast<std::uint8_t>((in[x] * 64 + greys / 2) / greys);
        }
        return g;
    }

    // Whether the face's 'i' and 'W' advance alike: the spacing of faces that do not state it.
    bool advancesAlike(FcPattern* font) {
        // Opens the file apart from the faces cache and closes it again, so listing many families
        // does not keep all their files open.
        FcChar8* file = nullptr;
        int index = 0;
        if (!library || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return false;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
            return false;
        FT_Fixed narrow = 0, wide = 0;
        const FT_UInt i = FT_Get_Char_Index(face, 'i');
        const FT_UInt w = FT_Get_Char_Index(face, 'W');
        // A face lacking either letter counts as proportional, since there is nothing to compare.
        const bool alike = i && w && FT_Get_Advance(face, i, FT_LOAD_NO_SCALE, &narrow) == 0 &&
                           FT_Get_Advance(face, w, FT_LOAD_NO_SCALE, &wide) == 0 && narrow == wide;
        FT_Done_Face(face);
        return alike;
    }

    bool fixedPitch(FcPattern* font) {
        int spacing = 0;
        // Any stated spacing other than proportional counts as fixed, dual width included. Only a
        // font that states none has its file opened.
        if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch)
            return spacing != FC_PROPORTIONAL;
        return advancesAlike(font);
    }

    std::vector<FontFamily> families() {
        if (!config) return {};
        // An empty pattern matches every font. The object set names the properties the results
        // will carry; a property read in the loop or its helpers must be listed here, the file and
        // index among them.
        Pattern all(FcPatternCreate());
        std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
            FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_SPACING, FC_OUTLINE, FC_FILE, FC_INDEX, nullptr));
        std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
            FcFontList(config, all.get(), objects.get()));
        std::map<std::string, FontFamily> byName;
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            std::optional<std::string> name = gbkFamilyName(font);
            if (!name) continue;
            FcBool outline = FcFalse;
            FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
            auto [it, added] = byName.try_emplace(*name);
            FontFamily& family = it->second;
            if (added) {
                family.name = *name;
                // Starts as true so that the first proportional style turns it off for good.
                family.fixedPitch = true;
            }
            // A family is fixed-pitch when every style of it is. Telling may mean opening the
            // font file, so the other styles of a family already known to be proportional are
            // not looked at.
            family.fixedPitch = family.fixedPitch && fixedPitch(font);
            family.outline = family.outline || outline == FcTrue;
            // Merges the charsets of all styles; the set drops duplicates and returns them in
            // ascending order.
            std::set<int> charsets(family.charsets.begin(), family.charsets.end());
            for (int charset : charsetsOf(font))
                charsets.insert(charset);
            family.charsets.assign(charsets.begin(), charsets.end());
        }
        std::vector<FontFamily> list;
        list.reserve(byName.size());
        for (auto& [name, family] : byName)
            list.push_back(std::move(family));
        return list; // std::map keeps the names in byte order
    }
};

FreeTypeFontService::FreeTypeFontService() : impl_(std::make_unique<Impl>()) {}
FreeTypeFontService::~FreeTypeFontService() = default;

Glyph FreeTypeFontService::glyph(const FontRequest& request, std::uint16_t code) {
    Impl::Face* face = impl_->resolve(request.face, request.weight);
    if (!face) {
        // No face at all: every character is an empty box of a nominal size.
        Impl::Size size;
        // With no metrics to go by, the cell equals the em and the ascent is four fifths of it:
        // height 20 gives 20 and 16. The width is doubled because emptyBox() halves emX for
        // single-byte codes.
        size.emY =
            std::clamp(request.height > 0 ? request.height : -request.height, 1, kMaxFontPixels);
        size.emX = request.width > 0 ? 2.0 * std::min(request.width, kMaxFontPixels) : size.emY;
        size.cell = static_cast<int>(size.emY);
        size.ascent = size.cell * 4 / 5;
        return Impl::emptyBox(size, code);
    }
    return impl_->render(*face, request, code);
}

std::vector<FontFamily> FreeTypeFontService::families() {
    return impl_->families();
}

std::string FreeTypeFontService::resolvedFace(std::string_view face) {
    // Resolved at normal weight, so a request in another weight may use a different file. A face
    // with no name in GBK also gives an empty string.
    Impl::Face* f = impl_->resolve(face, kFontWeightNormal);
    return f ? f->name : std::string();
}

} // namespace tavolle::platform
