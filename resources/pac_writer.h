#pragma once
// Building .pac archives: the authoring tool's archive builder, also used by tests to make
// archives on the fly.

#include "resources/pac_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolle {

struct PacMember {
    std::string name; // GBK, 1 to 63 bytes, no NUL
    std::span<const std::uint8_t> data;
};

// The archive's bytes: the members' data in the order given, each compressed with `kind`,
// then the index. Nullopt for an unknown kind, a name that does not fit or contains NUL, or
// an archive that would pass the format's 4 GiB limit. The same members always give the
// same bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> buildPac(Compression kind,
                                                                std::span<const PacMember> members);

} // namespace tavolle
