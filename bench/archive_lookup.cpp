// Name look-up in an archive set of 5,000 entries named like a game's files.

#include "resources/archive_set.h"
#include "resources/pac_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Gives 1,000 names in each of five shapes, the same at every call. The index is worked into each
// name, so none repeats: 7 gives v_ak00007.ogg and 51 gives ev001_01.bmp.
std::vector<std::string> gameNames() {
    std::vector<std::string> names;
    char name[64];
    for (int i = 0; i < 5000; ++i) {
        switch (i % 5) {
        case 0:
            std::snprintf(name, sizeof name, "bg%04d.bmp", i);
            break;
        case 1:
            std::snprintf(name, sizeof name, "ev%03d_%02d.bmp", i / 50, i % 50);
            break;
        case 2:
            std::snprintf(name, sizeof name, "v_ak%05d.ogg", i);
            break;
        case 3:
            std::snprintf(name, sizeof name, "Thum_%03d.bmp", i);
            break;
        default:
            std::snprintf(name, sizeof name, "SystemSE_%d-msk.fil", i);
            break;
        }
        names.push_back(name);
    }
    return names;
}

void FindEntry(benchmark::State& state) {
    const std::vector<std::string> names = gameNames();
    std::vector<tavolle::PacMember> members;
    for (const auto& name : names)
        members.push_back({name, {}});
    // The members have empty bodies, so the archive holds little more than its directory of names.
    const auto pac = tavolle::buildPac(tavolle::Compression::Stored, members);
    // The process id keeps benchmarks running at the same time from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("bench-" + std::to_string(::getpid()) + ".pac");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before addArchive opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pac->data()), pac->size());
    tavolle::ArchiveSet set;
    const bool added = set.addArchive(path.string());
    // Removed before the result is tested, so the failing path leaves no file behind either.
    std::filesystem::remove(path);
    if (!added) {
        state.SkipWithError("the archive could not be read back");
        return;
    }

    // Found names as the scripts spell them (other case) and a share of misses.
    std::vector<std::string> queries;
    // A step of 7 shares no factor with the five shapes, so all of them are queried: 715 names,
    // from 0 to 4998.
    for (std::size_t i = 0; i < names.size(); i += 7) {
        std::string q = names[i];
        q[0] = static_cast<char>(std::toupper(q[0]));
        queries.push_back(q);
        // True for each multiple of 28, which adds 179 misses and makes 894 queries, about one in
        // five a miss.
        if (i % 4 == 0) queries.push_back("missing" + q);
    }
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // Counting the hits, with DoNotOptimize below, keeps the compiler from dropping the
        // look-up.
        found += set.findEntry(queries[i]) != nullptr;
        // Wraps by comparison, which spares the timed loop a division.
        if (++i == queries.size()) i = 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(FindEntry);

} // namespace
