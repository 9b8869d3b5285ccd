#pragma once
// TextBlock: the one layout and reveal engine behind every text of the game. It lays a GBK
// text out from its origin in the metrics of its kind, breaks lines by width with the
// line-start and line-end rules, reads the text's "@" escapes (line breaks, colour, size,
// speed, fades, waits, voice, expression changes) and gives each character a GlyphSprite that
// waits out its start delay, renders into the block's shared render surface and fades in.
//
// A story text is laid out in runs: a run ends at the end of the text or at an escape that
// waits (a page wait or a voice mark); Advance completes what is revealing or lays out the
// next run. The block is a task of the task manager; its glyphs belong to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "tasks/task.h"
#include "text/glyph_sprite.h"
#include "text/text_kind.h"

namespace tavolle {

class SoundChannels;

// The wait-state values the story text sets and reads (the script's waits for its message).
namespace text_wait {
inline constexpr std::uint32_t Run = 0x2;
inline constexpr std::uint32_t Message = 0x4;            // shown: waiting for a click or auto
inline constexpr std::uint32_t Page = 0x8;               // a page wait inside the message
inline constexpr std::uint32_t AutoMessage = 0x10;       // goes on by itself once shown
inline constexpr std::uint32_t VoiceMark = 0x20;         // goes on when the voice reaches a mark
inline constexpr std::uint32_t MessageNoSkip = 0x100000; // skipping does not complete it at once
} // namespace text_wait

// What a story block reads and changes of the play. Texts of other kinds need none of it.
struct TextFlow {
    std::uint32_t* wait = nullptr;     // the wait state; null: escapes that wait do nothing
    SoundChannels* channels = nullptr; // for the voice; null: no voice plays
    bool sceneRead = false;            // the current scene was read in an earlier play
    // "@h": the face shown changes to the expression named.
    std::function<void(std::string_view expression)> changeExpression;
};

// The bytes of the escape whose "@" is at `at` (as far as the text holds them): what cutting a
// text must keep whole.
std::size_t EscapeLength(std::string_view text, std::size_t at);

struct TextBlockRecord {
    int x = 0, y = 0; // the text's top left
    Pixel colour = 0xFFFFFF;
    int kind = text_kind::Story;
    int wrapWidth = 0; // 0: never wraps
    int speaker = 11;  // the speaker slot: its voice switch
    std::string_view text = {};
    bool centred = false; // every line centred
    const TextFlow* flow = nullptr;
};

class TextBlock final : public Task {
  public:
    // The excerpt keeps this many bytes of the plain text.
    static constexpr int kExcerptBudget = 44;
    static constexpr int kVoiceNameSize = 32;
    static constexpr int kRenderMargin = 16;

    void Create(TaskParam param) override; // a TextBlockRecord*
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Action1() override; // fade out; the block kills itself when every glyph is gone
    void Action2() override; // fade back in
    void Action3() override; // hide
    void Action6() override; // render every glyph again (a new font or colour)
    void SetPosition(int px, int py) override;
    void Kill() override;

    // A click, an automatic advance or a skipping frame: completes the revealing text (0), or
    // lays out the next run (0), or says the text is exhausted (1).
    [[nodiscard]] int Advance();
    // Adds text to the source and lays it out from where the last run ended.
    void Append(std::string_view text);

    bool HasStarted() const; // the last glyph has left its delay
    int ContentHeight() const;
    void CompleteAll();
    int RevealingLine() const;
    int LineBottom(int line) const;
    void SetColour(Pixel colour);
    // Starts the block's voice again; false when it has none.
    bool ReplayVoice();
    // A backlog text holds its render surface and its glyphs' pictures only while its box is
    // on screen: true builds them (the characters already shown are rendered at once), false
    // releases them.
    void SetOnScreen(bool onScreen);
    bool onScreen() const { return !render_->empty(); }

    // What the layout has made, for the message window, the backlog and tests.
    int kind() const { return kind_; }
    int speaker() const { return speaker_; }
    std::string_view source() const { return source_; }
    std::string_view excerpt() const { return excerpt_; }
    std::string_view voiceName() const { return voiceName_; }
    bool voiceStarted() const { return voiceStarted_; }
    int placed() const { return placed_; }
    int lineCount() const { return lineCount_; }
    int fadeFrames() const { return fade_; }
    int speed() const { return speed_; }
    int timedMark() const { return timedMark_; }
    int textHeight() const { return textHeight_; }
    bool atEnd() const { return parse_ >= source_.size(); }
    const std::vector<std::unique_ptr<GlyphSprite>>& glyphs() const { return glyphs_; }
    const Surface& renderSurface() const { return *render_; }

    // Who points at the block: cleared when the block is killed.
    Task** holder = nullptr;

  private:
    int LayoutRun();
    void Place(std::size_t at, std::size_t length, bool external);
    void BreakLine();
    void CentreLine();
    bool AtLineStart() const { return lineEmpty_; }
    void RebuildSurface();
    void StartVoice();
    void SetWait(std::uint32_t value);
    std::uint32_t Wait() const;
    bool Skipping() const;

    int kind_ = text_kind::Story;
    int wrapWidth_ = 0;
    int speaker_ = 11;
    Pixel colour_ = 0xFFFFFF;
    Pixel defaultColour_ = 0xFFFFFF;
    TextFlow flow_;
    std::string source_;
    std::string excerpt_;
    int budget_ = kExcerptBudget;
    std::size_t parse_ = 0;
    TextMetrics metrics_;
    int charWidth_ = 0, lineHeight_ = 0, letterSpacing_ = 0, lineGap_ = 0;
    int penX_ = 0, penY_ = 0;
    int textHeight_ = 0;
    int lineCount_ = 0;
    std::size_t lineStart_ = 0;
    bool newlinePending_ = false;
    bool lineEmpty_ = true; // nothing placed since the last line break
    int speed_ = kInstantSpeed;
    int fade_ = 1;
    int voiceVolume_ = 100;
    bool centring_ = false;
    std::string voiceName_;
    bool voiceStarted_ = false;
    int timedMark_ = 0;
    bool fixedSpeed_ = false;
    bool quoteIndent_ = false;
    int placed_ = 0;
    int runningDelay_ = 0;
    int widest_ = 0; // the furthest pen x reached, from the origin
    std::vector<std::unique_ptr<GlyphSprite>> glyphs_;
    std::unique_ptr<Surface> render_ = std::make_unique<Surface>();
};

} // namespace tavolle
