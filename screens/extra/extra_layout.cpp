/*
 * Works out what each page of the extra mode lists and what one of its cells shows, from the
 * configuration and the data tables and with no state of its own. A row position and a cell give a
 * record, scene or track number, which is checked against its limits before it indexes a table. A
 * number outside them gives an empty list or false rather than an error.
 */
#include "screens/extra/extra_layout.h"

#include "persist/config.h"
#include "resources/data_tables.h"
#include "sound/channels/sound_channels.h"

namespace tavolle::extra {
namespace {

// The pictures of a record that count: numbers inside the visual table, optionally only the
// seen ones.
std::vector<int> PicturesOf(const AlbumRecord& record, const ConfigRecord& config, bool seenOnly) {
    std::vector<int> pictures;
    for (const std::int32_t visual : record.visuals) {
        // The range test must come first, because the number indexes visualSeen next.
        if (visual < 0 || visual >= kVisualCount) continue;
        if (seenOnly && !config.visualSeen[visual]) continue;
        pictures.push_back(visual);
    }
    return pictures;
}

} // namespace

int CellsOf(Page page) {
    return page == Page::Music ? kMusicItemCount : kCellCount;
}

int PerRow(Page page) {
    return page == Page::Music ? kItemsPerRow : kCellsPerRow;
}

int VisibleRows(Page page) {
    return CellsOf(page) / PerRow(page);
}

int MusicRoomTracks(const DataTables& tables) {
    // The search runs from the end, so a row without a file still counts if a later one names a
    // file.
    for (int track = kMusicRoomTracks; track > 0; --track)
        if (!tables.music[track - 1].fileName.empty()) return track;
    return 0;
}

int PageItems(Page page, const DataTables& tables) {
    switch (page) {
    case Page::Pictures:
        return kAlbumRecords;
    case Page::Replay:
        return kSceneRecords;
    case Page::Music:
        return MusicRoomTracks(tables);
    }
    return 0;
}

std::vector<int> SeenAlbumPictures(const ConfigRecord& config, const DataTables& tables,
                                   int record) {
    if (record < 0 || record >= kAlbumRecords) return {};
    return PicturesOf(tables.albums[record], config, true);
}

std::vector<int> SceneThumbnails(const ConfigRecord& config, const DataTables& tables, int scene) {
    // The scene number also indexes the persistent flags, so it has to pass both limits.
    if (scene < 0 || scene >= kSceneRecords || scene >= kPersistentFlagCount) return {};
    if (!config.persistentFlags[scene]) return {};
    return PicturesOf(tables.scenes[scene], config, false);
}

std::vector<int> CellPictures(Page page, const ConfigRecord& config, const DataTables& tables,
                              int rowPosition, int cell) {
    // At album position 19, cell 17 shows record 112, the last one; cell 18 asks for 113 and gets
    // an empty list.
    const int record = RecordOfCell(rowPosition, cell);
    return page == Page::Replay ? SceneThumbnails(config, tables, record)
                                : SeenAlbumPictures(config, tables, record);
}

bool TrackHeard(const ConfigRecord& config, int track) {
    return track >= 0 && track < kMusicRoomTracks && track < kMusicTrackCount &&
           config.musicHeard[track] != 0;
}

int PageRows(Page page, const DataTables& tables) {
    // The album's 113 records in rows of five give (113 + 4) / 5 = 23 rows.
    return RowsOf(PageItems(page, tables), PerRow(page));
}

} // namespace tavolle::extra
