/*
 * Makes the settings file impossible to write, then possible, and compares what SaveConfigOrReport
 * prints on standard error in each case.
 */
#include "persist/config_file.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavolle {
namespace {

class ConfigReportTest : public test::ScratchDir {};

TEST_F(ConfigReportTest, AFailedWriteIsSaidOnStandardErrorAndTheGamePlaysOn) {
    ConfigRecord record;
    SetConfigDefaults(record);
    // A file where the folder should be: nothing can be written into it.
    std::ofstream("Save") << "not a folder";
    testing::internal::CaptureStderr();
    SaveConfigOrReport(record);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tavolle: cannot write Save\\Config.dat\n");

    // With a real folder in place of the file the same record is written: standard error stays
    // empty and LoadConfig finds a file it accepts.
    std::filesystem::remove("Save");
    std::filesystem::create_directory("Save");
    testing::internal::CaptureStderr();
    SaveConfigOrReport(record);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ConfigRecord loaded;
    EXPECT_TRUE(LoadConfig(loaded));
}

} // namespace
} // namespace tavolle
