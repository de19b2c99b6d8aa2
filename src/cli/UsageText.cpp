/*
 * Rewrites CLI11 parse errors as larkctl's own one-line messages. usageErrorText takes the first
 * subcommand the parser recorded, if any, for the message prefix and the help hint. It then tries,
 * in order, surplus arguments, a missing required positional and a missing option value recognised
 * by pattern, and falls back to CLI11's own text. commandNames lists the subcommands for both it
 * and missingCommandText.
 */
#include "cli/UsageText.h"

#include <regex>
#include <vector>

#include <CLI/CLI.hpp>

namespace lark::cli {

namespace {

std::string commandNames(const CLI::App& app)
{
    std::string names;
    // An empty filter lists every subcommand, and the names are joined with ", " in the order
    // CLI11 returns them.
    for (const CLI::App* command : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

// Only a capital followed by a lower-case letter is lowered, so a one-letter text or an
// all-capital placeholder keeps its case.
std::string lowerFirst(std::string text)
{
    // "Profile file" reads on in lower case; "NAME=VALUE" stays as it is.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

std::string usageErrorText(const CLI::ParseError& error, const CLI::App& app)
{
    const std::vector<CLI::App*> given = app.get_subcommands();
    const CLI::App* command = given.empty() ? nullptr : given.front();
    const std::string help = command ? "larkctl " + command->get_name() + " --help" : "larkctl --help";
    const std::string prefix = command ? command->get_name() + ": " : std::string();

    // A leading dash marks the first extra as an unknown option; with no command it is taken as a
    // mistyped command name; otherwise it is a positional beyond what the command accepts.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extras = command ? command->remaining() : app.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        if (!first.empty() && first[0] == '-')
            return prefix + "unknown option '" + first + "' (" + help + ")";
        if (!command)
            return "unknown command '" + first + "'; the commands are " + commandNames(app) + " (" + help +
                   ")";
        return prefix + "'" + first + "' is more than " + command->get_name() + " takes (" + help + ")";
    }
    // The first required positional still unfilled is named by its description, lowered at the
    // start by lowerFirst.
    if (command && dynamic_cast<const CLI::RequiredError*>(&error))
        for (const CLI::Option* option : command->get_options())
            if (option->get_positional() && option->get_required() && option->count() == 0)
                return prefix + "missing: " + lowerFirst(option->get_description()) + " (" + help + ")";
    // "--device: 1 required PATH|SERIAL missing"
    static const std::regex missingValue(R"((-[-\w]+): \d+ required (\S+) missing)");
    std::smatch match;
    const std::string what = error.what();
    // regex_match needs the whole text to fit, so "--device: 1 required PATH|SERIAL missing"
    // becomes "--device needs a value (PATH|SERIAL)" plus the help hint; any other wording passes
    // through unchanged.
    if (std::regex_match(what, match, missingValue))
        return prefix + match[1].str() + " needs a value (" + match[2].str() + ") (" + help + ")";
    return prefix + what + " (" + help + ")";
}

std::string missingCommandText(const CLI::App& app)
{
    return "give a command: " + commandNames(app) + " (larkctl --help)";
}

}  // namespace lark::cli
