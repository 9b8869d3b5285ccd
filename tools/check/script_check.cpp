// The checks of each compiled script: what its commands name, its texts, and its shape.
//
// The arguments of a command are followed along the code the way the machine collects them:
// a LoadImmediate followed by PushArgument is a value known without running the script;
// anything computed (a variable, a command's result, arithmetic) is unknown and not checked.

#include "tools/check/game_check.h"

#include "platform/gbk.h"
#include "script/command_table.h"
#include "script/opcodes.h"

#include <map>
#include <optional>
#include <set>

namespace tavolle::check {
namespace {

// The number of records in each table, used as exclusive upper bounds before a script's number
// indexes the table: the last valid visual is 543.
constexpr int kVisualCount = 544;
constexpr int kStandCount = 2510;
constexpr int kEventCount = 223;
constexpr int kTrackCount = 39;
// The face of a message whose face argument was computed.
constexpr std::int32_t kUnknownFace = -2;

// A command argument as far as it is known without running the script. The tag tells a string
// index from a plain number; an empty value means it was computed, and the checks then pass it
// over.
struct Argument {
    std::int32_t tag = 0;
    std::optional<std::int32_t> value;
};

// Whether the script may start at the entry: a script without any entry starts at its top
// when entry 0 is asked for.
bool hasEntry(const ScriptImage& image, std::int32_t key) {
    // Remembers whether any Entry was seen at all. A script whose only entry is 3 therefore has no
    // entry 0, while one without entries has entry 0 and no other.
    bool any = false;
    for (const Instruction& instruction : image.code) {
        if (instruction.opcode != Entry) continue;
        if (instruction.operand == key) return true;
        any = true;
    }
    return !any && key == 0;
}

std::string utf8(std::string_view gbk) {
    return platform::gbkToUtf8(gbk);
}

// Checks one script in a single walk over its code. run() tracks the known values and hands each
// call's arguments to command(), which picks the checks that fit. The cache of loaded scripts and
// the problem list belong to the caller and are shared between checkers, while the jump keys, the
// position and the current face belong to this script alone.
class ScriptChecker {
  public:
    ScriptChecker(const ArchiveSets& sets, const DataTables& tables, const Script& script,
                  std::map<std::string, std::optional<ScriptImage>>& loaded,
                  std::vector<Problem>& problems)
        : sets_(sets), tables_(tables), script_(script), loaded_(loaded), problems_(problems) {}

    void run() {
        const std::vector<Instruction>& code = script_.image.code;
        // Must come before the walk, because a label may stand ahead of the jump that goes to it.
        collectJumpKeys();
        // The machine's two registers, empty while their value is unknown. The walk follows the
        // order of the code, not its jumps, so a value may be kept only where nothing else can
        // have changed it.
        std::optional<std::int32_t> a, b;
        std::vector<std::optional<std::int32_t>> stack;
        std::vector<Argument> arguments;
        std::int32_t lastScene = -1;
        for (std::size_t i = 0; i < code.size(); ++i) {
            // report() takes its place from at_, so it has to be set before any check of this
            // instruction.
            at_ = i;
            const Instruction& instruction = code[i];
            switch (instruction.opcode) {
            case LoadImmediate:
                a = instruction.operand;
                break;
            case Jump:
                // Only a label or an entry can make the code after a jump reachable. Just the next
                // instruction is looked at, so a long dead stretch is reported once, at its start.
                if (i + 1 < code.size() && code[i + 1].opcode != Label &&
                    code[i + 1].opcode != Entry) {
                    // Moves the place of the report to the dead instruction; the next round of the
                    // loop sets at_ anew.
                    at_ = i + 1;
                    report("this code follows an unconditional jump and is never run");
                }
                break;
            case Label:
                // Without known source there are no named labels, and the check is left out.
                if (script_.namedLabels && script_.namedLabels->contains(instruction.operand) &&
                    !jumpedTo(instruction.operand))
                    report("label " + std::to_string(instruction.operand) + " is never jumped to");
                a.reset(); // a place reached from elsewhere
                break;
            case PushValue:
                // An unknown value is pushed too, so that the stack keeps its depth and later pops
                // get the right values.
                stack.push_back(a);
                break;
            case PushArgument:
                arguments.push_back({instruction.operand, a});
                break;
            case Pop: {
                // Stays empty when the stack has nothing to give, so the register becomes unknown.
                // Operand 0 pops into a, any other into b.
                std::optional<std::int32_t> value;
                if (!stack.empty()) {
                    value = stack.back();
                    stack.pop_back();
                }
                (instruction.operand == 0 ? a : b) = value;
                break;
            }
            case Call: {
                // The high half holds the argument count and the low half the command number:
                // 0x0002001E calls command 30 with two arguments. Unsigned, so that the shift
                // brings in no sign bits.
                const auto operand = static_cast<std::uint32_t>(instruction.operand);
                const std::size_t count = operand >> 16;
                std::vector<Argument> call(count);
                // The last argument pushed is the call's last, so the list is filled from the
                // back. If fewer were pushed than the call takes, the leading ones keep tag 0 and
                // no value and pass unchecked.
                for (std::size_t k = count; k-- > 0 && !arguments.empty();) {
                    call[k] = arguments.back();
                    arguments.pop_back();
                }
                command(static_cast<int>(operand & 0xFFFF), call);
                // The command may leave its result in the register, so the old value no longer
                // holds.
                a.reset();
                break;
            }
            case Entry:
                // Execution can start here, without the instructions above having run.
                a.reset();
                break;
            case Scene:
                if (instruction.operand <= lastScene)
                    report("scene marker " + std::to_string(instruction.operand) +
                           " does not follow " + std::to_string(lastScene) +
                           ": scene numbers must increase along the script");
                // Keeps the highest number so far, not the latest. With markers 5, 3, 4 both 3 and
                // 4 are reported against 5. The start at -1 lets a script begin with scene 0.
                lastScene = std::max(lastScene, instruction.operand);
                break;
            // These leave the register as it is, so a known value stays known past them. An opcode
            // missing here falls to the default, which errs on the side of unknown.
            case StoreVariable:
            case Halt:
                break;
            default:
                a.reset(); // variables, arithmetic and comparisons: computed at run time
                break;
            }
        }
    }

  private:
    void collectJumpKeys() {
        for (const Instruction& instruction : script_.image.code)
            if (instruction.opcode == Jump || instruction.opcode == JumpIfZero)
                jumpKeys_.insert(instruction.operand);
    }
    // A label whose low 16 bits are all ones also catches the jumps of its group.
    bool jumpedTo(std::int32_t key) const {
        // An exact key is the common case. Otherwise label 0x0003FFFF counts as reached by a jump
        // to 0x00030012, since setting the jump's low 16 bits gives the label's key.
        if (jumpKeys_.contains(key)) return true;
        if ((key & 0xFFFF) != 0xFFFF) return false;
        for (std::int32_t jump : jumpKeys_)
            if ((jump | 0xFFFF) == key) return true;
        return false;
    }

    std::string place() const {
        // Falls back to the instruction number when the line list is too short or has no file for
        // this instruction.
        if (at_ < script_.lines.size() && !script_.lines[at_].file.empty())
            return script_.lines[at_].file + ":" + std::to_string(script_.lines[at_].line);
        return utf8(script_.name) + ", instruction " + std::to_string(at_);
    }
    void report(std::string message) { problems_.push_back({place(), std::move(message)}); }

    // The text of a string argument; nullopt when it was computed, or is not in the table
    // (reported).
    std::optional<std::string_view> text(const Argument& argument) {
        // A wrong tag and a computed value are passed over in silence; only a known index outside
        // the table is reported.
        if (argument.tag != kStringTag || !argument.value) return std::nullopt;
        const std::int32_t index = *argument.value;
        if (index < 0 || static_cast<std::size_t>(index) >= script_.image.strings.size()) {
            report("string " + std::to_string(index) + " is not in the script's string table");
            return std::nullopt;
        }
        return script_.image.strings[static_cast<std::size_t>(index)];
    }

    // Works in two stages: first the general checks of text and range from the command table, then
    // the checks that depend on what the command does with its arguments.
    void command(int number, std::span<const Argument> call) {
        const CommandInfo* info = findCommand(number);
        // A number the command table lacks is passed over; run() has already taken its arguments
        // off the list.
        if (!info) return;
        // Each argument's text is looked up once and kept here, since text() reports a bad index
        // and a second lookup would report it twice.
        std::vector<std::optional<std::string>> texts(call.size());
        for (std::size_t k = 0; k < call.size(); ++k)
            if (const auto t = text(call[k])) texts[k] = std::string(*t);
        // The call and the table may differ in length, so the loop stops at the shorter of the
        // two.
        for (std::size_t k = 0; k < call.size() && k < info->arguments.size(); ++k) {
            const CommandArgument& argument = info->arguments[k];
            if (argument.kind == ArgumentKind::String) {
                if (texts[k]) checkText(*texts[k], argument, *info);
            } else if (call[k].tag != kStringTag && call[k].value &&
                       (*call[k].value < argument.min || *call[k].value > argument.max)) {
                report(std::string(info->name) + ": " + std::string(argument.name) + " " +
                       std::to_string(*call[k].value) + " is outside " +
                       std::to_string(argument.min) + ".." + std::to_string(argument.max));
            }
        }
        // Gives the k-th argument if it is a known number, and nothing if the call is shorter, the
        // argument is a string or its value was computed. The cases below can therefore ask for
        // any position.
        const auto number_ = [&](std::size_t k) -> std::optional<std::int32_t> {
            if (k >= call.size() || call[k].tag == kStringTag) return std::nullopt;
            return call[k].value;
        };
        const auto string_ = [&](std::size_t k) -> std::optional<std::string> {
            return k < texts.size() ? texts[k] : std::nullopt;
        };
        switch (number) {
        case 5: // movie
            if (const auto file = string_(0)) present(sets_.main, *file, "the movie");
            break;
        case 30: // showVisual
        case 90: // visualSeen
            if (const auto visual = number_(0)) checkVisual(*visual);
            break;
        case 69: // showStand
            if (const auto record = number_(0)) checkStand(*record, "standing picture");
            break;
        case 77: // message
            // The face is kept beyond this message, because the texts of later appendMessage calls
            // are checked against it. From 0 up it is a stand record, -1 is no face, and -2 stands
            // for a computed one.
            face_ = number_(1).value_or(kUnknownFace);
            if (face_ >= 0) checkStand(face_, "face");
            if (const auto t = string_(3)) checkEscapes(*t);
            break;
        case 78: // appendMessage
            if (const auto t = string_(0)) checkEscapes(*t);
            break;
        case 86: // setTimeIndex
        case 88: // eventVisited
        case 89: // eventState
            if (const auto event = number_(0)) eventInRange(*event);
            break;
        case 94: // gotoEvent
            // eventInRange() reports a bad number itself; it has to come before the indexing in
            // the next line.
            if (const auto event = number_(0); event && eventInRange(*event)) {
                const EventRecord& r = tables_.events[static_cast<std::size_t>(*event)];
                if (r.firstCharacter < 0 || r.script.empty())
                    report("gotoEvent: event " + std::to_string(*event) + " has no script");
                else
                    checkLoad(r.script, 0);
            }
            break;
        case 93: // loadScript
            // A computed entry arrives as empty, and then only the script itself is checked, not
            // its entry.
            if (const auto name = string_(0)) checkLoad(*name, number_(1));
            break;
        case 95: // seekEntry
            // Looks for the entry in the running script, not in another one.
            if (const auto entry = number_(0); entry && !hasEntry(script_.image, *entry))
                report("seekEntry: this script has no entry " + std::to_string(*entry));
            break;
        case 96: // playEffect
            if (const auto file = string_(0)) sound(sets_.main, *file, "the sound effect");
            break;
        case 97: // startEffectChannel
        case 98: // startEffectChannelFaded
            if (const auto file = string_(1)) sound(sets_.main, *file, "the sound effect");
            break;
        case 91:  // markMusicHeard
        case 102: // playMusic ...
        case 103:
        case 104:
        case 105:
            if (const auto track = number_(0)) checkTrack(*track);
            break;
        default:
            break;
        }
    }

    void checkText(std::string_view text, const CommandArgument& argument,
                   const CommandInfo& info) {
        const std::string field = std::string(info.name) + "'s " + std::string(argument.name);
        // A maximum of 0 sets no limit. A text of exactly maxBytes passes.
        if (argument.maxBytes > 0 && text.size() > static_cast<std::size_t>(argument.maxBytes))
            report(field + " is " + std::to_string(text.size()) + " bytes in GBK, more than the " +
                   std::to_string(argument.maxBytes) + " its field holds");
        // External glyphs ("@g" and two raw bytes) are the one place for bytes of no character.
        std::string characters;
        for (std::size_t i = 0; i < text.size();) {
            // Skips the four bytes '@', 'g' and the two raw ones. If the text ends early, i goes
            // past the end and the loop stops.
            if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == 'g') {
                i += 4;
                continue;
            }
            // Steps by whole characters, because the second byte of a GBK character can be 0x40,
            // the code of '@', and would otherwise look like an escape.
            const std::size_t length = platform::gbkCharLength(text, i);
            characters.append(text.substr(i, length));
            i += length;
        }
        // The three bytes are U+FFFD in UTF-8, the replacement character, taken here as the sign
        // of bytes that could not be converted.
        if (platform::gbkToUtf8(characters).find("\xEF\xBF\xBD") != std::string::npos)
            report(field + " holds bytes that are no GBK character: \"" + utf8(text) + "\"");
    }

    // The voice ("@v") and face change ("@h") escapes of a message text.
    void checkEscapes(std::string_view text) {
        // Stops one byte before the end, since an escape needs a letter after its '@'; a lone '@'
        // at the end is passed over.
        for (std::size_t i = 0; i + 1 < text.size();) {
            if (text[i] != '@') {
                i += platform::gbkCharLength(text, i);
                continue;
            }
            const char letter = text[i + 1];
            std::size_t end = i + 2;
            // Moves end over the accepted characters and returns them without '@' and the letter.
            // It takes as many as it can: for a voice, "@vab12X" gives "ab12" and leaves end at
            // the 'X'.
            const auto run = [&](auto accepts) {
                while (end < text.size() && accepts(text[end]))
                    ++end;
                return std::string(text.substr(i + 2, end - i - 2));
            };
            if (letter == 'v') {
                const std::string name =
                    run([](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
                if (name.empty())
                    report("'@v' without a voice name (digits and small letters)");
                else
                    sound(sets_.voice, name, "the voice");
            } else if (letter == 'h') {
                const std::string name = run([](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
                });
                checkExpression(name);
            } else {
                // Other escapes are skipped as two bytes, but '@g' as four, so that its raw bytes
                // are not read as text or as another escape.
                end = letter == 'g' ? i + 4 : i + 2;
            }
            i = end;
        }
    }

    void checkExpression(const std::string& name) {
        // Needs the face left by the last message command, so the escapes have to be checked in
        // program order.
        if (face_ == -1) {
            report("'@h" + name + "' changes nothing: the message shows no face");
            return;
        }
        // With a computed face the whole table is searched, and the name is reported only if no
        // character has such an expression.
        std::size_t first = 0, last = tables_.stands.size();
        if (face_ >= 0 && face_ < kStandCount) {
            // The records of the face's character, which the escape searches.
            const std::int32_t character =
                tables_.stands[static_cast<std::size_t>(face_)].character;
            // Widens from the face's record to the unbroken run of the same character, with last
            // exclusive. For characters 3, 3, 5, 5, 5, 7 and face 3, the run is records 2 to 4, so
            // first is 2 and last is 5.
            first = last = static_cast<std::size_t>(face_);
            while (first > 0 && tables_.stands[first - 1].character == character)
                --first;
            while (last < tables_.stands.size() && tables_.stands[last].character == character)
                ++last;
        }
        std::string known;
        for (std::size_t r = first; r < last; ++r) {
            if (tables_.stands[r].character < 0) continue;
            const std::string expression = expressionName(tables_.stands[r]);
            if (expression == name) return;
            // Collects the names for the message, each once. The space before and the comma after
            // make the search compare whole names: " A," is not found in " AB,".
            if (face_ >= 0 && !expression.empty() &&
                known.find(" " + expression + ",") == std::string::npos)
                known += " " + expression + ",";
        }
        std::string message = "'@h" + name + "' matches no expression";
        if (face_ >= 0) {
            message += " of the face's character";
            if (!known.empty()) {
                // Takes off the comma after the last name.
                known.pop_back();
                message += " (it has" + known + ")";
            }
        }
        report(message);
    }

    void checkVisual(std::int32_t visual) {
        // Returning here keeps a bad number from indexing the table below.
        if (visual < 0 || visual >= kVisualCount) {
            report("visual " + std::to_string(visual) + " is outside the table (0.." +
                   std::to_string(kVisualCount - 1) + ")");
            return;
        }
        if (tables_.visuals[static_cast<std::size_t>(visual)].image.empty())
            report("visual " + std::to_string(visual) + " has no picture in VisualInfo.dat");
    }

    void checkStand(std::int32_t record, std::string_view what) {
        if (record < 0 || record >= kStandCount) {
            report(std::string(what) + " record " + std::to_string(record) +
                   " is outside StandInfo.dat (0.." + std::to_string(kStandCount - 1) + ")");
            return;
        }
        const StandRecord& r = tables_.stands[static_cast<std::size_t>(record)];
        // One picture, body or face, is enough for a record to count as filled.
        if (r.character < 0 || (r.body.empty() && r.face.empty()))
            report(std::string(what) + " record " + std::to_string(record) +
                   " is empty in StandInfo.dat");
    }

    // Reports a bad number itself, so the caller needs the result only to decide whether it may
    // index the table.
    bool eventInRange(std::int32_t event) {
        if (event >= 0 && event < kEventCount) return true;
        report("event " + std::to_string(event) + " is outside EventInfo.dat (0.." +
               std::to_string(kEventCount - 1) + ")");
        return false;
    }

    void checkTrack(std::int32_t track) {
        if (track < 0 || track >= kTrackCount) {
            report("music track " + std::to_string(track) + " is outside 0.." +
                   std::to_string(kTrackCount - 1));
            return;
        }
        if (tables_.music[static_cast<std::size_t>(track)].fileName.empty())
            report("music track " + std::to_string(track) + " has no file in BGMInfo.dat");
    }

    // Looks for the name as the script gives it, extension included, unlike sound(), which adds
    // its own.
    bool present(const ArchiveSet& set, const std::string& name, std::string_view what) {
        if (set.findEntry(name)) return true;
        report(std::string(what) + " '" + utf8(name) + "' is not in the archives of the " +
               setName(set) + " set");
        return false;
    }
    // Effects and voices are named without extension: Ogg Vorbis first, then WAVE.
    void sound(const ArchiveSet& set, const std::string& name, std::string_view what) {
        if (set.findEntry(name + ".ogg") || set.findEntry(name + ".wav")) return;
        report(std::string(what) + " '" + utf8(name) + "' is in the " + setName(set) +
               " set neither as .ogg nor as .wav");
    }
    std::string setName(const ArchiveSet& set) const {
        // Compares addresses, so the set passed in must be a member of sets_ and not a copy.
        // Anything but the voice set is called "main".
        return &set == &sets_.voice ? "voice" : "main";
    }

    void checkLoad(const std::string& name, std::optional<std::int32_t> entry) {
        const ScriptImage* target = loadedScript(name);
        // No image can mean two things: the file is there but cannot be read as a script, or it is
        // missing. The lookup below tells them apart, and present() words the second.
        if (!target) {
            if (sets_.main.findEntry(name))
                report("the script '" + utf8(name) + "' is not a script file");
            else
                present(sets_.main, name, "the script");
            return;
        }
        if (entry && !hasEntry(*target, *entry))
            report("the script '" + utf8(name) + "' has no entry " + std::to_string(*entry));
    }
    const ScriptImage* loadedScript(const std::string& name) {
        // Folded, so that spellings differing only in case share one cached script.
        const std::string key = foldedName(name);
        auto it = loaded_.find(key);
        if (it == loaded_.end()) {
            std::optional<ScriptImage> image;
            if (const ArchiveEntry* entry = sets_.main.findEntry(name))
                if (const auto bytes = sets_.main.decodeEntry(*entry))
                    image = parseScriptImage(*bytes);
            // A failure is stored too, as an empty image, so a missing or broken script is not
            // tried again. A map's elements stay where they are when others are added, so the
            // pointer returned remains valid.
            it = loaded_.emplace(key, std::move(image)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    const ArchiveSets& sets_;
    const DataTables& tables_;
    const Script& script_;
    std::map<std::string, std::optional<ScriptImage>>& loaded_;
    std::vector<Problem>& problems_;
    std::set<std::int32_t> jumpKeys_;
    std::size_t at_ = 0;
    std::int32_t face_ = kUnknownFace;
};

} // namespace

std::vector<Script> gameScripts(const ArchiveSets& sets, std::vector<Problem>& problems) {
    std::vector<Script> scripts;
    std::set<std::string> seen;
    for (const ArchiveEntry& entry : sets.main.entries()) {
        const std::string& name = entry.name;
        // The length test comes first, because the subtraction would wrap around for a shorter
        // name.
        if (name.size() < 4 || foldedName(name.substr(name.size() - 4)) != ".bin") continue;
        // The name is marked as seen before decoding, so a later entry of that name does not step
        // in for a first one that cannot be read.
        if (!seen.insert(foldedName(name)).second) continue; // the game reaches the first only
        const auto bytes = sets.main.decodeEntry(entry);
        // A failed decoding and a failed parsing both end as an empty image and give the same
        // problem.
        auto image = bytes ? parseScriptImage(*bytes) : std::nullopt;
        if (!image) {
            problems.push_back({entry.path.filename().string() + ": " + utf8(name),
                                "is not a script file the game can load"});
            continue;
        }
        // No source is known here, so places are given as instruction numbers and unused labels
        // are not checked.
        scripts.push_back({name, std::move(*image), {}, std::nullopt});
    }
    return scripts;
}

std::vector<Problem> checkScripts(const ArchiveSets& sets, const DataTables& tables,
                                  std::span<const Script> scripts) {
    std::vector<Problem> problems;
    // Shared by all the checkers below, so a script that several others load is decoded and parsed
    // once.
    std::map<std::string, std::optional<ScriptImage>> loaded;
    if (!sets.main.findEntry("System.bin"))
        problems.push_back({"main set", "there is no System.bin, the script the game starts with"});
    for (const Script& script : scripts)
        ScriptChecker(sets, tables, script, loaded, problems).run();
    return problems;
}

} // namespace tavolle::check
