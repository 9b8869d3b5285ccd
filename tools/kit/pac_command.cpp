// tavolle-kit pac: builds .pac archives from files and folders, lists and unpacks them.

#include "platform/files.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "resources/entry_codec.h"
#include "resources/pac_format.h"
#include "resources/pac_writer.h"
#include "tools/kit/subcommand.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace tavolle::kit {
namespace {

// Packs files into .pac archives, lists their entries and writes the entries back out as files.
// create gathers and checks the names of its inputs before it reads any contents, then builds the
// archive in memory and writes it in one go. list and extract share openArchive, which reads the
// index, and reportRefused, which turns index entries that were left out into a failing status.
// Entry names are GBK inside the archive and UTF-8 on the host, and names that fold to the same
// key count as one.
constexpr std::string_view kUsage =
    "usage: tavolle-kit pac create OUT.pac --kind 0|1|2|3 FILES-OR-FOLDERS...\n"
    "       tavolle-kit pac list IN.pac\n"
    "       tavolle-kit pac extract IN.pac DIR\n"
    "\n"
    "create  packs the files, and every file below the folders (names starting with '.'\n"
    "        left out), under their bare names in the order given, folders in name order;\n"
    "        kinds: 0 stored, 1 LZSS, 2 Huffman, 3 zlib\n"
    "list    shows each entry's offset, size, stored size, kind and name\n"
    "extract writes each entry into DIR under its name\n";

// kPac stores this address, and the definition has to wait for the action table below.
int run(Args args);
const Subcommand kPac{"pac", "build, list and unpack .pac archives", kUsage, run};

// A file to pack: where it is and the entry name it gets.
struct Input {
    fs::path source;
    std::string name; // GBK
};

// The files below a folder, depth first, each folder's items in name order; hidden items
// and symbolic links to folders are left out.
void collectFolder(const fs::path& folder, std::vector<fs::path>& files) {
    // The whole folder is read into memory so it can be sorted, because iteration order is
    // unspecified and would otherwise decide the order of the entries. An unreadable folder throws
    // here, and main reports it.
    std::vector<fs::directory_entry> items{fs::directory_iterator(folder),
                                           fs::directory_iterator()};
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& item : items) {
        // Skipping comes before the folder test, so nothing below a hidden folder is visited
        // either.
        if (item.path().filename().string().starts_with('.')) continue;
        if (item.is_directory()) {
            // is_directory follows links, so this second test is needed: a link back to a parent
            // folder would otherwise recurse without end. Links to regular files pass the test
            // below and are packed.
            if (!item.is_symlink()) collectFolder(item.path(), files);
        } else if (item.is_regular_file()) {
            files.push_back(item.path());
        }
    }
}

// The inputs with their entry names, or a message saying why they cannot be packed. The
// archive being replaced is never packed into itself.
std::optional<std::string> collectInputs(Args paths, const fs::path& out,
                                         std::vector<Input>& inputs) {
    std::vector<fs::path> files;
    for (const std::string& path : paths) {
        // Paths named on the command line are taken as they are, so a file whose name starts with
        // '.' can still be packed by naming it.
        std::error_code error;
        if (fs::is_directory(path, error))
            collectFolder(path, files);
        else if (fs::is_regular_file(path, error))
            files.emplace_back(path);
        else
            return "no such file or folder: " + inQuotes(path);
    }
    std::map<std::string, fs::path> seen; // folded name -> first file
    for (const fs::path& file : files) {
        std::error_code error;
        // When the archive does not exist yet the comparison gives false, and the file is kept.
        if (fs::equivalent(file, out, error)) continue;
        const std::string utf8 = file.filename().string();
        auto name = platform::utf8ToGbk(utf8);
        if (!name) return "the name of " + inQuotes(file) + " cannot be written in GBK";
        // The limit counts GBK bytes, not characters: a common Chinese character takes 2 here,
        // though 3 in UTF-8.
        if (name->size() > kPacMaxNameLength)
            return "the name of " + inQuotes(file) + " is " + std::to_string(name->size()) +
                   " bytes in GBK; entry names hold at most " + std::to_string(kPacMaxNameLength);
        // emplace leaves an existing key alone, so on a clash at still points to the first file
        // and both can be named. "A.bmp" and "a.bmp" share one key, even when they come from
        // different folders.
        auto [at, added] = seen.emplace(foldedName(*name), file);
        if (!added)
            return inQuotes(at->second) + " and " + inQuotes(file) +
                   " have names that differ at most in case; the game cannot tell them apart";
        inputs.push_back({file, std::move(*name)});
    }
    return std::nullopt;
}

int create(Args args) {
    std::optional<fs::path> out;
    std::optional<Compression> kind;
    std::vector<std::string> paths;
    // --kind may stand anywhere and the last one given counts. Of the other words, the first is
    // the archive and the rest are inputs.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--kind") {
            if (++i == args.size()) return usageError(kPac, "--kind needs a value");
            const std::string& value = args[i];
            // One digit within the range of Compression is required, which keeps the cast below on
            // a defined value: "2" gives '2' - '0' = 2, while "12" and "4" are refused.
            if (value.size() != 1 || value[0] < '0' ||
                value[0] > '0' + static_cast<int>(kLastCompression))
                return usageError(kPac, "--kind must be 0, 1, 2 or 3, not '" + value + "'");
            kind = static_cast<Compression>(value[0] - '0');
        } else if (!out) {
            out = args[i];
        } else {
            paths.push_back(args[i]);
        }
    }
    if (!out) return usageError(kPac, "create needs the archive to write");
    if (!kind) return usageError(kPac, "create needs --kind");

    std::vector<Input> inputs;
    if (auto problem = collectInputs(paths, *out, inputs)) return fail(*problem);
    std::vector<std::vector<std::uint8_t>> data;
    // Room for all the inputs is set aside first, so the buffers already pushed stay in place
    // while members are built from them.
    data.reserve(inputs.size());
    std::vector<PacMember> members;
    for (const Input& input : inputs) {
        auto bytes = platform::readWholeFileHost(input.source);
        if (!bytes) return fail("cannot read " + inQuotes(input.source));
        data.push_back(std::move(*bytes));
        members.push_back({input.name, data.back()});
    }
    auto archive = buildPac(*kind, members);
    if (!archive) return fail("the archive would pass the format's limit of 4 GiB");
    if (!platform::writeFileAtomicHost(*out, *archive))
        return fail("cannot write " + inQuotes(*out));
    std::cout << out->string() << ": " << members.size() << " entries, " << archive->size()
              << " bytes\n";
    return 0;
}

// The archive's index, or a message.
std::optional<PacIndex> openArchive(const fs::path& path, std::optional<platform::File>& file) {
    // The open file is handed back through the parameter because extract goes on to read entry
    // data from it. Failures are reported here, so callers just return 1.
    file = platform::File::openReadHost(path);
    if (!file) {
        fail("cannot open " + inQuotes(path));
        return std::nullopt;
    }
    auto index = readPacIndex(*file);
    if (!index) fail(inQuotes(path) + " is not a .pac archive, or its index does not fit the file");
    return index;
}

// Gives the exit status for an index that was read: 0 when no entry was refused, otherwise that of
// fail. The entries that remain can still be used.
int reportRefused(const PacIndex& index) {
    if (index.refused == 0) return 0;
    return fail(std::to_string(index.refused) +
                " entries of the index point outside the file and were left out");
}

int list(Args args) {
    if (args.size() != 1) return usageError(kPac, "list needs exactly one archive");
    std::optional<platform::File> file;
    auto index = openArchive(args[0], file);
    if (!index) return 1;
    std::printf("%10s %10s %10s %4s  %s\n", "offset", "size", "stored", "kind", "name");
    // The kind belongs to the archive as a whole, so the same number is printed on each row.
    for (const PacRecord& r : index->records)
        std::printf("%10" PRIu32 " %10" PRIu32 " %10" PRIu32 " %4" PRIu32 "  %s\n", r.offset,
                    r.size, r.storedSize, static_cast<std::uint32_t>(index->kind),
                    printable(platform::gbkToUtf8(r.name)).c_str());
    return reportRefused(*index);
}

int extract(Args args) {
    if (args.size() != 2) return usageError(kPac, "extract needs an archive and a folder");
    std::optional<platform::File> file;
    auto index = openArchive(args[0], file);
    if (!index) return 1;
    const fs::path folder = args[1];
    std::error_code error;
    fs::create_directories(folder, error);
    // The result of create_directories is not consulted; what matters is that a folder is there
    // afterwards, whether new or old.
    if (!fs::is_directory(folder)) return fail("cannot make the folder " + inQuotes(folder));

    // From here on a failure is kept in status and the loop goes on, so one bad entry does not
    // cost the others.
    int status = reportRefused(*index);
    std::map<std::string, std::string> written; // folded name -> name
    for (const PacRecord& r : index->records) {
        const std::string name = platform::gbkToUtf8(r.name);
        // A name that would leave the folder or cannot be a file name is not written.
        if (!platform::isPlainFileName(name)) {
            status =
                fail("the entry '" + printable(name) + "' has no usable file name; not written");
            continue;
        }
        // The first of several clashing names is written and later ones are skipped, which also
        // stops them overwriting it on a host that ignores case. This is a notice and leaves the
        // status as it was.
        if (auto [at, added] = written.emplace(foldedName(r.name), name); !added) {
            std::cerr << "tavolle-kit: the entry '" << printable(name)
                      << "' is hidden by the earlier '" << printable(at->second)
                      << "' (names differ at most in case); not written\n";
            continue;
        }
        std::vector<std::uint8_t> stored(storedExtent(index->kind, r.size, r.storedSize));
        std::optional<std::vector<std::uint8_t>> data;
        // A short read leaves data empty, so a truncated entry and one that fails to decode end in
        // the same message.
        if (file->readAt(r.offset, stored) == stored.size())
            data = decodeEntry(index->kind, stored, r.size);
        if (!data) {
            status = fail("the entry '" + printable(name) + "' cannot be decoded; not written");
            continue;
        }
        if (!platform::writeFileAtomicHost(folder / name, *data))
            status = fail("cannot write " + printable(inQuotes(folder / name)));
    }
    return status;
}

constexpr Action kActions[] = {{"create", create}, {"list", list}, {"extract", extract}};
int run(Args args) {
    return runAction(kPac, args, kActions);
}

const Registration registration{kPac};

} // namespace
} // namespace tavolle::kit
