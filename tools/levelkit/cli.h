// levelkit's command line: validate, solve, play, generate, report. Kept apart from
// main() so the tests can run commands and read what they print.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Levelkit {

// args excludes the program name. Returns the process exit code.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Levelkit
