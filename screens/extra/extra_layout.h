#pragma once
// The arithmetic of the extra mode's three pages: where a cell or a music item stands, which
// record, scene or track it shows at a row position, and which pictures of a record have been
// seen. The album and the replay list scroll by rows of five cells, the music room by rows of
// two items.

#include <cstdint>
#include <span>
#include <vector>

namespace tavolle {

struct ConfigRecord;
struct DataTables;

namespace extra {

inline constexpr int kCellCount = 20; // four rows of five on the album and the replay list
inline constexpr int kCellsPerRow = 5;
inline constexpr int kMusicItemCount = 24; // twelve rows of two in the music room
inline constexpr int kItemsPerRow = 2;
inline constexpr int kAlbumRecords = 113;
inline constexpr int kSceneRecords = 18;

// The three pages, in the order of their tabs.
enum class Page { Pictures = 0, Music = 1, Replay = 2 };

struct Place {
    int x = 0, y = 0;
};

// Cell i (0..19) of the album and the replay list, and item i (0..23) of the music room.
constexpr Place CellPlace(int i) {
    return {12 + 152 * (i % kCellsPerRow), 64 + 116 * (i / kCellsPerRow)};
}
constexpr Place MusicItemPlace(int i) {
    return {i % kItemsPerRow == 0 ? 20 : 400, 60 + 40 * (i / kItemsPerRow)};
}

// The record (album or scene) cell i shows at a row position, and the track of item i.
constexpr int RecordOfCell(int rowPosition, int cell) {
    return kCellsPerRow * rowPosition + cell;
}
constexpr int TrackOfItem(int rowPosition, int item) {
    return kItemsPerRow * rowPosition + item;
}
// The entry of Replay.bin that replays a scene.
constexpr int ReplayEntryOf(int scene) {
    return scene + 1;
}

// Rows a page has, and the rows one screen shows.
constexpr int RowsOf(int items, int perRow) {
    return (items + perRow - 1) / perRow;
}
// The tracks the music room lists: up to the last track of its 35 whose row of the music table
// names a file.
int MusicRoomTracks(const DataTables& tables);
// What a page lists (records, scenes or tracks), in how many rows, and how many one screen
// shows.
int PageItems(Page page, const DataTables& tables);
int PageRows(Page page, const DataTables& tables);
int VisibleRows(Page page);
// The cells (or items) of a page, and how many of them stand in a row.
int CellsOf(Page page);
int PerRow(Page page);

// The pictures of an album record that have been seen, in the record's order. A picture
// number outside the visual table counts as never seen; a record outside the album shows
// nothing.
std::vector<int> SeenAlbumPictures(const ConfigRecord& config, const DataTables& tables,
                                   int record);
// The pictures of a scene of the replay list: all of its pictures once the scene is unlocked
// (its persistent flag), else none.
std::vector<int> SceneThumbnails(const ConfigRecord& config, const DataTables& tables, int scene);
// What cell `cell` of the album or the replay list shows at a row position: its record's
// seen pictures, or its scene's pictures (none: the cell is locked).
std::vector<int> CellPictures(Page page, const ConfigRecord& config, const DataTables& tables,
                              int rowPosition, int cell);
// Whether a track of the music room has been heard.
bool TrackHeard(const ConfigRecord& config, int track);

} // namespace extra
} // namespace tavolle
