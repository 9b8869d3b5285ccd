#include "script/script_vm.h"

#include "script/operators.h"
#include "script/script_text.h"

#include <algorithm>
#include <cstring>

namespace tavolle {

std::optional<int> findJumpTarget(std::span<const Instruction> code, int from, std::int32_t key) {
    // A label whose low 16 bits are all ones closes the group of labels sharing the key's
    // high 16 bits: a jump to a label of that group that is not ahead stops there.
    const auto groupEnd = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) | 0xFFFF);
    for (std::size_t i = static_cast<std::size_t>(from) + 1; i < code.size(); ++i) {
        if (code[i].opcode != Label) continue;
        if (code[i].operand == key) return static_cast<int>(i); // the label itself, a no-op
        if (code[i].operand == groupEnd) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

std::int32_t readFlagCountFor(std::span<const Instruction> code) {
    std::int32_t last = -1;
    for (const Instruction& instruction : code)
        if (instruction.opcode == Scene) last = instruction.operand;
    if (last < 0) return 1; // no scene numbers to size by: one flag is enough
    if (last >= ScriptVM::kMaxReadFlags) return 0;
    return last + 1;
}

void ScriptVM::clear() {
    image_ = {};
    variables_.fill(0);
    readFlags_.clear();
    readFlags_.shrink_to_fit();
    valueStack_.clear();
    argumentList_.clear();
    argValues_.fill(0);
    argTags_.fill(0);
    argumentCount_ = 0;
    currentScene_ = -1;
    A_ = B_ = 0;
    pc_ = 0;
}

bool ScriptVM::LoadFromMemory(std::span<const std::uint8_t> file) {
    clear();
    std::optional<ScriptImage> image = parseScriptImage(file);
    if (!image) return false;
    const std::int32_t flagCount = readFlagCountFor(image->code);
    if (flagCount == 0) return false;
    image_ = std::move(*image);
    readFlags_.assign(static_cast<std::size_t>(flagCount), 0);
    return true;
}

void ScriptVM::markCurrentSceneRead() {
    // Scene numbers come from the file: only those inside the flag array are recorded.
    if (currentScene_ >= 0 && currentScene_ < ReadFlagCount())
        readFlags_[static_cast<std::size_t>(currentScene_)] = 1;
}

std::int32_t ScriptVM::pop() {
    if (valueStack_.empty()) return 0;
    const std::int32_t value = valueStack_.back();
    valueStack_.pop_back();
    return value;
}

void ScriptVM::call(std::int32_t operand) {
    const int count = callArgumentCount(operand);
    const int command = callCommand(operand);
    argValues_.fill(0);
    argTags_.fill(0);
    // The arguments were pushed first to last; take them from the end. A count beyond the
    // argument array still removes all of them and keeps the first kMaxArguments; a count
    // beyond the list leaves the missing (earliest) positions 0.
    for (int i = count - 1; i >= 0 && !argumentList_.empty(); --i) {
        const auto [tag, value] = argumentList_.back();
        argumentList_.pop_back();
        if (i < kMaxArguments) {
            argTags_[static_cast<std::size_t>(i)] = tag;
            argValues_[static_cast<std::size_t>(i)] = value;
        }
    }
    argumentCount_ = std::min(count, kMaxArguments);
    A_ = ExecuteCommand(command, argValues_);
}

int ScriptVM::Step() {
    if (pc_ < 0 || pc_ >= codeCount()) return kStopped;
    // Copied: a command may load another program into this machine.
    const Instruction instruction = image_.code[static_cast<std::size_t>(pc_)];
    const std::int32_t operand = instruction.operand;
    int result = kContinue;
    switch (instruction.opcode) {
    case LoadImmediate:
        A_ = operand;
        break;
    case Jump:
    case JumpIfZero:
        if (instruction.opcode == Jump || A_ == 0)
            if (auto next = findJumpTarget(image_.code, pc_, operand)) pc_ = *next - 1;
        break;
    case PushValue:
        valueStack_.push_back(A_);
        break;
    case PushArgument:
        argumentList_.emplace_back(operand, A_);
        break;
    case Pop: {
        const std::int32_t value = pop();
        if (operand == 0)
            A_ = value;
        else if (operand == 1)
            B_ = value;
        break;
    }
    case Call:
        call(operand);
        result = kCommandRan;
        break;
    case LoadVariable:
        A_ = A_ >= 0 && A_ < kVariableCount ? variables_[static_cast<std::size_t>(A_)] : 0;
        break;
    case StoreVariable:
        if (operand >= 0 && operand < kVariableCount)
            variables_[static_cast<std::size_t>(operand)] = A_;
        break;
    case Halt:
        result = kStopped;
        break;
    case Scene:
        markCurrentSceneRead();
        currentScene_ = operand;
        break;
    default: // the operators; Label, Entry and unknown opcodes do nothing
        if (isOperator(instruction.opcode)) A_ = applyOperator(instruction.opcode, B_, A_);
        break;
    }
    ++pc_;
    if (pc_ >= codeCount()) {
        // Leaving the program through its end finishes the scene being read.
        markCurrentSceneRead();
        return kStopped;
    }
    return result;
}

bool ScriptVM::Run() {
    for (;;) {
        const int result = Step();
        if (result == kCommandRan) return true;
        if (result == kStopped) return false;
    }
}

bool ScriptVM::seekMarker(std::int32_t opcode, std::int32_t key) {
    const auto& code = image_.code;
    auto it = std::find_if(code.begin(), code.end(), [&](const Instruction& instruction) {
        return instruction.opcode == opcode && instruction.operand == key;
    });
    if (it == code.end()) return false;
    pc_ = static_cast<int>(it - code.begin());
    return true;
}

bool ScriptVM::SeekEntry(std::int32_t key) {
    return seekMarker(Entry, key);
}
bool ScriptVM::SeekScene(std::int32_t scene) {
    return seekMarker(Scene, scene);
}

bool ScriptVM::SkipPastCall(int command) {
    const int start = pc_ < codeCount() && image_.code[pc_].opcode == Scene ? pc_ + 1 : pc_;
    for (int at = start; at < codeCount(); ++at) {
        const Instruction& instruction = image_.code[static_cast<std::size_t>(at)];
        if (instruction.opcode == Scene || instruction.opcode == Entry) return false;
        if (instruction.opcode != Call || callCommand(instruction.operand) != command) continue;
        if (start != pc_) (void)Step(); // the scene's marker, entered as running it does
        pc_ = at + 1;
        argumentList_.clear(); // the arguments of the calls passed over
        return true;
    }
    return false;
}

bool ScriptVM::IsStringArgument(int position) const {
    return position >= 0 && position < kMaxArguments &&
           argTags_[static_cast<std::size_t>(position)] == kStringTag;
}

bool ScriptVM::GetString(std::int32_t index, std::span<char> destination) const {
    if (index < 0 || index >= stringCount()) return false;
    if (destination.empty()) return true; // no room even for the terminator
    const std::string& text = image_.strings[static_cast<std::size_t>(index)];
    // A text that does not fit is cut before the character or escape that would not fit whole.
    const std::size_t length = text.size() + 1 > destination.size()
                                   ? ScriptTextPrefixLength(text, destination.size() - 1)
                                   : text.size();
    std::memcpy(destination.data(), text.data(), length);
    destination[length] = '\0';
    return true;
}

std::size_t ScriptVM::ExportReadFlags(std::span<std::int32_t> destination) const {
    const std::size_t count = std::min(destination.size(), readFlags_.size());
    std::copy_n(readFlags_.begin(), count, destination.begin());
    return readFlags_.size() * 4;
}

bool ScriptVM::ImportReadFlags(std::span<const std::int32_t> source) {
    if (source.size() < readFlags_.size()) return false;
    std::copy_n(source.begin(), readFlags_.size(), readFlags_.begin());
    return true;
}

bool ScriptVM::IsCurrentSceneRead() const {
    return currentScene_ >= 0 && currentScene_ < ReadFlagCount() &&
           readFlags_[static_cast<std::size_t>(currentScene_)] != 0;
}

} // namespace tavolle
