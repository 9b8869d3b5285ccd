/*
 * Turns a TOML text into the records of one data table. parseTableSource() finds the table's name,
 * fills that table with empty records and hands the top level to the parser for it, which writes
 * the given entries over the filling and claims their numbers through Records. Faults are
 * collected while parsing goes on, so that one run can show many of them, and a source is returned
 * only if none was added. Loop points given as comment names are passed on in loopTags, since
 * reading them takes the tracks themselves.
 */
#include "tools/tables/table_source.h"

#include "platform/gbk.h"
#include "resources/archive_set.h"

#include "tools/toml_reader/toml_reader.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

namespace tavolle::tables {

// The enumerators of Table serve as indices, so they must stand in the same order as
// dataTableFiles; tableNamed() relies on the same order the other way round.
const DataTableFile& tableFile(Table table) {
    return dataTableFiles[static_cast<std::size_t>(table)];
}

namespace {
// The place of a name is the number of its kind: "forced" is 2. The assertion below guards the
// count but not the order.
constexpr std::string_view kEventKindNames[] = {"ordinary",   "important",    "forced",
                                                "true-route", "normal-route", "bad-route"};
static_assert(std::size(kEventKindNames) == event_kind::Last + 1);
} // namespace

// The match is exact, including case.
std::optional<std::int32_t> eventKindNamed(std::string_view name) {
    for (std::size_t k = 0; k < std::size(kEventKindNames); ++k)
        if (kEventKindNames[k] == name) return static_cast<std::int32_t>(k);
    return std::nullopt;
}

// Checks both ends of the range, as the number may come from a record that holds an unknown kind.
// describeTable() tests for the "?".
std::string_view eventKindName(std::int32_t kind) {
    return kind >= 0 && kind <= event_kind::Last ? kEventKindNames[kind] : "?";
}

std::optional<Table> tableNamed(std::string_view fileName) {
    for (std::size_t i = 0; i < dataTableFiles.size(); ++i)
        if (namesEqual(dataTableFiles[i].fileName, fileName)) return static_cast<Table>(i);
    return std::nullopt;
}

namespace {

using toml_reader::Fields;
using toml_reader::Problems;

constexpr int kMusicTracks = 39; // rows 0..38 the original music, 39..77 the arranged one
constexpr int kTextField = 63;   // bytes of text in a 64-byte field
// Also serves as an upper limit where any number that is not negative will do.
constexpr int kAnyInt = std::numeric_limits<std::int32_t>::max();

// The record numbers a source has used, so no record is given twice.
class Records {
  public:
    Records(int capacity, Problems& problems) : capacity_(capacity), problems_(problems) {}

    // The record number of an entry; nullopt (reported) when it is missing, out of range or taken.
    std::optional<int> take(Fields& fields, const toml::table& entry, std::string_view what) {
        // A missing number is reported at the entry, a wrong one at the number itself.
        const toml::node* n = fields.node("number");
        if (!n) {
            problems_.at(entry, std::string(what) + " needs its number");
            return std::nullopt;
        }
        auto number = fields.integerOf(*n, "number", 0, capacity_ - 1);
        if (!number) return std::nullopt;
        return claim(*n, *number, what);
    }
    // Takes a number for the caller or reports why it cannot. The range is tested here as well,
    // because parseStands() counts its numbers up and may run past the table.
    std::optional<int> claim(const toml::node& where, int number, std::string_view what) {
        if (number < 0 || number >= capacity_) {
            problems_.at(where, std::string(what) + " " + std::to_string(number) +
                                    " lies beyond the table's " + std::to_string(capacity_) +
                                    " records");
            return std::nullopt;
        }
        // insert() tells whether the number is new, so the test and the claim are one step. The
        // number stays taken even if the entry turns out faulty later.
        if (!used_.insert(number).second) {
            problems_.at(where,
                         std::string(what) + " " + std::to_string(number) + " is given twice");
            return std::nullopt;
        }
        return number;
    }
    // In ascending order without duplicates, as the set keeps them.
    std::vector<int> given() const { return {used_.begin(), used_.end()}; }

  private:
    int capacity_;
    Problems& problems_;
    std::set<int> used_;
};

// The entries of a top-level list of tables such as [[visual]].
std::vector<const toml::table*> entries(Fields& top, std::string_view key) {
    // No limit on the count here: numbers beyond the table are caught when they are claimed.
    return top.tables(key, std::numeric_limits<std::size_t>::max());
}

// A loop point: a number of sample frames (-1: no loop), or the name of the track's comment
// that holds it, kept in `tag`.
std::int32_t loopOf(Fields& f, std::int32_t fallback, std::optional<std::string>& tag) {
    const toml::node* n = f.node("loop");
    if (!n) return fallback;
    if (n->is_string()) {
        tag = f.textOf(*n, "loop");
        // A placeholder until checkNames() reads the comment from the track.
        return -1;
    }
    // A number replaces an inherited tag: with the original at "LOOPSTART" and the arranged
    // version at 88200, only the original's row is looked up in its file.
    tag.reset();
    return std::int32_t(f.integerOf(*n, "loop", -1, kAnyInt).value_or(fallback));
}

// Each track fills two rows, its own and the one 39 further on: track 5 goes to rows 5 and 44.
// Without an arranged version both rows hold the same record.
void parseMusic(Fields& top, DataTables& t, Records& records,
                std::map<int, std::string>& loopTags) {
    for (const toml::table* entry : entries(top, "track")) {
        Fields f(*entry, "a track", top.problems());
        int number = -1; // stays -1 when the track cannot be stored
        if (const toml::node* n = f.node("number")) {
            const auto given = f.integerOf(*n, "number", 0, kMusicTracks - 1);
            // Both rows must be free; otherwise number stays -1 and nothing is stored, though the
            // rest of the entry is still checked.
            if (given && records.claim(*n, *given, "track") &&
                records.claim(*n, *given + kMusicTracks, "track"))
                number = *given;
        } else {
            top.problems().at(*entry, "a track needs its number (0.." +
                                          std::to_string(kMusicTracks - 1) + ")");
        }
        MusicRecord original;
        original.fileName = f.gbkText("file", kTextField).value_or("");
        original.title = f.gbkText("title", kTextField).value_or("");
        std::optional<std::string> originalTag, arrangedTag;
        original.loopPoint = loopOf(f, -1, originalTag);
        original.volume = f.integer("volume", 100, 0, 1000);
        if (original.fileName.empty()) top.problems().at(*entry, "a track needs its file");

        // Copied before the original is moved into the table, and the copy supplies every field
        // that the arranged version leaves out.
        MusicRecord arranged = original;
        arrangedTag = originalTag;
        if (const toml::node* n = f.node("arranged")) {
            if (const toml::table* table = n->as_table()) {
                Fields a(*table, "the arranged version", top.problems());
                arranged.fileName = a.gbkText("file", kTextField).value_or(original.fileName);
                arranged.title = a.gbkText("title", kTextField).value_or(original.title);
                arranged.loopPoint = loopOf(a, original.loopPoint, arrangedTag);
                arranged.volume = a.integer("volume", original.volume, 0, 1000);
            } else {
                top.problems().at(*n, "arranged must be a table: { file = \"...\", loop = ... }");
            }
        }
        // Left this late so that faults in the other fields are reported even for a track without
        // a usable number.
        if (number < 0) continue;
        t.music[number] = std::move(original);
        t.music[number + kMusicTracks] = std::move(arranged);
        // Kept by row, as checkNames() uses the key as an index into the music table.
        if (originalTag) loopTags[number] = *originalTag;
        if (arrangedTag) loopTags[number + kMusicTracks] = *arrangedTag;
    }
}

// Reads albums and scenes, which share one record type and differ in key and table.
void parsePlaces(Fields& top, std::string_view key, std::span<AlbumRecord> out, Records& records) {
    const int visualCount = static_cast<int>(std::tuple_size_v<decltype(DataTables::visuals)>);
    for (const toml::table* entry : entries(top, key)) {
        Fields f(*entry, "a " + std::string(key), top.problems());
        auto number = records.take(f, *entry, key);
        // Each number must be a record of the visuals table, or -1 for an empty place. A shorter
        // list leaves the remaining places at the -1 set by fillEmpty().
        auto visuals = f.integers("visuals", 0, 16, -1, visualCount - 1);
        // An empty result does not tell a missing list from a faulty one, so the missing one is
        // looked for separately.
        if (!f.has("visuals"))
            top.problems().at(*entry, std::string(key) + " needs its visuals = [ ... ]");
        if (!number || !visuals) continue;
        std::copy(visuals->begin(), visuals->end(), out[*number].visuals.begin());
    }
}

void parseVisuals(Fields& top, DataTables& t, Records& records) {
    for (const toml::table* entry : entries(top, "visual")) {
        Fields f(*entry, "a visual", top.problems());
        auto number = records.take(f, *entry, "visual");
        VisualRecord v;
        // -1 in all three means no tint; the key below sets all three together or none.
        v.tintRed = v.tintGreen = v.tintBlue = -1;
        if (auto tint = f.integers("tint", 3, 3, 0, 255)) {
            v.tintRed = (*tint)[0];
            v.tintGreen = (*tint)[1];
            v.tintBlue = (*tint)[2];
        }
        v.image = f.gbkText("image", kTextField).value_or("");
        v.overlay = f.gbkText("overlay", kTextField).value_or("");
        if (auto at = f.integers("overlay_at", 2, 2, -10000, 10000)) {
            v.overlayX = (*at)[0];
            v.overlayY = (*at)[1];
        }
        if (v.image.empty()) top.problems().at(*entry, "a visual needs its image");
        // Stored last, and only with a claimed number; without one the fields have still been
        // checked.
        if (number) t.visuals[*number] = std::move(v);
    }
}

// The fields a character shares with its expressions, each of which may replace them.
void readStandFields(Fields& f, StandRecord& r) {
    if (auto v = f.gbkText("mask", kTextField)) r.mask = *v;
    if (auto v = f.gbkText("face", kTextField)) r.face = *v;
    if (auto v = f.gbkText("body", kTextField)) r.body = *v;
    if (auto v = f.gbkText("overlay", kTextField)) r.overlay = *v;
    if (auto at = f.integers("overlay_at", 2, 2, -10000, 10000)) {
        r.overlayX = (*at)[0];
        r.overlayY = (*at)[1];
    }
}

void parseStands(Fields& top, DataTables& t, Records& records) {
    const int capacity = static_cast<int>(t.stands.size());
    int next = 0; // a character without `first` follows the one before it
    for (const toml::table* entry : entries(top, "character")) {
        Fields f(*entry, "a character", top.problems());
        StandRecord shared;
        shared.character = f.integer("number", -1, 0, kAnyInt);
        if (shared.character < 0) top.problems().at(*entry, "a character needs its number");
        // With first = 20 and three expressions, records 20, 21 and 22 are filled and the next
        // character starts at 23. After a full table `next` equals the capacity, which claim()
        // reports.
        int record = f.integer("first", next, 0, capacity - 1);
        readStandFields(f, shared);
        const auto expressions = f.tables("expression", static_cast<std::size_t>(capacity));
        if (expressions.empty())
            top.problems().at(*entry, "a character needs at least one [[character.expression]]");
        for (const toml::table* expression : expressions) {
            Fields e(*expression, "an expression", top.problems());
            // A fresh copy each time, so that what one expression replaces does not reach the
            // next.
            StandRecord r = shared;
            readStandFields(e, r);
            if (r.body.empty() && r.face.empty())
                top.problems().at(*expression, "an expression needs a body or a face");
            // The number is counted and not given in the source, hence claim() and not take().
            if (records.claim(*expression, record, "standing-picture record"))
                t.stands[record] = std::move(r);
            // Counted up even after a failed claim, so the following expressions keep their
            // places.
            ++record;
        }
        next = record;
    }
}

// Blocks are read before events, wherever they stand in the source, because an event takes its
// date from its block unless it has one itself.
void parseEvents(Fields& top, DataTables& t, Records& records) {
    const int capacity = static_cast<int>(t.events.size());
    std::set<int> blocks;
    for (const toml::table* entry : entries(top, "block")) {
        Fields f(*entry, "a block", top.problems());
        // The highest block is the one that holds the last record, as a block spans four of them.
        auto number = f.integer("number", 0, (capacity - 1) / 4);
        auto date = f.integers("date", 2, 2, 0, 31);
        if (!f.has("number") || !f.has("date"))
            top.problems().at(*entry, "a block needs its number and date = [month, day]");
        if (!number || !date) continue;
        if (!blocks.insert(*number).second)
            top.problems().at(*entry, "block " + std::to_string(*number) + " is given twice");
        // Block 3 dates records 12 to 15; the second test stops a last block that the table cuts
        // short. The records are not claimed, so a date alone does not make an event count as
        // given.
        for (int place = 0; place < 4 && 4 * *number + place < capacity; ++place) {
            t.events[4 * *number + place].month = (*date)[0];
            t.events[4 * *number + place].day = (*date)[1];
        }
    }
    for (const toml::table* entry : entries(top, "event")) {
        Fields f(*entry, "an event", top.problems());
        auto number = records.take(f, *entry, "event");
        // Starts from the stored record, which already has the block's date and the empty slots.
        // Without a number a scratch record takes its place, so the fields are still checked.
        EventRecord e = number ? t.events[*number] : EventRecord{};
        if (auto date = f.integers("date", 2, 2, 0, 31)) {
            e.month = (*date)[0];
            e.day = (*date)[1];
        }
        if (auto at = f.integers("button", 2, 2, -10000, 10000)) {
            e.buttonX = (*at)[0];
            e.buttonY = (*at)[1];
        }
        // An event without an icon gets frame 0.
        e.iconFrame = f.integer("icon", 0, 0, kAnyInt);
        if (auto who = f.integers("characters", 1, 2, 0, kAnyInt)) {
            e.firstCharacter = (*who)[0];
            // -1 means that there is no second character.
            e.secondCharacter = who->size() > 1 ? (*who)[1] : -1;
        } else if (!f.has("characters")) {
            top.problems().at(
                *entry, "an event needs its characters = [first] or [first, second] (0: forced)");
        }
        if (auto kind = f.text("kind")) {
            if (auto known = eventKindNamed(*kind))
                e.kind = *known;
            else
                top.problems().at(*f.node("kind"),
                                  "an event's kind is one of " + std::string(kEventKindList));
        } else {
            // Without a kind the first character decides: 0 makes the event forced, any other
            // ordinary.
            e.kind = e.firstCharacter == 0 ? event_kind::Forced : event_kind::Ordinary;
        }
        e.title = f.gbkText("title", kTextField).value_or("");
        e.script = f.gbkText("script", kTextField).value_or("");
        if (e.script.empty()) top.problems().at(*entry, "an event needs its script");
        // The limit is the size of the array, on which the indexing below relies.
        const auto endings = f.tables("endings", e.endings.size());
        for (std::size_t i = 0; i < endings.size(); ++i) {
            Fields s(*endings[i], "an ending", top.problems());
            // Both default to 0, so an ending given without a kind is still a used slot; unused
            // ones have -1.
            e.endings[i].kind = s.integer("kind", 0, 0, kAnyInt);
            e.endings[i].character = s.integer("character", 0, 0, kAnyInt);
        }
        const auto conditions = f.tables("conditions", e.conditions.size());
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            Fields c(*conditions[i], "a condition", top.problems());
            e.conditions[i].type = c.integer("type", 0, 0, kAnyInt);
            e.conditions[i].value = c.integer("value", 0, -kAnyInt, kAnyInt);
            // Needed because the fallback of 0 above would hide a missing type.
            if (!c.has("type")) top.problems().at(*conditions[i], "a condition needs its type");
        }
        if (number) t.events[*number] = std::move(e);
    }
}

} // namespace

// Sets each record of one table to its empty form and leaves the other tables alone. Parsing
// starts from these values and describeTable() compares against them, so a change here also
// changes which records are listed.
void fillEmpty(Table table, DataTables& t) {
    switch (table) {
    case Table::Music:
        for (MusicRecord& r : t.music)
            r = {"", "", -1, 100};
        break;
    case Table::Albums:
        for (AlbumRecord& r : t.albums)
            r.visuals.fill(-1);
        break;
    case Table::Scenes:
        for (SceneRecord& r : t.scenes)
            r.visuals.fill(-1);
        break;
    case Table::Visuals:
        for (VisualRecord& r : t.visuals)
            r = {-1, -1, -1, "", "", 0, 0};
        break;
    case Table::Stands:
        for (StandRecord& r : t.stands)
            r = {-1, "", "", "", "", 0, 0};
        break;
    case Table::Events:
        for (EventRecord& r : t.events) {
            r = EventRecord{};
            // 0 is a character number with a meaning of its own, so an unused event needs -1; the
            // slots below are marked the same way.
            r.firstCharacter = r.secondCharacter = -1;
            for (EndingSlot& s : r.endings)
                s = {-1, 0};
            for (EventCondition& c : r.conditions)
                c = {-1, 0};
        }
        break;
    }
}

std::optional<TableSource> parseTableSource(std::string_view text, const std::string& sourceName,
                                            std::vector<std::string>& problems) {
    Problems report(sourceName, problems);
    // The caller's list may already hold messages, so the count is compared at the end and not
    // tested for zero.
    const std::size_t before = report.count();
    toml::table document;
    try {
        document = toml::parse(text, sourceName);
    } catch (const toml::parse_error& error) {
        // A syntax error ends the parsing at once, as there is no document to go on with.
        report.at(error.source(), std::string(error.description()));
        return std::nullopt;
    }

    TableSource source;
    {
        // Has a block of its own, because the unknown keys are reported when it is destroyed,
        // which must happen before the problems are counted.
        Fields top(document, "the table source", report);
        const auto name = top.gbkText("table", kTextField);
        const auto table = name ? tableNamed(*name) : std::nullopt;
        if (!table) {
            std::string names;
            for (const DataTableFile& file : dataTableFiles)
                names += (names.empty() ? "" : ", ") + std::string(file.fileName);
            report.general("the source must name its table: table = \"...\", one of " + names);
            // Nothing further can be checked without the table, as it decides which keys are
            // expected.
            return std::nullopt;
        }
        source.table = *table;
        source.records = std::make_unique<DataTables>();
        DataTables& t = *source.records;
        // Must come before the parsers, which write just the records and slots that the source
        // gives.
        fillEmpty(source.table, t);
        Records records(static_cast<int>(tableFile(source.table).capacity), report);
        switch (source.table) {
        case Table::Music:
            parseMusic(top, t, records, source.loopTags);
            break;
        case Table::Albums:
            parsePlaces(top, "album", t.albums, records);
            break;
        case Table::Visuals:
            parseVisuals(top, t, records);
            break;
        case Table::Scenes:
            parsePlaces(top, "scene", t.scenes, records);
            break;
        case Table::Stands:
            parseStands(top, t, records);
            break;
        case Table::Events:
            parseEvents(top, t, records);
            break;
        }
        // For music this includes the rows of the arranged versions, so checkNames() covers them
        // too.
        source.given = records.given();
    } // the unknown keys of the top level are reported here
    if (report.count() != before) return std::nullopt;
    return source;
}

} // namespace tavolle::tables
