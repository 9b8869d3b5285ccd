// The parser's handling of files and tokens, and the compiler's entry points.

#include "tools/scriptc/parser.h"

#include "platform/files.h"

#include <utility>

namespace tavolle::scriptc {

// Drives one compilation from source text to image: compileFile gets the text, compileSource gives
// it to a fresh Parser, and compile parses it, checks the labels and lets code_ finish the image.
// parseFile swaps in a file's tokens and restores the previous ones afterwards, so an included
// file is parsed in the middle of its includer and shares its symbols, labels and code. The token
// helpers work on tokens_ and at_. fail records an error and throws ParseError; the statement loop
// catches it and uses recover to find the next statement.
std::optional<std::string> readSourceFile(const std::filesystem::path& path) {
    const auto bytes = platform::readWholeFileHost(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string describe(const Token& token) {
    if (token.kind == TokenKind::LineEnd || token.kind == TokenKind::End)
        return "the end of the line";
    if (token.kind == TokenKind::String) return "a text";
    return quote(token.text);
}

Parser::Parser(const CompileOptions& options) : options_(options) {}

CompileResult Parser::compile(const std::filesystem::path& path, std::string_view source) {
    // The main file counts as included too, in the same normal form parseInclude uses, so a file
    // that includes it back does not parse it twice.
    included_.insert(path.lexically_normal());
    parseFile(path, source);
    // Can be checked only after the whole parse, because a goto comes before its label.
    for (const auto& [name, label] : labels_)
        if (!label.placed)
            diagnostics_.error(label.firstJump,
                               "label '" + name + "' is never placed after this goto");

    CompileResult result;
    std::string error;
    if (!code_.finish(result.image, error)) diagnostics_.error({keepName(path), 1, 1}, error);
    result.errors = diagnostics_.list();
    result.sceneCount = code_.sceneCount();
    result.lines = code_.lines();
    for (const auto& [name, label] : labels_)
        if (label.placed) result.namedLabels.insert(label.key);
    return result;
}

void Parser::parseFile(const std::filesystem::path& path, std::string_view source) {
    std::vector<Token> tokens = tokenize(source, keepName(path), diagnostics_);
    std::swap(tokens, tokens_);
    const std::size_t savedAt = std::exchange(at_, 0);
    fileStack_.push_back(path);
    parseStatements(false);
    fileStack_.pop_back();
    // parseStatements catches each ParseError itself, so the includer's tokens come back even
    // after errors; swapping keeps references to them valid.
    std::swap(tokens, tokens_);
    at_ = savedAt;
}

const std::string* Parser::keepName(const std::filesystem::path& path) {
    const std::string name = path.lexically_normal().string();
    for (const std::string& kept : fileNames_)
        if (kept == name) return &kept;
    return &fileNames_.emplace_back(name);
}

const Token& Parser::peek(int ahead) const {
    // Past the end this gives the last token again, so looking ahead needs no bounds check;
    // tokens_ must not be empty.
    return tokens_[std::min(at_ + static_cast<std::size_t>(ahead), tokens_.size() - 1)];
}

const Token& Parser::take() {
    const Token& token = tokens_[at_];
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
}

bool Parser::accept(std::string_view symbol) {
    if (!peek().is(symbol)) return false;
    take();
    return true;
}

const Token& Parser::expect(std::string_view symbol, std::string_view what) {
    if (!peek().is(symbol))
        fail(peek().where,
             "expected " + quote(symbol) + " " + std::string(what) + ", not " + describe(peek()));
    return take();
}

const Token& Parser::expectName(std::string_view what) {
    if (peek().kind != TokenKind::Identifier) fail(peek().where, "expected " + std::string(what));
    return take();
}

void Parser::fail(const SourceLocation& where, std::string message) {
    diagnostics_.error(where, std::move(message));
    throw ParseError{};
}

void Parser::skipLineEnds() {
    while (peek().kind == TokenKind::LineEnd || peek().is(";"))
        take();
}

void Parser::recover() {
    // Skips the rest of the statement: to the end of its line, or past a block it opened,
    // but not past the brace that closes the block it is in.
    int depth = 0;
    while (peek().kind != TokenKind::End) {
        const Token& token = peek();
        if (depth == 0 && token.kind == TokenKind::LineEnd) {
            take();
            return;
        }
        if (token.is("{")) ++depth;
        if (token.is("}")) {
            if (depth == 0) return;
            // With '{ a { b } c }' depth goes 1, 2, 1, 0, and the last brace is taken too.
            if (--depth == 0) {
                take();
                return;
            }
        }
        take();
    }
}

CompileResult compileSource(const std::filesystem::path& fileName, std::string_view source,
                            const CompileOptions& options) {
    return Parser(options).compile(fileName, source);
}

CompileResult compileFile(const std::filesystem::path& path, const CompileOptions& options) {
    const auto source = options.readFile ? options.readFile(path) : readSourceFile(path);
    if (!source) {
        CompileResult result;
        result.errors.push_back({path.string(), 0, 0, "cannot read the file"});
        return result;
    }
    return compileSource(path, *source, options);
}

} // namespace tavolle::scriptc
