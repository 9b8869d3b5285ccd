/*
 * Implements the ending elements that live on the base's fade, each adding its own loading, motion
 * and drawing. Create calls the base first, because that resets the level, then loads and places;
 * Step moves positions or ticks each update, also while closing; Draw passes the base's level on
 * as the strength. An element whose picture failed to load stays alive and draws nothing. The
 * light band and the snow take nothing from the caches, so they hand the base empty assets.
 */
#include "screens/ending/ending_elements.h"

#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/screen_size.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tavolle {
namespace {

constexpr std::array<std::string_view, kEndingPictureCount> kEndingPictures = {
    "Ending01.bmp", "Ending02.bmp",   "Ending03.bmp", "Ending04.bmp",
    "Ending05.bmp", "Ending06.bmp",   "Cast.ani",     "Staff.ani",
    "Ending10.ani", "StaffTitle.ani", "StaffZern.ani"};

// A full fade over 256 takes 16 updates at this step, 32 at the title's and 64 at the still
// picture's.
constexpr int kPictureFade = 16;
constexpr int kTitleFade = 8;
constexpr int kStillFade = 4;

bool isAnimation(std::string_view name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".ani";
}

// A picture at (x, y) at `alpha` of its strength over what is there.
void drawPicture(const Surface& picture, Surface& target, int x, int y, int alpha) {
    // The full-strength case takes the plain copy, so the opacity mode is used only for levels 1
    // to 255.
    if (alpha <= 0) return;
    if (alpha >= 256)
        picture.BlitAll(target, x, y);
    else
        picture.BlitAll(target, x, y, ModeOpacity, alpha);
}

} // namespace

std::string_view EndingPictureName(int number) {
    if (number < 0 || number >= kEndingPictureCount) return {};
    return kEndingPictures[number];
}

// --- kept pictures -------------------------------------------------------------------------

KeptPicture::KeptPicture(EndingAssets assets, int number)
    : EndingElement(assets, kLayer, 256), number_(number) {}

void KeptPicture::Create(TaskParam param) {
    EndingElement::Create(param);
    const std::string_view name = EndingPictureName(number_);
    if (name.empty()) return;
    // Only success is remembered here; the base's list holds the picture until Destroy. With a
    // fade step of 256, the first update after closing brings the level to 0 and removes the
    // keeper.
    held_ = isAnimation(name) ? AnimationOf(name) != nullptr : Picture(name) != nullptr;
}

// --- ending pictures -----------------------------------------------------------------------

EndingPicture::EndingPicture(EndingAssets assets, int number)
    : EndingElement(assets, kLayer, kPictureFade), number_(number) {}

void EndingPicture::Create(TaskParam param) {
    EndingElement::Create(param);
    char name[32];
    // Numbers count from 0 while files count from 1, so number 4 loads "Ending05.bmp" and drifts
    // as case 5.
    std::snprintf(name, sizeof name, "Ending%02d.bmp", number_ + 1);
    picture_ = Picture(name);
    switch (fileNumber()) {
    case 1:
    case 5:
        driftY_ = -kDrift;
        break;
    case 2:
        // Starting at -25600 and moving 64 an update, the picture reaches x 0 after 400 updates.
        fixedX_ = -100 * 256;
        driftX_ = kDrift;
        break;
    case 3:
        fixedY_ = -100 * 256;
        driftY_ = kDrift;
        break;
    default:
        driftX_ = -kDrift;
        break;
    }
}

void EndingPicture::Step() {
    fixedX_ += driftX_;
    fixedY_ += driftY_;
}

void EndingPicture::Draw() {
    if (!currentTarget || !picture_) return;
    // Positions truncate toward zero like every division of the drawing.
    drawPicture(*picture_, *currentTarget, fixedX_ / 256, fixedY_ / 256, level);
}

// --- staff lines and titles ----------------------------------------------------------------

int StaffCursorStep(int kind) {
    return kind == 0 ? 50 : kind == 1 ? 10 : 80;
}

int StaffLineMotion(int kind) {
    return kind == 0 ? 0 : 1;
}

StaffLine::StaffLine(EndingAssets assets, int motion, int line, int lineY)
    : EndingElement(assets, kLayer, kPictureFade), motion_(motion), line_(line), lineY_(lineY) {}

void StaffLine::Create(TaskParam param) {
    EndingElement::Create(param);
    y = lineY_;
    x = kX;
    staff_ = AnimationOf("Staff.ani");
}

// The line number is passed as the tick, so each staff line is one moment of the motion rather
// than something that plays.
void StaffLine::Draw() {
    if (currentTarget && staff_) DrawFaded(*staff_, *currentTarget, x, y, motion_, line_, level);
}

StaffTitle::StaffTitle(EndingAssets assets, const EndingParams& params)
    : EndingElement(assets, kLayer, kTitleFade), params_(params) {}

void StaffTitle::Create(TaskParam param) {
    EndingElement::Create(param);
    plate_ = AnimationOf(params_.p1 != 0 ? "StaffZern.ani" : "StaffTitle.ani");
    // One non-zero coordinate is enough: (0, 300) is taken as given, while (0, 0) means the middle
    // of the screen.
    const bool placed = params_.p2 != 0 || params_.p3 != 0;
    x = placed ? params_.p2 : kScreenWidth / 2;
    y = placed ? params_.p3 : kScreenHeight / 2;
}

void StaffTitle::Draw() {
    if (currentTarget && plate_) DrawFaded(*plate_, *currentTarget, x, y, 0, 0, level);
}

// --- the light band ------------------------------------------------------------------------

LightBand::LightBand(const EndingParams& params)
    : EndingElement({}, kLayer, kPictureFade), params_(params) {}

void LightBand::Create(TaskParam param) {
    EndingElement::Create(param);
    // The limit divides in edge() and Draw, so zero or negative frame counts must be replaced here
    // before either runs.
    limit = params_.p4 > 0 ? params_.p4 : kDefaultFrames;
}

void LightBand::Step() {
    // Growth stops where it is when the band closes; from then on only the level dims it.
    if (!closing() && grown_ < limit) ++grown_;
}

int LightBand::edge() const {
    // The wide type keeps the product with the grown frames from overflowing. For p1 400 and 30 of
    // 60 frames, the edge is at 200 from the left, or at 600 from the right on a screen 800 wide.
    const long long target = params_.p1;
    if (params_.p3 == 0) return static_cast<int>(target * grown_ / limit);
    return static_cast<int>(kScreenWidth - (kScreenWidth - target) * grown_ / limit);
}

void LightBand::Draw() {
    if (!currentTarget || grown_ == 0) return;
    Surface& target = *currentTarget;
    // Light added over the pictures, its strength with the growth and the element's fade.
    constexpr Pixel kLight = 0x808080;
    // This is the growth scaled by the fade, at most the limit. Halfway through 60 frames at full
    // level it is 30, which makes the solid part 30 * 64 / 60 = 32.
    const long long strength = static_cast<long long>(grown_) * level / 256;
    const int top = params_.p2 - kHeight / 2, bottom = params_.p2 + kHeight / 2;
    const int reach = edge();
    const int solid = static_cast<int>(strength * kSoftEdge / limit);
    if (params_.p3 == 0)
        target.FillRect(0, top, reach, bottom, kLight, ModeAdd, solid);
    else
        target.FillRect(reach, top, kScreenWidth, bottom, kLight, ModeAdd, solid);
    // The line next to the solid part has n = 64 and thus the same strength, so no seam shows; the
    // strength then falls to that of n = 1 at the 64th line, outward from the edge on either side.
    for (int n = kSoftEdge; n >= 1; --n) {
        const int lineX = params_.p3 == 0 ? reach + (kSoftEdge - n) : reach - 1 - (kSoftEdge - n);
        target.VLine(lineX, top, bottom - 1, kLight, ModeAdd,
                     static_cast<int>(n * strength / limit));
    }
}

// --- the animated and the still picture ----------------------------------------------------

AnimatedPicture::AnimatedPicture(EndingAssets assets, const EndingParams& params)
    : EndingElement(assets, kLayer, kPictureFade), params_(params) {}

void AnimatedPicture::Create(TaskParam param) {
    EndingElement::Create(param);
    sparkle_ = AnimationOf("Ending10.ani");
    x = params_.p1;
    y = params_.p2;
}

void AnimatedPicture::Step() {
    if (!sparkle_ || sparkle_->motionCount() == 0) return;
    const int ticks = sparkle_->tickCount(0);
    // A motion of 10 ticks runs 0 to 9 and starts again. The check on the count keeps the
    // remainder from dividing by zero.
    if (ticks > 0) tick_ = (tick_ + 1) % ticks;
}

void AnimatedPicture::Draw() {
    if (currentTarget && sparkle_) DrawFaded(*sparkle_, *currentTarget, x, y, 0, tick_, level);
}

StillPicture::StillPicture(EndingAssets assets) : EndingElement(assets, kLayer, kStillFade) {}

void StillPicture::Create(TaskParam param) {
    EndingElement::Create(param);
    picture_ = Picture("Sefapiano.bmp");
}

void StillPicture::Draw() {
    if (currentTarget && picture_) drawPicture(*picture_, *currentTarget, 0, 0, level);
}

// --- snow ----------------------------------------------------------------------------------

Snowfall::Snowfall(const Animation* flake, std::function<int(int)> random)
    : EndingElement({}, kLayer, kTitleFade), flake_(flake), random_(std::move(random)) {}

void Snowfall::Create(TaskParam param) {
    EndingElement::Create(param);
    // This must follow the base's Create, which sets the level to 0; otherwise the whole snow
    // would fade in on top of the flakes' own fade.
    level = 256; // each flake fades in by itself
    for (int i = 0; i < kStartFlakes; ++i)
        flakes_.push_back(
            {random_(kScreenWidth) * 256, random_(kScreenHeight) * 256, 64 + random_(192), 0});
}

void Snowfall::Step() {
    for (Flake& flake : flakes_) {
        // Size sets the speed, so large flakes seem nearer: size 64 falls half a pixel an update
        // and drifts 1/16 to the left, size 255 falls almost 2 and drifts about 1/4.
        flake.x -= flake.size / 4;
        flake.y += 2 * flake.size;
        flake.level = std::min(flake.level + 16, 256);
    }
    // While closing, the flakes already there keep falling as the level fades, but none are added
    // or removed.
    if (closing()) return;
    if (++frames_ % kNewFlakeFrames == 0) {
        std::erase_if(flakes_, [](const Flake& flake) { return flake.y > 608 * 256; });
        // A new flake starts above the screen at full level, since it needs no fade to enter. The
        // range of 850 also lets flakes start beyond the right edge and drift in.
        flakes_.push_back({random_(850) * 256, -8 * 256, 64 + random_(192), 256});
    }
}

void Snowfall::Draw() {
    if (!currentTarget || !flake_) return;
    for (const Flake& flake : flakes_) {
        // Both fades multiply: a flake at 128 under a level of 128 is drawn at 64.
        const int alpha = flake.level * level / 256;
        if (alpha <= 0) continue;
        flake_->DrawScaledAlpha(*currentTarget, flake.x / 256, flake.y / 256, 0, 0, flake.size,
                                flake.size, ModeOpacity, alpha);
    }
}

} // namespace tavolle
