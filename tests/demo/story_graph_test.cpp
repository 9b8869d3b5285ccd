// The story graph of the demo game: what leads where, what a play has read, and the graph
// written as DOT and drawn as SVG.

#include "platform/gbk.h"
#include "resources/archive_plan.h"
#include "script/opcodes.h"
#include "script/script_image.h"
#include "support/demo_game.h"
#include "support/kit_run.h"
#include "support/scratch_dir.h"
#include "tools/story/story_graph.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tavolle {
namespace {

using ::testing::HasSubstr;

// The archives and tables are loaded once for the whole suite and shared, so a test must leave
// them as it found them.
class StoryGraph : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sets_ = std::make_unique<ArchiveSets>();
        tables_ = std::make_unique<DataTables>();
        // The loader is given no folder and looks in the current one, so the game's folder is made
        // current just for that call. The tables are read through the loaded archives and do not
        // need it. Both loaders return something that is false on success.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(test::kDemoGame);
        ASSERT_FALSE(loadArchiveSets(*sets_));
        std::filesystem::current_path(previous);
        ASSERT_FALSE(loadDataTables(sets_->main, *tables_));
    }
    static void TearDownTestSuite() {
        sets_.reset();
        tables_.reset();
    }
    // Gives the first edge between the two nodes, or null. The pointer leads into the graph's own
    // list, so the graph must outlive it and stay unchanged.
    static const story::Edge* edge(const story::Graph& graph, const std::string& from,
                                   const std::string& to) {
        for (const story::Edge& e : graph.edges)
            if (e.from == from && e.to == to) return &e;
        return nullptr;
    }

    static std::unique_ptr<ArchiveSets> sets_;
    static std::unique_ptr<DataTables> tables_;
};
std::unique_ptr<ArchiveSets> StoryGraph::sets_;
std::unique_ptr<DataTables> StoryGraph::tables_;

TEST_F(StoryGraph, TheDemoLeadsFromTheTitleThroughTheMapAndTheChoicesToItsEndings) {
    // The empty list means that no read flags are given, which is why every node below is Unknown.
    const story::Graph graph = story::buildGraph(*sets_, *tables_, {});
    // A script's node is named by its file, with some bytes of the name written as %xx. Choices
    // and endings add #choiceN or #endingN to the node they belong to. The list is a sample of the
    // edges; others in the graph do not fail the test.
    const struct {
        const char* from;
        const char* to;
        const char* label;
        bool dashed;
    } edges[] = {
        {"title", "script:%83v%83%8d%83%8d%81%5b%83O.bin", "main story", false},
        {"title", "script:replay.bin", "scene replay", false},
        {"script:%83v%83%8d%83%8d%81%5b%83O.bin", "map", "", false},
        {"map", "event:1", "block 0, place 1", true},
        {"event:1", "script:ev_kitchen.bin", "", false},
        {"event:1", "event:1#ending0", "", false},
        {"script:ev_kitchen.bin", "script:ev_kitchen.bin#choice1", "", false},
        {"script:ev_kitchen.bin#choice1", "script:day1_night.bin", "", false},
        {"script:day1_night.bin", "script:day2.bin", "", false},
        {"script:day2.bin#choice1", "script:ending_xiaoman.bin", "", false},
        {"script:day2.bin#choice1", "script:ending_xingyao.bin", "", false},
        {"script:staffroll.bin", "script:system.bin", "entry 1", false},
        {"script:system.bin", "title", "", false},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(std::string(e.from) + " -> " + e.to);
        const story::Edge* found = edge(graph, e.from, e.to);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->label, e.label);
        EXPECT_EQ(found->dashed, e.dashed);
    }
    const story::Node* choice = graph.find("script:day2.bin#choice1");
    ASSERT_NE(choice, nullptr);
    // The options are compared in order, as the player sees them listed.
    EXPECT_THAT(choice->lines, ::testing::ElementsAre("去摊位帮小满", "去屋顶听星遥唱歌"));
    const story::Node* ending = graph.find("event:1#ending0");
    ASSERT_NE(ending, nullptr);
    // One line holding both words, not a line for each.
    EXPECT_EQ(ending->lines, std::vector<std::string>{"TRUE,NORMAL"});
    for (const story::Node& n : graph.nodes) {
        // A node is marked missing when something leads to it but it is not there, so this checks
        // that no jump in the demo leads nowhere.
        EXPECT_FALSE(n.missing) << n.id;
        EXPECT_EQ(n.read, story::Read::Unknown) << n.id;
    }
}

TEST_F(StoryGraph, AReadFlagFileColoursWhatThePlayerHasRead) {
    // The flags of day2 are filled in below, once its scenes are counted. The other record has one
    // of three flags set, which makes it partly read.
    std::vector<ReadFlagRecord> read = {{"day2.bin", {}}, {"DAY1_NIGHT.BIN", {1, 0, 0}}};
    // day2 read through: its choice too.
    const ArchiveEntry* day2 = sets_->main.findEntry("day2.bin");
    ASSERT_NE(day2, nullptr);
    const auto image = parseScriptImage(*sets_->main.decodeEntry(*day2));
    ASSERT_TRUE(image);
    // A script has one flag for each Scene instruction. Counting them in the compiled script keeps
    // this test right when scenes are added to the demo.
    int scenes = 0;
    for (const Instruction& instruction : image->code)
        scenes += instruction.opcode == Scene;
    read[0].flags.assign(static_cast<std::size_t>(scenes), 1);

    const story::Graph graph = story::buildGraph(*sets_, *tables_, read);
    // A script without a record counts as unread once a list is given, not as unknown. The map has
    // no script and so no flags, and stays Unknown even then.
    const struct {
        const char* node;
        story::Read read;
    } cases[] = {
        {"script:day2.bin", story::Read::All},
        {"script:day2.bin#choice1", story::Read::All},
        {"script:day1_night.bin", story::Read::Partly}, // names match whatever their case
        {"script:ev_kitchen.bin", story::Read::None},
        {"script:ev_kitchen.bin#choice1", story::Read::None},
        {"map", story::Read::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        // Stops the test before the next line would follow a null pointer.
        ASSERT_NE(graph.find(c.node), nullptr);
        EXPECT_EQ(graph.find(c.node)->read, c.read);
    }
    EXPECT_THAT(story::toSvg(graph), HasSubstr("#86efac")); // read through: dark green
    // The attributes are compared as one string, so their order matters as well as the lighter
    // green of a partly read script.
    EXPECT_THAT(story::toDot(graph),
                HasSubstr("\"script:day1_night.bin\" [label=\"day1_night.bin\", "
                          "shape=box, fillcolor=\"#dcfce7\""));
}

TEST(StoryGraphOutput, TextsAreEscapedAndEveryNodeAndEdgeIsDrawn) {
    story::Graph graph;
    // Built by hand, so that it can hold what the demo does not: markup characters in a title,
    // quotes in an option and a missing script. The third edge closes a circle, which the drawing
    // must lay out without going round forever.
    graph.nodes = {
        {"a", story::NodeKind::Script, "a<&>.bin", {}, story::Read::Unknown, false},
        {"b", story::NodeKind::Choice, "choice", {"\"去\" & <回>"}, story::Read::None, false},
        {"c", story::NodeKind::Script, "gone.bin", {}, story::Read::Unknown, true}};
    graph.edges = {{"a", "b", "", false}, {"b", "c", "entry 2", true}, {"c", "a", "", false}};
    const std::string svg = story::toSvg(graph);
    EXPECT_THAT(svg, HasSubstr(">a&lt;&amp;&gt;.bin</text>"));
    EXPECT_THAT(svg, HasSubstr(">&quot;去&quot; &amp; &lt;回&gt;</text>"));
    EXPECT_THAT(svg, HasSubstr(">(missing)</text>"));
    const auto count = [&](std::string_view what) {
        int n = 0;
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("marker-end="), 3); // the edges, the one back up included
    EXPECT_EQ(count("<g><title>"), 3);
    // Only the edge from b to c is dashed. The count of one also shows that the missing node is
    // not drawn with this dash pattern.
    EXPECT_EQ(count("stroke-dasharray=\"5,4\""), 1);
    const std::string dot = story::toDot(graph);
    // DOT needs other escapes than SVG: inside a quoted label only the quotes get a backslash
    // here, while & and < stay as they are. The line break is written as a backslash and an n, not
    // as a real new line.
    EXPECT_THAT(dot, HasSubstr("\"b\" [label=\"choice\\n\\\"去\\\" & <回>\", shape=diamond"));
    EXPECT_THAT(dot, HasSubstr("\"b\" -> \"c\" [label=\"entry 2\", style=dashed];"));
    EXPECT_THAT(dot, HasSubstr("\"c\" [label=\"gone.bin\\n(missing)\""));
}

// The scratch folder takes the story.svg that the tool writes by a relative path.
class StoryTool : public test::ScratchDir {};

TEST_F(StoryTool, TheKitWritesTheGraphAsSvgOrDot) {
// Adjacent string literals are joined by the compiler, so the folder can stand in the middle of a
// command without building strings at run time.
#define DEMO_GAME TAVOLLE_BINARY_DIR "/game"
    // Each case gives the arguments, the exit status and a text to be found: 0 for success, 1 for
    // input that cannot be read, 2 for wrong usage. The counts of nodes and edges belong to the
    // demo's story and must be updated when it changes.
    const test::KitCase cases[] = {
        {"story graph " DEMO_GAME " --dot", 0, "\"script:day1_night.bin\" -> \"script:day2.bin\";"},
        {"story graph " DEMO_GAME " -o story.svg", 0, "story.svg: 26 nodes, 37 edges"},
        {"story graph nowhere", 1, "no such game folder"},
        {"story graph " DEMO_GAME " --read missing.dat", 1, "cannot read 'missing.dat'"},
        {"story draw", 2, "usage: tavolle-kit story graph"},
    };
#undef DEMO_GAME
    // Must come before the file is read: the second case is the one that writes it.
    test::expectKitRuns(cases);
    const auto svg = readFile("story.svg");
    // The drawing starts directly with its root element, with no XML declaration before it.
    EXPECT_EQ(std::string(svg.begin(), svg.begin() + 4), "<svg");
}

} // namespace
} // namespace tavolle
