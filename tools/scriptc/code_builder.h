#pragma once
// Collects the instructions, strings and markers of a script being compiled, and hands out
// the keys that the machine's jumps and seeks need: labels, entries, scene numbers and the
// machine variables the compiler uses for itself.

#include "script/script_image.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavolle::scriptc {

// The source line an instruction was compiled from.
struct SourceLine {
    std::string file;
    int line = 0;
    friend bool operator==(const SourceLine&, const SourceLine&) = default;
};

class CodeBuilder {
  public:
    int emit(std::int32_t opcode, std::int32_t operand = 0);
    // The line the instructions emitted from now on come from.
    void setLine(const std::string* file, int line) {
        file_ = file;
        line_ = line;
    }
    // One entry per instruction, in program order.
    std::vector<SourceLine> lines() const;
    int size() const { return static_cast<int>(code_.size()); }

    // Index of `gbk` in the string table; equal texts share one entry.
    std::int32_t string(const std::string& gbk);

    // Labels: a fresh key. Keys whose low 16 bits are all ones are never handed out: such a
    // label would also catch jumps to every other key of its group.
    std::int32_t newLabel();
    void placeLabel(std::int32_t key);

    // Scene markers, numbered in the order they are placed.
    void placeScene();
    int sceneCount() const { return nextScene_; }

    // Entries named by the author.
    bool hasEntry(std::int32_t key) const { return entries_.contains(key); }
    void placeEntry(std::int32_t key);
    // Entries of loops: their keys are chosen at the end, clear of the author's. The
    // returned id stands for the key in placeLoopEntry and loadLoopKey.
    int newLoop() { return loopCount_++; }
    void placeLoopEntry(int loop);
    // LoadImmediate of the loop's key.
    void loadLoopKey(int loop);

    // Machine variables. Named ones are numbered from 0 up; the compiler's own temporaries
    // take the highest numbers nobody else uses, decided at the end.
    static constexpr int kVariableCount = 100;
    int newVariable(); // -1 when all are taken
    void noteVariable(std::int32_t index) { usedVariables_.insert(index); }
    // StoreVariable / LoadImmediate of temporary `slot` (0, 1, ...).
    void storeTemporary(int slot);
    void loadTemporaryIndex(int slot);

    // The finished image, with loop keys and temporaries filled in; false (and a message)
    // when too many variables are in use.
    bool finish(ScriptImage& image, std::string& error);

  private:
    enum class Fixup { LoopKey, Temporary };
    struct Patch {
        int at;
        Fixup kind;
        int id;
    };

    std::vector<Instruction> code_;
    std::vector<std::pair<const std::string*, int>> lines_; // beside code_
    const std::string* file_ = nullptr;
    int line_ = 0;
    std::vector<std::string> strings_;
    std::map<std::string, std::int32_t> stringIndex_;
    std::set<std::int32_t> entries_;
    std::set<std::int32_t> usedVariables_;
    std::vector<Patch> patches_;
    std::int32_t nextLabel_ = 1;
    int nextScene_ = 0;
    int nextVariable_ = 0;
    int loopCount_ = 0;
    int temporaryCount_ = 0;
};

} // namespace tavolle::scriptc
