// Script files from outside: loading must refuse damage, and running whatever loads must stay
// inside the program, its strings and its flags.

#include "script/script_vm.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

class FuzzVM : public tavolle::ScriptVM {
  public:
    std::int32_t ExecuteCommand(int command, Arguments args) override {
        std::array<char, 64> text{};
        for (int i = 0; i < kMaxArguments; ++i)
            if (IsStringArgument(i)) GetString(args[static_cast<std::size_t>(i)], text);
        if (command == 95) SeekEntry(args[0]);
        IsCurrentSceneRead();
        return args[0];
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzVM vm;
    if (!vm.LoadFromMemory({data, size})) return 0;
    for (int step = 0; step < 20000 && vm.Step() != tavolle::ScriptVM::kStopped; ++step) {
    }
    vm.SeekScene(vm.currentScene());
    std::array<std::int32_t, 8> flags{};
    vm.ExportReadFlags(flags);
    // A machine with another number of flags refuses them; either way nothing may break.
    (void)vm.ImportReadFlags(flags);
    return 0;
}
