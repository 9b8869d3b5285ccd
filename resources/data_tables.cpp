#include "resources/data_tables.h"

#include "platform/bytes.h"
#include "platform/gbk.h"
#include "resources/file_stream.h"

#include <memory>
#include <vector>

namespace tavolle {

DataTables dataTables;

namespace {

// Reads the fields of one record in order.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> record) : in_(record) {}

    std::int32_t i32() { return in_.i32(); }
    // A text field; its last byte is taken as NUL even when the file has another byte there.
    std::string text(std::size_t field) {
        const auto bytes = in_.view(field);
        return std::string(platform::fixedField(bytes.first(bytes.empty() ? 0 : field - 1)));
    }
    template <std::size_t N>
    void ints(std::array<std::int32_t, N>& out) {
        for (auto& v : out) v = i32();
    }

private:
    platform::ByteReader in_;
};

template <class Record, std::size_t N, std::size_t Size>
void parseRecords(std::span<const std::uint8_t> raw, std::array<Record, N>& out, void (*one)(RecordReader&, Record&)) {
    for (std::size_t i = 0; i < N && (i + 1) * Size <= raw.size(); ++i) {
        RecordReader reader(raw.subspan(i * Size, Size));
        out[i] = Record{};
        one(reader, out[i]);
    }
}

void parseMusic(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<MusicRecord, 78, 136>(raw, t.music, [](RecordReader& in, MusicRecord& r) {
        r.fileName = in.text(64);
        r.title = in.text(64);
        r.loopPoint = in.i32();
        r.volume = in.i32();
    });
}

void parseAlbums(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<AlbumRecord, 113, 64>(raw, t.albums, [](RecordReader& in, AlbumRecord& r) { in.ints(r.visuals); });
}

void parseScenes(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<SceneRecord, 18, 64>(raw, t.scenes, [](RecordReader& in, SceneRecord& r) { in.ints(r.visuals); });
}

void parseVisuals(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<VisualRecord, 544, 148>(raw, t.visuals, [](RecordReader& in, VisualRecord& r) {
        r.tintRed = in.i32();
        r.tintGreen = in.i32();
        r.tintBlue = in.i32();
        r.image = in.text(64);
        r.overlay = in.text(64);
        r.overlayX = in.i32();
        r.overlayY = in.i32();
    });
}

void parseStands(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<StandRecord, 2510, 268>(raw, t.stands, [](RecordReader& in, StandRecord& r) {
        r.character = in.i32();
        r.mask = in.text(64);
        r.face = in.text(64);
        r.body = in.text(64);
        r.overlay = in.text(64);
        r.overlayX = in.i32();
        r.overlayY = in.i32();
    });
}

void parseEvents(std::span<const std::uint8_t> raw, DataTables& t) {
    parseRecords<EventRecord, 223, 224>(raw, t.events, [](RecordReader& in, EventRecord& r) {
        r.month = in.i32();
        r.day = in.i32();
        r.buttonX = in.i32();
        r.buttonY = in.i32();
        r.iconFrame = in.i32();
        r.firstCharacter = in.i32();
        r.secondCharacter = in.i32();
        r.uncounted = in.i32();
        r.title = in.text(64);
        r.script = in.text(64);
        for (EndingSlot& slot : r.endings) {
            slot.kind = in.i32();
            slot.character = in.i32();
        }
        for (EventCondition& condition : r.conditions) {
            condition.type = in.i32();
            condition.value = in.i32();
        }
    });
}

} // namespace

const std::array<DataTableFile, 6> dataTableFiles = {{
    {"BGMInfo.dat", 136, 78, "BGM信息桌面初始化失败", parseMusic},
    {"CGInfo.dat", 64, 113, "CG信息桌面初始化失败", parseAlbums},
    {"VisualInfo.dat", 148, 544, "ｖｉｓｕａｌ信息桌面初始化失败", parseVisuals},
    {"SceneInfo.dat", 64, 18, "场景信息桌面初始化失败", parseScenes},
    {"StandInfo.dat", 268, 2510, "立绘信息桌面初始化失败", parseStands},
    {"EventInfo.dat", 224, 223, "事件信息桌面初始化失败", parseEvents},
}};

void readDataTable(FileStream& stream, const DataTableFile& file, DataTables& tables) {
    // Reading the whole capacity at once equals reading record by record: a stream only
    // returns fewer bytes than asked at the end of its data.
    std::vector<std::uint8_t> raw(file.recordSize * file.capacity);
    stream.read(raw.data(), raw.size());
    file.parse(raw, tables);
}

std::optional<LoadFailure> loadDataTables(const ArchiveSet& main, DataTables& tables) {
    for (const DataTableFile& file : dataTableFiles) {
        FileStream stream;
        if (!stream.openEntry(main, file.fileName))
            return LoadFailure{platform::gbk(file.message), std::string(file.fileName)};
        readDataTable(stream, file, tables);
    }
    return std::nullopt;
}

std::string expressionName(const StandRecord& record) {
    std::string_view name;
    if (record.body.empty())
        name = record.face.size() > 2 ? std::string_view(record.face).substr(2) : std::string_view();
    else
        name = record.overlay.empty() ? record.body : record.overlay;
    // '.' is never the second byte of a GBK character, but '_' can be: look for it by character.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    for (std::size_t at = 0; at < name.size(); at += platform::gbkCharLength(name, at))
        if (name[at] == '_') return std::string(name.substr(at + 1));
    return {};
}

} // namespace tavolle
