// orva-versions: a checker of the versions file for the people who publish
// it. It reads the file with the add-ons' own reader and tells what the
// update check makes of every line, or whether the file offers an update to
// a given installed version.
#include "CommandLine.hpp"
#include "Commands.hpp"
#include "StandardOutput.hpp"

#include <string>

namespace {

const char kFooter[] =
    "check reads FILE as UTF-8 unless it begins with a byte-order mark; compare reads it as the\n"
    "update check does: by its byte-order mark, else as UTF-8 when it is UTF-8, else in the default\n"
    "8-bit encoding (ISO-8859-1).\n"
    "\n"
    "Exit status:\n"
    "  check    0 no warnings, 1 warnings, 3 the file cannot be read as text\n"
    "  compare  0 an update is offered, 1 up to date, 3 the file cannot be read,\n"
    "           4 the version string is not an add-on version, 5 the file is not a versions file\n"
    "  both     2 usage error, 74 standard output cannot be written";

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    CLI::App app("Checks the versions file of the OrvaSuite's update server before it is published, with "
                 "the add-ons' own reader.",
                 "orva-versions");
    AddVersionFlag(app);
    app.footer(kFooter);
    std::string file;
    std::string version;
    CLI::App* check = app.add_subcommand(
        "check", "print every line of the versions file with its kind (comment, message, library, add-on, "
                 "text, ignored) and what the add-ons read from it, and warn about lines that are likely not "
                 "read as meant (an entry with a three-part version, a host mark without \")\", a date in "
                 "another form or no day of the calendar, an unknown option, a text line that belongs to "
                 "nothing, ...)");
    check->add_option("FILE", file, "the versions file")->required();
    CLI::App* compare = app.add_subcommand(
        "compare", "tell whether the file offers an update to the installed add-on whose version string is "
                   "given, e.g. \"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\", by the rule of the "
                   "add-ons' update check: an add-on line with the same name, host mark, edition (\"Edu\") "
                   "and first version number, and a later release date; a file with no add-on line at all "
                   "(an error page, random bytes) is no versions file, which the update check reports as a "
                   "failed check");
    compare->add_option("FILE", file, "the versions file")->required();
    compare->add_option("VERSION", version, "the installed add-on's version string, in quotes")->required();
    // The version string's words given without quotes: said so, not taken as files.
    compare->allow_extras();
    app.require_subcommand(1);
    for (CLI::App* command : {check, compare})
        command->footer(kFooter);

    const int parsed = ParseCommandLine(app, argc, argv);
    if (parsed >= 0)
        return parsed;
    if (check->parsed())
        return RunCheck(file);
    for (const std::string& extra : compare->remaining())
        if (extra.size() > 1 && extra[0] == '-')
            return WrongCommandLine(app, UnknownWord(app, extra));
    if (!compare->remaining().empty())
        return WrongCommandLine(app, "'compare' takes two arguments, the versions file and the installed "
                                     "version string in quotes");
    return RunCompare(file, version);
}

} // namespace

int main(int argc, char** argv) {
    return orva::output::Finish("orva-versions", Run(argc, argv));
}
