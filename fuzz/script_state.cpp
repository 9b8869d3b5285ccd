// "Save\Script.dat" from outside: any bytes read into records that write back and read again
// unchanged; and the file as the game reads it, through its size cap, restored into a script
// and stored again, gives a file that holds exactly the records kept, with a damaged or
// shortened original kept as "Script.dat.bad".

#include "fuzz/support/scratch_game.h"
#include "script/opcodes.h"
#include "script/read_flags.h"
#include "script/script_image.h"
#include "script/script_vm.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace tavolle;
using fuzzing::InScratch;
using fuzzing::ScratchGame;

namespace {

class QuietVM : public ScriptVM {
  public:
    std::int32_t ExecuteCommand(int, Arguments) override { return 0; }
};

// A script of two scenes.
const std::vector<std::uint8_t>& twoScenes() {
    static const std::vector<std::uint8_t> script = [] {
        ScriptImage image;
        for (int i = 0; i < 2; ++i)
            image.code.insert(image.code.end(), {{Scene, i}, {Call, callOperand(77, 0)}});
        image.code.push_back({Halt, 0});
        return serializeScriptImage(image);
    }();
    return script;
}

std::vector<std::uint8_t> fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = parseReadFlagFile({data, size});
    const auto again = parseReadFlagFile(serializeReadFlagFile(records));
    if (again != records) std::abort();

    static const ScratchGame scratch("script-state");
    const InScratch inScratch(scratch);
    std::filesystem::remove("Save/Script.dat.bad");
    if (FILE* file = std::fopen("Save/Script.dat", "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    QuietVM vm;
    if (!vm.LoadFromMemory(twoScenes())) std::abort();
    ReadFlagStore store;
    const int savedError = ::dup(2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, 2);
    store.RestoreReadFlags(vm, "System.bin");
    ::dup2(savedError, 2);
    ::close(savedError);
    ::close(nowhere);
    if (!vm.Run() || !store.StoreReadFlags(vm, "System.bin")) std::abort();
    const auto written = fileBytes("Save/Script.dat");
    if (parseReadFlagFile(written) != store.records()) std::abort();
    // Either every record read is still there, or the old file was kept.
    bool damaged = false;
    const auto read = parseReadFlagFile({data, size}, &damaged);
    const bool lost = damaged || store.records().size() < read.size();
    if (lost && fileBytes("Save/Script.dat.bad") != std::vector<std::uint8_t>(data, data + size))
        std::abort();
    return 0;
}
