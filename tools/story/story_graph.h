#pragma once
// The story of a built game as a graph: the title screen and the scripts it starts, each
// script and the scripts it loads (at which entry), its choices with their texts, the map
// and the events on it with their scripts, and the events' endings. A play's read flags
// ("Save/Script.dat") say how much of each script and which choices a player has read.

#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "script/read_flags.h"

#include <span>
#include <string>
#include <vector>

namespace tavolle::story {

enum class NodeKind { Title, Script, Choice, Map, Event, Ending };

// How much of a node a player has read: unknown without read flags.
enum class Read { Unknown, None, Partly, All };

struct Node {
    std::string id; // unique, ASCII
    NodeKind kind = NodeKind::Script;
    std::string label;              // UTF-8, the first line
    std::vector<std::string> lines; // UTF-8, more lines (a choice's items)
    Read read = Read::Unknown;
    bool missing = false; // named, but not in the game's archives
};

struct Edge {
    std::string from, to; // node ids
    std::string label;    // UTF-8, may be empty
    bool dashed = false;  // a way the script does not decide itself (the map, a computed event)
};

struct Graph {
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    const Node* find(const std::string& id) const;
};

// The graph of the game in `sets`; `read` empty: nothing is known of what was read.
Graph buildGraph(const ArchiveSets& sets, const DataTables& tables,
                 std::span<const ReadFlagRecord> read);

// The graph in the DOT language, for other tools.
std::string toDot(const Graph& graph);
// The graph drawn: nodes in rows by their distance from the start, edges as curves.
std::string toSvg(const Graph& graph);

} // namespace tavolle::story
