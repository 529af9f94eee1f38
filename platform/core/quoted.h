// Outside text made safe for one log or error line: in double quotes, control
// characters and quotes escaped, cut after a few dozen bytes with the full length
// noted, so a damaged store or file can neither flood the log nor forge lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string Quoted(std::string_view text, std::size_t maxBytes = 48);

// The text unchanged when it is short printable ASCII without quotes, else Quoted:
// ordinary names read as themselves, hostile ones cannot harm the line.
std::string QuotedIfOdd(std::string_view text, std::size_t maxBytes = 48);

}  // namespace platform
