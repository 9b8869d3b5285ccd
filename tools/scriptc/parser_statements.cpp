// Statements: declarations, story lines, control flow and the choice menu. Each statement
// emits its code as soon as it is read. The machine only jumps forward, so every branch is a
// forward jump to a label, and every repetition seeks back to an entry marker (command 95).

#include "tools/scriptc/parser.h"

#include "platform/gbk.h"
#include "script/opcodes.h"

#include <algorithm>
#include <array>

namespace tavolle::scriptc {

// The statements that start with a word of the language, and what reads each.
Parser::StatementParser Parser::statementParser(std::string_view word) {
    // Also the list of words that declare refuses as names, together with kOtherWords. Two pairs
    // share a parser, which looks at its own keyword again to tell them apart. A word that is not
    // here gives null.
    static constexpr std::pair<std::string_view, StatementParser> kStatements[] = {
        {"alias", &Parser::parseAlias},
        {"break", &Parser::parseBreakContinue},
        {"choice", &Parser::parseChoice},
        {"const", &Parser::parseConst},
        {"continue", &Parser::parseBreakContinue},
        {"entry", &Parser::parseEntry},
        {"goto", &Parser::parseGoto},
        {"halt", &Parser::parseHalt},
        {"if", &Parser::parseIf},
        {"include", &Parser::parseInclude},
        {"label", &Parser::parseLabel},
        {"loop", &Parser::parseLoop},
        {"speaker", &Parser::parseSpeaker},
        {"switch", &Parser::parseSwitch},
        {"var", &Parser::parseVariableDeclaration},
        {"while", &Parser::parseLoop},
    };
    for (const auto& [name, parse] : kStatements)
        if (name == word) return parse;
    return nullptr;
}

namespace {

// Words of the language that do not start a statement of their own.
constexpr std::array<std::string_view, 6> kOtherWords = {"case", "elif",   "else",
                                                         "game", "system", "voice"};

// Narration: the speaker slot of "all other text", with no name and no face.
constexpr std::int32_t kNarrationSlot = 11;
constexpr std::int32_t kNoFace = -1;

// The compiler's temporary that holds the value a choice or switch dispatches on.
constexpr int kDispatchSlot = 0;

// The characters of a voice name. parseMessage uses the same test on the name and on the first
// character of the text, because that is where the name ends.
bool isVoiceCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

} // namespace

// Runs statements until the end of the file or, in a block, until its '}', which is left for
// parseBlock to take. Each statement has its own try, so one error costs that statement and the
// rest are still checked.
void Parser::parseStatements(bool inBlock) {
    for (;;) {
        skipLineEnds();
        // Once the error list is full, the rest of the file is skipped, so that the enclosing
        // blocks find the end too and stop.
        if (diagnostics_.full()) {
            while (peek().kind != TokenKind::End)
                take();
            return;
        }
        const Token& token = peek();
        if (token.kind == TokenKind::End) return;
        if (token.is("}")) {
            if (inBlock) return;
            diagnostics_.error(token.where, "'}' without a '{' to close");
            take();
            continue;
        }
        try {
            parseStatement();
        } catch (const ParseError&) {
            recover();
        }
    }
}

void Parser::endStatement() {
    const Token& token = peek();
    if (token.kind == TokenKind::LineEnd || token.is(";")) {
        take();
        return;
    }
    // Left for the caller, so that '{ halt }' works on one line.
    if (token.kind == TokenKind::End || token.is("}")) return;
    fail(token.where, "unexpected " + describe(token) + " after the end of the statement");
}

void Parser::parseBlock() {
    const Token& open = expect("{", "to open the block");
    const SourceLocation where = open.where;
    if (blockDepth_ >= kMaxNesting) fail(where, "blocks are nested too deeply");
    {
        Nesting nesting(blockDepth_);
        parseStatements(true);
    }
    if (!accept("}")) fail(where, "this '{' is never closed");
}

// Chooses by the first token, in this order: a text is narration, then words of the language,
// commands, speakers and other symbols. Handlers read up to the end of their statement but do not
// take its end; endStatement checks that nothing else follows.
void Parser::parseStatement() {
    const Token& token = peek();
    // Set before any code of this statement is emitted, so that code_ knows the line its
    // instructions come from.
    code_.setLine(token.where.file, token.where.line);
    if (token.kind == TokenKind::String) {
        parseMessage(nullptr, token.where);
        endStatement();
        return;
    }
    if (token.kind != TokenKind::Identifier)
        fail(token.where, "expected a statement, not " + describe(token));

    const std::string& word = token.text;
    // "var[" starts an assignment, not a declaration.
    const bool declaration = word != "var" || !peek(1).is("[");
    if (const auto handler = statementParser(word); handler && declaration) {
        (this->*handler)();
    } else if (word == "elif" || word == "else") {
        fail(token.where, quote(word) + " without an 'if' before it");
    } else if (word == "case") {
        fail(token.where, "'case' outside a switch");
    } else if (findCommand(word)) {
        const Token& name = take();
        if (!peek().is("("))
            fail(name.where, quote(word) + " is a command; call it as " + word + "(...)");
        const Expr call = parseCall(name);
        emitCall(code_, *call.command, call.operands);
    } else if (const Symbol* symbol = findSymbol(word);
               symbol && symbol->kind == Symbol::Kind::Speaker) {
        const SourceLocation where = take().where;
        parseMessage(symbol, where);
    } else if (symbol || word == "game" || word == "system" || word == "var") {
        parseAssignment();
    } else {
        // The name is unknown, so the next token decides which message helps: '(' suggests a
        // command, a text or '[' a speaker, '=' a variable.
        const Token& next = peek(1);
        if (next.is("(")) fail(token.where, unknownCommandMessage(word));
        if (next.kind == TokenKind::String || next.is("["))
            fail(token.where, "unknown speaker '" + word + "'; declare it with: speaker " + word +
                                  " = slot, \"name\"");
        if (next.is("=") || next.is("+=") || next.is("-="))
            fail(token.where, "unknown variable '" + word + "'; declare it with: var " + word);
        fail(token.where, "unknown name '" + word + "'");
    }
    endStatement();
}

// Constants, variables, aliases and speakers share one table without scopes: a name declared in a
// block or an included file stays taken for the rest of the compilation. Words and commands are
// refused because parseStatement tests them before symbols, so a symbol of that name would not be
// reached there.
void Parser::declare(const Token& name, Symbol symbol) {
    const bool keyword =
        statementParser(name.text) ||
        std::find(kOtherWords.begin(), kOtherWords.end(), name.text) != kOtherWords.end();
    if (keyword)
        fail(name.where, quote(name.text) + " is a word of the language and cannot be a name");
    if (findCommand(name.text)) fail(name.where, quote(name.text) + " is the name of a command");
    if (const Symbol* existing = findSymbol(name.text))
        fail(name.where, quote(name.text) + " is already declared at " + *existing->where.file +
                             ":" + std::to_string(existing->where.line));
    symbol.where = name.where;
    symbols_.emplace(name.text, std::move(symbol));
}

void Parser::parseConst() {
    take();
    const Token& name = expectName("the constant's name");
    expect("=", "after the constant's name");
    Symbol symbol;
    if (peek().kind == TokenKind::String) {
        symbol.kind = Symbol::Kind::String;
        symbol.text = take().text;
    } else {
        symbol.value = parseConstant("a constant");
    }
    declare(name, std::move(symbol));
}

void Parser::parseInclude() {
    const Token& keyword = take();
    if (blockDepth_ > 0) fail(keyword.where, "include only at the top of a file, outside blocks");
    if (peek().kind != TokenKind::String)
        fail(peek().where, "expected the file name in double quotes");
    const Token& name = take();
    const std::filesystem::path relative(platform::gbkToUtf8(name.text));
    // The including file's own folder is tried first, then includeDirs in their order; the first
    // file that can be read wins.
    std::vector<std::filesystem::path> candidates = {fileStack_.back().parent_path() / relative};
    for (const auto& dir : options_.includeDirs)
        candidates.push_back(dir / relative);
    for (const auto& candidate : candidates) {
        const std::filesystem::path path = candidate.lexically_normal();
        auto source = options_.readFile ? options_.readFile(path) : readSourceFile(path);
        if (!source) continue;
        // Entered before the file is parsed, so files that include each other come to an end: if a
        // includes b and b includes a, the second request for a is found in the set and does
        // nothing.
        if (!included_.insert(path).second) return; // each file is read once
        parseFile(path, *source);
        return;
    }
    fail(name.where, "cannot find the file '" + relative.string() + "' to include");
}

void Parser::parseVariableDeclaration() {
    take();
    const Token& name = expectName("the variable's name");
    const int index = code_.newVariable();
    if (index < 0) fail(name.where, "all 100 variables of the machine are taken");
    // Declared before the value is read, unlike a constant, so 'var x = x + 1' reads the variable
    // itself.
    declare(name, {Symbol::Kind::Variable, index, {}, {}});
    if (accept("=")) {
        Expr value = parseExpression();
        requireNumber(value);
        emitValue(code_, value);
        code_.emit(StoreVariable, index);
    }
}

void Parser::parseAlias() {
    take();
    const Token& name = expectName("the alias's name");
    expect("=", "after the alias's name");
    const Token& kind = expectName("game[...], system[...] or var[...]");
    Symbol symbol;
    if (kind.text == "game")
        symbol.kind = Symbol::Kind::GameVariable;
    else if (kind.text == "system")
        symbol.kind = Symbol::Kind::SystemVariable;
    else if (kind.text == "var")
        symbol.kind = Symbol::Kind::Variable;
    else
        fail(kind.where, "an alias names game[...], system[...] or var[...]");
    expect("[", "after " + kind.text);
    // Must be known now, because uses of the alias take the number from the symbol: after 'alias
    // hp = var[5]', hp gives the same node as var[5].
    symbol.value = parseConstant("the variable's number");
    expect("]", "to close the index");
    if (symbol.kind == Symbol::Kind::Variable) {
        if (symbol.value < 0 || symbol.value >= CodeBuilder::kVariableCount)
            fail(kind.where, "the machine's variables are var[0] to var[99]");
        code_.noteVariable(symbol.value);
    }
    declare(name, std::move(symbol));
}

void Parser::parseSpeaker() {
    take();
    const Token& name = expectName("the speaker's name");
    expect("=", "after the speaker's name");
    Symbol symbol;
    symbol.kind = Symbol::Kind::Speaker;
    symbol.value = parseConstant("the speaker slot");
    expect(",", "between the speaker slot and the name");
    const Expr shown = parseStringArgument("the name shown");
    if (shown.text.size() > static_cast<std::size_t>(kNameBytes))
        fail(shown.where, "name too long: " + std::to_string(shown.text.size()) +
                              " bytes in GBK, and a speaker's name holds " +
                              std::to_string(kNameBytes));
    symbol.text = shown.text;
    declare(name, std::move(symbol));
}

void Parser::parseEntry() {
    const Token& keyword = take();
    if (blockDepth_ > 0)
        fail(keyword.where, "entry points only at the top of a file, outside blocks");
    const std::int32_t key = parseConstant("an entry number");
    if (code_.hasEntry(key))
        fail(keyword.where, "entry " + std::to_string(key) + " is already placed");
    code_.placeEntry(key);
}

void Parser::parseHalt() {
    take();
    code_.emit(Halt);
}

// A goto may have created the entry already; its key is then reused, so those jumps land here.
// Labels have their own table, and a label may share its name with a variable. Once placed is set,
// later gotos to the name are refused, because they would have to jump back.
void Parser::parseLabel() {
    take();
    const Token& name = expectName("the label's name");
    auto [it, added] = labels_.try_emplace(name.text);
    LabelState& label = it->second;
    if (label.placed) fail(name.where, "label '" + name.text + "' is already placed");
    if (added) label.key = code_.newLabel();
    label.placed = true;
    code_.placeLabel(label.key);
}

void Parser::parseGoto() {
    take();
    const Token& name = expectName("the label to go to");
    auto [it, added] = labels_.try_emplace(name.text);
    LabelState& label = it->second;
    if (label.placed)
        fail(name.where, "label '" + name.text +
                             "' is above this goto, and the machine only jumps "
                             "forward; repeat with 'while' or 'loop'");
    // The first goto makes the key, and later ones share it. Its place is kept for the error
    // compile reports when the label never comes.
    if (added) {
        label.key = code_.newLabel();
        label.firstJump = name.where;
    }
    code_.emit(Jump, label.key);
}

// Each condition gets a label of its own for the false case, and all finished branches meet at
// end. 'if a {A} elif b {B} else {C}' gives: test a, JumpIfZero n1, A, Jump end, n1, test b,
// JumpIfZero n2, B, Jump end, n2, C, end.
void Parser::parseIf() {
    take();
    const std::int32_t end = code_.newLabel();
    Expr condition = parseExpression();
    for (;;) {
        requireNumber(condition);
        const std::int32_t next = code_.newLabel();
        emitValue(code_, condition);
        code_.emit(JumpIfZero, next);
        parseBlock();
        // elif and else may start the next line.
        int ahead = 0;
        // Line ends are only looked past, not taken, because without an elif or else the statement
        // ends at the first of them and endStatement must still find it.
        while (peek(ahead).kind == TokenKind::LineEnd)
            ++ahead;
        const bool elif = peek(ahead).is("elif");
        const bool otherwise = peek(ahead).is("else");
        if (!elif && !otherwise) {
            code_.placeLabel(next);
            break;
        }
        for (; ahead > 0; --ahead)
            take();
        take();
        // Must come before next is placed, or the false case would also land on this jump and skip
        // the branches after it.
        code_.emit(Jump, end);
        code_.placeLabel(next);
        if (otherwise) {
            parseBlock();
            break;
        }
        condition = parseExpression();
    }
    code_.placeLabel(end);
}

void Parser::parseLoop() {
    // while COND { ... } and loop { ... }: an entry marker of the loop's own, the test, the
    // body, and a seek back to the marker.
    const bool conditional = take().is("while");
    const int loop = code_.newLoop();
    const std::int32_t done = code_.newLabel();
    // The marker stands before the condition so that each round tests it again.
    code_.placeLoopEntry(loop);
    if (conditional) {
        Expr condition = parseExpression();
        requireNumber(condition);
        emitValue(code_, condition);
        code_.emit(JumpIfZero, done);
    }
    loops_.push_back({loop, done});
    parseBlock();
    loops_.pop_back();
    // done is placed after this seek; placed before it, leaving the loop would start it again.
    emitRepeat(loop);
    code_.placeLabel(done);
}

// Calls SeekEntry with one argument, the key of the loop's marker. It ends the body and also
// serves as continue.
void Parser::emitRepeat(int loop) {
    code_.loadLoopKey(loop);
    code_.emit(PushArgument, 0);
    code_.emit(Call, callOperand(command::SeekEntry, 1));
}

void Parser::parseBreakContinue() {
    const Token& keyword = take();
    if (loops_.empty()) fail(keyword.where, quote(keyword.text) + " outside a loop");
    if (keyword.text == "break") {
        // The innermost loop is at the back. break goes forward to the label after the loop's
        // seek; continue below seeks back at once, which in a while tests the condition again.
        code_.emit(Jump, loops_.back().breakLabel);
        return;
    }
    emitRepeat(loops_.back().id);
}

// For {3, 7} with 7 held, the first test leaves 0, which is pushed while the second runs and
// leaves 1; Pop and LogicalOr join them to 1. The held value is read anew for each test, since
// each result replaces it. values must not be empty, or no test is emitted; both callers pass at
// least one.
void Parser::emitDispatchTest(const std::vector<std::int32_t>& values) {
    // A := 1 when the held value equals one of `values`.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) code_.emit(PushValue);
        code_.loadTemporaryIndex(kDispatchSlot);
        code_.emit(LoadVariable);
        code_.emit(PushValue);
        code_.emit(LoadImmediate, values[i]);
        code_.emit(Pop, 1);
        code_.emit(Equal);
        if (i > 0) {
            code_.emit(Pop, 1);
            code_.emit(LogicalOr);
        }
    }
}

// Goes over the items in three rounds by moving at_ about in the token list. The first skims them
// and notes where conditions and blocks start, the second emits conditions and texts, and after
// Choose the third emits a test and a block for each item that has one. Code comes out as it is
// parsed, so this is how the blocks end up behind the menu.
void Parser::parseChoice() {
    const Token& keyword = take();
    // 0 can mean none because 'choice' and '{' come before any item in the token list.
    struct Option {
        Expr text;
        std::size_t condition = 0; // token index of the condition, 0 for none
        std::size_t body = 0;      // token index of the block, 0 for none
    };
    std::vector<Option> options;
    expect("{", "after 'choice'");

    // First the items are read over, because their texts are set and the menu opened
    // before any of their blocks runs.
    for (;;) {
        skipLineEnds();
        if (accept("}")) break;
        if (peek().kind == TokenKind::End)
            fail(keyword.where, "this choice is never closed with '}'");
        try {
            Option option{parseStringArgument("a choice item"), 0, 0};
            if (accept("if")) {
                option.condition = at_;
                while (peek().kind != TokenKind::LineEnd && peek().kind != TokenKind::End &&
                       !peek().is("{") && !peek().is("}"))
                    take();
            }
            if (peek().is("{")) {
                option.body = at_;
                int depth = 0;
                do {
                    if (peek().is("{")) ++depth;
                    if (peek().is("}")) --depth;
                    // take does not move past the end token, so without this test an unclosed
                    // block would loop for ever.
                    if (peek().kind == TokenKind::End)
                        fail(peek().where, "a block of this choice is never closed");
                    take();
                } while (depth > 0);
            }
            endStatement();
            options.push_back(std::move(option));
        } catch (const ParseError&) {
            // At the end of the file there is no next item, and going on would add a second error
            // about the same missing brace.
            if (peek().kind == TokenKind::End) throw;
            recover();
        }
    }
    if (options.empty()) fail(keyword.where, "a choice needs at least one item");
    if (options.size() > static_cast<std::size_t>(kChoiceSlots))
        fail(keyword.where, "a choice holds at most " + std::to_string(kChoiceSlots) + " items");

    // The place after the closing '}', which at_ returns to when the jumping about is done.
    const std::size_t end = at_;
    const CommandInfo& choiceText = *findCommand(command::ChoiceText);
    // The slot is the item's place in the source, not among those shown: if the second of three is
    // hidden, the third is still slot 2, which the tests below rely on.
    for (std::size_t slot = 0; slot < options.size(); ++slot) {
        const Option& option = options[slot];
        std::int32_t skip = 0;
        if (option.condition) {
            at_ = option.condition;
            // A failed condition is already reported and needs no recover, since at_ is set again
            // before it is next used.
            try {
                Expr condition = parseExpression();
                requireNumber(condition);
                if (!peek().is("{") && peek().kind != TokenKind::LineEnd && !peek().is("}"))
                    fail(peek().where, "unexpected " + describe(peek()) + " after the condition");
                skip = code_.newLabel();
                emitValue(code_, condition);
                code_.emit(JumpIfZero, skip);
            } catch (const ParseError&) {
            }
        }
        const Expr call = checkedCall(
            choiceText,
            {Expr::number(static_cast<std::int32_t>(slot), option.text.where), option.text},
            option.text.where);
        emitCall(code_, *call.command, call.operands);
        if (skip) code_.placeLabel(skip);
    }
    emitCall(code_, *findCommand(command::Choose), {});

    if (std::any_of(options.begin(), options.end(), [](const Option& o) { return o.body != 0; })) {
        emitCall(code_, *findCommand(command::GetVar),
                 {Expr::number(kDecisionVariable, keyword.where)});
        // Keeps the picked slot for the tests, because each test overwrites the value just loaded.
        code_.storeTemporary(kDispatchSlot);
        const std::int32_t done = code_.newLabel();
        for (std::size_t slot = 0; slot < options.size(); ++slot) {
            if (!options[slot].body) continue;
            const std::int32_t next = code_.newLabel();
            emitDispatchTest({static_cast<std::int32_t>(slot)});
            code_.emit(JumpIfZero, next);
            at_ = options[slot].body;
            try {
                parseBlock();
            } catch (const ParseError&) {
            }
            // Goes past the remaining tests. It must, because a choice or switch inside the block
            // stores its own value in the same temporary, and a later test would compare that. The
            // same holds in parseSwitch.
            code_.emit(Jump, done);
            code_.placeLabel(next);
        }
        code_.placeLabel(done);
    }
    at_ = end;
}

// Evaluates the subject once, holds it in the temporary and emits each case as it is read, as a
// test, a block and a jump to done, so cases do not fall into one another. When no case matches,
// control comes to the else block, or to done.
void Parser::parseSwitch() {
    const Token& keyword = take();
    Expr subject = parseExpression();
    requireNumber(subject);
    expect("{", "to open the switch");
    emitValue(code_, subject);
    code_.storeTemporary(kDispatchSlot);
    const std::int32_t done = code_.newLabel();
    std::map<std::int32_t, SourceLocation> seen;
    bool sawElse = false;
    for (;;) {
        skipLineEnds();
        if (accept("}")) break;
        const Token& token = peek();
        if (token.kind == TokenKind::End)
            fail(keyword.where, "this switch is never closed with '}'");
        try {
            // The else block is emitted without a test or a jump, so a case after it would be
            // tested after else had run.
            if (sawElse) fail(token.where, "'else' must be the last branch of a switch");
            if (token.is("else")) {
                take();
                sawElse = true;
                parseBlock();
                endStatement();
                continue;
            }
            if (!token.is("case"))
                fail(token.where,
                     "expected 'case' or 'else' in the switch, not " + describe(token));
            take();
            std::vector<std::int32_t> values;
            do {
                const SourceLocation where = peek().where;
                const std::int32_t value = parseConstant("a case value");
                // Compared after folding and over the whole switch: 'case 1 + 1' after 'case 2' is
                // a duplicate.
                if (!seen.emplace(value, where).second)
                    fail(where, "case " + std::to_string(value) + " appears twice");
                values.push_back(value);
            } while (accept(","));
            const std::int32_t next = code_.newLabel();
            emitDispatchTest(values);
            code_.emit(JumpIfZero, next);
            parseBlock();
            code_.emit(Jump, done);
            code_.placeLabel(next);
            endStatement();
        } catch (const ParseError&) {
            recover();
        }
    }
    code_.placeLabel(done);
}

void Parser::parseMessage(const Symbol* speaker, const SourceLocation& where) {
    Expr face = Expr::number(kNoFace, where);
    if (speaker && accept("[")) {
        face = parseExpression();
        requireNumber(face);
        expect("]", "to close the face number");
    }
    if (peek().kind != TokenKind::String &&
        !(peek().kind == TokenKind::Identifier && findSymbol(peek().text) &&
          findSymbol(peek().text)->kind == Symbol::Kind::String))
        fail(peek().where,
             "expected the text of the line in double quotes, not " + describe(peek()));
    Expr text = parsePrimary();
    if (accept("voice")) {
        if (peek().kind != TokenKind::String)
            fail(peek().where, "expected the voice's name in double quotes");
        const Token& voice = take();
        if (voice.text.empty() ||
            !std::all_of(voice.text.begin(), voice.text.end(), isVoiceCharacter))
            fail(voice.where, "a voice name holds only digits and small letters (a-z, 0-9)");
        // Nothing separates the name from the text: voice "a01" with "Hello" gives "@va01Hello",
        // where the capital ends the name, but with "9 lives" the 9 would join it.
        if (!text.text.empty() && isVoiceCharacter(text.text[0]))
            fail(text.where, "the text starts with '" + std::string(1, text.text[0]) +
                                 "', which would be read as part of the voice name");
        // The mark becomes part of the text, so it counts towards the length checkedCall allows.
        text.text = "@v" + voice.text + text.text;
    }
    Expr name;
    name.kind = Expr::Kind::String;
    name.text = speaker ? speaker->text : std::string();
    name.where = where;
    std::vector<Expr> arguments;
    arguments.push_back(Expr::number(speaker ? speaker->value : kNarrationSlot, where));
    arguments.push_back(std::move(face));
    arguments.push_back(std::move(name));
    arguments.push_back(std::move(text));
    const Expr call = checkedCall(*findCommand(command::Message), std::move(arguments), where);
    emitCall(code_, *call.command, call.operands);
}

// Works out the target, then the operator, then the value. A machine variable is written by
// StoreVariable with a fixed number in machineIndex; game and system variables are written by a
// command that takes the index as an expression.
void Parser::parseAssignment() {
    const Token& target = take();
    enum class Kind { Machine, Game, System } kind = Kind::Machine;
    std::int32_t machineIndex = 0;
    Expr index;
    if ((target.text == "game" || target.text == "system" || target.text == "var") &&
        peek().is("[")) {
        expect("[", "");
        index = parseExpression();
        requireNumber(index);
        expect("]", "to close the index");
        if (target.text == "var") {
            // StoreVariable carries the number as its operand, so var[i] = 1 with a variable i
            // cannot be expressed; game[i] = 1 can.
            const auto number = fold(index);
            if (!number)
                fail(index.where,
                     "the number of a variable that is written must be known when compiling");
            if (*number < 0 || *number >= CodeBuilder::kVariableCount)
                fail(index.where, "the machine's variables are var[0] to var[99]");
            code_.noteVariable(*number);
            machineIndex = *number;
        } else {
            kind = target.text == "game" ? Kind::Game : Kind::System;
        }
    } else {
        const Symbol* symbol = findSymbol(target.text);
        if (!symbol) fail(target.where, "unknown name '" + target.text + "'");
        switch (symbol->kind) {
        case Symbol::Kind::Variable:
            machineIndex = symbol->value;
            break;
        case Symbol::Kind::GameVariable:
            kind = Kind::Game;
            break;
        case Symbol::Kind::SystemVariable:
            kind = Kind::System;
            break;
        default:
            fail(target.where, quote(target.text) + " is a constant and cannot change");
        }
        index = Expr::number(symbol->value, target.where);
    }

    const Token& op = take();
    static constexpr std::pair<std::string_view, std::int32_t> kCompound[] = {
        {"+=", Add}, {"-=", Subtract}, {"*=", Multiply}, {"/=", Divide}};
    // -1 marks a plain '='; this relies on opcodes not being negative.
    std::int32_t compound = -1;
    for (const auto& [symbol, opcode] : kCompound)
        if (op.is(symbol)) compound = opcode;
    if (!op.is("=") && compound < 0)
        fail(op.where, "expected '=', '+=', '-=', '*=' or '/=' after '" + target.text + "', not " +
                           describe(op));

    Expr value = parseExpression();
    requireNumber(value);
    // Rewrites x -= 2 + 1 as x = x - (2 + 1). The value is a finished tree, so it stays whole as
    // the right operand: from 10 this gives 7, not 9.
    if (compound >= 0) {
        Expr current;
        if (kind == Kind::Machine) {
            current = Expr::number(machineIndex, target.where);
            current.kind = Expr::Kind::Variable;
        } else {
            // index is copied, not moved, because the write below needs it again.
            current = Expr::call(
                *findCommand(kind == Kind::Game ? command::GetVar : command::GetSystemVar), {index},
                target.where);
        }
        value = Expr::binary(compound, std::move(current), std::move(value), op.where);
    }
    if (kind == Kind::Machine) {
        emitValue(code_, value);
        code_.emit(StoreVariable, machineIndex);
        return;
    }
    const int number = kind == Kind::Game ? command::SetVar : command::SetSystemVar;
    emitCall(code_, *findCommand(number), {std::move(index), std::move(value)});
}

} // namespace tavolle::scriptc
