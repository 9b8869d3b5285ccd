#pragma once
// The parser of the script language. It reads one statement at a time and emits its code
// straight away; only expressions are built as trees first (expression.h). Internal to the
// compiler.

#include "script/command_table.h"
#include "tools/scriptc/code_builder.h"
#include "tools/scriptc/compiler.h"
#include "tools/scriptc/diagnostics.h"
#include "tools/scriptc/expression.h"
#include "tools/scriptc/lexer.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavolle::scriptc {

// Keeps a counter raised while something nested is being read, however it is left.
struct Nesting {
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
};

// What a name stands for.
struct Symbol {
    enum class Kind { Number, String, Variable, GameVariable, SystemVariable, Speaker };
    Kind kind = Kind::Number;
    std::int32_t value = 0; // the number, variable number or speaker slot
    std::string text;       // the string, or the speaker's name (GBK)
    SourceLocation where;
};

class Parser {
  public:
    // How deeply blocks and expressions may nest, and how deep an expression's tree may
    // grow; deeper is surely a mistake, and would only exhaust the stack.
    static constexpr int kMaxNesting = 200;
    static constexpr int kMaxExpressionDepth = 1000;

    explicit Parser(const CompileOptions& options);

    // Compiles the file `path` whose text is `source`.
    CompileResult compile(const std::filesystem::path& path, std::string_view source);

  private:
    struct ParseError {}; // thrown to abandon a statement after its error has been reported

    struct LabelState {
        std::int32_t key = 0;
        bool placed = false;
        SourceLocation firstJump;
    };
    struct Loop {
        int id;
        std::int32_t breakLabel;
    };

    // Files and tokens.
    void parseFile(const std::filesystem::path& path, std::string_view source);
    const std::string* keepName(const std::filesystem::path& path);
    const Token& peek(int ahead = 0) const;
    const Token& take();
    bool accept(std::string_view symbol);
    const Token& expect(std::string_view symbol, std::string_view what);
    const Token& expectName(std::string_view what);
    [[noreturn]] void fail(const SourceLocation& where, std::string message);
    void skipLineEnds();
    void recover();

    // Statements (parser_statements.cpp).
    using StatementParser = void (Parser::*)();
    static StatementParser statementParser(std::string_view word);
    void parseStatements(bool inBlock);
    void parseStatement();
    void endStatement();
    void parseBlock();
    void parseConst();
    void parseInclude();
    void parseVariableDeclaration();
    void parseAlias();
    void parseSpeaker();
    void parseEntry();
    void parseHalt();
    void parseLabel();
    void parseGoto();
    void parseIf();
    void parseLoop();
    void emitRepeat(int loop);
    void parseBreakContinue();
    void parseChoice();
    void parseSwitch();
    void parseMessage(const Symbol* speaker, const SourceLocation& where);
    void parseAssignment();
    void declare(const Token& name, Symbol symbol);
    void emitDispatchTest(const std::vector<std::int32_t>& values);

    // Expressions (parser_expressions.cpp).
    Expr parseExpression();
    Expr parseBinary(int level);
    Expr parseUnary();
    Expr parsePrimary();
    Expr parseCall(const Token& name);
    std::vector<Expr> parseArguments();
    Expr parseIndexed(const Token& keyword);
    std::int32_t parseConstant(std::string_view what);
    Expr parseStringArgument(std::string_view what);
    Expr checkedCall(const CommandInfo& command, std::vector<Expr> arguments,
                     const SourceLocation& where);
    void requireNumber(const Expr& expr);
    const Symbol* findSymbol(std::string_view name) const;

    const CompileOptions& options_;
    Diagnostics diagnostics_;
    CodeBuilder code_;
    std::map<std::string, Symbol, std::less<>> symbols_;
    std::map<std::string, LabelState, std::less<>> labels_;
    std::vector<Loop> loops_;
    std::set<std::filesystem::path> included_;
    std::vector<std::filesystem::path> fileStack_;
    std::deque<std::string> fileNames_; // stable storage for SourceLocation::file
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int blockDepth_ = 0;
    int expressionDepth_ = 0;
};

// How a token is named in messages: 'word', "a text" or "the end of the line".
std::string describe(const Token& token);

// "unknown command 'x'", with the nearest command name as a suggestion.
std::string unknownCommandMessage(std::string_view name);

// Reads a whole file from disk.
[[nodiscard]] std::optional<std::string> readSourceFile(const std::filesystem::path& path);

} // namespace tavolle::scriptc
