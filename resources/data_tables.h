#pragma once
// The six content tables: music tracks, picture albums, visuals, recollection scenes,
// standing pictures and map events. Each file is nothing but fixed-size records of
// little-endian int32 fields and GBK text fields; they are read once at start-up.

#include "resources/load_failure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavolle {

class ArchiveSet;
class FileStream;

// Text fields are the bytes before the field's first NUL, at most the field's size − 1.

// BGMInfo.dat. Rows 0..38 are music variant 1, rows 39..77 variant 0: track n is row n or n + 39.
struct MusicRecord {
    std::string fileName;       // entry of the main set
    std::string title;          // shown while the track plays
    std::int32_t loopPoint = 0; // in sample frames; negative: the track does not loop
    std::int32_t volume = 0;    // percent
};

// CGInfo.dat (album pages, five records a page) and SceneInfo.dat (recollection scenes):
// visual numbers, -1 for an empty place.
struct AlbumRecord {
    std::array<std::int32_t, 16> visuals{};
};
using SceneRecord = AlbumRecord;

// VisualInfo.dat, indexed by visual number.
struct VisualRecord {
    std::int32_t tintRed = 0; // tint of standing pictures over this visual; negative: none
    std::int32_t tintGreen = 0;
    std::int32_t tintBlue = 0;
    std::string image;   // main set
    std::string overlay; // main set, colour-keyed; empty for none
    std::int32_t overlayX = 0, overlayY = 0;
};

// StandInfo.dat; the records of one character are consecutive.
struct StandRecord {
    std::int32_t character = 0;
    std::string mask;                        // mask of the composed picture (stand set)
    std::string face;                        // face beside the message window (face set)
    std::string body;                        // body animation (stand set)
    std::string overlay;                     // stand set, colour-keyed; empty for none
    std::int32_t overlayX = 0, overlayY = 0; // stage coordinates
};

struct EndingSlot {
    std::int32_t kind = 0; // negative: empty; 0: "TRUE,NORMAL"; other: "TRUE"
    std::int32_t character = 0;
};
struct EventCondition {
    std::int32_t type = 0; // -1 ends the list
    std::int32_t value = 0;
};

// What kind of event a record is (the int at offset 0x1C). It names the event's category on
// the event card (0..2), its route (3..5) and the colour of that line (the kind is the colour
// index); only ordinary events count toward their characters' totals.
namespace event_kind {
inline constexpr std::int32_t Ordinary = 0;    // "通常事件"
inline constexpr std::int32_t Important = 1;   // "重要事件"
inline constexpr std::int32_t Forced = 2;      // "強制事件"
inline constexpr std::int32_t TrueRoute = 3;   // a heroine's TRUE route
inline constexpr std::int32_t NormalRoute = 4; // a heroine's NORMAL route
inline constexpr std::int32_t BadRoute = 5;    // the common BAD route
inline constexpr std::int32_t Last = BadRoute;
} // namespace event_kind

// EventInfo.dat, indexed by map destination (4 × time block + place).
struct EventRecord {
    std::int32_t month = 0, day = 0;       // the date once the map reaches this record
    std::int32_t buttonX = 0, buttonY = 0; // event sheet button (records 0..119)
    std::int32_t iconFrame = 0;
    std::int32_t firstCharacter = 0;  // negative: no event; 0: forced; 1..6: a heroine
    std::int32_t secondCharacter = 0; // negative: none
    std::int32_t kind = 0;            // event_kind; only Ordinary counts toward the totals
    std::string title;
    std::string script;
    std::array<EndingSlot, 2> endings{};
    std::array<EventCondition, 6> conditions{};
};

struct DataTables {
    std::array<MusicRecord, 78> music;
    std::array<AlbumRecord, 113> albums;
    std::array<VisualRecord, 544> visuals;
    std::array<SceneRecord, 18> scenes;
    std::array<StandRecord, 2510> stands;
    std::array<EventRecord, 223> events;
};

// The game's tables: loaded once by start-up, then read directly by the music channels, the
// map, the albums, the event sheet, the save menu, the visuals and the message window.
extern DataTables dataTables;

// Loads the six tables from the main set in their fixed order. A table shorter than its
// capacity leaves the remaining records zero (a final partial record keeps the bytes it
// has); a longer one is read up to its capacity. Nullopt on success, else the failure of the
// first table that cannot be opened (the tables before it are loaded).
[[nodiscard]] std::optional<LoadFailure> loadDataTables(const ArchiveSet& main,
                                                        DataTables& tables = dataTables);

// One table file, by its position in the load order.
struct DataTableFile {
    std::string_view fileName;
    std::size_t recordSize;
    std::size_t capacity;
    std::string_view message; // shown when the file is missing (UTF-8 here, GBK when shown)
    void (*parse)(std::span<const std::uint8_t> records, DataTables& tables);
};
extern const std::array<DataTableFile, 6> dataTableFiles;

// Reads one table's records from an open stream into `tables`; missing records become zero.
void readDataTable(FileStream& stream, const DataTableFile& file, DataTables& tables);

// The expression a standing-picture record shows, as the message window's face-change
// escape names it: the face name from its third byte when the record has no body, else the
// overlay name or the body name; without its extension; the part after the first "_".
std::string expressionName(const StandRecord& record);

} // namespace tavolle
