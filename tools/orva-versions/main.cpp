// orva-versions: a checker of the versions file for the people who publish
// it. It reads the file with the add-ons' own reader and tells what the
// update check makes of every line, or whether the file offers an update to
// a given installed version.
#include "Commands.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The exit status numbers here are plain text, so a changed exit code must be changed here by hand
// too.
const char kUsageText[] =
    "usage: orva-versions check FILE\n"
    "       orva-versions compare FILE \"VERSION STRING\"\n"
    "       orva-versions --help\n"
    "\n"
    "commands:\n"
    "  check FILE      print every line of the versions file with its kind (comment, message, library,\n"
    "                  add-on, text, ignored) and what the add-ons read from it, and warn about lines that\n"
    "                  are likely not read as meant (an entry with a three-part version, a host mark\n"
    "                  without \")\", a date in another form, an unknown option, a text line that belongs\n"
    "                  to nothing, ...)\n"
    "  compare FILE \"VERSION STRING\"\n"
    "                  tell whether the file offers an update to the installed add-on whose version\n"
    "                  string is given, e.g. \"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\", by the\n"
    "                  rule of the add-ons' update check: an add-on line with the same name, host mark,\n"
    "                  edition (\"Edu\") and first version number, and a later release date; a file\n"
    "                  with no add-on line at all (an error page, random bytes) is no versions file,\n"
    "                  which the update check reports as a failed check\n"
    "\n"
    "check reads FILE as UTF-8 unless it begins with a byte-order mark; compare reads it as the\n"
    "update check does: by its byte-order mark, else as UTF-8 when it is UTF-8, else in the default\n"
    "8-bit encoding (ISO-8859-1).\n"
    "\n"
    "exit status:\n"
    "  check    0 no warnings, 1 warnings, 3 the file cannot be read as text\n"
    "  compare  0 an update is offered, 1 up to date, 3 the file cannot be read,\n"
    "           4 the version string is not an add-on version, 5 the file is not a versions file\n"
    "  both     2 usage error\n";

// The message is passed as an argument to %s, not as the format, because it can hold what the user
// typed, percent signs included.
int Usage(const std::string& message) {
    std::fprintf(stderr, "orva-versions: %s (see --help)\n", message.c_str());
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for in every position before anything else is checked, so "check --help"
    // prints the usage and succeeds. It also means that a file named exactly "-h" has to be given
    // as "./-h".
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsageText, stdout);
            return kExitOk;
        }
    }
    // Has to come before args[0] is read, which does not exist in an empty list.
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    // A lone "-" is let through and ends as an unknown command. Only the first argument is tested,
    // so a file name may begin with a dash.
    if (command.size() > 1 && command[0] == '-')
        return Usage("unknown option '" + command + "'");
    if (command == "check") {
        // The count includes the command itself: "check FILE" makes 2.
        if (args.size() != 2)
            return Usage("'check' takes one argument, the versions file");
        return RunCheck(args[1]);
    }
    if (command == "compare") {
        // The version string must arrive as one argument, making 3 with the command and the file.
        // Left unquoted, a string with one space in it makes 4 and ends here instead of being
        // compared in part.
        if (args.size() != 3)
            return Usage("'compare' takes two arguments, the versions file and the installed version string "
                         "in quotes");
        // What RunCompare returns becomes the exit status of the process, as with RunCheck above,
        // so scripts can branch on it.
        return RunCompare(args[1], args[2]);
    }
    return Usage("unknown command '" + command + "'");
}
