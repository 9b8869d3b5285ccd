#include "game/info_line.h"

#include "persist/config.h"
#include "platform/gbk.h"
#include "tasks/task_manager.h"

#include <algorithm>

namespace tavolle {
namespace {

// The information line's text: 14-pixel characters (a single byte takes half) on 21-pixel
// lines at (6, 576), every character fading in over 6 frames at once.
constexpr int kTextX = 6;
constexpr int kTextY = 576;
constexpr int kCharWidth = 14;
constexpr int kLineHeight = 21;
constexpr int kFadeFrames = 6;
constexpr int kLayer = 5;
constexpr int kRenderMargin = 16;
// The box eases open and shut: the level moves by a step that starts at 6 and shrinks by one
// a frame, reaching 21 after six frames.
constexpr int kEaseStep = 6;
constexpr int kEaseLimit = 21;
constexpr int kBoxMiddle = 586;
constexpr int kBoxOverhang = 32;
constexpr int kBoxHalfHeight = 14;
constexpr int kShownFill = 128;
constexpr int kGlowPeriod = 64;
constexpr Pixel kGlowColour = 0xFFFFFF;

// The message being shown. Process-wide like the task manager that owns it: whoever shows a
// message closes the one before, from anywhere in the game.
InformationLine* current = nullptr;

} // namespace

void ShowInfo(std::string_view gbkText, bool isError) {
    CloseInfo();
    if (!config.informationLine) return;
    InfoRecord record{gbkText, isError};
    current = AddNewTask<InformationLine>(paramOf(&record));
}

void CloseInfo() {
    if (current) current->Action1(); // no longer current once it closes
}

const InformationLine* CurrentInfo() {
    return current;
}

void InformationLine::Create(TaskParam param) {
    const InfoRecord& r = *recordOf<InfoRecord>(param);
    layer = kLayer;
    // The glyphs are laid out from the task's position, the text's origin.
    x = kTextX;
    y = kTextY;
    text_ = std::string(r.text);
    width_ = BoxWidth(text_.size());
    state = kOpening;
    step = kEaseStep;
    level = 0;

    const int wrapWidth = 7 * static_cast<int>(text_.size()) + 16;
    render_.Create(wrapWidth + kRenderMargin, kLineHeight + kRenderMargin, false);
    render_.SetHasAlpha();
    const Pixel colour = r.isError ? kErrorColour : kNoticeColour;
    int pen = kTextX;
    for (std::size_t at = 0; at < text_.size();) {
        const std::size_t length = platform::gbkCharLength(text_, at);
        GlyphRecord glyph{.x = pen,
                          .y = kTextY,
                          .cellSize = kCharWidth,
                          .fontHeight = kLineHeight,
                          .fadeFrames = kFadeFrames,
                          .colour = colour,
                          .text = std::string_view(text_).substr(at, length),
                          .owner = this};
        auto sprite = std::make_unique<GlyphSprite>();
        sprite->Create(paramOf(&glyph));
        sprite->surface = &render_;
        glyphs_.push_back(std::move(sprite));
        pen += length == 2 ? kCharWidth : kCharWidth / 2;
        at += length;
    }
}

void InformationLine::Destroy() {
    for (auto& glyph : glyphs_)
        glyph->Destroy();
    glyphs_.clear();
    render_.Free();
}

void InformationLine::Update() {
    for (auto& glyph : glyphs_)
        glyph->Update();
    switch (state) {
    case kOpening:
        level += step--;
        if (level >= kEaseLimit) {
            level = kEaseLimit;
            state = kShown;
            shownFrames_ = 0;
        }
        break;
    case kShown:
        if (++shownFrames_ >= kShownFrames) Action1();
        break;
    case kClosing:
        level -= step--;
        if (level <= 0) Kill();
        break;
    }
}

void InformationLine::Action1() {
    if (current == this) current = nullptr;
    if (state == kClosing) return;
    for (auto& glyph : glyphs_)
        glyph->Action1();
    state = kClosing;
    level = kEaseLimit;
    step = kEaseStep;
}

void InformationLine::Kill() {
    if (current == this) current = nullptr;
    Task::Kill();
}

void InformationLine::DrawBox() {
    Surface& target = *currentTarget;
    if (state == kShown) {
        target.FillRect(0, kTop, width_, kBottom, kBoxColour, ModeOpacity, kShownFill);
        target.FrameRect(0, kTop, width_, kBottom, kBoxColour);
        const int g = shownFrames_ % kGlowPeriod;
        const int glow = g < kGlowPeriod / 2 ? 2 * g : 2 * (kGlowPeriod - g);
        target.FillRect(0, kTop, width_, kBottom, kGlowColour, ModeAdd, glow);
        return;
    }
    const int l = std::max(level, 0);
    const int d = l * kBoxOverhang / kEaseLimit;
    const int f = l * kBoxHalfHeight / kEaseLimit;
    const int left = d - kBoxOverhang, right = width_ - d + kBoxOverhang;
    target.FillRect(left, kBoxMiddle - f, right, kBoxMiddle + f, kBoxColour, ModeOpacity,
                    l * kShownFill / kEaseLimit);
    target.FrameRect(left, kBoxMiddle - f, right, kBoxMiddle + f, kBoxColour, ModeOpacity,
                     l * 256 / kEaseLimit);
}

void InformationLine::Draw() {
    if (!currentTarget) return;
    DrawBox();
    for (auto& glyph : glyphs_)
        glyph->DrawDecoration();
    for (auto& glyph : glyphs_)
        glyph->Draw();
}

} // namespace tavolle
