#pragma once
// Strict reading of TOML sources written by authors. Every problem names its source, line and
// column; reading goes on after a problem where it can, so one run reports as many as it can.
// A key that nobody asked for is reported when its table has been read, so a misspelt key is
// an error rather than a quiet default.

#include <toml++/toml.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::toml_reader {

class Problems {
  public:
    Problems(std::string source, std::vector<std::string>& out)
        : source_(std::move(source)), out_(out) {}

    void at(const toml::node& node, const std::string& message) { at(node.source(), message); }
    void at(const toml::source_region& where, const std::string& message);
    void general(const std::string& message) { out_.push_back(source_ + ": " + message); }
    std::size_t count() const { return out_.size(); }
    const std::string& source() const { return source_; }

  private:
    std::string source_;
    std::vector<std::string>& out_;
};

// The document, or nullopt with its syntax error reported.
[[nodiscard]] std::optional<toml::table> parseDocument(std::string_view text, Problems& problems);

class Fields {
  public:
    // `what` names the table in messages ("a track"). In `substitute` mode every "$" of a text
    // is replaced by the given word, and "$1" .. "$9" by its parts between "|" (for recipes
    // that repeat one description over a list: "1|要存档吗？" gives "$1" = "1", "$2" = ...).
    Fields(const toml::table& table, std::string what, Problems& problems,
           std::string substitute = {});
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;
    ~Fields(); // reports the keys nobody asked for

    const toml::node* node(std::string_view key);
    bool has(std::string_view key) const { return table_.contains(key); }
    const toml::table& table() const { return table_; }
    Problems& problems() { return problems_; }
    const std::string& substitute() const { return substitute_; }
    // Marks a key as known without reading it.
    void accept(std::string_view key) { used_.emplace(key); }

    std::optional<long long> integer(std::string_view key, long long min, long long max);
    long long integer(std::string_view key, long long fallback, long long min, long long max) {
        return integer(key, min, max).value_or(fallback);
    }
    std::optional<long long> integerOf(const toml::node& node, const std::string& name,
                                       long long min, long long max);
    // A whole or decimal number (in substitute mode also a text that reads as one, such as "$").
    std::optional<double> number(std::string_view key, double min, double max);
    double number(std::string_view key, double fallback, double min, double max) {
        return number(key, min, max).value_or(fallback);
    }
    std::optional<double> numberOf(const toml::node& node, const std::string& name, double min,
                                   double max);
    std::optional<bool> boolean(std::string_view key);
    // A text (UTF-8), "$" replaced in substitute mode.
    std::optional<std::string> text(std::string_view key);
    std::optional<std::string> textOf(const toml::node& node, const std::string& name);
    // A text converted to GBK that fits `maxBytes`.
    std::optional<std::string> gbkText(std::string_view key, std::size_t maxBytes);
    // A list of numbers, count in minCount..maxCount.
    std::optional<std::vector<double>> numbers(std::string_view key, std::size_t minCount,
                                               std::size_t maxCount, double min, double max);
    std::optional<std::vector<long long>> integers(std::string_view key, std::size_t minCount,
                                                   std::size_t maxCount, long long min,
                                                   long long max);
    // A list of texts.
    std::optional<std::vector<std::string>> texts(std::string_view key);
    // The tables of a list of tables, at most maxCount (more is reported).
    std::vector<const toml::table*> tables(std::string_view key,
                                           std::size_t maxCount = std::size_t(-1));
    const toml::table* subtable(std::string_view key);

  private:
    std::string substituted(const std::string& text) const;
    template <class T>
    std::optional<T> numberFromText(const toml::node& node, const std::string& name, T min, T max);
    template <class T>
    std::optional<T> inRange(const toml::node& node, const std::string& name, T value, T min,
                             T max);
    const toml::array* list(std::string_view key, std::size_t minCount, std::size_t maxCount);

    const toml::table& table_;
    std::string what_;
    Problems& problems_;
    std::string substitute_;
    std::set<std::string, std::less<>> used_;
};

} // namespace tavolle::toml_reader
