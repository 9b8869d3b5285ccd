#pragma once
// GlyphSprite: one character of a text on screen. It renders its character once, when it
// starts to appear, into its owner's render surface (anti-aliased coverage in the text styles
// the player chose), and then fades in, stays, hides, shows again or fades out while its owner
// draws it. Glyphs belong to the text block that creates them; the task manager never sees
// them.
//
// States: 0 waiting out its start delay, 1 appearing, 2 shown, 3 disappearing, 4 hiding,
// 5 hidden, 6 re-appearing, 7 gone (the owner deletes it).

#include <memory>
#include <string_view>

#include "graphics/cel.h"
#include "tasks/task.h"

namespace tavolle {

inline constexpr int kGlyphLayer = 4;
inline constexpr int kStandingPictureSlots = 7;

// What glyphs read and change of the game controller. The controller implements it;
// PlainGlyphHost is a plain record of the same values for tests and tools.
class GlyphHost {
  public:
    virtual ~GlyphHost() = default;
    virtual bool SkipMode() const = 0;
    // Where text is drawn this frame: the text layer's shake.
    virtual int TextShakeX() const = 0;
    virtual int TextShakeY() const = 0;
    // The state of the standing picture in slot 1..7, or -1 for an empty slot.
    virtual int StandingPictureState(int slot) const = 0;
    // Sets bits of the frame's change flags.
    virtual void MarkChanged(unsigned bits) = 0;
};

class PlainGlyphHost : public GlyphHost {
  public:
    bool SkipMode() const override { return skipMode; }
    int TextShakeX() const override { return textShakeX; }
    int TextShakeY() const override { return textShakeY; }
    int StandingPictureState(int slot) const override { return standingPictures[slot - 1]; }
    void MarkChanged(unsigned bits) override { changeFlags |= bits; }

    bool skipMode = false;
    int textShakeX = 0, textShakeY = 0;
    int standingPictures[kStandingPictureSlots] = {-1, -1, -1, -1, -1, -1, -1};
    unsigned changeFlags = 0;
};

// The controller, as glyphs see it: set at start-up, process-wide like the configuration the
// glyphs also read. Not owned.
extern GlyphHost* glyphHost;

// Glyph modes.
inline constexpr int GlyphWaitForStill = 1; // wait for the standing pictures before appearing
inline constexpr int GlyphInvisible = 8;    // a placeholder that never renders

// What the owner gives each glyph it creates.
struct GlyphRecord {
    int x = 0, y = 0;    // the character cell on the screen
    int cellSize = 20;   // 14, 20 or 28
    int fontHeight = 20; // the font's cell height
    int fadeFrames = 6;  // the fade length; 0 or less counts as 1
    int mode = 0;
    int delay = 0; // start delay, counted down by 8 a frame
    Pixel colour = 0xFFFFFF;
    int ownerData = 0;
    bool gaiji = false;         // the owner recognised the character as a gaiji
    std::string_view text = {}; // the character: its first one or two bytes are taken
    Task* owner = nullptr;      // the text block; the glyph's cell lies at its offset from it
};

class GlyphSprite final : public Task {
  public:
    void Create(TaskParam param) override; // param: a GlyphRecord*
    void Destroy() override;               // drops the cel
    void Update() override;
    void Draw() override;
    void Action1() override; // fade out over the fade length given at creation
    void Action2() override; // re-appear over 6 frames
    void Action3() override; // hide over 6 frames
    void SetPosition(int px, int py) override;

    // Draws the character into the owner's render surface (`surface`, set by the owner) and
    // makes its cel; nothing when the cel exists, for a space, or without a surface.
    void Render();
    // The shadow or border, drawn for every glyph of a text before the glyphs themselves.
    void DrawDecoration();
    // Render, then the cel copied onto target at the glyph's place.
    void RenderTo(Surface& target);
    bool IsShown() const { return state == 2; }
    // Shown at once, rendered if it had not started.
    void ShowNow();
    // Whether a standing picture is appearing, disappearing or cross-fading.
    static bool SpritesBusy();
    // The owner's render surface was rebuilt with the old content copied in at the same
    // place: the glyph and its cel now refer to the new one.
    void Rehome(Surface* renderSurface);

    const Cel* cel() const { return cel_.get(); }
    std::string_view character() const { return {character_, characterLength_}; }

    Task* owner = nullptr;
    Pixel colour = 0xFFFFFF;
    int cellSize = 20;
    int fontHeight = 20;
    int mode = 0;
    int originX = 0, originY = 0; // the glyph's box from the nominal position
    int ownerData = 0;            // kept for the owner
    int fadeFrames = 1;
    int screenX = 0, screenY = 0; // where the cel is drawn
    int slotX = 0, slotY = 0;     // where the glyph lies in the render surface
    bool isGaiji = false;
    bool shaken = true; // drawn with the text layer's shake

  private:
    // The opacity of the body (scale 256) or the decoration's strength (scale 192).
    int strength(int scale) const;

    std::unique_ptr<Cel> cel_;
    char character_[3] = {};
    std::size_t characterLength_ = 0;
};

} // namespace tavolle
