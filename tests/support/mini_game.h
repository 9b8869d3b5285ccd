#pragma once
// The smallest game the controller starts on, written into the current folder: every archive
// start-up requires, the seventeen system animations with their masks, the seven system
// sounds, the nine gaiji pictures, six empty tables, the loading and cover pictures and a
// start-up script compiled from the source a test gives. A test may leave files out to see
// start-up fail on them.

#include <gtest/gtest.h>

#include "app/game_controller.h"
#include "graphics/animation_writer.h"
#include "graphics/image_file.h"
#include "resources/data_tables.h"
#include "sound/channels/system_sounds.h"
#include "sound/wav_writer.h"
#include "support/pac_files.h"
#include "text/gaiji.h"
#include "tools/scriptc/compiler.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavolle::test {

struct MiniGame {
    // The start-up script's source; empty: no "System.bin" at all.
    std::string systemScript = "entry 0\nhalt\nentry 1\nhalt\n";
    // Other scripts of the Script archive, by file name.
    std::map<std::string, std::string> scripts;
    // Files of the game to leave out ("SystemSE_Fail.wav", "Table.pac", ...).
    std::set<std::string> leaveOut;
    // The loading picture: a box of this colour in the bottom right corner.
    int loadingWidth = 120, loadingHeight = 30;
    Pixel loadingColour = 0x3366CC;
    Pixel coverColour = 0xF0F0E0; // the cover screen F1 shows

    // A bitmap of one colour.
    static std::vector<std::uint8_t> Bitmap(int width, int height, Pixel colour) {
        ImageFile image;
        EXPECT_TRUE(image.CreateBlank(width, height, 24));
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = image.pictureRow(y);
            for (int x = 0; x < width; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(colour);
                row[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(colour >> 16);
            }
        }
        return image.FileBytes();
    }

    static std::vector<std::uint8_t> Script(const std::string& source) {
        const scriptc::CompileResult compiled = scriptc::compileSource("mini.tvs", source);
        EXPECT_TRUE(compiled.ok()) << "the test's script does not compile";
        return serializeScriptImage(compiled.image);
    }

    // Writes the game into the current folder.
    void Write() const {
        using Files = std::map<std::string, std::vector<std::uint8_t>>;
        std::map<std::string, Files> archives;
        for (const char* name : {"Voice", "Stand", "Face", "Thumbnail", "Bgm", "Visual", "Bg",
                                 "Movie", "Vestry", "Vestry2"})
            archives[name];

        Files& system = archives["System"];
        for (const SystemAnimationFile& file : kSystemAnimations) {
            const std::string base(file.name.substr(0, file.name.size() - 4));
            const std::vector<CelRecord> cels = {{0, 0, 4, 4, 0, 0}};
            const std::vector<MotionKeys> motions = {{{0, 1}}};
            system[std::string(file.name)] = EncodeAnimation(base + ".bmp", cels, motions);
            system[base + ".bmp"] = Bitmap(4, 4, 0x808080);
            if (!file.mask.empty())
                system[std::string(file.mask)] = std::vector<std::uint8_t>(16, 0);
        }
        system["Loading.bmp"] = Bitmap(loadingWidth, loadingHeight, loadingColour);
        system["Fake.bmp"] = Bitmap(800, 600, coverColour);
        for (int set = 0; set < kGaijiSets; ++set)
            for (int number = 1; number <= kGaijiNumbers; ++number)
                system[GaijiFileName(set, number)] =
                    Bitmap(kGaijiCellSizes[set], kGaijiCellSizes[set], 0xFFFFFF);

        Files& effects = archives["Se"];
        const std::vector<std::uint8_t> silence(2000, 0);
        for (std::string_view name : kSystemEffectFiles)
            effects[std::string(name)] = wavFile({1, 22050, 16}, silence);

        Files& scripts = archives["Script"];
        if (!systemScript.empty()) scripts["System.bin"] = Script(systemScript);
        for (const auto& [name, source] : this->scripts)
            scripts[name] = Script(source);

        Files& tables = archives["Table"];
        for (const DataTableFile& table : dataTableFiles)
            tables[std::string(table.fileName)] = {};

        for (auto& [archive, files] : archives) {
            if (leaveOut.count(archive + ".pac")) continue;
            std::erase_if(files, [&](const auto& file) { return leaveOut.count(file.first) > 0; });
            writePac(archive + ".pac", Compression::Stored, files);
        }
    }
};

} // namespace tavolle::test
