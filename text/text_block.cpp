/*
 * Turns a GBK string with "@" escapes into positioned, individually delayed glyphs and drives
 * their reveal. Creating a block parses the first run, and Advance or Append resumes at the saved
 * parse position, so pen, colour, size and speed carry over from run to run. Each character placed
 * moves the pen and the running delay, then decides whether the line breaks behind it. The glyphs
 * draw into one surface owned by the block, which is resized after a run and handed to them again.
 * Waits go out through a state word shared with the caller, and closing finishes in Update once
 * the glyphs have faded.
 */
#include "text/text_block.h"

#include <algorithm>
#include <cstring>

#include "persist/config.h"
#include "platform/gbk.h"
#include "sound/channels/sound_channels.h"
#include "text/line_rules.h"

namespace tavolle {
namespace {

// The colour table's entry for all other text: the colour an out-of-range speaker slot gets.
constexpr int kOtherTextSlot = 11;
constexpr int kFadeFrameUnits = 10; // "@f": tens of frames, then fifths of a hundredth ...
// Delay units: a waiting glyph's delay drops by 8 a frame, so 24/5 units are a hundredth of a
// second.
constexpr int kDelayPerHundredthNumerator = 24;
constexpr int kDelayPerHundredthDenominator = 5;
// With pauses at stops, these wait four times as long.
constexpr int kStopPauseFactor = 4;
// Block states beyond the task's idle 0.
constexpr int kClosing = 3;

struct SizePreset {
    int charWidth, lineHeight;
};
// Each line height is one and a half times the width, as 24 for 16. "@s" counts the entries from
// 1.
constexpr SizePreset kSizePresets[] = {{16, 24}, {18, 27}, {20, 30}, {24, 36}, {28, 42}, {32, 48}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first byte outside the set ends the name. EscapeLength and LayoutRun share this test and
// isVoiceChar, so both find the same end for an escape.
bool isExpressionChar(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isVoiceChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z');
}

bool isStop(std::string_view ch) {
    static const std::string stops[] = {platform::gbk("。"), platform::gbk("、"),
                                        platform::gbk("…")};
    return std::find(std::begin(stops), std::end(stops), ch) != std::end(stops);
}

const std::string& openQuote() {
    static const std::string quote = platform::gbk("「");
    return quote;
}

const std::string& closeQuote() {
    static const std::string quote = platform::gbk("」");
    return quote;
}

} // namespace

// The lengths here must match the widths LayoutRun steps over, or a text cut by this function
// could split an escape.
std::size_t EscapeLength(std::string_view text, std::size_t at) {
    // A lone "@" at the end counts as 1 byte. `at` must not lie past the end, as the unsigned
    // subtraction would wrap.
    if (at + 1 >= text.size()) return text.size() - at;
    std::size_t length = 2;
    switch (text[at + 1]) {
    case 'f':
    case 'g':
    case 'i':
    case 'm':
        length = 4;
        break;
    case 'o':
        length = 5;
        break;
    case 's':
    case 't':
    case 'w':
        length = 6;
        break;
    case 'h':
        while (at + length < text.size() && isExpressionChar(text[at + length]))
            ++length;
        break;
    case 'v':
        while (at + length < text.size() && isVoiceChar(text[at + length]))
            ++length;
        break;
    case 'a':
    case 'c':
    case 'e':
    case 'k':
    case 'n':
    case 'p':
        break;
    default:
        length = 1 + platform::gbkCharLength(text, at + 1);
        break;
    }
    // An escape cut by the end of the text counts only what is there: "@w01" gives 4, not 6.
    return std::min(length, text.size() - at);
}

void TextBlock::Create(TaskParam param) {
    // The text and the flow are copied, so the record need not outlive this call, but the wait
    // word and channels the flow points to must outlive their use by the block.
    const TextBlockRecord& r = *recordOf<TextBlockRecord>(param);
    x = r.x;
    y = r.y;
    kind_ = r.kind;
    wrapWidth_ = std::max(0, r.wrapWidth);
    // The speaker picks a voice switch and a colour: a slot the table lacks is other text.
    speaker_ = r.speaker >= 0 && r.speaker < kTextColourCount ? r.speaker : kOtherTextSlot;
    colour_ = defaultColour_ = r.colour;
    if (r.flow) flow_ = *r.flow;
    // The text ends at its first NUL, as the script's strings do.
    source_ = std::string(r.text.substr(0, std::min(r.text.size(), r.text.find('\0'))));
    excerpt_.reserve(kExcerptBudget + 4);

    metrics_ = MetricsOf(kind_);
    layer = metrics_.layer;
    charWidth_ = metrics_.charWidth;
    lineHeight_ = metrics_.lineHeight;
    lineGap_ = metrics_.lineGap;
    fade_ = std::max(1, metrics_.fadeFrames);
    // Other kinds keep speed_ at kInstantSpeed, which makes the delay step in Place 0, so all
    // their glyphs start together. With fixedSpeed_ set, the escapes for speed, fade and pause are
    // passed over without effect.
    if (kind_ == text_kind::Story) {
        speed_ = std::clamp<int>(config.textSpeed, 0, kInstantSpeed);
        if (config.showReadTextAtOnce && flow_.sceneRead) {
            speed_ = kInstantSpeed;
            fixedSpeed_ = true;
        }
    }
    penX_ = x;
    penY_ = y;
    centring_ = (r.centred && CanCentre(kind_)) || kind_ == text_kind::MessageBox;

    LayoutRun();
    // BreakLine centres only lines that are followed by a break, so the last one is centred here.
    if (centring_) CentreLine();
    // This has to follow the layout, because an "@e" in the first run sets the wait state tested
    // here.
    if ((kind_ == text_kind::Story || kind_ == text_kind::StoryAtOnce) && Skipping() &&
        Wait() != text_wait::MessageNoSkip)
        CompleteAll();
}

std::uint32_t TextBlock::Wait() const {
    return flow_.wait ? *flow_.wait : 0;
}

void TextBlock::SetWait(std::uint32_t value) {
    if (flow_.wait) *flow_.wait = value;
}

bool TextBlock::Skipping() const {
    return glyphHost && glyphHost->SkipMode();
}

// Lays out from parse_ to the next wait or the end. The delay restarts at 0, so a new run does not
// wait out the time of the previous one. The pen, colour and size stay as they were.
int TextBlock::LayoutRun() {
    runningDelay_ = 0;
    placed_ = 0;
    const std::size_t end = source_.size();
    const bool story = kind_ == text_kind::Story;
    const bool timed = story && !fixedSpeed_;
    // The escape's digits at offset `from` from its "@", `count` of them; anything but a digit
    // counts as 0.
    const auto digits = [&](std::size_t from, std::size_t count) {
        // Callers check with `has` first, since this reads source_ without a bounds test. On
        // "@m07", digits(2, 2) gives 7.
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = source_[parse_ + from + i];
            value = value * 10 + (isDigit(c) ? c - '0' : 0);
        }
        return value;
    };
    bool runEnds = false;
    while (!runEnds && parse_ < end) {
        const char c = source_[parse_];
        if (c != '@') {
            const std::size_t length = platform::gbkCharLength(source_, parse_);
            // A lead byte with nothing after it is a cut text: the run ends there.
            if (length == 1 && platform::isGbkLeadByte(static_cast<std::uint8_t>(c))) {
                parse_ = end;
                break;
            }
            // Place moves parse_ itself, so the step at the bottom of the loop must be skipped.
            Place(parse_, length, false);
            continue;
        }
        // An escape cut short by the end of the text ends the run; it never reads past it.
        const auto has = [&](std::size_t bytes) { return parse_ + bytes <= end; };
        if (!has(2)) {
            parse_ = end;
            break;
        }
        // A case that finds its escape cut short leaves the full length here and breaks; the test
        // after the switch then ends the text.
        std::size_t width = 2; // the escape's length
        switch (source_[parse_ + 1]) {
        case 'a':
            if (story) SetWait(text_wait::AutoMessage);
            break;
        case 'c':
            centring_ = true;
            break;
        case 'e':
            if (story) SetWait(text_wait::MessageNoSkip);
            break;
        // "@f15" gives 10 + 3 * 5 / 5 = 13 frames. "@f01" gives 3 / 5 = 0, which is raised to 1.
        case 'f':
            width = 4;
            if (!has(width)) break;
            // A fade of no frames would divide by nothing: it lasts one frame.
            if (timed) fade_ = std::max(1, kFadeFrameUnits * digits(2, 1) + 3 * digits(3, 1) / 5);
            break;
        case 'g':
            width = 4;
            if (!has(width)) break;
            Place(parse_ + 2, 2, true);
            continue; // Place moved past the escape
        // The name is stepped over for every kind, so it never shows as text, but only a story
        // block acts on it.
        case 'h': {
            std::size_t length = 0;
            while (parse_ + 2 + length < end && isExpressionChar(source_[parse_ + 2 + length]))
                ++length;
            if (story && flow_.changeExpression)
                flow_.changeExpression(std::string_view(source_).substr(parse_ + 2, length));
            width += length;
            break;
        }
        // An entry past the table puts back the colour the block was created with.
        case 'i': {
            width = 4;
            if (!has(width)) break;
            const int entry = digits(2, 2);
            colour_ = entry < kTextColourCount ? static_cast<Pixel>(config.textColours[entry])
                                               : defaultColour_;
            break;
        }
        case 'k':
            if (story) SetWait(text_wait::Run);
            break;
        case 'm':
            width = 4;
            if (!has(width)) break;
            if (timed) speed_ = digits(2, 2);
            break;
        // A break on an empty line is dropped, so "@n" just after an automatic wrap, or a second
        // "@n" in a row, adds no blank line.
        case 'n':
            if (!AtLineStart()) BreakLine();
            break;
        // The volume is read when a voice starts, so "@o" must stand before the "@v" it is meant
        // for.
        case 'o':
            width = 5;
            if (!has(width)) break;
            voiceVolume_ = digits(2, 3);
            break;
        // Other kinds ignore the wait and lay out the whole text in one run. For a story, parse_
        // still moves past the escape before the loop ends, so the next run starts behind it.
        case 'p':
            if (story) {
                SetWait(text_wait::Page);
                runEnds = true;
            }
            break;
        // "@s2030" sets cells 20 wide and 30 high. "@s0004" has width 0 and takes preset 4, which
        // is 24 by 36, and "@s0000" goes back to the kind's own size.
        case 's': {
            width = 6;
            if (!has(width) || !IsStoryLike(kind_)) break;
            const int w = digits(2, 2), h = digits(4, 2);
            int newWidth = w, newHeight = h;
            if (w == 0) {
                // Presets 1..6; any other number is the kind's own size.
                const bool preset = h >= 1 && h <= static_cast<int>(std::size(kSizePresets));
                newWidth = preset ? kSizePresets[h - 1].charWidth : metrics_.charWidth;
                newHeight = preset ? kSizePresets[h - 1].lineHeight : metrics_.lineHeight;
            }
            // Mid-line, the bottoms of old and new characters stay level.
            if (!AtLineStart()) penY_ += lineHeight_ - newHeight;
            charWidth_ = newWidth;
            lineHeight_ = newHeight;
            break;
        }
        // With no voice playing there is no mark to wait for, so the escape acts as a page wait.
        case 't':
            width = 6;
            if (!has(width)) break;
            if (story) {
                if (flow_.channels && flow_.channels->voicePlaying()) {
                    timedMark_ = digits(2, 4);
                    SetWait(text_wait::VoiceMark);
                } else {
                    SetWait(text_wait::Page);
                }
                runEnds = true;
            }
            break;
        // Only the stored name is bounded; the step covers the full length, so the tail of a long
        // name is not laid out as text. The name is kept even when the voice is not started, which
        // lets ReplayVoice play it later.
        case 'v': {
            std::size_t length = 0;
            while (parse_ + 2 + length < end && isVoiceChar(source_[parse_ + 2 + length]))
                ++length;
            // Names are ASCII: bounded, they are never cut inside a character.
            voiceName_ =
                source_.substr(parse_ + 2, std::min<std::size_t>(length, kVoiceNameSize - 1));
            width += length;
            const bool spoken = kind_ == text_kind::Story || kind_ == text_kind::StoryAtOnce;
            if (spoken && !Skipping() && config.voiceSwitch[speaker_]) StartVoice();
            break;
        }
        case 'w':
            // "@w0100" adds 24 * 100 / 5 = 480 units, or 60 frames at 8 a frame. It goes into the
            // running delay, so every later glyph of the run is held back too.
            width = 6;
            if (!has(width)) break;
            if (timed)
                runningDelay_ +=
                    kDelayPerHundredthNumerator * digits(2, 4) / kDelayPerHundredthDenominator;
            break;
        default:
            // No meaning: the "@" and the character after it are passed over.
            width = 1 + platform::gbkCharLength(source_, parse_ + 1);
            break;
        }
        if (!has(width)) {
            parse_ = end;
            break;
        }
        parse_ += width;
    }
    // The size is known only after the layout. A backlog text gets its surface from SetOnScreen
    // instead.
    if (kind_ != text_kind::Backlog) RebuildSurface();
    return static_cast<int>(excerpt_.size());
}

// Puts one character at the pen, then looks ahead and breaks the line behind it if the next one
// should not follow. A break therefore never moves a character already placed to another line.
void TextBlock::Place(std::size_t at, std::size_t length, bool external) {
    const std::string_view ch = std::string_view(source_).substr(at, length);
    const std::size_t next = at + length; // the source after the character
    parse_ = next;
    // A line is counted when its first character arrives, so a break at the very end of the text
    // adds none.
    if (newlinePending_) {
        newlinePending_ = false;
        ++lineCount_;
    }
    lineEmpty_ = false;
    const int glyphX = penX_;
    // The line number goes into ownerData, which RevealingLine and LineBottom search by.
    GlyphRecord record{.x = penX_,
                       .y = penY_,
                       .cellSize = charWidth_,
                       .fontHeight = lineHeight_,
                       .fadeFrames = fade_,
                       .mode = kind_ == text_kind::Story ? GlyphWaitForStill : 0,
                       .delay = runningDelay_,
                       .colour = colour_,
                       .ownerData = lineCount_,
                       .gaiji = external,
                       .text = ch,
                       .owner = this};
    auto glyph = std::make_unique<GlyphSprite>();
    glyph->Create(paramOf(&record));
    glyph->surface = render_.get();
    glyph->shaken = IsShaken(kind_);
    glyphs_.push_back(std::move(glyph));

    const int excerptLength = static_cast<int>(excerpt_.size());
    if (length == 2) {
        // A double-byte character needs both bytes free: with 43 of 44 used it is left out, though
        // a single-byte one still fits.
        if (excerptLength < budget_ - 1) {
            if (external) {
                // The marker keeps the external character recognisable in the excerpt. The budget
                // grows by its 2 bytes, so it takes no room from the text.
                excerpt_ += "@g";
                budget_ += 2;
            }
            excerpt_ += ch;
        }
        penX_ += charWidth_ + letterSpacing_;
        const int step = kInstantSpeed - speed_;
        // The glyph already has its own delay, so the longer pause at a stop holds back the
        // character after it.
        runningDelay_ += config.pauseAtStops && isStop(ch) ? kStopPauseFactor * step : step;
        if (IsStoryLike(kind_)) {
            // While a quotation is open, BreakLine starts new lines one cell in. The flag changes
            // before the wrap tests below, so a break right after the closing quote is not
            // indented.
            if (ch == openQuote()) quoteIndent_ = true;
            if (ch == closeQuote()) quoteIndent_ = false;
        }
    } else {
        if (excerptLength < budget_) excerpt_ += ch;
        penX_ += charWidth_ / 2 + letterSpacing_;
        runningDelay_ += (kInstantSpeed - speed_) / 2;
    }
    placed_ += 2;
    widest_ = std::max(widest_, penX_ - x);

    if (wrapWidth_ <= 0) return;
    // The width the line would take with n more cells from this character's own.
    const auto used = [&](int n) { return glyphX - x + letterSpacing_ + n * charWidth_; };
    const std::size_t end = source_.size();
    const std::string_view rest = std::string_view(source_).substr(next);
    const auto charAt = [&](std::size_t offset) {
        return offset < rest.size() ? rest.substr(offset, platform::gbkCharLength(rest, offset))
                                    : std::string_view{};
    };
    // With width 400 and cells of 20, a character at offset 380 gives used(1) = 400: the line is
    // full.
    if (used(1) >= wrapWidth_) {
        BreakLine();
        return;
    }
    // The look-ahead counts the bytes from this character on.
    // The last cell of a line takes only a mark that may not start the next one.
    if (end - at > 2 && used(2) >= wrapWidth_ && !IsNoLineEnd(ch) && !IsNoLineStart(charAt(0))) {
        BreakLine();
        return;
    }
    // A character followed by two closing marks goes to the next line with them.
    if (end - at > 6 && used(3) >= wrapWidth_) {
        // At offset 340, the next character and its first mark would fill the line and the second
        // mark would have to start the next one. Breaking now keeps the three together.
        const std::string_view first = charAt(0);
        const std::string_view second = charAt(first.size());
        const std::string_view third = charAt(first.size() + second.size());
        if (!IsNoLineStart(first) && !IsNoLineEnd(first) && IsNoLineStart(second) &&
            IsNoLineStart(third))
            BreakLine();
    }
}

void TextBlock::BreakLine() {
    // The finished line must be centred before the pen is reset, because centring also shifts
    // penX_.
    if (centring_ && CanCentre(kind_)) CentreLine();
    penX_ = x + (quoteIndent_ ? charWidth_ + letterSpacing_ : 0);
    penY_ += lineHeight_ + lineGap_;
    textHeight_ += lineHeight_ + lineGap_;
    newlinePending_ = true;
    lineEmpty_ = true;
    lineStart_ = glyphs_.size();
}

// Shifts the glyphs since lineStart_ by one offset. With wrap width 400, cells of 20 and five
// glyphs from 0 to 80, it is (400 + 0 - 80 + 16) / 2 - 20 = 148.
void TextBlock::CentreLine() {
    if (!CanCentre(kind_) || lineStart_ >= glyphs_.size()) return;
    const int last = glyphs_.back()->x;
    const int first = glyphs_[lineStart_]->x;
    const int offset = (wrapWidth_ + first - last + kRenderMargin) / 2 - charWidth_;
    for (std::size_t i = lineStart_; i < glyphs_.size(); ++i)
        glyphs_[i]->SetPosition(glyphs_[i]->x + offset, glyphs_[i]->y);
    penX_ += offset;
    // Moving the start past these glyphs keeps a second call from shifting them again.
    lineStart_ = glyphs_.size();
}

// Fits the surface to the layout while keeping what earlier runs rendered. If the new one cannot
// be created, the old one stays in use.
void TextBlock::RebuildSurface() {
    const int width = std::max(wrapWidth_, widest_) + kRenderMargin;
    const int height = penY_ - y + lineHeight_ + kRenderMargin;
    if (!render_->empty() && render_->width() == width && render_->height() == height) return;
    auto rebuilt = std::make_unique<Surface>();
    if (!rebuilt->Create(width, height, false)) return;
    rebuilt->SetHasAlpha();
    const int rows = std::min(render_->height(), height);
    const int columns = std::min(render_->width(), width);
    for (int row = 0; row < rows && columns > 0; ++row)
        std::memcpy(rebuilt->row(row), render_->row(row), sizeof(Pixel) * columns);
    // The glyphs hold plain pointers to the surface, so they must get the new one before the
    // assignment below frees the old.
    for (auto& glyph : glyphs_)
        glyph->Rehome(rebuilt.get());
    render_ = std::move(rebuilt);
}

void TextBlock::SetOnScreen(bool shown) {
    if (shown == onScreen()) return;
    if (shown) {
        // The surface has to exist before any glyph renders. Glyphs in state 0 are still waiting
        // and are left out.
        RebuildSurface();
        for (auto& glyph : glyphs_) {
            glyph->Destroy(); // a picture made while there was no surface holds nothing
            if (glyph->state != 0) glyph->Render();
        }
        return;
    }
    for (auto& glyph : glyphs_) {
        glyph->Destroy();
        glyph->Rehome(nullptr); // nothing renders until the surface is built again
    }
    // Only the contents are released; the Surface object stays, and being empty is what onScreen()
    // reports as off screen.
    render_->Free();
}

void TextBlock::StartVoice() {
    if (!flow_.channels || voiceName_.empty()) return;
    flow_.channels->stopVoice();
    flow_.channels->playVoice(voiceName_, voiceVolume_);
    // Once set, the flag stays set, even if a later replay does not play.
    voiceStarted_ = voiceStarted_ || flow_.channels->voicePlaying();
}

void TextBlock::Destroy() {
    for (auto& glyph : glyphs_)
        glyph->Destroy();
    glyphs_.clear();
    render_->Free();
}

void TextBlock::Update() {
    bool allGone = true;
    for (auto& glyph : glyphs_) {
        glyph->Update();
        allGone = allGone && glyph->state == 7;
    }
    // With no glyphs allGone stays true, so an empty block that is closing goes at its next
    // update.
    if (state == kClosing && allGone) Kill();
}

void TextBlock::Draw() {
    if (!currentTarget) return;
    // All decorations are drawn before the first character, so none covers a neighbouring glyph.
    for (auto& glyph : glyphs_)
        glyph->DrawDecoration();
    for (auto& glyph : glyphs_)
        glyph->Draw();
}

int TextBlock::Advance() {
    if (!glyphs_.empty() && !glyphs_.back()->IsShown()) {
        // Walks back from the end and stops at the first glyph already shown.
        for (auto it = glyphs_.rbegin(); it != glyphs_.rend() && !(*it)->IsShown(); ++it)
            (*it)->ShowNow();
        return 0;
    }
    const std::uint32_t wait = Wait();
    if (wait == text_wait::VoiceMark) {
        SoundChannels* channels = flow_.channels;
        // The mark counts hundredths of a second, so "@t0250" is 2500 ms. The voice is only moved
        // forward, never back to a mark it has passed.
        const std::uint32_t mark = static_cast<std::uint32_t>(timedMark_) * 10;
        if (channels && channels->voicePlaying() && channels->voicePositionMs() < mark)
            channels->seekVoiceMs(mark);
        SetWait(text_wait::Message);
    }
    if (atEnd()) return 1;
    // Cleared before the layout, because the next run may set a wait of its own. At the end of the
    // text the page wait is left standing.
    if (wait == text_wait::Page) SetWait(text_wait::Message);
    LayoutRun();
    if (centring_) CentreLine();
    return 0;
}

// The layout resumes at parse_, so if an earlier run stopped at a wait, the text behind that wait
// comes first.
void TextBlock::Append(std::string_view text) {
    source_ += text.substr(0, std::min(text.size(), text.find('\0')));
    LayoutRun();
}

bool TextBlock::HasStarted() const {
    return glyphs_.empty() || glyphs_.back()->state != 0;
}

// textHeight_ holds a height and a gap for each finished line. For two lines of 24 with gap 6, a
// pending break gives 60 - 6 = 54, and an open second line gives 30 + 24 = 54.
int TextBlock::ContentHeight() const {
    return newlinePending_ ? textHeight_ - lineGap_ : textHeight_ + lineHeight_;
}

void TextBlock::CompleteAll() {
    for (auto& glyph : glyphs_)
        glyph->ShowNow();
}

// Gives the line of the first glyph still in its delay, or the last glyph's line when none is
// waiting.
int TextBlock::RevealingLine() const {
    for (const auto& glyph : glyphs_)
        if (glyph->state == 0) return glyph->ownerData;
    return glyphs_.empty() ? 0 : glyphs_.back()->ownerData;
}

int TextBlock::LineBottom(int line) const {
    for (const auto& glyph : glyphs_)
        if (glyph->ownerData == line) return glyph->y + glyph->fontHeight;
    return 0;
}

void TextBlock::SetColour(Pixel colour) {
    colour_ = colour;
    for (auto& glyph : glyphs_)
        glyph->colour = colour;
    // The colour is part of the rendered pictures, so they must be made again.
    Action6();
}

// Unlike "@v" in the layout, this checks neither the voice switch nor skip mode.
bool TextBlock::ReplayVoice() {
    if (voiceName_.empty()) return false;
    StartVoice();
    return true;
}

void TextBlock::Action1() {
    for (auto& glyph : glyphs_)
        glyph->Action1();
    // This only marks the block; Update kills it once every glyph reaches state 7.
    state = kClosing;
}

void TextBlock::Action2() {
    for (auto& glyph : glyphs_)
        glyph->Action2();
}

void TextBlock::Action3() {
    for (auto& glyph : glyphs_) {
        glyph->Render();
        glyph->Action3();
    }
}

void TextBlock::Action6() {
    // The shared surface is cleared first, or the old shapes would remain under the new ones.
    // Waiting glyphs render when their turn comes.
    render_->Fill(nullptr, 0);
    for (auto& glyph : glyphs_) {
        glyph->Destroy();
        if (glyph->state != 0) glyph->Render();
    }
}

void TextBlock::SetPosition(int px, int py) {
    const int dx = px - x, dy = py - y;
    x = px;
    y = py;
    // The pen moves along, so a later run continues beside the moved text.
    penX_ += dx;
    penY_ += dy;
    for (auto& glyph : glyphs_)
        glyph->SetPosition(glyph->x + dx, glyph->y + dy);
}

void TextBlock::Kill() {
    // The pointer may already name a newer block, so it is cleared only if it still points here.
    if (holder && *holder == this) *holder = nullptr;
    for (auto& glyph : glyphs_)
        glyph->Kill();
    Task::Kill();
}

} // namespace tavolle
