/*
 * Runs CLI11's parser and turns its exceptions into the tools' exit codes and one-line messages.
 * Mistakes met while parsing and those a tool finds later both end in WrongCommandLine, so they
 * read alike. A word that fits nothing gets its sentence from UnknownWord, which lists the
 * declared commands through Commands.
 */
#include "CommandLine.hpp"

#include <iostream>

namespace {

std::string Commands(const CLI::App& app) {
    std::string commands;
    // An empty filter gives every declared subcommand; without an argument get_subcommands gives
    // only those found on the command line.
    for (const CLI::App* command : app.get_subcommands({}))
        commands += (commands.empty() ? "" : ", ") + command->get_name();
    return commands;
}

} // namespace

void AddVersionFlag(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + ORVA_TOOL_VERSION, "Show the version and end");
}

int WrongCommandLine(const CLI::App& app, const std::string& message) {
    std::cerr << app.get_name() << ": " << message << " (see --help)\n";
    return kExitWrongCommandLine;
}

int ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        // Not 0, which already means that --help or --version was answered and the program should
        // end.
        return -1;
    } catch (const CLI::Success& done) {
        // --help and --version: what was asked for, on standard output.
        return app.exit(done, std::cout, std::cerr);
    } catch (const CLI::RequiredError& mistake) {
        // No command, because the word given is none: that word is the mistake.
        const std::vector<std::string> left = app.remaining();
        if (!app.get_subcommands({}).empty() && app.get_subcommands().empty())
            return WrongCommandLine(app, left.empty()
                                             ? "no command given (the commands: " + Commands(app) + ")"
                                             : UnknownWord(app, left.front()));
        return WrongCommandLine(app, mistake.what());
    } catch (const CLI::ExtrasError& mistake) {
        // With true the words left over inside a subcommand are collected too, not only those of
        // app itself.
        const std::vector<std::string> left = app.remaining(true);
        if (!left.empty() && left.front().size() > 1 && left.front()[0] == '-')
            return WrongCommandLine(app, UnknownWord(app, left.front()));
        return WrongCommandLine(app, mistake.what());
    } catch (const CLI::ParseError& mistake) {
        return WrongCommandLine(app, mistake.what());
    }
}

std::string UnknownWord(const CLI::App& app, const std::string& word) {
    if (word.size() > 1 && word[0] == '-')
        return "unknown option '" + word + "'";
    return "unknown command '" + word + "' (the commands: " + Commands(app) + ")";
}
