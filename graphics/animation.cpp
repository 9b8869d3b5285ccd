/*
 * Turns the bytes of an .ani file into cels and per-tick tables, then draws from them. Load gets
 * the bytes from ReadFile and hands them to Parse, which checks the header through SheetName
 * before reading on. The drawing methods find their cel through CelAt and draw nothing when it
 * returns null. The sheet is held by a bare pointer, so it must outlive the animation's use of it.
 */
#include "graphics/animation.h"

#include "graphics/surface.h"
#include "platform/bytes.h"
#include "resources/file_stream.h"

namespace tavolle {
namespace {

constexpr std::size_t kMaxAniFile = std::size_t(64) << 20;

// Both limits are themselves allowed: 1048576 passes, 1048577 is refused.
bool plausibleCel(const CelRecord& r) {
    for (int v : {r.x, r.y, r.w, r.h, r.hotX, r.hotY})
        if (v < -kMaxCelCoordinate || v > kMaxCelCoordinate) return false;
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> Animation::ReadFile(const ArchiveSet& set,
                                                             std::string_view name) {
    FileStream stream;
    if (!stream.openEntry(set, name) || stream.size() > kMaxAniFile) return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(stream.size()));
    // A short read shrinks the buffer to the bytes received, leaving Parse to notice that data is
    // missing.
    data.resize(stream.read(data.data(), data.size()));
    return data;
}

std::optional<std::string> Animation::SheetName(std::span<const std::uint8_t> file) {
    // The size test has to come first, because first and subspan are undefined on a span too short
    // for them.
    if (file.size() < kAniHeaderSize || platform::fixedField(file.first(8)) != "ANI")
        return std::nullopt;
    return std::string(platform::fixedField(file.subspan(8, 32)));
}

bool Animation::Load(const ArchiveSet& set, std::string_view name, const Surface* sheet) {
    if (!sheet) return false;
    auto file = ReadFile(set, name);
    return file && Parse(*file, sheet, name);
}

bool Animation::Parse(std::span<const std::uint8_t> file, const Surface* sheet,
                      std::string_view name) {
    if (!sheet || !SheetName(file)) return false;
    platform::ByteReader in(file);
    // The magic and the sheet name take 8 + 32 bytes, so the counts start at 40.
    in.skip(40);
    const std::int32_t celCount = in.i32();
    const std::int32_t motionCount = in.i32();
    // Every cel takes 28 bytes and every motion at least 4: counts the file cannot hold are
    // refused before anything is allocated.
    if (celCount < 0 || motionCount < 0 ||
        std::uint64_t(celCount) * kAniCelRecordSize > in.remaining() ||
        std::uint64_t(motionCount) * 4 >
            in.remaining() - std::uint64_t(celCount) * kAniCelRecordSize)
        return false;

    std::vector<Cel> cels(static_cast<std::size_t>(celCount));
    for (Cel& cel : cels) {
        CelRecord r{in.i32(), in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};
        // Six ints are used; the skipped seventh completes the 28-byte record.
        in.skip(4);
        if (!plausibleCel(r)) return false;
        cel.Set(sheet, r);
    }

    std::vector<Motion> motions(static_cast<std::size_t>(motionCount));
    std::int64_t allTicks = 0;
    for (Motion& motion : motions) {
        const std::int32_t keys = in.i32();
        // The check above reserved only 4 bytes per motion, so the keys of earlier motions may
        // have used up the bytes this count needs.
        if (!in.ok()) return false;
        if (keys <= 0) continue; // an empty motion: no ticks
        // A key is two ints, 8 bytes; the count is tested before keyStart is sized from it.
        if (std::uint64_t(keys) * 8 > in.remaining()) return false;
        motion.keyStart.resize(static_cast<std::size_t>(keys));
        int ticks = 0;
        for (int& start : motion.keyStart) {
            const std::int32_t cel = in.i32();
            const std::int32_t duration = std::max(in.i32(), 0);
            // allTicks is 64-bit and runs on across the motions, so the sum cannot overflow, and
            // the limit is tested before the table grows.
            if (cel < 0 || cel >= celCount || allTicks + duration > kMaxAnimationTicks)
                return false;
            start = ticks;
            // Keys {cel 2, 3 ticks} and {cel 5, 2 ticks} give keyStart {0, 3} and tickCel {2, 2,
            // 2, 5, 5}. A key of duration 0 gets a start but no entry here, so CelAt never returns
            // a cel on its account.
            motion.tickCel.insert(motion.tickCel.end(), static_cast<std::size_t>(duration), cel);
            ticks += duration;
            allTicks += duration;
        }
    }
    if (!in.ok()) return false;

    // The members change only once the whole file has passed, so a refused file leaves the earlier
    // animation as it was.
    sheet_ = sheet;
    cels_ = std::move(cels);
    motions_ = std::move(motions);
    name_ = std::string(name);
    return true;
}

int Animation::tickCount(int motion) const {
    return motion >= 0 && motion < motionCount() ? motions_[motion].tickCount() : 0;
}

const Cel* Animation::CelAt(int motion, int tick) const {
    if (motion < 0 || motion >= motionCount()) return nullptr;
    const std::vector<int>& tickCel = motions_[motion].tickCel;
    if (tick < 0 || tick >= static_cast<int>(tickCel.size())) return nullptr;
    // The stored index needs no test here, since Parse refuses keys outside 0..celCount-1.
    return &cels_[tickCel[tick]];
}

void Animation::Draw(Surface& target, int x, int y, int motion, int tick, int flags,
                     int param) const {
    if (const Cel* c = CelAt(motion, tick)) c->Draw(target, x, y, flags, param);
}

void Animation::DrawAlpha(Surface& target, int x, int y, int motion, int tick, int flags,
                          int param) const {
    if (const Cel* c = CelAt(motion, tick)) c->DrawAlpha(target, x, y, flags, param);
}

void Animation::DrawScaled(Surface& target, int x, int y, int motion, int tick, int zoomX,
                           int zoomY, int flags, int param) const {
    if (const Cel* c = CelAt(motion, tick)) c->DrawScaled(target, x, y, zoomX, zoomY, flags, param);
}

void Animation::DrawScaledAlpha(Surface& target, int x, int y, int motion, int tick, int zoomX,
                                int zoomY, int flags, int param) const {
    if (const Cel* c = CelAt(motion, tick))
        c->DrawScaledAlpha(target, x, y, zoomX, zoomY, flags, param);
}

} // namespace tavolle
