// orva-settings: reads and changes the suite's settings files, for support
// staff and add-on developers. Works on the files directly, in the same
// format the add-ons read and write.
#include "BW_File.hpp"
#include "BW_SettingsFile.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"
#include "ToolText.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// kDamaged comes from list alone: get answers kOk when it finds its key in the readable part of a
// damaged file.
enum ExitCode { kOk = 0, kNotFound = 1, kUsage = 2, kFileError = 3, kDamaged = 4 };

const char kUsageText[] =
    "usage: orva-settings [--store suite | --store addon NAME | --file PATH] [--force] [--raw] COMMAND\n"
    "\n"
    "commands:\n"
    "  list               print every record as KEY = VALUE\n"
    "  get KEY            print the value of the first record with KEY\n"
    "  set KEY VALUE      set (or add) KEY and save the file\n"
    "  remove KEY         remove the first record with KEY and save the file\n"
    "\n"
    "options:\n"
    "  --store suite      the settings shared by every add-on of the suite (OrvaPlugins.cfg, default)\n"
    "  --store addon NAME the settings file of one add-on (NAME.cfg, e.g. OrvaSuiteLibrary_220)\n"
    "  --file PATH        any settings file\n"
    "  --force            accepted for older scripts; a damaged file is always kept as a backup first\n"
    "  --raw              print values as they are; by default line breaks, tabs and backslashes are\n"
    "                     shown escaped (\\n, \\r, \\t, \\\\)\n"
    "  --help             this text\n"
    "\n"
    "The settings folder is $ORVA_SETTINGS_DIR, else $XDG_CONFIG_HOME/OrvaSuite, else ~/.config/OrvaSuite.\n"
    "set and remove change the file as the add-ons do: under its lock (FILE.lock), never over a file\n"
    "that cannot be read, and a damaged file is first kept as FILE.damaged-N beside it.\n"
    "exit status: 0 done, 1 key not found, 2 usage error, 3 file error, 4 damaged file (list)\n";

// What the command line asks for. A file given with --file wins over storeName, whatever their
// order; command holds the verb and its arguments.
struct Options {
    std::string file;      // explicit path, or empty
    std::string storeName; // file name without ".cfg"
    bool force = false;
    bool raw = false;
    std::vector<std::string> command;
};

std::string Shown(const BW_String& value, bool raw) {
    return raw ? ToUTF8(value) : Escaped(value);
}

// Hands the code back so that a caller can report and return in one statement.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "orva-settings: %s\n", message.c_str());
    return code;
}

// A store name becomes one file name inside the settings folder, nothing else.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// False means that the program ends now with exitCode, which is 0 after --help and not only a
// failure. The arguments are read once from left to right, so a repeated --file or --store
// replaces the earlier one.
bool ParseArguments(int argc, char** argv, Options& options, int& exitCode) {
    options.storeName = "OrvaPlugins";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsageText, stdout);
            exitCode = kOk;
            return false;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--raw") {
            options.raw = true;
        } else if (arg == "--file") {
            // The next argument is taken as the path whatever it looks like, even when it begins
            // with "-".
            if (++i >= argc) {
                exitCode = Fail(kUsage, "--file needs a path");
                return false;
            }
            options.file = argv[i];
        } else if (arg == "--store") {
            if (++i >= argc) {
                exitCode = Fail(kUsage, "--store needs 'suite' or 'addon NAME'");
                return false;
            }
            const std::string kind = argv[i];
            if (kind == "suite") {
                options.storeName = "OrvaPlugins";
            } else if (kind == "addon") {
                // The bounds test comes first, so argv[i] is not read past the last argument.
                if (++i >= argc || !IsPlainName(argv[i])) {
                    exitCode = Fail(
                        kUsage, "--store addon needs the add-on's settings name, e.g. OrvaSuiteLibrary_220");
                    return false;
                }
                options.storeName = argv[i];
            } else {
                exitCode = Fail(kUsage, "unknown store '" + kind + "' (use 'suite' or 'addon NAME')");
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && options.command.empty()) {
            // Refused only before the command. After it such a word is an argument, so "set Offset
            // -5" stores "-5"; the options known above are still recognised there.
            exitCode = Fail(kUsage, "unknown option '" + arg + "' (see --help)");
            return false;
        } else {
            options.command.push_back(arg);
        }
    }
    if (options.command.empty()) {
        exitCode = Fail(kUsage, "no command given (see --help)");
        return false;
    }
    return true;
}

// Finds the file to work on: the path from --file as it is, else NAME.cfg in the settings folder.
// Only the second way can fail.
bool ResolveLocation(const Options& options, BW_Location& location, std::string& error) {
    if (!options.file.empty()) {
        location.Set(FromUTF8(options.file));
        return true;
    }
    IO::Location folder;
    if (IO::FileSystem::GetSpecialLocation(14, &folder) != NoError) {
        error = "the settings folder cannot be found or created";
        return false;
    }
    location.Set(folder);
    location += "/";
    location += FromUTF8(options.storeName + ".cfg");
    return true;
}

std::string Path(const BW_Location& location) {
    return ToUTF8(location);
}

// Goes to standard error, so the output of list and get holds nothing but records and values, even
// for a damaged file.
void WarnDamaged(const BW_Location& location, const BW_SettingsFile_Content& file) {
    std::fprintf(stderr,
                 "orva-settings: warning: %s is damaged at byte %lu; the %ld record(s) before it are shown, "
                 "anything after it is not. A change keeps the file as it is in a backup beside it first.\n",
                 Path(location).c_str(), file.damageOffset, file.records.count);
}

// Handed to BackupEnumProc through its userData pointer: the prefix goes in, the matching names
// come out.
struct BackupSearch {
    std::string prefix; // "NAME.damaged-"
    std::vector<std::string> names;
};

bool BackupEnumProc(IO::Folder&, const IO::Name& name, bool isFolder, void* userData) {
    BackupSearch& search = *static_cast<BackupSearch*>(userData);
    const std::string text = name.ToString().ToUTF8();
    // For OrvaPlugins.cfg the prefix is "OrvaPlugins.cfg.damaged-", which
    // "OrvaPlugins.cfg.damaged-1" matches. compare stops at the end of a shorter name, which then
    // merely differs. Folders do not count.
    if (!isFolder && text.compare(0, search.prefix.size(), search.prefix) == 0)
        search.names.push_back(text);
    return true;
}

// The backups that earlier changes kept of the file in its damaged forms.
void NoteBackups(const BW_Location& location) {
    IO::Location target;
    // The search is made beside the file a link leads to, not beside the link. Here and below a
    // failure ends quietly, because the note is an extra and must not spoil a listing.
    if (IO::FileSystem::ResolveLinks(location, &target) != NoError)
        return;
    IO::Name name;
    // Splits the location: name receives the last part and target is from here on the folder to
    // search.
    if (target.MoveLastLocalName(&name) != NoError)
        return;
    BackupSearch search{name.ToString().ToUTF8() + ".damaged-", {}};
    IO::Folder folder(target);
    if (folder.GetStatus() != NoError)
        return;
    folder.Enumerate(BackupEnumProc, &search);
    const std::string where = Path(BW_Location(target));
    // For the root folder the path is left out, because the format adds a slash of its own and
    // "//" would result.
    for (const std::string& backup : search.names)
        std::fprintf(stderr,
                     "orva-settings: note: %s/%s keeps this file as it was when a change replaced it "
                     "in a damaged form\n",
                     where == "/" ? "" : where.c_str(), backup.c_str());
}

// Asked for set only, where the key may become a new record; get and remove merely look a key up.
bool IsStorableKey(const std::string& key) {
    return !key.empty() && key.find_first_of(":\r\n") == std::string::npos;
}

// What set and remove do to the file's records, under its lock.
struct Change {
    // Run fills the first three members by position, so their order matters; found is the answer
    // from ChangeEditProc.
    bool remove;
    BW_String key;
    BW_String value;
    bool found = false;
};

// The edit that BW_SettingsFile_Update is given, working on the list of records in place. It
// answers false, with the list untouched, when the key to remove is not there; ApplyChange learns
// of that from change.found.
bool ChangeEditProc(BW_List<BW_Setting>& records, void* userData) {
    Change& change = *static_cast<Change*>(userData);
    const long index = BW_SettingsFile_FindKey(records, change.key);
    change.found = index >= 0;
    if (change.remove) {
        if (index < 0)
            return false;
        records.DeleteData(index);
    } else if (index >= 0) {
        // Only the value is replaced, so the record keeps its place and its key as written.
        records[index].value = change.value;
    } else {
        records.AddData(BW_Setting(change.key, change.value), -1);
    }
    return true;
}

// Runs the change and turns the report into one message and an exit code. The step that failed is
// looked at first, since it tells most exactly what happened to the file.
int ApplyChange(const BW_Location& location, Change& change, const std::string& keyText) {
    BW_SettingsFile_Report report;
    const int result = BW_SettingsFile_Update(location, ChangeEditProc, &change, &report);
    // The messages name the report's target when it gives one, and otherwise the location asked
    // for.
    const std::string path = Path(report.target.length > 0 ? report.target : location);
    switch (report.failedStep) {
    case BW_SettingsFile_Locking:
        // A lock held by someone else is worth another try, unlike a lock file that cannot be
        // made, so the two get different messages.
        if (result == BW_File::Result_Busy)
            return Fail(kFileError, path + " is being changed by another program: its lock (" + path +
                                        ".lock) was not free in time; nothing was changed");
        return Fail(kFileError, "cannot write " + path + ": its lock file " + path +
                                    ".lock cannot be made; nothing was changed");
    case BW_SettingsFile_Reading:
        return Fail(kFileError, "cannot read " + path + "; nothing was changed");
    case BW_SettingsFile_KeepingBackup:
        return Fail(kFileError, path +
                                    " is damaged and no backup of it can be written beside it; nothing was "
                                    "changed");
    case BW_SettingsFile_Writing:
        return Fail(kFileError, "cannot write " + path + "; it is as it was");
    default:
        break;
    }
    // Catches a failure for which the report names none of the steps above.
    if (result != BW_File::Result_Success)
        return Fail(kFileError, "cannot change " + path);
    // Must come after the failures: found is also false when the edit never ran, and an unreadable
    // file would be told as a missing key.
    if (change.remove && !change.found)
        return Fail(kNotFound, "no key '" + keyText + "' in " + path);
    // Only a warning: the change was saved, so the answer is still kOk.
    if (report.backupMade)
        std::fprintf(
            stderr,
            "orva-settings: warning: %s was damaged at byte %lu; it is kept as it was in %s, and the "
            "%ld record(s) before the damage were saved with the change\n",
            path.c_str(), report.damageOffset, Path(report.backup).c_str(), report.recordsRead);
    return kOk;
}

int Run(const Options& options) {
    const std::vector<std::string>& cmd = options.command;
    // ParseArguments refuses an empty command, so there is a first word.
    const std::string& verb = cmd[0];
    // Counts the words including the verb, with 0 for an unknown one. "set" wants 3, and the
    // message below takes off the verb and says 2 arguments.
    const size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "remove" ? 2 : verb == "set" ? 3 : 0;
    if (wanted == 0)
        return Fail(kUsage, "unknown command '" + verb + "' (see --help)");
    if (cmd.size() != wanted)
        return Fail(kUsage,
                    "'" + verb + "' takes " + std::to_string(wanted - 1) + " argument(s) (see --help)");

    BW_Location location;
    std::string error;
    if (!ResolveLocation(options, location, error))
        return Fail(kFileError, error);

    // Changes leave here, before the read below: their records are read and edited inside
    // BW_SettingsFile_Update, under the lock, so they never rest on a copy read earlier.
    if (verb == "set" || verb == "remove") {
        Change change{verb == "remove", FromUTF8(cmd[1]), BW_String("")};
        if (!change.remove) {
            if (!IsStorableKey(cmd[1]))
                return Fail(kUsage, "a key must not be empty nor contain ':' or a line break");
            change.value = FromUTF8(cmd[2]);
            // Tested before the file is touched. A key or value with "€", which Latin-1 lacks, is
            // refused rather than stored as something else.
            if (!BW_SettingsFormat_FitsEncoding(change.key) || !BW_SettingsFormat_FitsEncoding(change.value))
                return Fail(kUsage, "the key or value holds characters that settings files cannot store "
                                    "(one byte per character, Latin-1)");
        }
        return ApplyChange(location, change, cmd[1]);
    }

    BW_SettingsFile_Content file;
    if (BW_SettingsFile_Read(location, file) != BW_File::Result_Success)
        return Fail(kFileError, "cannot read " + Path(location));
    // Damage does not stop the command: the records before it are used as usual.
    if (file.damaged)
        WarnDamaged(location, file);

    if (verb == "list") {
        NoteBackups(location);
        for (long i = 0; i < file.records.count; ++i)
            std::printf("%s = %s\n", Shown(file.records[i].key, options.raw).c_str(),
                        Shown(file.records[i].value, options.raw).c_str());
        // The records are printed in either case; a script learns from the 4 that the list may be
        // incomplete.
        return file.damaged ? kDamaged : kOk;
    }

    // In a damaged file a key that stood after the damage is not found and gives kNotFound, with
    // the warning above as the only hint.
    const long index = BW_SettingsFile_FindKey(file.records, FromUTF8(cmd[1]));
    if (index < 0)
        return Fail(kNotFound, "no key '" + cmd[1] + "' in " + Path(location));
    std::printf("%s\n", Shown(file.records[index].value, options.raw).c_str());
    return kOk;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = kOk;
    if (!ParseArguments(argc, argv, options, exitCode))
        return exitCode;
    return Run(options);
}
