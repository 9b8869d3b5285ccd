/*
 * Renders short texts into cached pictures and blits them at fixed places of the scrolled page,
 * and draws the two-line prompt. Draw reads the texts and colours from the record on every call
 * and hands each to Place under its own slot: 0 to 5 keys and buttons, 6 the face, 7 to 15 the
 * samples. Place renders a slot again when its text or colour differs; a changed text style is not
 * noticed here, so the owner calls Invalidate for that.
 */
#include "screens/config/config_labels.h"

#include "input/key_names.h"
#include "platform/gbk.h"
#include "text/text_preview.h"
#include "text/text_style.h"

#include <cstring>

namespace tavolle::config_page {
namespace {

constexpr int kLabelSize = 14;
// RenderLine leaves this much room on every side.
constexpr int kMargin = 8;
constexpr Pixel kWhite = 0xFFFFFF;
// The function keys' entries in the keyboard map (A, B, C).
constexpr int kFirstFunctionKey = 4;
constexpr int kKeyLabelX = 410, kKeyLabelWidth = 120;
// The first three rows take the key names, the last three the pad buttons.
constexpr int kKeyLabelY[6] = {2020, 2050, 2080, 2140, 2170, 2200};
constexpr int kFaceX = 380, kFaceY = 1030, kFaceWidth = 180;
constexpr int kSampleX = 40, kSampleY = 1180, kSampleWidth = 100;
// The samples' names and the colour entries they show.
constexpr const char* kSampleNames[9] = {"Dorran", "Sefa",    "Ollin",  "Tamsi", "Vey",
                                         "Noril",  "Bettane", "配角们", "其他"};
constexpr int kSampleEntries[9] = {0, 1, 2, 3, 4, 5, 6, 7, 11};

// The text rendered as a keyed picture: the empty background is skipped when it is drawn.
Surface Render(const std::string& gbk, Pixel colour) {
    LinePreview preview;
    preview.cellSize = kLabelSize;
    preview.fontHeight = kLabelSize;
    preview.colour = colour;
    preview.background = 0;
    preview.style = CurrentTextStyle();
    Surface line = RenderLine(gbk, preview);
    Surface keyed(line.width(), line.height(), true);
    line.BlitAll(keyed, 0, 0);
    return keyed;
}

} // namespace

void Labels::Place(Surface& target, std::size_t index, const std::string& text, Pixel colour, int x,
                   int y, int width) {
    Label& label = texts_[index];
    // An empty picture counts as not rendered, which is how Invalidate forces a slot through here
    // even when its text and colour are unchanged.
    if (label.picture.empty() || label.text != text || label.colour != colour) {
        label.text = text;
        label.colour = colour;
        label.picture = Render(text, colour);
    }
    if (label.picture.empty()) return;
    // The margins are left out when centring: a picture 86 wide holds 70 of text, so in a width of
    // 120 it goes to x + 25 - 8 and the text itself starts at x + 25.
    const int inner = label.picture.width() - 2 * kMargin;
    label.picture.BlitAll(target, x + (width - inner) / 2 - kMargin,
                          y + 12 - label.picture.height() / 2);
}

void Labels::Draw(Surface& target, const ConfigRecord& record, int slide, int top) {
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t code = record.keyboardMap[kFirstFunctionKey + k];
        Place(target, k, std::string(keyName(code)), kWhite, slide + kKeyLabelX,
              top + kKeyLabelY[k], kKeyLabelWidth);
        Place(target, 3 + k, buttonLabel(record.buttonMap[k]), kWhite, slide + kKeyLabelX,
              top + kKeyLabelY[3 + k], kKeyLabelWidth);
    }
    // The length is bounded by the field, so a name without a terminator is not read past its end.
    const std::string face(record.faceName, strnlen(record.faceName, kFaceNameSize));
    Place(target, 6, face, 0x5A3A28, slide + kFaceX, top + kFaceY, kFaceWidth);
    for (int g = 0; g < 9; ++g) {
        const Pixel colour = static_cast<Pixel>(record.textColours[kSampleEntries[g]]) & 0xFFFFFF;
        Place(target, 7 + g, platform::gbk(kSampleNames[g]), colour, slide + kSampleX,
              top + kSampleY + 30 * g, kSampleWidth);
    }
}

void Labels::DrawPrompt(Surface& target, const std::string& gbk) {
    if (gbk.empty()) return;
    // The prompt's two lines ("@n" breaks them) in a dark window in the middle of the band.
    const std::size_t brk = gbk.find("@n");
    const std::string first = gbk.substr(0, brk);
    // Without a break the first line took the whole text; the test is needed because npos + 2
    // would wrap round to 1.
    const std::string second = brk == std::string::npos ? std::string() : gbk.substr(brk + 2);
    constexpr int left = 160, top = 225, right = 640, bottom = 325;
    target.FillRect(left, top, right, bottom, 0x302838);
    target.FrameRect(left, top, right, bottom, 0xE6CFAF);
    if (prompt_.text != gbk) {
        prompt_.text = gbk;
        prompt_.picture = Render(first, kWhite);
        second_ = Render(second, kWhite);
    }
    const auto centred = [&](const Surface& line, int y) {
        if (!line.empty()) line.BlitAll(target, (left + right - line.width()) / 2, y);
    };
    centred(prompt_.picture, top + 14);
    centred(second_, top + 50);
}

} // namespace tavolle::config_page
