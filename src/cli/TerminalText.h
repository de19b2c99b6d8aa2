#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lark::cli {

// Text that came from outside (a profile, an argument) made fit for one line of a terminal:
// control characters (C0, DEL and C1) shown as \xNN escapes, so that no newline or escape
// sequence of a hostile file reaches the terminal, and cut at `maxBytes` on a character
// boundary, with "…" where it was cut.
std::string terminalLine(std::string_view text, std::size_t maxBytes = 1000);

}  // namespace lark::cli
