/*
 * Takes one character from waiting to gone as a state machine that Update steps and Draw shows.
 * Create only copies the record; the cel is made by Render once the start delay has run out, and
 * nothing is drawn without it. The field level counts down the delay in state 0 and afterwards
 * holds the fade position, from 0 to fadeFrames, which strength turns into an opacity. The actions
 * only set up a fade, and later Updates carry it out.
 */
#include "text/glyph_sprite.h"

#include <algorithm>

#include "graphics/surface.h"
#include "persist/config.h"
#include "platform/font.h"
#include "platform/gbk.h"
#include "text/gaiji.h"
#include "text/glyph_raster.h"
#include "text/text_style.h"

namespace tavolle {
namespace {

// The change flag a glyph sets when it changes: the text's part of the screen.
constexpr unsigned kTextChanged = 1;
// Re-appearing and hiding always take this many frames.
constexpr int kQuickFade = 6;
// A waiting glyph's delay drops by this much a frame.
constexpr int kDelayStep = 8;
constexpr int kBodyScale = 256;
constexpr int kDecorationScale = 192;
// Standing-picture states that count as still: shown (1), and the states from 5 up.
constexpr int kPictureShown = 1;
constexpr int kPictureSettled = 5;

GlyphHost& host() {
    static PlainGlyphHost standalone;
    return glyphHost ? *glyphHost : standalone;
}

bool isSpace(std::string_view c) {
    return c.empty() || c == " " || c == "\xA1\xA1";
}

// Puts the lead byte on top: A3 AD becomes 0xA3AD. The character must not be empty; Render turns
// that case away through isSpace.
std::uint16_t codeOf(std::string_view c) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(c[i]); };
    return c.size() == 2 ? static_cast<std::uint16_t>(byte(0) << 8 | byte(1)) : byte(0);
}

} // namespace

GlyphHost* glyphHost = nullptr;

void GlyphSprite::Create(TaskParam param) {
    const GlyphRecord& r = *recordOf<GlyphRecord>(param);
    layer = kGlyphLayer;
    x = r.x;
    y = r.y;
    cellSize = r.cellSize;
    fontHeight = r.fontHeight;
    // A fade of no frames would divide by nothing; it is one frame long.
    work2 = fadeFrames = std::max(1, r.fadeFrames);
    mode = r.mode;
    level = r.delay;
    colour = r.colour;
    ownerData = r.ownerData;
    isGaiji = r.gaiji;
    owner = r.owner;
    characterLength_ = r.text.empty() ? 0 : platform::gbkCharLength(r.text, 0);
    // Copied, so the record's text need not outlive this call.
    std::copy_n(r.text.data(), characterLength_, character_);
    character_[characterLength_] = '\0';
    // The place inside the owner's surface: x 140 with the owner at 100 gives slotX 40.
    slotX = owner ? x - owner->GetX() : x;
    slotY = owner ? y - owner->GetY() : y;
}

void GlyphSprite::Destroy() {
    cel_.reset();
}

void GlyphSprite::Render() {
    if (cel_ || !surface || isSpace(character())) return;
    CoverageMap map;
    // Declared outside the branch because map only views the coverage, which must last until
    // RenderCoverage has read it.
    platform::Glyph glyph;
    if (isGaiji) {
        map = gaijiGlyphs.Find(cellSize, fontHeight, character());
        if (map.values.empty()) return;
        originX = originY = 0;
    } else {
        glyph = platform::fontService().glyph(GlyphFont(cellSize, fontHeight), codeOf(character()));
        map = {glyph.coverage, glyph.width, glyph.height, glyph.stride};
        originX = glyph.originX;
        // Turns a height above the baseline into a distance from the cell's top: ascent 17 and
        // originY 15 put the box 2 pixels down.
        originY = glyph.ascent - glyph.originY;
    }
    const TextStyle style = CurrentTextStyle();
    const int width =
        RenderCoverage(*surface, slotX, slotY, map, colour, style.gradient, style.bold);
    // The cel keeps to its surface (a narrow text's surface may be narrower than a glyph); the
    // hot spot keeps what remains in its place.
    const Rect box =
        intersect({slotX, slotY, slotX + width, slotY + map.height}, surface->bounds());
    // With slotX -2 the cel starts at column 0 and its hot spot is -2, which keeps the remaining
    // part from moving left.
    cel_ = std::make_unique<Cel>();
    if (box.empty()) // nothing of it is left to draw
        cel_->Set(surface, 0, 0, 0, 0, 0, 0);
    else
        cel_->Set(surface, box.left, box.top, box.width(), box.height(), slotX - box.left,
                  slotY - box.top);
    // The origin goes into the screen position only; in the surface the box starts at the slot
    // itself.
    screenX = x + originX;
    screenY = y + originY;
}

void GlyphSprite::Update() {
    GlyphHost& h = host();
    switch (state) {
    case 0:
        // The delay does not run down during this wait; it starts once the pictures are still.
        if (mode == GlyphWaitForStill && SpritesBusy()) return;
        if (level > 0) {
            // A delay of 20 goes 12, 4, -4 in three updates, and the fourth renders the glyph.
            level -= kDelayStep;
        } else {
            // An invisible glyph still goes through the states and ends as shown, but has no cel
            // to draw.
            if (mode != GlyphInvisible) Render();
            state = 1;
            level = 0;
        }
        break;
    case 1:
        ++level;
        if (h.SkipMode()) level = fadeFrames;
        if (level >= fadeFrames) {
            level = fadeFrames;
            state = 2;
        }
        break;
    case 3:
        --level;
        if (h.SkipMode()) level = 0;
        if (level <= 0) {
            level = 0;
            state = 7;
        }
        break;
    case 4:
        if (--level <= 0) {
            level = 0;
            state = 5;
        }
        break;
    case 6:
        if (++level >= fadeFrames) {
            level = fadeFrames;
            state = 2;
        }
        break;
    default: // shown, hidden, gone: nothing moves
        // Returns before MarkChanged, so a glyph at rest asks for no redraw.
        return;
    }
    h.MarkChanged(kTextChanged);
}

int GlyphSprite::strength(int scale) const {
    // Multiplies first, as level / fadeFrames alone would be 0 until the end. At 3 of 6 frames the
    // body gets 128 and the decoration 96.
    return level * scale / fadeFrames;
}

void GlyphSprite::Draw() {
    if (state == 7 || !cel_ || !currentTarget) return;
    const GlyphHost& h = host();
    const int dx = shaken ? h.TextShakeX() : 0, dy = shaken ? h.TextShakeY() : 0;
    cel_->DrawAlpha(*currentTarget, screenX + dx, screenY + dy, ModeOpacity, strength(kBodyScale));
}

void GlyphSprite::DrawDecoration() {
    if (state == 7 || !cel_ || !currentTarget) return;
    const GlyphHost& h = host();
    const int s = strength(kDecorationScale);
    const int dx = shaken ? h.TextShakeX() : 0, dy = shaken ? h.TextShakeY() : 0;
    for (const Offset& o : DecorationOffsets(config.fontEffect))
        cel_->DrawAlpha(*currentTarget, screenX + dx + o.dx, screenY + dy + o.dy, ModeShadow, s);
}

void GlyphSprite::Rehome(Surface* renderSurface) {
    surface = renderSurface;
    // Keeps the cel's box and hot spot and changes only the surface, so nothing is rendered again.
    if (cel_) cel_->Set(renderSurface, cel_->Info());
}

void GlyphSprite::RenderTo(Surface& target) {
    Render();
    // Copied at full scale: neither the fade position nor the shake counts here.
    if (cel_) cel_->Draw(target, screenX, screenY, ModeCopy, kBodyScale);
}

void GlyphSprite::ShowNow() {
    if (state == 0 && mode != GlyphInvisible) Render();
    state = 2;
    level = fadeFrames;
}

bool GlyphSprite::SpritesBusy() {
    const GlyphHost& h = host();
    for (int slot = 1; slot <= kStandingPictureSlots; ++slot) {
        // States 0 and 2 to 4 make a glyph wait; -1, 1 and 5 upwards do not.
        const int s = h.StandingPictureState(slot);
        if (s >= 0 && s != kPictureShown && s < kPictureSettled) return true;
    }
    return false;
}

void GlyphSprite::Action1() {
    // Hiding and re-appearing overwrite fadeFrames with 6, so the length given at creation is
    // taken back from work2.
    level = fadeFrames = std::max(1, work2);
    // A hidden glyph goes straight to gone; fading it out from full level would make it visible
    // again.
    state = state == 5 ? 7 : 3;
}

void GlyphSprite::Action2() {
    fadeFrames = kQuickFade;
    state = 6;
}

void GlyphSprite::Action3() {
    // A glyph still waiting has level 0, so the next Update hides it without a fade.
    level = state == 0 ? 0 : kQuickFade;
    fadeFrames = kQuickFade;
    state = 4;
}

void GlyphSprite::SetPosition(int px, int py) {
    x = px;
    y = py;
    // The slot stays as it is, because the pixels in the owner's surface do not move.
    screenX = x + originX;
    screenY = y + originY;
}

} // namespace tavolle
