#pragma once
// Archives written for tests: named files packed with the game's own archive writer.

#include <gtest/gtest.h>

#include "resources/pac_writer.h"
#include "support/host_files.h"

#include <filesystem>
#include <vector>

namespace tavolle::test {

// Writes an archive of `kind` at the host path (making its folders), holding `files` in their
// order: any range whose elements unpack as (name, bytes), such as a map of names to bytes
// or PacMembers.
template <class Files>
void writePac(const std::filesystem::path& path, Compression kind, const Files& files) {
    std::vector<PacMember> members;
    for (const auto& [name, data] : files)
        members.push_back({name, data});
    const auto pac = buildPac(kind, members);
    ASSERT_TRUE(pac) << path;
    ASSERT_TRUE(writeFile(path, *pac)) << path;
}

} // namespace tavolle::test
