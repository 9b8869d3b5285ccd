/*
 * Appends instructions to a growing program and hands out the numbers they refer to. A loop key or
 * a temporary variable can only be chosen once the whole script is known, so its instruction goes
 * out with operand 0 and its position is kept in patches_. finish() then picks numbers that the
 * author's entries and the used variables leave free and writes them into those operands. It also
 * moves the code and the strings out, so it has to be the last step of building.
 */
#include "tools/scriptc/code_builder.h"

#include "script/opcodes.h"

namespace tavolle::scriptc {

int CodeBuilder::emit(std::int32_t opcode, std::int32_t operand) {
    code_.push_back({opcode, operand});
    lines_.emplace_back(file_, line_);
    return size() - 1;
}

// After finish() this also covers the Halt that finish() may append, which carries the line set
// last.
std::vector<SourceLine> CodeBuilder::lines() const {
    std::vector<SourceLine> lines;
    lines.reserve(lines_.size());
    for (const auto& [file, line] : lines_)
        lines.push_back({file ? *file : std::string(), line});
    return lines;
}

std::int32_t CodeBuilder::string(const std::string& gbk) {
    auto [it, added] = stringIndex_.emplace(gbk, static_cast<std::int32_t>(strings_.size()));
    if (added) strings_.push_back(gbk);
    return it->second;
}

std::int32_t CodeBuilder::newLabel() {
    // 65534 is followed by 65536, since 65535 has its low 16 bits all ones.
    if ((nextLabel_ & 0xFFFF) == 0xFFFF) ++nextLabel_;
    return nextLabel_++;
}

void CodeBuilder::placeLabel(std::int32_t key) {
    emit(Label, key);
}

void CodeBuilder::placeScene() {
    emit(Scene, nextScene_++);
}

void CodeBuilder::placeEntry(std::int32_t key) {
    entries_.insert(key);
    emit(Entry, key);
}

void CodeBuilder::placeLoopEntry(int loop) {
    patches_.push_back({emit(Entry, 0), Fixup::LoopKey, loop});
}

void CodeBuilder::loadLoopKey(int loop) {
    patches_.push_back({emit(LoadImmediate, 0), Fixup::LoopKey, loop});
}

int CodeBuilder::newVariable() {
    // Numbers reported through noteVariable() are stepped over: with 0 and 1 noted, the first call
    // returns 2.
    while (nextVariable_ < kVariableCount && usedVariables_.contains(nextVariable_))
        ++nextVariable_;
    if (nextVariable_ >= kVariableCount) return -1;
    usedVariables_.insert(nextVariable_);
    return nextVariable_++;
}

void CodeBuilder::storeTemporary(int slot) {
    // A slot may be stored more than once, so the count is the highest slot plus one and not the
    // number of stores.
    if (slot >= temporaryCount_) temporaryCount_ = slot + 1;
    patches_.push_back({emit(StoreVariable, 0), Fixup::Temporary, slot});
}

void CodeBuilder::loadTemporaryIndex(int slot) {
    if (slot >= temporaryCount_) temporaryCount_ = slot + 1;
    patches_.push_back({emit(LoadImmediate, 0), Fixup::Temporary, slot});
}

bool CodeBuilder::finish(ScriptImage& image, std::string& error) {
    // Loop keys count up from 10000, past any the author chose for an entry.
    std::vector<std::int32_t> loopKeys;
    // With two loops and an author's entry 10000, loop 0 gets 10001 and loop 1 gets 10002.
    for (std::int32_t key = 10000; static_cast<int>(loopKeys.size()) < loopCount_; ++key)
        if (!entries_.contains(key)) loopKeys.push_back(key);
    std::vector<std::int32_t> temporaries;
    // Slot 0 gets the highest free number: 99, or 98 when the script uses 99 itself.
    for (int index = kVariableCount - 1;
         index >= 0 && static_cast<int>(temporaries.size()) < temporaryCount_; --index)
        if (!usedVariables_.contains(index)) temporaries.push_back(index);
    // Tested before the patches are applied, because they index temporaries by slot.
    if (static_cast<int>(temporaries.size()) < temporaryCount_) {
        error = "too many variables: the machine has " + std::to_string(kVariableCount) +
                " and this script needs " + std::to_string(temporaryCount_) + " of them for itself";
        return false;
    }
    for (const Patch& patch : patches_) {
        code_[static_cast<std::size_t>(patch.at)].operand =
            patch.kind == Fixup::LoopKey ? loopKeys[static_cast<std::size_t>(patch.id)]
                                         : temporaries[static_cast<std::size_t>(patch.id)];
    }
    // The program ends with a Halt, so that a command at its end waits like any other (a
    // command that is the very last instruction stops the machine as soon as it ran).
    if (code_.empty() || code_.back().opcode != Halt) emit(Halt);
    image.code = std::move(code_);
    image.strings = std::move(strings_);
    return true;
}

} // namespace tavolle::scriptc
