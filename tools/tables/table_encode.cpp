// The table files in the game's layout, and a readable listing of them.

#include "tools/tables/table_source.h"

#include "platform/bytes.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace tavolle::tables {
namespace {

// Appends the fields of one record in order.
class RecordWriter {
  public:
    // Writes to the end of the caller's vector, which must outlive the writer.
    explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void i32(std::int32_t v) {
        // The address is taken after grow(), since resizing may move the buffer.
        const std::size_t at = grow(4);
        platform::storeI32(&out_[at], v);
    }
    // A 64-byte text field: the text (already cut to fit), NUL, zeros.
    void text(const std::string& gbk) {
        const std::size_t at = grow(64);
        // At most 63 bytes are copied, so the last byte of the field stays zero. A name of 5 bytes
        // is followed by 59 zeros.
        std::memcpy(&out_[at], gbk.data(), std::min<std::size_t>(gbk.size(), 63));
    }

  private:
    // Appends n zero bytes and returns the offset where they begin.
    std::size_t grow(std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n, 0);
        return at;
    }
    std::vector<std::uint8_t>& out_;
};

// The order of the calls in each write() is the layout of the record in the file, so fields must
// not be moved. A music record takes 64 + 64 + 4 + 4 = 136 bytes.
void write(RecordWriter& w, const MusicRecord& r) {
    w.text(r.fileName);
    w.text(r.title);
    w.i32(r.loopPoint);
    w.i32(r.volume);
}
void write(RecordWriter& w, const AlbumRecord& r) {
    for (std::int32_t v : r.visuals)
        w.i32(v);
}
// 3 * 4 + 2 * 64 + 2 * 4 = 148 bytes.
void write(RecordWriter& w, const VisualRecord& r) {
    w.i32(r.tintRed);
    w.i32(r.tintGreen);
    w.i32(r.tintBlue);
    w.text(r.image);
    w.text(r.overlay);
    w.i32(r.overlayX);
    w.i32(r.overlayY);
}
// 4 + 4 * 64 + 2 * 4 = 268 bytes.
void write(RecordWriter& w, const StandRecord& r) {
    w.i32(r.character);
    w.text(r.mask);
    w.text(r.face);
    w.text(r.body);
    w.text(r.overlay);
    w.i32(r.overlayX);
    w.i32(r.overlayY);
}
void write(RecordWriter& w, const EventRecord& r) {
    for (std::int32_t v : {r.month, r.day, r.buttonX, r.buttonY, r.iconFrame, r.firstCharacter,
                           r.secondCharacter, r.kind})
        w.i32(v);
    w.text(r.title);
    w.text(r.script);
    // Unused endings and conditions are written too, so that every event has the same size.
    for (const EndingSlot& s : r.endings) {
        w.i32(s.kind);
        w.i32(s.character);
    }
    for (const EventCondition& c : r.conditions) {
        w.i32(c.type);
        w.i32(c.value);
    }
}

// Picks the write() for the record type by overload. recordSize merely reserves memory; the bytes
// that write() appends decide the real size, and the two have to agree for describeTable() to find
// the records.
template <class Records>
std::vector<std::uint8_t> encodeAll(const Records& records, std::size_t recordSize) {
    std::vector<std::uint8_t> out;
    out.reserve(records.size() * recordSize);
    RecordWriter w(out);
    for (const auto& r : records)
        write(w, r);
    return out;
}

std::string shown(const std::string& gbk) {
    std::string out(1, '"');
    out.append(platform::gbkToUtf8(gbk)).push_back('"');
    return out;
}

// Lists the used places and leaves out the negative ones: 4, -1, 7 is shown as "[4, 7]".
std::string places(const AlbumRecord& r) {
    std::ostringstream out;
    // Empty until the first number is out, so no comma leads the list.
    const char* separator = "";
    out << "[";
    for (std::int32_t v : r.visuals) {
        if (v < 0) continue;
        out << separator << v;
        separator = ", ";
    }
    out << "]";
    return out.str();
}

} // namespace

std::vector<std::uint8_t> encodeTable(Table table, const DataTables& t) {
    const std::size_t size = tableFile(table).recordSize;
    switch (table) {
    case Table::Music:
        return encodeAll(t.music, size);
    case Table::Albums:
        return encodeAll(t.albums, size);
    case Table::Visuals:
        return encodeAll(t.visuals, size);
    // Scenes have the same layout as albums and go through the same write().
    case Table::Scenes:
        return encodeAll(t.scenes, size);
    case Table::Stands:
        return encodeAll(t.stands, size);
    case Table::Events:
        return encodeAll(t.events, size);
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

std::string describeTable(Table table, const DataTables& t) {
    // A record is listed when its bytes differ from those of an empty record.
    auto empty = std::make_unique<DataTables>();
    // Fills this one table, which is enough, as encodeTable() reads no other.
    fillEmpty(table, *empty);
    const std::vector<std::uint8_t> bytes = encodeTable(table, t),
                                    blank = encodeTable(table, *empty);
    const std::size_t size = tableFile(table).recordSize;
    std::ostringstream out;
    // i counts records and i * size is the byte offset. Both buffers hold the whole table, so they
    // have the same length and the same offsets.
    for (std::size_t i = 0; i * size < bytes.size(); ++i) {
        if (std::equal(bytes.begin() + i * size, bytes.begin() + (i + 1) * size,
                       blank.begin() + i * size))
            continue;
        out << i << ": ";
        switch (table) {
        case Table::Music: {
            const MusicRecord& r = t.music[i];
            out << shown(r.fileName) << " " << shown(r.title) << " loop " << r.loopPoint
                << " volume " << r.volume;
            break;
        }
        case Table::Albums:
            out << places(t.albums[i]);
            break;
        case Table::Scenes:
            out << places(t.scenes[i]);
            break;
        case Table::Visuals: {
            const VisualRecord& r = t.visuals[i];
            out << shown(r.image);
            // The position means something only with an overlay, so both are shown or neither.
            if (!r.overlay.empty())
                out << " overlay " << shown(r.overlay) << " at " << r.overlayX << "," << r.overlayY;
            // A negative red stands for no tint at all.
            if (r.tintRed >= 0)
                out << " tint " << r.tintRed << "," << r.tintGreen << "," << r.tintBlue;
            break;
        }
        case Table::Stands: {
            const StandRecord& r = t.stands[i];
            out << "character " << r.character << " body " << shown(r.body) << " mask "
                << shown(r.mask) << " face " << shown(r.face);
            if (!r.overlay.empty())
                out << " overlay " << shown(r.overlay) << " at " << r.overlayX << "," << r.overlayY;
            break;
        }
        case Table::Events: {
            const EventRecord& r = t.events[i];
            out << r.month << "/" << r.day << " characters " << r.firstCharacter << ","
                << r.secondCharacter;
            // The title is shown only together with a script. A record that has just its block's
            // date still differs from an empty one and is listed with that date and characters
            // -1,-1.
            if (!r.script.empty()) out << " " << shown(r.title) << " script " << shown(r.script);
            if (r.firstCharacter >= 0) {
                out << " kind ";
                // A number without a name is shown as it is, so that it is not lost behind "?".
                if (eventKindName(r.kind) == "?")
                    out << r.kind;
                else
                    out << eventKindName(r.kind);
            }
            for (const EndingSlot& s : r.endings)
                if (s.kind >= 0) out << " ending " << s.kind << ":" << s.character;
            for (const EventCondition& c : r.conditions) {
                // The list of conditions ends at the first negative type, while unused endings are
                // skipped one by one.
                if (c.type < 0) break;
                out << " condition " << c.type << ":" << c.value;
            }
            break;
        }
        }
        out << "\n";
    }
    return out.str();
}

} // namespace tavolle::tables
