// Builds the story's graph from the compiled scripts: their commands are followed the way the
// machine collects arguments, so a value known without running the script (a number or a
// text given as such) is known here too.

#include "tools/story/story_graph.h"

#include "platform/gbk.h"
#include "script/opcodes.h"
#include "script/script_image.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace tavolle::story {
namespace {

// The scripts the title screen starts: the main story (its name in the Japanese code page, as
// GBK reads those bytes), the three side stories and the scene replay.
struct TitleStart {
    // Spelled in UTF-8 here; title() turns it into GBK before the lookup, as the scripts are keyed
    // by their packed names.
    std::string_view utf8Name;
    // Becomes the label of the edge from the title screen.
    std::string_view what;
};
constexpr TitleStart kTitleStarts[] = {{"僾儘儘乕僌.bin", "main story"},
                                       {"Vestry1.bin", "side story 1"},
                                       {"vestry2.bin", "side story 2"},
                                       {"vestry3.bin", "side story 3"},
                                       {"Replay.bin", "scene replay"}};

// Commands as they stand in the low 16 bits of a Call operand. These are the ones script() turns
// into nodes and edges; another call just takes its arguments away.
constexpr int kTitleScreen = 0, kMapSelect = 12, kChoiceText = 13, kChoose = 14;
constexpr int kLoadScript = 93, kGotoEvent = 94;

// One argument waiting for a call. The tag tells a string index from a plain number, and a value
// of nullopt means that it is computed at run time.
struct Argument {
    std::int32_t tag = 0;
    std::optional<std::int32_t> value;
};

std::string utf8(std::string_view gbk) {
    return platform::gbkToUtf8(gbk);
}

// Counts the flags that are not zero: {1, 0, 1} gives 2 of 3, so Partly. The test for zero comes
// first, which makes an empty list None and not All.
Read readOf(const std::vector<std::int32_t>& flags) {
    std::size_t set = 0;
    for (std::int32_t flag : flags)
        set += flag != 0;
    if (set == 0) return Read::None;
    return set == flags.size() ? Read::All : Read::Partly;
}

// Collects the graph in graph_ while walking the scripts and the event table. It keeps references
// to its inputs, so they must outlive it, and it serves for one build, as build() moves the graph
// out.
class Builder {
  public:
    Builder(const ArchiveSets& sets, const DataTables& tables, std::span<const ReadFlagRecord> read)
        : sets_(sets), tables_(tables), read_(read) {}

    // The order of the steps matters. All scripts are loaded first, so that a script named by
    // another can be told from a missing one; title() comes before the walk, because script()
    // links back to the title only if that node exists; events() comes last, because it ties
    // events to the map only if a script has led there.
    Graph build() {
        // Every script of the main set, in archive order, the first of a name winning.
        for (const ArchiveEntry& entry : sets_.main.entries()) {
            const std::string& name = entry.name;
            // The length is tested first: for a shorter name, size() - 4 would wrap around.
            if (name.size() < 4 || foldedName(name.substr(name.size() - 4)) != ".bin") continue;
            if (scripts_.contains(foldedName(name))) continue;
            const auto bytes = sets_.main.decodeEntry(entry);
            auto image = bytes ? parseScriptImage(*bytes) : std::nullopt;
            // An entry that cannot be decoded or parsed does not take the name, so a later entry
            // of the same name may still be loaded.
            if (!image) continue;
            scripts_.emplace(foldedName(name), Loaded{name, std::move(*image)});
            // The map sorts by key, so the archive order is kept separately for the walk.
            order_.push_back(foldedName(name));
        }
        title();
        for (const std::string& key : order_)
            script(scripts_.at(key));
        events();
        return std::move(graph_);
    }

  private:
    struct Loaded {
        std::string name; // GBK, as packed
        ScriptImage image;
    };

    // The title node is made with the first start script that is found; if none is loaded, the
    // graph has no title at all.
    void title() {
        bool any = false;
        for (const TitleStart& start : kTitleStarts) {
            const std::string name = platform::gbk(start.utf8Name);
            if (!scripts_.contains(foldedName(name))) continue;
            if (!any) node({"title", NodeKind::Title, "title screen", {}, Read::Unknown, false});
            any = true;
            edge("title", scriptNode(name), std::string(start.what));
        }
    }

    // Makes an ASCII id from the folded name: a byte such as 0x8a becomes "%8a". A '%' in the name
    // is escaped too, so two different names cannot end up with the same id.
    static std::string scriptId(const std::string& gbkName) {
        std::string id = "script:";
        // Unsigned, because std::isalnum must not be given a negative value and c >> 4 has to be
        // an index from 0 to 15.
        for (unsigned char c : foldedName(gbkName)) {
            if (std::isalnum(c) || c == '_' || c == '.') {
                id += static_cast<char>(c);
            } else {
                static constexpr char kHex[] = "0123456789abcdef";
                id += '%';
                id += kHex[c >> 4];
                id += kHex[c & 15];
            }
        }
        return id;
    }

    // The node of a script, made when first named.
    std::string scriptNode(const std::string& gbkName) {
        const std::string id = scriptId(gbkName);
        if (graph_.find(id)) return id;
        const auto it = scripts_.find(foldedName(gbkName));
        // A loaded script is labelled with its packed spelling, another one with the spelling of
        // whoever named it first, and that one is marked missing.
        Node n{id, NodeKind::Script, utf8(it != scripts_.end() ? it->second.name : gbkName),
               {}, Read::Unknown,    it == scripts_.end()};
        if (!read_.empty() && it != scripts_.end()) {
            // With read flags at hand, a loaded script that has no record counts as unread; a
            // missing script stays Unknown.
            n.read = Read::None;
            for (const ReadFlagRecord& record : read_)
                if (namesEqual(record.name, gbkName)) n.read = readOf(record.flags);
        }
        node(std::move(n));
        return id;
    }

    // The pointer leads into the caller's records and is null when the script has none.
    const std::vector<std::int32_t>* flagsOf(const std::string& gbkName) const {
        for (const ReadFlagRecord& record : read_)
            if (namesEqual(record.name, gbkName)) return &record.flags;
        return nullptr;
    }

    // Walks the code once in stored order, without following jumps, and keeps just enough of the
    // machine's state to know which arguments are constants. Whatever is computed becomes nullopt
    // and spreads from there through pushes and pops.
    void script(const Loaded& loaded) {
        const std::string self = scriptNode(loaded.name);
        const ScriptImage& image = loaded.image;
        // The machine's current value, as far as it is known.
        std::optional<std::int32_t> a;
        std::vector<std::optional<std::int32_t>> stack;
        std::vector<Argument> arguments;
        std::map<std::int32_t, std::string> choiceTexts;
        std::string from = self; // after a choice, what follows is the choice's
        // Stays -1 until the first Scene instruction; a choice before that counts as unread when
        // there are read flags.
        std::int32_t scene = -1;
        int choices = 0;
        bool toMap = false;
        // The text behind a string argument, whose value is an index into the image's strings;
        // nullopt for a number, a computed value or an index out of range.
        const auto text = [&](const Argument& argument) -> std::optional<std::string> {
            if (argument.tag != kStringTag || !argument.value || *argument.value < 0 ||
                static_cast<std::size_t>(*argument.value) >= image.strings.size())
                return std::nullopt;
            return image.strings[static_cast<std::size_t>(*argument.value)];
        };
        for (const Instruction& instruction : image.code) {
            switch (instruction.opcode) {
            case LoadImmediate:
                a = instruction.operand;
                break;
            case PushValue:
                // Unknown values are pushed as well, so that later pops still meet the right
                // entry.
                stack.push_back(a);
                break;
            case PushArgument:
                arguments.push_back({instruction.operand, a});
                break;
            case Pop:
                // Operand 0 takes the popped value back into a; with any other operand it is
                // dropped. An empty stack gives an unknown value.
                if (instruction.operand == 0) a = stack.empty() ? std::nullopt : stack.back();
                if (!stack.empty()) stack.pop_back();
                break;
            case Scene:
                scene = instruction.operand;
                break;
            // Neither changes a, and the walk goes on past Halt, so code behind it is covered too.
            case StoreVariable:
            case Halt:
                break;
            case Call: {
                // The high half is the number of arguments, the low half the command: 0x0002005D
                // is command 93 with two arguments.
                const auto operand = static_cast<std::uint32_t>(instruction.operand);
                std::vector<Argument> call(operand >> 16);
                // Filled from the back, as the argument pushed last is the last of the call. If
                // too few are waiting, the front ones stay without a value; surplus ones are left
                // for a later call.
                for (std::size_t k = call.size(); k-- > 0 && !arguments.empty();) {
                    call[k] = arguments.back();
                    arguments.pop_back();
                }
                const int command = static_cast<int>(operand & 0xFFFF);
                // The number at place k, or nullopt if the argument is absent, a string or
                // computed.
                const auto number = [&](std::size_t k) {
                    return k < call.size() && call[k].tag != kStringTag ? call[k].value
                                                                        : std::nullopt;
                };
                if (command == kTitleScreen && graph_.find("title")) {
                    edge(from, "title", "");
                } else if (command == kChoiceText && call.size() >= 2) {
                    // Kept by slot, so the choice lists its items in slot order and a later text
                    // for the same slot replaces the earlier one.
                    if (const auto slot = number(0))
                        if (const auto t = text(call[1])) choiceTexts[*slot] = utf8(*t);
                } else if (command == kChoose) {
                    // Numbered within the script, which gives ids such as "script:a.bin#choice1".
                    Node choice{self + "#choice" + std::to_string(++choices),
                                NodeKind::Choice,
                                "choice",
                                {},
                                Read::Unknown,
                                false};
                    for (const auto& [slot, t] : choiceTexts)
                        choice.lines.push_back(t);
                    if (!read_.empty()) {
                        // A choice has no flag of its own: the flag of the scene it stands in
                        // decides, and a scene number beyond the flags counts as unread.
                        const auto* flags = flagsOf(loaded.name);
                        choice.read = flags && scene >= 0 &&
                                              static_cast<std::size_t>(scene) < flags->size() &&
                                              (*flags)[static_cast<std::size_t>(scene)]
                                          ? Read::All
                                          : Read::None;
                    }
                    // The next choice must not inherit these items.
                    choiceTexts.clear();
                    // The id is copied into the edge and into `from` before node() moves the
                    // choice away.
                    edge(from, choice.id, "");
                    from = choice.id;
                    node(std::move(choice));
                } else if (command == kMapSelect) {
                    mapNode();
                    edge(from, "map", "");
                    toMap = true;
                } else if (command == kLoadScript && !call.empty()) {
                    if (const auto name = text(call[0])) {
                        // Entry 0 is left unlabelled, entry 3 gives "entry 3", and a computed or
                        // absent one gives "entry ?".
                        const auto entry = number(1);
                        edge(from, scriptNode(*name),
                             entry && *entry == 0
                                 ? ""
                                 : "entry " + (entry ? std::to_string(*entry) : std::string("?")));
                    }
                } else if (command == kGotoEvent) {
                    if (const auto event = number(0)) {
                        edge(from, eventNode(*event), "");
                    } else if (!toMap) { // computed: one of the map's events
                        // One edge to the map per script is enough, so this is skipped once the
                        // script has led there.
                        mapNode();
                        edge(from, "map", "an event", true);
                        toMap = true;
                    }
                }
                // What the command returns is not known here.
                a.reset();
                break;
            }
            default:
                a.reset(); // computed at run time
                break;
            }
        }
    }

    void mapNode() {
        if (!graph_.find("map")) node({"map", NodeKind::Map, "map", {}, Read::Unknown, false});
    }

    // The node of an event, made when first named by a script or by events().
    std::string eventNode(std::int32_t event) {
        const std::string id = "event:" + std::to_string(event);
        if (graph_.find(id)) return id;
        Node n{id, NodeKind::Event, "event " + std::to_string(event), {}, Read::Unknown, false};
        if (event >= 0 && static_cast<std::size_t>(event) < tables_.events.size()) {
            const EventRecord& r = tables_.events[static_cast<std::size_t>(event)];
            if (!r.title.empty()) n.lines.push_back(utf8(r.title));
            // A negative first character marks a record of the table that holds no event.
            n.missing = r.firstCharacter < 0;
        } else {
            n.missing = true;
        }
        node(std::move(n));
        return id;
    }

    // The events of the table: where the map finds them, their scripts and their endings.
    void events() {
        for (std::size_t i = 0; i < tables_.events.size(); ++i) {
            const EventRecord& r = tables_.events[i];
            if (r.firstCharacter < 0 || r.script.empty()) continue;
            const std::string id = eventNode(static_cast<std::int32_t>(i));
            // The map node exists only if some script led to the map; without it the edge would
            // have no start.
            if (graph_.find("map"))
                edge("map", id,
                     "block " + std::to_string(i / 4) + ", place " + std::to_string(i % 4), true);
            edge(id, scriptNode(r.script), "");
            for (std::size_t slot = 0; slot < r.endings.size(); ++slot) {
                const EndingSlot& ending = r.endings[slot];
                // A negative kind marks an unused slot.
                if (ending.kind < 0) continue;
                const std::string endingId = id + "#ending" + std::to_string(slot);
                node({endingId,
                      NodeKind::Ending,
                      "ending: character " + std::to_string(ending.character),
                      {ending.kind == 0 ? "TRUE,NORMAL" : "TRUE"},
                      Read::Unknown,
                      false});
                edge(id, endingId, "");
            }
        }
    }

    // Does not look for a duplicate id: callers test with find() first or build an id that occurs
    // once.
    void node(Node n) { graph_.nodes.push_back(std::move(n)); }
    void edge(const std::string& from, const std::string& to, std::string label,
              bool dashed = false) {
        // Repeated calls in a script give one edge. `dashed` is not compared, so the edge added
        // first decides how it is drawn.
        for (const Edge& e : graph_.edges)
            if (e.from == from && e.to == to && e.label == label) return;
        graph_.edges.push_back({from, to, std::move(label), dashed});
    }

    const ArchiveSets& sets_;
    const DataTables& tables_;
    std::span<const ReadFlagRecord> read_;
    // By folded name, as order_ holds them.
    std::map<std::string, Loaded> scripts_;
    std::vector<std::string> order_;
    Graph graph_;
};

} // namespace

// A linear search. The pointer leads into `nodes` and may dangle once another node is added.
const Node* Graph::find(const std::string& id) const {
    for (const Node& n : nodes)
        if (n.id == id) return &n;
    return nullptr;
}

Graph buildGraph(const ArchiveSets& sets, const DataTables& tables,
                 std::span<const ReadFlagRecord> read) {
    return Builder(sets, tables, read).build();
}

} // namespace tavolle::story
