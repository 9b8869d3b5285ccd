#include "resources/file_stream.h"
#include "script/script_vm.h"

#include <vector>

namespace tavolle {

bool ScriptVM::Load(std::string_view name, const ArchiveSet* archives) {
    clear();
    FileStream stream;
    const bool opened = archives ? stream.openEntry(*archives, name) : stream.open(name, false);
    if (!opened) return false;
    // The whole file is read first, so that every count in it is checked against the bytes
    // that are really there.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.size()));
    if (stream.read(bytes.data(), bytes.size()) != bytes.size()) return false;
    return LoadFromMemory(bytes);
}

} // namespace tavolle
