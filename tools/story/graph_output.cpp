// The story's graph written out: DOT for other tools, and an SVG drawn here, with the nodes
// in rows by their distance from the start (the title screen, else the nodes nothing leads
// to) and the edges as curves.

#include "tools/story/story_graph.h"

#include <algorithm>
#include <map>
#include <queue>
#include <sstream>

namespace tavolle::story {
namespace {

// Makes text fit for a quoted DOT string or, with xml set, for SVG text and attributes. It goes
// over the input once and never over its own output, so an ampersand it adds is not escaped again.
// The characters it looks for are all ASCII, so UTF-8 text passes through unchanged.
std::string escaped(std::string_view text, bool xml) {
    std::string out;
    for (char c : text) {
        if (xml && c == '&')
            out += "&amp;";
        else if (xml && c == '<')
            out += "&lt;";
        else if (xml && c == '>')
            out += "&gt;";
        else if (c == '"')
            out += xml ? "&quot;" : "\\\"";
        else if (!xml && c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

struct Style {
    const char* shape; // DOT
    const char* fill;
    const char* stroke;
};

// Scripts, and any kind without a case of its own, get the plain white box at the end.
Style styleOf(const Node& n) {
    switch (n.kind) {
    case NodeKind::Title:
        return {"house", "#fde68a", "#92400e"};
    case NodeKind::Choice:
        return {"diamond", "#ede9fe", "#5b21b6"};
    case NodeKind::Map:
        return {"folder", "#dbeafe", "#1e40af"};
    case NodeKind::Event:
        return {"box", "#fce7f3", "#9d174d"};
    case NodeKind::Ending:
        return {"doubleoctagon", "#fee2e2", "#991b1b"};
    case NodeKind::Script:
        break;
    }
    return {"box", "#ffffff", "#374151"};
}

// Read parts are green: all of it dark, some of it light.
const char* fillOf(const Node& n) {
    // A missing node is grey whatever its read state says.
    if (n.missing) return "#e5e7eb";
    switch (n.read) {
    case Read::All:
        return "#86efac";
    case Read::Partly:
        return "#dcfce7";
    case Read::None:
    case Read::Unknown:
        break;
    }
    // Unread parts, and those whose state is unknown, keep the colour of their kind. The outline
    // comes from the kind in every case, so a fully read ending is green inside a red line.
    return styleOf(n).fill;
}

// The width of a line at 12 pixels: wide characters take a whole em.
int textWidth(std::string_view utf8) {
    // An estimate without font data: "ab中" gives 7 + 7 + 13 = 27. Continuation bytes (0x80 to
    // 0xBF) add nothing, so a character counts once however many bytes it has.
    int width = 0;
    for (unsigned char c : utf8)
        if (c < 0x80)
            width += 7;
        else if (c >= 0xC0)
            width += 13; // the first byte of a wide character
    return width;
}

} // namespace

// Writes the nodes and then the edges in the graph's order, and leaves the layout to the tool that
// reads the DOT.
std::string toDot(const Graph& graph) {
    std::ostringstream out;
    out << "digraph story {\n  node [fontname=\"sans-serif\", fontsize=11, style=filled];\n";
    for (const Node& n : graph.nodes) {
        std::string label = escaped(n.label, false);
        // The line break is added after escaping; otherwise its backslash would be doubled and
        // show up as text.
        for (const std::string& line : n.lines)
            label += "\\n" + escaped(line, false);
        if (n.missing) label += "\\n(missing)";
        out << "  \"" << n.id << "\" [label=\"" << label << "\", shape=" << styleOf(n).shape
            << ", fillcolor=\"" << fillOf(n) << "\", color=\"" << styleOf(n).stroke << "\"];\n";
    }
    for (const Edge& e : graph.edges) {
        out << "  \"" << e.from << "\" -> \"" << e.to << "\"";
        std::string attributes;
        if (!e.label.empty()) attributes += "label=\"" + escaped(e.label, false) + "\"";
        // The comma is needed only behind a label. An edge with neither label nor dashes gets no
        // brackets at all.
        if (e.dashed) attributes += std::string(attributes.empty() ? "" : ", ") + "style=dashed";
        if (!attributes.empty()) out << " [" << attributes << "]";
        out << ";\n";
    }
    out << "}\n";
    return out.str();
}

// Works in four steps: give each node a row, measure the nodes, place them row by row, then write
// edges and nodes. Every edge must name nodes of the graph, since index.at throws for an unknown
// id.
std::string toSvg(const Graph& graph) {
    constexpr int kMargin = 20, kGap = 24, kRowGap = 70, kLine = 16, kPad = 10;
    const std::size_t count = graph.nodes.size();
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < count; ++i)
        index[graph.nodes[i].id] = i;
    // Two edges between the same nodes are both listed and both counted, so the counts agree with
    // the lists when they are taken down again below.
    std::vector<std::vector<std::size_t>> next(count);
    std::vector<int> incoming(count, 0);
    for (const Edge& e : graph.edges) {
        next[index.at(e.from)].push_back(index.at(e.to));
        ++incoming[index.at(e.to)];
    }

    // Rows: the longest way from the start (the title screen first, then whatever nothing
    // leads to), over the edges that do not lead back to a node on the way there; so the
    // story reads downwards, and a return to the title goes back up.
    std::vector<int> state(count, 0); // 0 unseen, 1 on the way, 2 done
    std::vector<std::vector<std::size_t>> forward(count);
    std::vector<int> incomingForward(count, 0);
    // A depth-first walk with its own stack, so a long story cannot exhaust the call stack. Each
    // entry holds a node and the number of its next edge to follow.
    const auto visit = [&](std::size_t root) {
        if (state[root]) return;
        std::vector<std::pair<std::size_t, std::size_t>> path{{root, 0}};
        state[root] = 1;
        while (!path.empty()) {
            // These refer into the stack and go stale when push_back grows it. So k is advanced
            // before the push, and neither is used after it.
            auto& [n, k] = path.back();
            if (k == next[n].size()) {
                state[n] = 2;
                path.pop_back();
                continue;
            }
            const std::size_t m = next[n][k++];
            // In title -> a -> b -> title the last edge is dropped here, which leaves rows 0, 1
            // and 2. An edge to a finished node stays, as it cannot close a circle. So the forward
            // edges have no cycles, which the ranking below needs.
            if (state[m] == 1) continue; // back up the way: drawn, but not ranked by
            forward[n].push_back(m);
            ++incomingForward[m];
            if (state[m] == 0) {
                state[m] = 1;
                path.push_back({m, 0});
            }
        }
    };
    // The order of the roots decides which edge of a circle counts as the way back. Starting at
    // the title makes that the edge returning to it.
    if (const auto title = index.find("title"); title != index.end()) visit(title->second);
    for (std::size_t i = 0; i < count; ++i)
        if (incoming[i] == 0) visit(i);
    // Picks up circles that no root leads to; nodes already seen return at once.
    for (std::size_t i = 0; i < count; ++i)
        visit(i);
    std::vector<int> row(count, 0);
    // A node joins the queue only when all its forward edges have been counted, so its row is
    // final by then. With a -> b, b -> c and a -> c, c first gets row 1 from a and then row 2 from
    // b.
    std::queue<std::size_t> queue;
    for (std::size_t i = 0; i < count; ++i)
        if (incomingForward[i] == 0) queue.push(i);
    while (!queue.empty()) {
        const std::size_t n = queue.front();
        queue.pop();
        for (std::size_t m : forward[n]) {
            row[m] = std::max(row[m], row[n] + 1);
            if (--incomingForward[m] == 0) queue.push(m);
        }
    }

    // Sizes, then each row laid out left to right and centred.
    std::vector<int> width(count), height(count), x(count), y(count);
    int rows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Node& n = graph.nodes[i];
        int w = textWidth(n.label);
        for (const std::string& line : n.lines)
            w = std::max(w, textWidth(line));
        // A widest line of 27 gives a box 47 wide. A label with two lines below it gives a height
        // of 16 * 3 + 10 = 58.
        width[i] = w + 2 * kPad;
        height[i] = kLine * static_cast<int>(1 + n.lines.size() + (n.missing ? 1 : 0)) + kPad;
        rows = std::max(rows, row[i] + 1);
    }
    std::vector<int> rowWidth(rows, 0), rowHeight(rows, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Adds a gap behind every node, the last one too; the centring below takes that one back.
        rowWidth[row[i]] += width[i] + kGap;
        rowHeight[row[i]] = std::max(rowHeight[row[i]], height[i]);
    }
    const int totalWidth = *std::max_element(rowWidth.begin(), rowWidth.end()) + 2 * kMargin;
    // Each row starts below the tallest node of the row above: with a first row 26 high the second
    // starts at 20 + 26 + 70 = 116.
    std::vector<int> rowTop(rows, kMargin);
    for (int r = 1; r < rows; ++r)
        rowTop[r] = rowTop[r - 1] + rowHeight[r - 1] + kRowGap;
    // Row by row, each node goes under the middle of the nodes that lead to it, which keeps
    // the edges short and their crossings few.
    std::vector<std::vector<std::size_t>> members(rows);
    for (std::size_t i = 0; i < count; ++i)
        members[row[i]].push_back(i);
    // Only nodes in higher rows are kept. Their x is already set when a row is laid out, because
    // the rows are done from the top down.
    std::vector<std::vector<std::size_t>> before(count);
    for (std::size_t n = 0; n < count; ++n)
        for (std::size_t m : next[n])
            if (row[n] < row[m]) before[m].push_back(n);
    for (int r = 0; r < rows; ++r) {
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t k = 0; k < members[r].size(); ++k) {
            const std::size_t i = members[r][k];
            double sum = 0;
            for (std::size_t p : before[i])
                sum += x[p] + width[p] / 2.0;
            // The key is the mean centre of the nodes above: centres at 100 and 200 give 150. It
            // only sets the order, as the nodes are then packed side by side. A node with nothing
            // above gets a huge key and goes to the right end, in the graph's order.
            order.push_back({before[i].empty() ? 1e9 + static_cast<double>(k)
                                               : sum / static_cast<double>(before[i].size()),
                             i});
        }
        // Stable, so nodes with equal keys keep the graph's order and the same graph gives the
        // same picture.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Nodes 50 and 70 wide make a row width of 168. If that is the widest row, the total is
        // 208 and the row starts at (208 - 168 + 24) / 2 = 32, with 32 left over on the right as
        // well.
        int at = (totalWidth - rowWidth[r] + kGap) / 2;
        for (const auto& [key, i] : order) {
            x[i] = at;
            y[i] = rowTop[r];
            at += width[i] + kGap;
        }
    }
    const int totalHeight = rowTop[rows - 1] + rowHeight[rows - 1] + kMargin;

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << totalWidth << "\" height=\""
        << totalHeight << "\" viewBox=\"0 0 " << totalWidth << ' ' << totalHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
           "markerWidth=\"7\" markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 "
           "z\" fill=\"#6b7280\"/></marker></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#f9fafb\"/>\n";
    // Edges are written before the nodes, since SVG paints in order and the boxes should cover the
    // lines.
    for (const Edge& e : graph.edges) {
        const std::size_t a = index.at(e.from), b = index.at(e.to);
        const int x1 = x[a] + width[a] / 2, x2 = x[b] + width[b] / 2;
        int y1 = y[a] + height[a], y2 = y[b];
        std::ostringstream path;
        if (row[b] > row[a]) {
            // The control points lie straight below the start and straight above the end, so the
            // curve leaves and arrives vertically. From y 46 to y 116 the bend is 35 and both
            // points are at 81.
            const int bend = (y2 - y1) / 2;
            path << "M" << x1 << ',' << y1 << " C" << x1 << ',' << y1 + bend << ' ' << x2 << ','
                 << y2 - bend << ' ' << x2 << ',' << y2;
        } else { // back up (or along) the rows: round the right-hand side
            y1 = y[a] + height[a] / 2;
            y2 = y[b] + height[b] / 2;
            const int xa = x[a] + width[a], xb = x[b] + width[b];
            // The further back an edge leads, the wider it swings, which keeps such edges apart.
            // Right edges at 150 and 200, three rows apart, give 200 + 40 + 30 = 270.
            const int out_ = std::max(xa, xb) + 40 + 10 * std::abs(row[a] - row[b]);
            path << "M" << xa << ',' << y1 << " C" << out_ << ',' << y1 << ' ' << out_ << ',' << y2
                 << ' ' << xb << ',' << y2;
        }
        out << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"#6b7280\""
            << (e.dashed ? " stroke-dasharray=\"5,4\"" : "") << " marker-end=\"url(#arrow)\"/>\n";
        // A label sits just above the end it leads to, where edges do not crowd.
        if (!e.label.empty()) {
            // For an edge that does not lead down, the label goes midway between the two nodes
            // instead.
            const bool down = row[b] > row[a];
            out << "<text x=\"" << (down ? x2 : (x1 + x2) / 2 + 4) << "\" y=\""
                << (down ? y2 - 5 : (y1 + y2) / 2) << "\" font-size=\"10\" fill=\"#4b5563\""
                << (down ? " text-anchor=\"middle\"" : "") << ">" << escaped(e.label, true)
                << "</text>\n";
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Node& n = graph.nodes[i];
        const Style style = styleOf(n);
        const int radius = n.kind == NodeKind::Choice ? 12 : n.kind == NodeKind::Script ? 3 : 8;
        // The title element holds the node's id, which browsers show when the pointer rests on the
        // box.
        out << "<g><title>" << escaped(n.id, true) << "</title><rect x=\"" << x[i] << "\" y=\""
            << y[i] << "\" width=\"" << width[i] << "\" height=\"" << height[i] << "\" rx=\""
            << radius << "\" fill=\"" << fillOf(n) << "\" stroke=\"" << style.stroke << "\""
            << (n.missing ? " stroke-dasharray=\"3,3\"" : "") << "/>\n";
        // The y of SVG text is its baseline: 17 below the top of the box for the first line, then
        // 16 more for each further one.
        int line = y[i] + kPad / 2 + 12;
        const auto text = [&](std::string_view t, bool bold) {
            out << "<text x=\"" << x[i] + kPad << "\" y=\"" << line << "\""
                << (bold ? " font-weight=\"bold\"" : "") << ">" << escaped(t, true) << "</text>\n";
            line += kLine;
        };
        text(n.label, n.kind != NodeKind::Choice);
        for (const std::string& l : n.lines)
            text(l, false);
        // This is the extra line that the height above allows for; the lines written here and
        // those counted there must stay the same.
        if (n.missing) text("(missing)", false);
        out << "</g>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace tavolle::story
