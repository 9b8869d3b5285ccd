#pragma once
// The screen effects the scripts start: the shake (the scene and the text drawn displaced),
// the wave (the background swinging from row to row) and the zoom into the background. Each
// runs over a number of frames and is stepped once a frame by the controller; the task
// manager's draw pass and the text read the values.

#include <cstdint>
#include <functional>

namespace tavolle {

// Shake flags: how the screen moves (random, vertical, else horizontal) and what moves.
inline constexpr int ShakeRandom = 1;
inline constexpr int ShakeVertical = 2;
inline constexpr int ShakeScene = 8;
inline constexpr int ShakeText = 16;

struct Shake {
    int amplitude = 0; // pixels; 0: no shake
    int duration = 0;  // frames; 0 or less: shakes at full amplitude until stopped
    int framesLeft = 0;
    int flags = 0;
};

struct ShakeOffsets {
    int sceneX = 0, sceneY = 0;
    int textX = 0, textY = 0;
};

// The wave's phase runs over 8192 steps (the draw pass uses phase / 8 into the sine table).
inline constexpr int kWavePhaseTurn = 8192;

struct Wave {
    int amplitude = 0, start = 0, target = 0; // the amplitude moves from start to target
    int phase = 0, speed = 0;
    int duration = 0, counter = 0; // frames
};

struct Zoom {
    int factor = 256, start = 256, target = 256; // 256 = natural size
    int x = 320, y = 240;                        // the background point at the screen centre
    int startX = 400, startY = 300, targetX = 400, targetY = 300;
    int duration = 0, counter = 0; // frames
    bool blur = false;             // a changing zoom leaves a trail
};

struct ScreenMotion {
    Shake shake;
    Wave wave;
    Zoom zoom;
    ShakeOffsets offsets;   // this frame's
    int previousZoom = 256; // the factor of the frame before

    // What a new play starts with: nothing moving, no zoom.
    void Reset() { *this = ScreenMotion{}; }
};

// A change of the wave's amplitude from where it is to `target` over `frames` frames (at once
// when 0 or less, or with `atOnce`), the phase moving by `speed` a frame.
void StartWave(Wave& wave, int target, int speed, int frames, bool atOnce);
// A change of the zoom from where it is to `target` (256 = natural size) around (x, y) over
// `frames` frames (at once when 0 or less, or with `atOnce`).
void StartZoom(Zoom& zoom, int target, int x, int y, bool blur, int frames, bool atOnce);

// One frame of the shake: counts a timed shake down (ending it after its last frame) and
// gives this frame's offsets, (0, 0) everywhere when it does not shake (no amplitude, or a mode
// in which the screen does not shake). `random` gives non-negative numbers. An amplitude below
// 0 (from a script or a saved game) is no shake.
ShakeOffsets StepShake(Shake& shake, bool modeShakes, const std::function<int()>& random);
// Advances the phase by the speed, kept within 0..8191 whatever the speed's sign, and moves the
// amplitude one frame towards its target.
void StepWave(Wave& wave);
// Moves factor and centre one frame towards their targets.
void StepZoom(Zoom& zoom);

} // namespace tavolle
