#pragma once
// Table sources: the six content tables written by authors as TOML, one file a table. The
// source names its table and lists the records it fills; every other record is written as the
// game reads "nothing here" (no picture, no event, no tint), never as zeros that would mean
// record 0. The format is described in docs/data-tables.md.

#include "resources/data_tables.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::tables {

// The six tables in their load order, numbered like dataTableFiles.
enum class Table { Music, Albums, Visuals, Scenes, Stands, Events };

const DataTableFile& tableFile(Table table);
// The table whose file name this is (ignoring ASCII case), or nullopt.
std::optional<Table> tableNamed(std::string_view fileName);

// An event's kind (event_kind) by its name in a source, and the name of a kind.
std::optional<std::int32_t> eventKindNamed(std::string_view name);
std::string_view eventKindName(std::int32_t kind);
inline constexpr std::string_view kEventKindList =
    "\"ordinary\", \"important\", \"forced\", \"true-route\", \"normal-route\", \"bad-route\"";

struct TableSource {
    Table table = Table::Music;
    // Every record of the table, the empty ones filled as empty; the other tables untouched.
    std::unique_ptr<DataTables> records;
    // The records the source fills, ascending (for the name checks and for messages).
    std::vector<int> given;
    // Music rows whose loop point is read from a comment of the track itself, by the
    // comment's name (loop = "LOOPSTART"); resolved against the game's archives.
    std::map<int, std::string> loopTags;
};

// Problems name the source, line and column: "story.toml:12:3: ...". Parsing goes on after a
// problem where it can, so one run reports as many as possible.
[[nodiscard]] std::optional<TableSource> parseTableSource(std::string_view text,
                                                          const std::string& sourceName,
                                                          std::vector<std::string>& problems);

// The records the game reads as empty: music rows without a file that do not loop, album and
// scene places of -1, visuals without tint, standing pictures of character -1, events
// without characters, endings or conditions.
void fillEmpty(Table table, DataTables& tables);

// The table file: every record of the table, capacity records, in the game's layout.
std::vector<std::uint8_t> encodeTable(Table table, const DataTables& tables);

// One line per record that differs from an empty one, for people.
std::string describeTable(Table table, const DataTables& tables);

} // namespace tavolle::tables
