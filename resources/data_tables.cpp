#include "resources/data_tables.h"

#include "platform/bytes.h"
#include "platform/gbk.h"
#include "resources/file_stream.h"

#include <tuple>
#include <type_traits>
#include <utility>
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
    template <std::size_t N> void ints(std::array<std::int32_t, N>& out) {
        for (auto& v : out)
            v = i32();
    }

  private:
    platform::ByteReader in_;
};

void readMusic(RecordReader& in, MusicRecord& r) {
    r.fileName = in.text(64);
    r.title = in.text(64);
    r.loopPoint = in.i32();
    r.volume = in.i32();
}

void readVisuals(RecordReader& in, AlbumRecord& r) {
    in.ints(r.visuals);
}

void readVisual(RecordReader& in, VisualRecord& r) {
    r.tintRed = in.i32();
    r.tintGreen = in.i32();
    r.tintBlue = in.i32();
    r.image = in.text(64);
    r.overlay = in.text(64);
    r.overlayX = in.i32();
    r.overlayY = in.i32();
}

void readStand(RecordReader& in, StandRecord& r) {
    r.character = in.i32();
    r.mask = in.text(64);
    r.face = in.text(64);
    r.body = in.text(64);
    r.overlay = in.text(64);
    r.overlayX = in.i32();
    r.overlayY = in.i32();
}

void readEvent(RecordReader& in, EventRecord& r) {
    r.month = in.i32();
    r.day = in.i32();
    r.buttonX = in.i32();
    r.buttonY = in.i32();
    r.iconFrame = in.i32();
    r.firstCharacter = in.i32();
    r.secondCharacter = in.i32();
    r.kind = in.i32();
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
}

// Fills the table's array from records of `Size` bytes, each read by `Read`; records the
// bytes do not hold whole are left as they are.
template <auto Records, std::size_t Size, auto Read>
void parseRecords(std::span<const std::uint8_t> raw, DataTables& tables) {
    auto& out = tables.*Records;
    for (std::size_t i = 0; i < out.size() && (i + 1) * Size <= raw.size(); ++i) {
        RecordReader reader(raw.subspan(i * Size, Size));
        out[i] = {};
        Read(reader, out[i]);
    }
}

// A table file whose capacity is the size of its array in DataTables.
template <auto Records, std::size_t Size, auto Read>
constexpr DataTableFile tableFile(std::string_view fileName, std::string_view message) {
    using Array = std::remove_reference_t<decltype(std::declval<DataTables&>().*Records)>;
    constexpr std::size_t capacity = std::tuple_size_v<Array>;
    return {fileName, Size, capacity, message, parseRecords<Records, Size, Read>};
}

} // namespace

const std::array<DataTableFile, 6> dataTableFiles = {
    tableFile<&DataTables::music, 136, readMusic>("BGMInfo.dat", "BGM信息桌面初始化失败"),
    tableFile<&DataTables::albums, 64, readVisuals>("CGInfo.dat", "CG信息桌面初始化失败"),
    tableFile<&DataTables::visuals, 148, readVisual>("VisualInfo.dat",
                                                     "ｖｉｓｕａｌ信息桌面初始化失败"),
    tableFile<&DataTables::scenes, 64, readVisuals>("SceneInfo.dat", "场景信息桌面初始化失败"),
    tableFile<&DataTables::stands, 268, readStand>("StandInfo.dat", "立绘信息桌面初始化失败"),
    tableFile<&DataTables::events, 224, readEvent>("EventInfo.dat", "事件信息桌面初始化失败"),
};

void readDataTable(FileStream& stream, const DataTableFile& file, DataTables& tables) {
    // Reading the whole capacity at once equals reading record by record: a stream only
    // returns fewer bytes than asked at the end of its data.
    std::vector<std::uint8_t> raw(file.recordSize * file.capacity);
    (void)stream.read(raw.data(), raw.size()); // records past the data stay zero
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
        name =
            record.face.size() > 2 ? std::string_view(record.face).substr(2) : std::string_view();
    else
        name = record.overlay.empty() ? record.body : record.overlay;
    // '.' is never the second byte of a GBK character, but '_' can be: look for it by character.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    for (std::size_t at = 0; at < name.size(); at += platform::gbkCharLength(name, at))
        if (name[at] == '_') return std::string(name.substr(at + 1));
    return {};
}

} // namespace tavolle
