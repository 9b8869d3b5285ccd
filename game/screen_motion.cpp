/*
 * Computes the numbers behind the shake, wave and zoom, working only on the structs passed in.
 * StartWave and StartZoom take the present values as the start of a move, and the step functions
 * interpolate from there by a frame counter. A wave or zoom move is over once its counter reaches
 * the duration; a shake is over at amplitude 0.
 */
#include "game/screen_motion.h"

namespace tavolle {
namespace {

// start + (target - start) * counter / duration, truncating, in 64 bits so that no value a
// script gives can overflow.
int Between(int start, int target, int counter, int duration) {
    return static_cast<int>(start + (static_cast<long long>(target) - start) * counter / duration);
}

} // namespace

void StartWave(Wave& w, int target, int speed, int frames, bool atOnce) {
    w.start = w.amplitude;
    w.target = target;
    w.speed = speed;
    w.duration = frames;
    w.counter = 0;
    if (frames > 0 && !atOnce) return;
    w.amplitude = target;
    // A full counter keeps the step from moving the amplitude again and ends a wait on the wave.
    w.counter = w.duration;
}

void StartZoom(Zoom& z, int target, int x, int y, bool blur, int frames, bool atOnce) {
    z.start = z.factor;
    z.startX = z.x;
    z.startY = z.y;
    z.target = target;
    z.targetX = x;
    z.targetY = y;
    z.blur = blur;
    z.duration = frames;
    z.counter = 0;
    if (frames > 0 && !atOnce) return;
    z.factor = target;
    z.x = x;
    z.y = y;
    z.counter = z.duration;
}

ShakeOffsets StepShake(Shake& s, bool modeShakes, const std::function<int()>& random) {
    if (s.amplitude < 0) // nothing could shake by a negative amount
        s = Shake{.flags = s.flags};
    // In a mode without shaking framesLeft stands still, so a timed shake resumes later.
    if (s.amplitude == 0 || !modeShakes) return {};
    int a = s.amplitude;
    if (s.duration > 0) {
        // Taken before the countdown, so the first frame has full strength: 10 over 4 frames gives
        // 10, 7, 5, 2.
        a = static_cast<int>(static_cast<long long>(s.amplitude) * s.framesLeft / s.duration);
        if (--s.framesLeft <= 0) s.amplitude = s.duration = s.framesLeft = 0;
    }
    int x = a, y = 0;
    if (s.flags & ShakeRandom) {
        const long long span = static_cast<long long>(a) + 1;
        // Centres the random range near 0: 10 gives -5..5, 5 gives -2..3.
        const int half = a / 2;
        x = static_cast<int>(random() % span) - half;
        y = static_cast<int>(random() % span) - half;
    } else if (s.flags & ShakeVertical) {
        x = 0;
        y = a;
    }
    ShakeOffsets out;
    if (s.flags & ShakeScene) {
        out.sceneX = x;
        out.sceneY = y;
    }
    if (s.flags & ShakeText) {
        out.textX = x;
        out.textY = y;
    }
    return out;
}

void StepWave(Wave& w) {
    const long long phase = (static_cast<long long>(w.phase) + w.speed) % kWavePhaseTurn;
    // The remainder keeps its sign: phase 100 at speed -300 gives -200, wrapped to 7992.
    w.phase = static_cast<int>(phase < 0 ? phase + kWavePhaseTurn : phase);
    if (w.counter < w.duration) {
        ++w.counter;
        w.amplitude = Between(w.start, w.target, w.counter, w.duration);
    }
}

void StepZoom(Zoom& z) {
    // A finished zoom keeps its exact target, as the last step has counter equal to duration.
    if (z.counter >= z.duration) return;
    ++z.counter;
    z.factor = Between(z.start, z.target, z.counter, z.duration);
    z.x = Between(z.startX, z.targetX, z.counter, z.duration);
    z.y = Between(z.startY, z.targetY, z.counter, z.duration);
}

} // namespace tavolle
