#pragma once
// Animation: cels cut out of one sheet picture, arranged into timed motions. A task shows an
// animation by (motion, tick); every tick of a motion has its cel in a table, so finding the
// cel to draw is one index.
//
// The .ani file, all integers 32-bit little-endian:
//   0   8   "ANI", NUL-terminated
//   8   32  name of the sheet picture, NUL-terminated
//   40  4   cel count
//   44  4   motion count
//   48  28 per cel: x, y, w, h, hotX, hotY, one unused int
//   then per motion: key count, and per key {cel index, duration in ticks}

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/blend.h"
#include "graphics/cel.h"

namespace tavolle {

class ArchiveSet;
class Surface;

inline constexpr int kAniHeaderSize = 48;
inline constexpr int kAniCelRecordSize = 28;
// The most ticks of all motions together that we build tables for (about 19 hours at 60 ticks
// a second); a file asking for more is damaged.
inline constexpr int kMaxAnimationTicks = 1 << 22;
// Cel coordinates beyond this are damaged values, refused before any arithmetic on them.
inline constexpr int kMaxCelCoordinate = 1 << 20;

class Animation {
  public:
    struct Motion {
        std::vector<int> keyStart; // the tick at which each key frame starts
        std::vector<int> tickCel;  // the cel shown at each tick
        int keyCount() const { return static_cast<int>(keyStart.size()); }
        int tickCount() const { return static_cast<int>(tickCel.size()); }
    };

    // The .ani of that name in the set, cutting its cels from sheet (not owned, kept). False
    // without a sheet, for a missing file or one that is not a well-formed animation: a bad magic,
    // negative or impossible counts, data cut short, a key frame naming a cel that does not
    // exist. Negative durations count as 0.
    [[nodiscard]] bool Load(const ArchiveSet& set, std::string_view name, const Surface* sheet);
    [[nodiscard]] bool Parse(std::span<const std::uint8_t> file, const Surface* sheet,
                             std::string_view name);
    // The bytes of the .ani of that name (nullopt when it is missing or absurdly large).
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(const ArchiveSet& set,
                                                                           std::string_view name);
    // The sheet picture's name from a file's header, or nullopt when it is not an animation.
    static std::optional<std::string> SheetName(std::span<const std::uint8_t> file);

    // The cel of (motion, tick), or null when either is out of range.
    const Cel* CelAt(int motion, int tick) const;

    // The cel of (motion, tick) with the Cel draw of the same name; nothing out of range.
    void Draw(Surface& target, int x, int y, int motion, int tick, int flags = ModeCopy,
              int param = 0) const;
    void DrawAlpha(Surface& target, int x, int y, int motion, int tick, int flags = ModeCopy,
                   int param = 0) const;
    void DrawScaled(Surface& target, int x, int y, int motion, int tick, int zoomX, int zoomY,
                    int flags = ModeCopy, int param = 0) const;
    void DrawScaledAlpha(Surface& target, int x, int y, int motion, int tick, int zoomX, int zoomY,
                         int flags = ModeCopy, int param = 0) const;

    const Surface* sheet() const { return sheet_; }
    const std::string& name() const { return name_; }
    int celCount() const { return static_cast<int>(cels_.size()); }
    int motionCount() const { return static_cast<int>(motions_.size()); }
    const Cel& cel(int index) const { return cels_[index]; }
    const Motion& motion(int index) const { return motions_[index]; }
    int tickCount(int motion) const;

  private:
    const Surface* sheet_ = nullptr;
    std::vector<Cel> cels_;
    std::vector<Motion> motions_;
    std::string name_;
};

} // namespace tavolle
