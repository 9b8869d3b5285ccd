// Loading scripts from archives and disk, and keeping their read flags in Script.dat.

#include "platform/bytes.h"
#include "resources/archive_set.h"
#include "resources/pac_writer.h"
#include "script/read_flags.h"
#include "script/script_vm.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tavolle {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadFlagRecord and cannot move into the unnamed namespace below.
void PrintTo(const ReadFlagRecord& record, std::ostream* out) {
    *out << "{" << record.name << ", " << testing::PrintToString(record.flags) << "}";
}

namespace {

// A machine whose commands do nothing and return 0, so that loading, scenes and read flags can be
// tested without a game behind them.
class QuietVM : public ScriptVM {
  public:
    std::int32_t ExecuteCommand(int, Arguments) override { return 0; }
};

// A script of `scenes` scenes, each a marker and a command that yields.
std::vector<std::uint8_t> sceneScript(int scenes) {
    ScriptImage image;
    // Each scene adds two instructions and the final Halt one more, so sceneScript(2) has 5
    // instructions and 2 read flags.
    for (int i = 0; i < scenes; ++i)
        image.code.insert(image.code.end(), {{Scene, i}, {Call, callOperand(77, 0)}});
    image.code.push_back({Halt, 0});
    return serializeScriptImage(image);
}

// Loads a script of `scenes` scenes and runs it until it has entered scene `upTo`.
void loadAndRead(QuietVM& vm, int scenes, int upTo) {
    // ASSERT_TRUE needs a function that returns void, and a failure here leaves this helper, not
    // the test that called it.
    ASSERT_TRUE(vm.LoadFromMemory(sceneScript(scenes)));
    // The loop stops on entry to upTo, which leaves the flags of the scenes before it at 1 and
    // that of upTo itself at 0: 4 scenes read up to 2 give 1, 1, 0, 0.
    while (vm.currentScene() < upTo)
        ASSERT_TRUE(vm.Run());
}

// Copies the flags into a vector, which can be compared with a literal list and does not depend on
// what the machine loads next.
std::vector<std::int32_t> flagsOf(const ScriptVM& vm) {
    return {vm.readFlags().begin(), vm.readFlags().end()};
}

class ScriptFiles : public test::ScratchDir {
  protected:
    void SetUp() override {
        // The base class goes first, so that Save is made inside the scratch directory. The folder
        // has to exist before a store: writing the flags does not create it, as the test with the
        // Locked folder shows.
        ScratchDir::SetUp();
        std::filesystem::create_directory("Save");
    }
};

TEST_F(ScriptFiles, LoadsFromArchivesAndDiskAndEmptiesOnFailure) {
    const std::vector<std::uint8_t> script = sceneScript(2);
    const PacMember members[] = {{"System.bin", script}};
    for (Compression kind : {Compression::Stored, Compression::Zlib}) {
        test::writePac("Script.pac", kind, members);
        ArchiveSet archives;
        ASSERT_TRUE(archives.addArchive("Script.pac"));
        QuietVM vm;
        // The member is stored as System.bin, so this lookup must ignore case.
        ASSERT_TRUE(vm.Load("system.BIN", &archives));
        EXPECT_EQ(vm.codeCount(), 5);
        EXPECT_EQ(vm.ReadFlagCount(), 2);
        // A failed load must also clear the script loaded before it. Otherwise the machine would
        // go on running the old script under the new name.
        EXPECT_FALSE(vm.Load("Missing.bin", &archives));
        EXPECT_EQ(vm.codeCount(), 0);
        EXPECT_EQ(vm.ReadFlagCount(), 0);
    }
    writeFile("Loose/A.bin", script);
    // Ten bytes are too few for this script, and the load has to fail as a whole instead of
    // keeping the part that was there.
    writeFile("Loose/Short.bin", std::vector<std::uint8_t>(script.begin(), script.begin() + 10));
    QuietVM vm;
    // With no archives the path is looked up on disk, where the backslash and the lower-case name
    // still have to lead to Loose/A.bin.
    EXPECT_TRUE(vm.Load("Loose\\a.bin", nullptr));
    EXPECT_FALSE(vm.Load("Loose\\Short.bin", nullptr));
    EXPECT_EQ(vm.codeCount(), 0);
    EXPECT_FALSE(vm.Run());
}

TEST_F(ScriptFiles, FirstRunWritesOneRecordForTheScriptRead) {
    ReadFlagStore store;
    QuietVM vm;
    ASSERT_TRUE(vm.LoadFromMemory(sceneScript(3)));
    store.RestoreReadFlags(vm, "System.bin"); // no file yet
    EXPECT_EQ(flagsOf(vm), (std::vector<std::int32_t>{0, 0, 0}));
    while (vm.currentScene() < 2)
        ASSERT_TRUE(vm.Run());
    ASSERT_TRUE(store.StoreReadFlags(vm, "System.bin"));

    const std::vector<std::uint8_t> file = readFile("Save/Script.dat");
    // A record is a 64-byte name field, a 32-bit flag count and 32 bits for each flag: 64 + 4 + 12
    // = 80 bytes for three scenes. The flags therefore start at byte 68.
    ASSERT_EQ(file.size(), 64u + 4 + 3 * 4);
    EXPECT_EQ(platform::fixedField(std::span(file).first(64)), "System.bin");
    EXPECT_EQ(platform::loadI32(&file[64]), 3);
    EXPECT_EQ(platform::loadI32(&file[68]), 1);
    EXPECT_EQ(platform::loadI32(&file[72]), 1);
    EXPECT_EQ(platform::loadI32(&file[76]), 0);
}

TEST_F(ScriptFiles, RestoresAcrossRunsAndScriptsAndDropsFlagsOfAChangedScript) {
    {
        ReadFlagStore store;
        QuietVM vm;
        loadAndRead(vm, 4, 2); // A: scenes 0 and 1 read
        // The store has no record for A yet, so the flags just set in the machine must come
        // through the restore unchanged; the store after it saves them.
        store.RestoreReadFlags(vm, "A.bin");
        ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
        // Loading B replaces A's flags in the machine. From here on they live in the store's list,
        // which is where the later restore of A takes them from.
        loadAndRead(vm, 2, 1); // B
        store.RestoreReadFlags(vm, "B.bin");
        ASSERT_TRUE(store.StoreReadFlags(vm, "B.bin"));
        // A again, in the same run: its flags come back.
        ASSERT_TRUE(vm.LoadFromMemory(sceneScript(4)));
        store.RestoreReadFlags(vm, "A.bin");
        EXPECT_EQ(flagsOf(vm), (std::vector<std::int32_t>{1, 1, 0, 0}));
    }
    {
        // The next run reads them from the file.
        ReadFlagStore store;
        QuietVM vm;
        ASSERT_TRUE(vm.LoadFromMemory(sceneScript(2)));
        store.RestoreReadFlags(vm, "B.bin");
        EXPECT_EQ(flagsOf(vm), (std::vector<std::int32_t>{1, 0}));
        // A has gained a scene since: its old flags are dropped, B's stay.
        ASSERT_TRUE(vm.LoadFromMemory(sceneScript(5)));
        // The old record has 4 flags and the script now has 5 scenes. Flags are matched to scenes
        // by position, so a record of another length is dropped whole and the machine keeps its
        // zeros.
        store.RestoreReadFlags(vm, "A.bin");
        EXPECT_EQ(flagsOf(vm), (std::vector<std::int32_t>(5, 0)));
        // The record leaves the list during the restore, before anything is stored.
        ASSERT_EQ(store.records().size(), 1u);
        EXPECT_EQ(store.records()[0].name, "B.bin");
        ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
        // A is added anew at the end of the list, which is why it now follows B.
        EXPECT_EQ(parseReadFlagFile(readFile("Save/Script.dat")),
                  (std::vector<ReadFlagRecord>{{"B.bin", {1, 0}}, {"A.bin", {0, 0, 0, 0, 0}}}));
    }
}

TEST_F(ScriptFiles, StoreLeavesTheRecordsOfAFailedLoadAlone) {
    ReadFlagStore store;
    QuietVM vm;
    loadAndRead(vm, 2, 1);
    ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
    const std::vector<std::uint8_t> before = readFile("Save/Script.dat");
    // The failed load leaves the machine with no flags. Storing that under A.bin must not replace
    // the good record with an empty one.
    EXPECT_FALSE(vm.LoadFromMemory({}));
    EXPECT_TRUE(store.StoreReadFlags(vm, "A.bin")); // an empty machine has nothing to record
    // An empty script name is treated the same way: there is nothing to record, and that counts as
    // success.
    EXPECT_TRUE(store.StoreReadFlags(vm, ""));
    EXPECT_EQ(readFile("Save/Script.dat"), before);
    ASSERT_EQ(store.records().size(), 1u);
    EXPECT_EQ(store.records()[0].flags, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(ScriptFiles, AFileThatCannotBeWrittenKeepsTheListAndTheOldFile) {
    ReadFlagStore store("Locked\\Script.dat"); // no such folder
    QuietVM vm;
    loadAndRead(vm, 2, 1);
    // The write fails but the record has already entered the list, so the flags are not lost for
    // the rest of the run. The missing folder is not created either.
    EXPECT_FALSE(store.StoreReadFlags(vm, "A.bin"));
    EXPECT_EQ(store.records().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("Locked"));
}

TEST(ReadFlagFile, ReadsTruncatedRecordsAsFarAsTheFileGoes) {
    const std::vector<ReadFlagRecord> records = {{"A.bin", {1, 0, 1}}, {"B.bin", {1, 1}}};
    const std::vector<std::uint8_t> file = serializeReadFlagFile(records);
    EXPECT_EQ(parseReadFlagFile(file), records);
    // B's record starts at byte 80, after A's name, count and three flags. The whole file is 80 +
    // 64 + 4 + 8 = 156 bytes.
    const std::size_t second = 64 + 4 + 12;
    struct Case {
        std::size_t length;
        std::vector<ReadFlagRecord> expected;
    };
    // The lengths come to 154, 152, 144, 83 and 80. Missing bytes read as 0: at 154 the low bytes
    // of the last flag are still there and it stays 1, while at 152 it is gone and becomes 0,
    // though the count still gives B two flags. At 83 three letters of the name are left.
    const Case cases[] = {
        {file.size() - 2, {records[0], {"B.bin", {1, 1}}}}, // the last flag's high bytes are 0
        {file.size() - 4, {records[0], {"B.bin", {1, 0}}}}, // the last flag is missing
        {second + 64, {records[0], {"B.bin", {}}}},         // the count is missing
        {second + 3, {records[0], {"B.b", {}}}},            // the name is cut
        {second, {records[0]}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseReadFlagFile(std::span(file).first(c.length)), c.expected)
            << "length " << c.length;

    // A count no script can have ends the list instead of allocating it.
    for (std::int32_t count : {-1, ScriptVM::kMaxReadFlags + 1, INT32_MAX}) {
        std::vector<std::uint8_t> damaged = file;
        // B's count is at byte 144. B is the last record, so nothing can be found after it and
        // just A remains.
        platform::storeI32(&damaged[second + 64], count);
        EXPECT_EQ(parseReadFlagFile(damaged), (std::vector<ReadFlagRecord>{records[0]}));
    }
}

TEST(ReadFlagFile, ADamagedRecordIsSkippedAndTheRecordsAfterItAreFound) {
    const std::vector<ReadFlagRecord> records = {
        {"A.bin", {1, 0, 1}}, {"B.bin", {1, 1}}, {"C.bin", {0, 1}}, {"D.bin", {1}}};
    const std::vector<std::uint8_t> file = serializeReadFlagFile(records);
    // B starts at 80 and C at 156. D follows at 232, and the file ends at 304.
    const std::size_t b = 64 + 4 + 12, c = b + 64 + 4 + 8;
    // Works on a copy and overwrites bytes in place. The size stays the same, so the offsets of
    // the later records still hold.
    auto withBytes = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> damaged = file;
        std::copy(bytes.begin(), bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(at));
        return damaged;
    };
    auto count = [](std::int32_t n) {
        std::vector<std::uint8_t> bytes(4);
        platform::storeI32(bytes.data(), n);
        return bytes;
    };
    // A damaged record costs its own flags and no others. The count of 1000 would need 4000 bytes
    // in a file of 304. A last record that is cut short is kept as far as it goes, but here C and
    // D follow, so B is skipped instead.
    const std::vector<ReadFlagRecord> withoutB = {records[0], records[2], records[3]};
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<ReadFlagRecord> expected;
    } cases[] = {
        {"a negative count", withBytes(b + 64, count(-1)), withoutB},
        {"a count no script has", withBytes(b + 64, count(INT32_MAX)), withoutB},
        {"a count past the end of the file", withBytes(b + 64, count(1000)), withoutB},
        {"a name wiped out", withBytes(b, std::vector<std::uint8_t>(64, 0)), withoutB},
        {"the head of the first record wiped out",
         withBytes(0, std::vector<std::uint8_t>(68, 0)),
         {records[1], records[2], records[3]}},
    };
    for (const auto& c2 : cases) {
        // Starts out false so that the check below proves the parser has set it.
        bool damaged = false;
        EXPECT_EQ(parseReadFlagFile(c2.file, &damaged), c2.expected) << c2.what;
        EXPECT_TRUE(damaged) << c2.what;
    }
    std::vector<std::uint8_t> twice = withBytes(b + 64, count(-7));
    // Two damaged records in a row: the search for the next good one has to pass over C as well
    // and reach D.
    platform::storeI32(&twice[c + 64], -3);
    EXPECT_EQ(parseReadFlagFile(twice), (std::vector<ReadFlagRecord>{records[0], records[3]}));
    // A sound file, and one cut short at its end, are not damage.
    bool damaged = true;
    // The flag went in as true, so the parser has to clear it for a sound file and not merely
    // leave it alone.
    EXPECT_EQ(parseReadFlagFile(file, &damaged), records);
    EXPECT_FALSE(damaged);
}

TEST_F(ScriptFiles, ADamagedFileIsKeptBesideTheOneWrittenFromWhatCouldBeRead) {
    const std::vector<ReadFlagRecord> records = {{"A.bin", {1, 0}}, {"B.bin", {1, 1}}};
    std::vector<std::uint8_t> file = serializeReadFlagFile(records);
    // Byte 64 is the count of the first record. With -1 there A cannot be read, while B after it
    // can.
    platform::storeI32(&file[64], -1); // A's count
    writeFile("Save/Script.dat", file);
    ReadFlagStore store;
    QuietVM vm;
    // No scene has been read here, so the two flags expected below can only come from B's record
    // in the file.
    loadAndRead(vm, 2, 0);
    // The damage is reported on stderr, and the report has to name the file.
    testing::internal::CaptureStderr();
    store.RestoreReadFlags(vm, "B.bin");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Script.dat"), std::string::npos);
    EXPECT_EQ(flagsOf(vm), (std::vector<std::int32_t>{1, 1}));
    // B's flags are the same as those read from the file, yet this store must write: the damaged
    // file has to be set aside and replaced by one that holds what was recovered.
    ASSERT_TRUE(store.StoreReadFlags(vm, "B.bin"));
    EXPECT_EQ(readFile("Save/Script.dat.bad"), file);
    EXPECT_EQ(parseReadFlagFile(readFile("Save/Script.dat")),
              (std::vector<ReadFlagRecord>{records[1]}));
}

TEST_F(ScriptFiles, AStoreThatWouldDropRecordsKeepsTheOldFileFirst) {
    // A changed script's flags are dropped; the file as it was is kept once.
    writeFile("Save/Script.dat", serializeReadFlagFile({{{"A.bin", {1, 0}}, {"B.bin", {1}}}}));
    const std::vector<std::uint8_t> before = readFile("Save/Script.dat");
    ReadFlagStore store;
    QuietVM vm;
    // Scene 0 has been read before the restore. The file's two flags for A do not fit three scenes
    // and are dropped, so the machine's own 1, 0, 0 is what gets stored.
    loadAndRead(vm, 3, 1); // A has three scenes now
    store.RestoreReadFlags(vm, "A.bin");
    ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
    // The copy has to match byte for byte, since it is the last place where A's old flags exist.
    EXPECT_EQ(readFile("Save/Script.dat.bad"), before);
    EXPECT_EQ(parseReadFlagFile(readFile("Save/Script.dat")),
              (std::vector<ReadFlagRecord>{{"B.bin", {1}}, {"A.bin", {1, 0, 0}}}));
}

TEST_F(ScriptFiles, FlagsThatDidNotChangeAreNotWrittenAgain) {
    ReadFlagStore store;
    QuietVM vm;
    loadAndRead(vm, 3, 0);
    store.RestoreReadFlags(vm, "A.bin");
    // The flags are still 0, but A has no record yet, so this first store does write the file.
    ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
    // A mark in the file shows whether it is written again.
    writeFile("Save/Script.dat", "mark");
    // Each round reloads the script, which clears the flags, and restores them from the list. The
    // store then finds nothing new and has to leave the file alone.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(vm.LoadFromMemory(sceneScript(3)));
        store.RestoreReadFlags(vm, "A.bin");
        ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
    }
    EXPECT_EQ(readFile("Save/Script.dat"), test::bytesOf("mark"));
    // A flag that changes is written.
    while (vm.currentScene() < 2)
        ASSERT_TRUE(vm.Run());
    // The file is written whole from the store's list. The mark disappears and is not read back as
    // a record.
    ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
    EXPECT_EQ(parseReadFlagFile(readFile("Save/Script.dat")),
              (std::vector<ReadFlagRecord>{{"A.bin", {1, 1, 0}}}));
}

TEST_F(ScriptFiles, AHugeOrFifoScriptDatIsRefusedWithoutWaitingOrReadingItWhole) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "40 GB");
        // Both rounds use the same directory, so what the first one left must go: mkfifo fails on
        // a name that exists, and an old .bad file would satisfy the last check.
        std::filesystem::remove("Save/Script.dat");
        std::filesystem::remove("Save/Script.dat.bad");
        if (fifo) {
            // Opening a FIFO for reading normally waits until something opens it for writing.
            // Nothing does so here, so a plain open would hang the test.
            ASSERT_EQ(::mkfifo("Save/Script.dat", 0600), 0);
        } else {
            writeFile("Save/Script.dat", serializeReadFlagFile({{{"A.bin", {1, 1}}}}));
            // Growing the file this way leaves a hole after the record, so it takes up almost no
            // disk space. The shift is done in 64 bits because 40 << 30 does not fit in an int.
            ASSERT_EQ(::truncate("Save/Script.dat", std::int64_t{40} << 30), 0);
        }
        ReadFlagStore store;
        QuietVM vm;
        loadAndRead(vm, 2, 0);
        testing::internal::CaptureStderr();
        store.RestoreReadFlags(vm, "A.bin");
        // Ends the capture and drops the text; this test does not check what is reported.
        testing::internal::GetCapturedStderr();
        // The first 64 MB of the sparse file hold A's record and zeros: A is found.
        EXPECT_EQ(flagsOf(vm),
                  fifo ? (std::vector<std::int32_t>{0, 0}) : (std::vector<std::int32_t>{1, 1}));
        ASSERT_TRUE(store.StoreReadFlags(vm, "A.bin"));
        // In both rounds the odd file has to be moved aside as Script.dat.bad and a regular file
        // put in its place. Writing into the FIFO itself would wait for a reader that never comes.
        EXPECT_TRUE(std::filesystem::is_regular_file("Save/Script.dat"));
        EXPECT_TRUE(std::filesystem::exists("Save/Script.dat.bad"));
    }
}

} // namespace
} // namespace tavolle
