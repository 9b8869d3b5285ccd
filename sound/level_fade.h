#pragma once
// The moving parts of a channel's loudness, shared by music, effects and voices: a level in
// percent that may be fading, and the lowering factor that takes music and effects down to
// half while a voice speaks.

namespace tavolle {

enum class FadeMode : int {
    None = 0,      // the level stays
    ToTarget = 1,  // fading to a new level, then staying there
    OutAndEnd = 2, // fading out; the sound ends when the fade is over
};

class LevelFade {
  public:
    int level() const { return level_; }
    FadeMode mode() const { return mode_; }
    bool fading() const { return mode_ != FadeMode::None; }
    // The level last asked for: where a running fade goes, else the level.
    int goal() const { return fading() ? target_ : level_; }
    // A fade out has come to its end: the sound is to end now.
    bool over() const { return over_; }

    // The level now; a running fade stops.
    void set(int level);
    // Fades from `from` to `to` over `frames` frames, the level starting at `from`. With no
    // frame to fade over (a time of one hundredth gives none) the target applies at once,
    // and a fade out is over at once.
    void start(FadeMode mode, int from, int to, int frames);
    // Changes the level as the set-level operations do: at once with no frames, else a fade
    // to it that starts where a running fade was going.
    void change(int to, int frames);
    // One frame: the step moves on (to the end while skipping) and the level follows it.
    // True when there was a fade, so that the level is to be applied again.
    bool advance(bool skipping);

  private:
    int level_ = 0;
    FadeMode mode_ = FadeMode::None;
    int start_ = 0, target_ = 0, step_ = 0, steps_ = 0;
    bool over_ = false;
};

// The lowering factor on the 256 scale: it moves by `rate` a frame down to half while a voice
// speaks, and back up to full after.
class Lowering {
  public:
    static constexpr int kFull = 256;
    static constexpr int kLowered = 128;
    static constexpr int kMusicRate = 4;   // 32 frames from full to half
    static constexpr int kEffectRate = 16; // 8 frames

    explicit Lowering(int rate) : rate_(rate) {}
    int factor() const { return factor_; }
    // One frame toward half (`lower`) or full; true when the factor changed.
    bool advance(bool lower);

  private:
    int rate_;
    int factor_ = kFull;
};

} // namespace tavolle
