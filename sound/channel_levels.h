#pragma once
// How loud the music, effects, voices and system sounds play: the level a channel is set to
// (percent) through its master level (0..64 in the configuration), the lowering factor while
// a voice speaks (128..256) and, for music, the track's own volume (percent), down to the
// 0..256 scale of the volume law. Integer arithmetic, truncating, in the order written.

namespace tavolle {

// Frames of the frame loop (60 a second) for a time in hundredths of a second.
constexpr int fadeFrames(int hundredths) {
    // In 64 bits: a script's time may be any int, and three times it need not fit.
    return static_cast<int>(static_cast<long long>(hundredths) * 3 / 5);
}

// The full level of the masters in the configuration.
inline constexpr int kFullMaster = 64;

// level × 256 / 100 × master / 64 × lowering / 256 × row volume / 100, within 0..256.
int musicLevel(int level, int master, int lowering, int rowVolume);
// level × 256 / 100 × master / 64 × lowering / 256, halved, within 0..256: effects sit
// 6 dB under the music.
int effectLevel(int level, int master, int lowering);
// level × 256 / 100 × master / 64, not limited (above 256 plays at full level).
int voiceLevel(int level, int master);
// A system effect or the system voice: master × 4.
constexpr int systemLevel(int master) {
    return master * 4;
}

} // namespace tavolle
