/*
 * Runs the life the screen transitions share, from capture to ending. A Create calls BeginOneImage
 * or BeginTwoImages to set the frame count and fill the captures, then Finish, after which Target
 * can return a surface. Update counts the level, and FinalFrame, called while drawing, sets state
 * to 1 so that the next Update calls Kill. Colours that outlast the transition are kept by the
 * host.
 */
#include "transitions/transition.h"

#include "tasks/task_manager.h"

namespace tavolle {
namespace {

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr int kNormalBrightness = 100;
constexpr int kBackgroundLayer = 1;

TransitionHost& host() {
    return activeTransitionHost();
}

} // namespace

TransitionHost* transitionHost = nullptr;

TransitionHost& activeTransitionHost() {
    static PlainTransitionHost standalone;
    return transitionHost ? *transitionHost : standalone;
}

Transition::Ending FadeEnding(int kind) {
    switch (kind) {
    case 2:
        return Transition::Ending::Black;
    case 3:
        return Transition::Ending::White;
    default:
        return Transition::Ending::BlackIfNothing;
    }
}

void Transition::begin(int hundredths) {
    layer = kTransitionLayer;
    duration = TransitionFrames(hundredths);
}

void Transition::captureScreen(Surface& into, int border) {
    into.Create(kScreenWidth + 2 * border, kScreenHeight + 2 * border, false);
    // With border 32 the capture is 864 x 664 and the screen starts at (32, 32).
    if (currentTarget) currentTarget->BlitAll(into, border, border);
}

void Transition::BeginOneImage(int hundredths, int border) {
    begin(hundredths);
    // Killed first, so that a colour its ending sets is in place before the background is drawn.
    if (Task* current = host().CurrentTransition()) current->Kill();
    if (taskManager) {
        taskManager->FlushPending();
        taskManager->ReapKilled();
        taskManager->DrawBackground();
    }
    captureScreen(capture, border);
}

void Transition::BeginTwoImages(int hundredths) {
    begin(hundredths);
    if (taskManager) taskManager->DrawBackground();
    host().RecomposeStandingPictures();
    // Must precede FlushPending and ReapKilled, or the old image would already show the new scene.
    captureScreen(capture, 0);
    if (taskManager) {
        taskManager->FlushPending();
        taskManager->ReapKilled();
    }
    // A colour override would hide the new background from the second capture.
    if (host().HasBackgroundTask()) host().SetBackgroundOverride(std::nullopt);
    if (taskManager) taskManager->DrawBackground();
    captureScreen(incoming, 0);
}

void Transition::Finish() {
    TransitionHost& h = host();
    // A negative duration is as good as none.
    if (duration <= 0 || ((h.SkipMode() || h.AutoSkip()) && skippable)) {
        // One hundredth also lands here, as 1 * 3 / 5 is 0 frames. Level 1 of 1 makes the first
        // Draw the final frame and keeps Progress from dividing by zero.
        duration = 1;
        level = 1;
    }
    h.SetCurrentTransition(this);
    h.MarkWholeScreenChanged();
    ready_ = true;
}

void Transition::Update() {
    if (state == 0)
        ++level;
    else if (state == 1)
        Kill();
    host().MarkWholeScreenChanged();
}

bool Transition::FinalFrame() {
    // Skip mode can end a skippable transition midway; AutoSkip counts only in Finish.
    if (level < duration && !(host().SkipMode() && skippable)) return false;
    level = duration;
    state = 1;
    return true;
}

bool Transition::ShowedIncoming(Surface& screen) {
    if (!FinalFrame()) return false;
    incoming.BlitAll(screen, 0, 0);
    return true;
}

Step Transition::Shake() const {
    return host().SceneShake();
}

Rect Transition::ShakenScreen() const {
    const Step s = Shake();
    return {s.dx, s.dy, s.dx + kScreenWidth, s.dy + kScreenHeight};
}

void Transition::Destroy() {
    capture.Free();
    incoming.Free();
}

void Transition::Kill() {
    TransitionHost& h = host();
    h.SetCurrentTransition(nullptr);
    switch (EndingOf()) {
    case Ending::Nothing:
        break;
    case Ending::Black:
        h.SetBackgroundOverride(kBlack);
        break;
    case Ending::White:
        h.SetBackgroundOverride(kWhite);
        if (!h.HasBackgroundTask()) h.SetBrightness(kNormalBrightness);
        break;
    case Ending::BlackIfNothing:
        // A missing task manager counts as an empty layer.
        if (!h.BackgroundOverridden() &&
            (!taskManager || taskManager->Layer(kBackgroundLayer).empty()))
            h.SetBackgroundOverride(kBlack);
        break;
    }
    Task::Kill();
}

} // namespace tavolle
