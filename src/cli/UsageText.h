#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace lark::cli {

// A usage error in larkctl's own words: what was wrong, for which command, and which help to read.
std::string usageErrorText(const CLI::ParseError& error, const CLI::App& app);

// What larkctl says when it is given no command.
std::string missingCommandText(const CLI::App& app);

}  // namespace lark::cli
