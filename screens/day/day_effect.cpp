/*
 * Runs a timed sequence of states over a picture held in a surface of its own. Update does the
 * stepping and Draw reads the result. Pieces laid over the picture point into cached animations,
 * which stay acquired until the pieces are painted into the picture or the task is destroyed. From
 * then on the ripple grid alone changes how the picture looks, and input is read in that state
 * only, so a click during the earlier ones does not cut them short.
 */
#include "screens/day/day_effect.h"

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/screen_size.h"
#include "graphics/surface_load.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tavolle {
namespace {

// Where the name and the date stand: the name to the right of the character, the date alone
// in the middle of the picture.
constexpr int kNameLeft = 540, kNameTop = 400;
constexpr int kDateCentre = 400, kDateTop = 270;
// The date picture's frames: the digits 0..9, then the month and the day signs.
constexpr int kMonthSign = 10, kDaySign = 11;

// The pattern must take exactly one int: "DayEffectBG%02d.bmp" with 7 gives "DayEffectBG07.bmp".
// Results longer than 63 characters are cut.
std::string printed(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

} // namespace

DayEffect::DayEffect(DayEffectHost host, const DayEffectSetup& setup)
    : host_(std::move(host)), setup_(setup) {}

DayEffect::~DayEffect() = default;

void DayEffect::Create(TaskParam) {
    layer = kLayer;
    background_.Create(kScreenWidth, kScreenHeight, false);
    background_.Clear();
    // Without the archives or the picture the cleared surface stays as the background, and the
    // sequence still runs to its end.
    if (host_.set && host_.animations) {
        SurfaceCache& pictures = host_.animations->surfaces();
        const std::string name = printed("DayEffectBG%02d.bmp", setup_.background);
        if (Surface* picture = pictures.Get(*host_.set, name, false)) {
            // A copy of our own: the pieces are drawn into it later, and the cached picture
            // must stay as it was for anyone else.
            picture->BlitAll(background_, 0, 0);
            pictures.Release(picture);
        }
    }
    state = kFadingIn;
    level = 0;
}

// Callers must not release the result: releasePieces does it from acquired_, once for each
// successful Get, even if no piece was made from the animation. The name must end in a
// four-character extension, which is cut to find the mask: "DayEffectName.ani" leads to
// "DayEffectName-msk.fil".
Animation* DayEffect::acquire(const std::string& name) {
    if (!host_.set || !host_.animations) return nullptr;
    Animation* animation = host_.animations->Get(*host_.set, name, false);
    if (!animation) return nullptr;
    acquired_.push_back(animation);
    // The mask is merged into the cached sheet; merging it again leaves the sheet the same.
    const std::string base = name.substr(0, name.size() - 4);
    Surface* sheet = const_cast<Surface*>(animation->sheet());
    if (sheet) (void)LoadMask(*sheet, *host_.set, base + "-msk.fil", false, false, false);
    return animation;
}

void DayEffect::addPiece(Animation* animation, int motionNumber, int frameNumber, int px, int py) {
    if (animation) pieces_.push_back({animation, motionNumber, frameNumber, px, py, 0});
}

void DayEffect::addFrame() {
    Animation* frameAnimation = acquire("DayEffectFrame.ani");
    if (!frameAnimation) return;
    // The cels are stacked downwards in steps of 30 pixels, so cel 3 starts at y 90 plus its hot
    // spot. The first missing cel ends the stack.
    for (int i = 0; i < kFramePieces; ++i) {
        const Cel* cel = frameAnimation->CelAt(0, i);
        if (!cel) break;
        addPiece(frameAnimation, 0, i, cel->hotX(), i * kFramePieceHeight + cel->hotY());
    }
}

void DayEffect::addCharacter() {
    if (setup_.character <= 0) return;
    char name[64];
    std::snprintf(name, sizeof name, "DayEffectStand%02d%c.ani", setup_.character, setup_.look);
    Animation* stand = acquire(name);
    const Cel* cel = stand ? stand->CelAt(0, 0) : nullptr;
    if (!cel) return;
    // Subtracting the cel's height stands pictures of different heights on the screen's bottom
    // edge, before the hot spot shifts them.
    addPiece(stand, 0, 0, kCharacterLeft + cel->hotX(),
             kScreenHeight - cel->celHeight() + cel->hotY());
}

void DayEffect::addNameOrDate() {
    if (setup_.character > 0) {
        Animation* names = acquire("DayEffectName.ani");
        // Characters count from 1 and frames from 0, so character 3 takes frame 2.
        const Cel* cel = names ? names->CelAt(0, setup_.character - 1) : nullptr;
        if (cel)
            addPiece(names, 0, setup_.character - 1, kNameLeft + cel->hotX(),
                     kNameTop + cel->hotY());
        return;
    }
    if (setup_.month <= 0 || setup_.day <= 0) return;
    Animation* signs = acquire("DayEffectString.ani");
    if (!signs) return;
    std::vector<int> frames;
    for (const char digit : std::to_string(setup_.month))
        frames.push_back(digit - '0');
    frames.push_back(kMonthSign);
    for (const char digit : std::to_string(setup_.day))
        frames.push_back(digit - '0');
    frames.push_back(kDaySign);
    // The width is summed first so that the date can be centred. For 12/5 the frames are 1, 2, 10,
    // 5, 11; with digits 20 wide and signs 30 the width is 120 and the date starts at 400 - 60 =
    // 340. A missing cel adds nothing here and is skipped below, which keeps the two loops in
    // step.
    int width = 0;
    for (const int f : frames)
        if (const Cel* cel = signs->CelAt(0, f)) width += cel->celWidth();
    int left = kDateCentre - width / 2;
    for (const int f : frames) {
        const Cel* cel = signs->CelAt(0, f);
        if (!cel) continue;
        addPiece(signs, 0, f, left + cel->hotX(), kDateTop + cel->hotY());
        left += cel->celWidth();
    }
}

void DayEffect::drawPieces(Surface& target, bool fullLevel) const {
    for (const Piece& piece : pieces_) {
        const int pieceLevel = fullLevel ? 256 : piece.level;
        if (pieceLevel <= 0) continue;
        if (pieceLevel >= 256)
            piece.animation->DrawAlpha(target, piece.x, piece.y, piece.motion, piece.frame);
        else
            piece.animation->DrawAlpha(target, piece.x, piece.y, piece.motion, piece.frame,
                                       ModeOpacity, pieceLevel);
    }
}

void DayEffect::releasePieces() {
    // The pieces go first because they point to the animations released next. Emptying both lists
    // makes a second call, from Destroy, do nothing.
    pieces_.clear();
    if (host_.animations)
        for (const Animation* animation : acquired_)
            host_.animations->Release(animation);
    acquired_.clear();
}

void DayEffect::startFadeOut() {
    state = kFadingOut;
    level = 256;
    frames_ = 0;
}

void DayEffect::Update() {
    // A piece added during one update gets its first step in the next. After 16 updates it reaches
    // 16 * 16 = 256, just as frames_ reaches kPieceFrames, so each step begins with the earlier
    // pieces at full level.
    for (Piece& piece : pieces_)
        piece.level = std::min(piece.level + kFadeStep, 256);
    ++frames_;
    switch (state) {
    case kFadingIn:
        level = std::min(level + kFadeStep, 256);
        if (level == 256) {
            addFrame();
            addCharacter();
            state = kComingIn;
            frames_ = 0;
        }
        break;
    case kComingIn:
        if (frames_ >= kPieceFrames) {
            addNameOrDate();
            state = kSettling;
            frames_ = 0;
        }
        break;
    case kSettling:
        if (frames_ >= kPieceFrames) {
            // From now on the pieces are part of the picture under the water.
            drawPieces(background_, true);
            // This must follow the drawing into the background, which still needs the animations.
            releasePieces();
            state = kRippling;
            frames_ = 0;
        }
        break;
    case kRippling: {
        grid_.Update();
        const DayEffectInput in = host_.input ? host_.input() : DayEffectInput{};
        // frames_ is already 1 in the first update here, so the first random drop falls at frame
        // 32 and the sixth at 192. A drop goes into the grid after its update and shows from the
        // next one.
        if (frames_ % kDropInterval == 0 && host_.random) {
            const int a = host_.random(RippleGrid::kColumns);
            const int b = host_.random(RippleGrid::kRows);
            grid_.Drop(a, b);
            ++drops_;
        }
        // The division turns pixels into cells of 4: pointer (403, 200) stirs cell (100, 50). Drop
        // ignores places too near the edge or outside the grid. These drops are not counted in
        // drops_, so stirring does not hasten auto mode.
        if (in.stirring && frames_ % kStirInterval == 0)
            grid_.Drop(in.pointerX / RippleGrid::kCell, in.pointerY / RippleGrid::kCell);
        if (in.advance || in.skip || (in.autoMode && drops_ >= kAutoDrops)) startFadeOut();
        break;
    }
    case kFadingOut:
        grid_.Update();
        // The water keeps moving while the level falls from 256 to 0 in 16 updates.
        level = std::max(level - kFadeStep, 0);
        if (level == 0) Kill();
        break;
    }
}

void DayEffect::Draw() {
    if (!currentTarget) return;
    Surface& screen = *currentTarget;
    switch (state) {
    case kFadingIn:
    case kComingIn:
    case kSettling:
        if (level >= 256)
            background_.BlitAll(screen, 0, 0);
        else
            background_.BlitAll(screen, 0, 0, ModeDarken, level);
        drawPieces(screen, false);
        break;
    case kRippling:
        DrawRipple(background_, screen, grid_);
        break;
    case kFadingOut:
        DrawFadingRipple(background_, screen, grid_, level);
        break;
    }
}

void DayEffect::Destroy() {
    releasePieces();
    // The callback lets the owner forget its pointer, which is what the day-change wait tests.
    // Clearing it afterwards keeps a repeated call from reporting twice.
    if (host_.removed) host_.removed();
    host_.removed = nullptr;
}

} // namespace tavolle
