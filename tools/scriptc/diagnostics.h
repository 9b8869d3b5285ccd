#pragma once
// Where a piece of source text is, and what the compiler has to say about it.

#include <string>
#include <string_view>
#include <vector>

namespace tavolle::scriptc {

struct SourceLocation {
    const std::string* file = nullptr; // the name errors show; owned by the compiler
    int line = 1;                      // from 1
    int column = 1;                    // from 1, in characters
};

struct Diagnostic {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;

    // "file:line:column: error: message"
    std::string format() const;
};

class Diagnostics {
  public:
    // A compilation gives up after this many errors.
    static constexpr std::size_t kLimit = 20;

    void error(const SourceLocation& where, std::string message);
    bool any() const { return !list_.empty(); }
    bool full() const { return list_.size() >= kLimit; }
    const std::vector<Diagnostic>& list() const { return list_; }

  private:
    std::vector<Diagnostic> list_;
};

// 'text', for naming words and characters in messages.
std::string quote(std::string_view text);

} // namespace tavolle::scriptc
