/*
 * Turns TOML text into checked values, collecting errors as messages rather than throwing them at
 * the caller. parseDocument yields the root table, and a Fields object is then laid over one table
 * and asked for keys by name. The keyed readers fetch through node(), which also records the key
 * as known, and the scalar checks sit in the "Of" methods so that list items pass through the same
 * ones. An empty result means either an absent key, which is silent, or a bad value, which has
 * already been reported. The destructor compares the recorded keys with the table's, so it must
 * run after the last read and while the document still exists.
 */
#include "tools/toml_reader/toml_reader.h"

#include "platform/gbk.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tavolle::toml_reader {

void Problems::at(const toml::source_region& where, const std::string& message) {
    out_.push_back(source_ + ":" + std::to_string(where.begin.line) + ":" +
                   std::to_string(where.begin.column) + ": " + message);
}

std::optional<toml::table> parseDocument(std::string_view text, Problems& problems) {
    try {
        // The source name passed here is also stored in the parsed nodes' regions. A syntax error
        // ends the parse at once, so it yields a single problem and no partial table.
        return toml::parse(text, problems.source());
    } catch (const toml::parse_error& error) {
        problems.at(error.source(), std::string(error.description()));
        return std::nullopt;
    }
}

// The table and the Problems object are held by reference and must outlive this object. An empty
// substitute switches substitute mode off.
Fields::Fields(const toml::table& table, std::string what, Problems& problems,
               std::string substitute)
    : table_(table), what_(std::move(what)), problems_(problems),
      substitute_(std::move(substitute)) {}

// These reports come only at destruction, so a caller that tests problems.count() earlier misses
// them. A reader that leaves early, before asking for its remaining keys, gets those reported as
// unknown too, unless it marks them with accept().
Fields::~Fields() {
    for (const auto& [key, node] : table_)
        if (!used_.contains(key.str()))
            problems_.at(node, "unknown key '" + std::string(key.str()) + "' in " + what_);
}

// The key is recorded even when the table lacks it, and asking twice is harmless. Reading through
// table() or has() records nothing, so such keys still need accept().
const toml::node* Fields::node(std::string_view key) {
    used_.emplace(key);
    return table_.get(key);
}

// In substitute mode a number may be written as a text that reads as one after the
// substitution ("$", "$2").
template <class T>
std::optional<T> Fields::numberFromText(const toml::node& n, const std::string& name, T min,
                                        T max) {
    // The substitution happens inside textOf, before the digits are read: with the word "7|40",
    // the text "$2" becomes "40" and is then range-checked as 40.
    const auto text = textOf(n, name);
    T parsed = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), parsed).ec != std::errc()) {
        problems_.at(n, name + " must be a number");
        return std::nullopt;
    }
    return inRange(n, name, parsed, min, max);
}

template <class T>
std::optional<T> Fields::inRange(const toml::node& n, const std::string& name, T value, T min,
                                 T max) {
    // Both bounds are allowed. Written as a positive test, so a NaN that came from a text fails it
    // and is reported.
    if (value >= min && value <= max) return value;
    std::ostringstream message;
    message << name << " is " << value << "; it must lie in " << min << ".." << max;
    problems_.at(n, message.str());
    return std::nullopt;
}

// An absent key gives nullopt without a message, leaving it to the caller whether the key is
// required. The overload with a fallback returns that fallback for a bad value as well, so only
// the problem list tells the two apart.
std::optional<long long> Fields::integer(std::string_view key, long long min, long long max) {
    const toml::node* n = node(key);
    return n ? integerOf(*n, std::string(key), min, max) : std::nullopt;
}

std::optional<long long> Fields::integerOf(const toml::node& n, const std::string& name,
                                           long long min, long long max) {
    // Outside substitute mode a quoted number such as "5" falls through to the kind check below
    // and is refused.
    if (n.is_string() && !substitute_.empty()) return numberFromText<long long>(n, name, min, max);
    const auto value = n.value<std::int64_t>();
    // value() converts between kinds where it can, so 2.0 would come back as 2; is_integer() keeps
    // the field to numbers written whole.
    if (!n.is_integer() || !value) {
        problems_.at(n, name + " must be a whole number");
        return std::nullopt;
    }
    return inRange<long long>(n, name, *value, min, max);
}

std::optional<double> Fields::number(std::string_view key, double min, double max) {
    const toml::node* n = node(key);
    return n ? numberOf(*n, std::string(key), min, max) : std::nullopt;
}

std::optional<double> Fields::numberOf(const toml::node& n, const std::string& name, double min,
                                       double max) {
    if (n.is_string() && !substitute_.empty()) return numberFromText<double>(n, name, min, max);
    const auto value = n.value<double>();
    // Whole numbers are welcome here, so 3 reads as 3.0. TOML also has inf and nan as floats, and
    // isfinite turns them away before the range check.
    if (!(n.is_integer() || n.is_floating_point()) || !value || !std::isfinite(*value)) {
        problems_.at(n, name + " must be a number");
        return std::nullopt;
    }
    return inRange(n, name, *value, min, max);
}

std::optional<bool> Fields::boolean(std::string_view key) {
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    if (!n->is_boolean()) {
        problems_.at(*n, std::string(key) + " must be true or false");
        return std::nullopt;
    }
    return n->value<bool>();
}

std::optional<std::string> Fields::text(std::string_view key) {
    const toml::node* n = node(key);
    return n ? textOf(*n, std::string(key)) : std::nullopt;
}

std::optional<std::string> Fields::textOf(const toml::node& n, const std::string& name) {
    auto value = n.value<std::string>();
    if (!n.is_string() || !value) {
        problems_.at(n, name + " must be a text in double quotes");
        return std::nullopt;
    }
    // Done here so that plain texts, list items, GBK texts and numbers written as texts all see
    // the replaced form.
    if (!substitute_.empty()) *value = substituted(*value);
    return value;
}

std::string Fields::substituted(const std::string& text) const {
    // The word's parts, split at "|": "$1" is the first.
    std::vector<std::string> parts;
    // For "1|yes" the first bar is at 1, giving "1"; the search resumes at 2, finds no bar and
    // takes "yes" as the last part. A word without a bar is one part, so "$1" equals "$".
    for (std::size_t start = 0;;) {
        const std::size_t bar = substitute_.find('|', start);
        parts.push_back(
            substitute_.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            out.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // The increment steps over the digit, so it is not copied as well. Only one digit is
            // taken: "$12" is part 1 followed by "2". A part the word lacks, such as "$3" of
            // "1|yes", adds nothing.
            const std::size_t part = std::size_t(text[++i] - '1');
            if (part < parts.size()) out += parts[part];
        } else {
            // A "$" at the end or before anything but 1 to 9 stands for the whole word, bars
            // included.
            out += substitute_;
        }
    }
    return out;
}

std::optional<std::string> Fields::gbkText(std::string_view key, std::size_t maxBytes) {
    const toml::node* n = node(key);
    if (!n) return std::nullopt;
    auto utf8 = textOf(*n, std::string(key));
    if (!utf8) return std::nullopt;
    auto gbk = platform::utf8ToGbk(*utf8);
    if (!gbk) {
        problems_.at(*n,
                     std::string(key) + " '" + *utf8 + "' holds a character that GBK cannot write");
        return std::nullopt;
    }
    // The limit is measured after substitution and conversion, because GBK and UTF-8 lengths
    // differ: two Chinese characters take 4 bytes in GBK but 6 in UTF-8. Exactly maxBytes is
    // accepted, with no room counted for a terminating zero.
    if (gbk->size() > maxBytes) {
        problems_.at(*n, std::string(key) + " '" + *utf8 + "' is " + std::to_string(gbk->size()) +
                             " bytes in GBK; the field holds " + std::to_string(maxBytes));
        return std::nullopt;
    }
    return gbk;
}

const toml::array* Fields::list(std::string_view key, std::size_t minCount, std::size_t maxCount) {
    const toml::node* n = node(key);
    if (!n) return nullptr;
    const toml::array* array = n->as_array();
    if (!array) {
        problems_.at(*n, std::string(key) + " must be a list in square brackets");
        return nullptr;
    }
    // A list of the wrong length is refused whole, so callers may index up to minCount without
    // checking.
    if (array->size() < minCount || array->size() > maxCount) {
        problems_.at(*n, std::string(key) + " has " + std::to_string(array->size()) +
                             " values; it takes " +
                             (minCount == maxCount
                                  ? std::to_string(minCount)
                                  : std::to_string(minCount) + " to " + std::to_string(maxCount)));
        return nullptr;
    }
    return array;
}

namespace {

// Every item of the list as `read` reads it (given the item and its name for messages);
// nullopt when there is no list or an item is wrong.
template <class T, class Read>
std::optional<std::vector<T>> eachItem(const toml::array* array, std::string_view key, Read read) {
    // A null list was either absent or already reported by list(), so nothing is added here.
    if (!array) return std::nullopt;
    const std::string name = "each value of " + std::string(key);
    std::vector<T> values;
    for (const toml::node& item : *array) {
        std::optional<T> v = read(item, name);
        // Stops at the first bad item, which `read` has reported; skipping it would shift later
        // values to wrong positions.
        if (!v) return std::nullopt;
        values.push_back(std::move(*v));
    }
    return values;
}

} // namespace

std::optional<std::vector<double>> Fields::numbers(std::string_view key, std::size_t minCount,
                                                   std::size_t maxCount, double min, double max) {
    return eachItem<double>(list(key, minCount, maxCount), key,
                            [&](const toml::node& item, const std::string& name) {
                                return numberOf(item, name, min, max);
                            });
}

std::optional<std::vector<long long>> Fields::integers(std::string_view key, std::size_t minCount,
                                                       std::size_t maxCount, long long min,
                                                       long long max) {
    return eachItem<long long>(list(key, minCount, maxCount), key,
                               [&](const toml::node& item, const std::string& name) {
                                   return integerOf(item, name, min, max);
                               });
}

std::optional<std::vector<std::string>> Fields::texts(std::string_view key) {
    // No length limit applies, and an empty list gives an empty vector, distinct from the nullopt
    // of an absent key.
    return eachItem<std::string>(
        list(key, 0, std::size_t(-1)), key,
        [&](const toml::node& item, const std::string& name) { return textOf(item, name); });
}

std::vector<const toml::table*> Fields::tables(std::string_view key, std::size_t maxCount) {
    std::vector<const toml::table*> out;
    const toml::node* n = node(key);
    if (!n) return out;
    const toml::array* array = n->as_array();
    if (!array) {
        problems_.at(*n, std::string(key) + " must be a list of tables");
        return out;
    }
    // Too many entries is reported, but the loop still visits all of them so that wrong kinds
    // further on are reported too; the surplus is cut afterwards.
    if (array->size() > maxCount)
        problems_.at(*n, std::string(key) + " holds at most " + std::to_string(maxCount));
    for (const toml::node& item : *array) {
        if (const toml::table* t = item.as_table())
            out.push_back(t);
        else
            problems_.at(item, "each of " + std::string(key) + " must be a table");
    }
    if (out.size() > maxCount) out.resize(maxCount);
    return out;
}

// Only the key itself counts as known here. The keys inside are checked once the caller lays
// another Fields over the returned table, which still belongs to the document.
const toml::table* Fields::subtable(std::string_view key) {
    const toml::node* n = node(key);
    if (!n) return nullptr;
    if (const toml::table* t = n->as_table()) return t;
    problems_.at(*n, std::string(key) + " must be a table { ... }");
    return nullptr;
}

} // namespace tavolle::toml_reader
