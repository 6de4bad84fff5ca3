// orva-settings: reads and changes the suite's settings files, for support
// staff and add-on developers. Works on the files directly, in the same
// format the add-ons read and write.
#include "BW_File.hpp"
#include "BW_SettingsFile.hpp"
#include "BW_SettingsFormat.hpp"
#include "CommandLine.hpp"
#include "IO.hpp"
#include "StandardOutput.hpp"
#include "ToolText.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// list alone ends with kDamaged; get on a damaged file warns and still ends with 0 or 1.
enum ExitCode { kOk = 0, kNotFound = 1, kUsage = kExitWrongCommandLine, kFileError = 3, kDamaged = 4 };

// Shown by the program's own help and by that of each command.
const char kFooter[] =
    "The settings folder is $ORVA_SETTINGS_DIR, else $XDG_CONFIG_HOME/OrvaSuite, else ~/.config/OrvaSuite.\n"
    "list, get and remove need the file to be there; set makes it when it is not. set and remove change\n"
    "the file as the add-ons do: under its lock (FILE.lock), never over a file that cannot be read, and a\n"
    "damaged file is first kept as FILE.damaged-N beside it.\n"
    "\n"
    "Exit status: 0 done, 1 key not found, 2 usage error, 3 file error (a file that is not there, cannot\n"
    "be read or written, is no regular file, or lies in a folder that takes no new file), 4 damaged file\n"
    "(list), 74 standard output cannot be written.";

// What ParseArguments hands to Run. storeName is filled in even when file is given, and file then
// wins in ResolveLocation.
struct Options {
    std::string file;      // explicit path, or empty
    std::string storeName; // file name without ".cfg"
    bool force = false;
    bool raw = false;
    // The verb, then its arguments: {"list"}, {"get", key}, {"set", key, value} or {"remove",
    // key}. Run indexes it by verb, so a new command must keep to this shape.
    std::vector<std::string> command;
};

std::string Shown(const BW_String& value, bool raw) {
    return raw ? ToUTF8(value) : Escaped(value);
}

// Returns the code it is given, so a caller can report and leave in one statement. Messages go to
// standard error, which keeps standard output to the records and values asked for.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "orva-settings: %s\n", message.c_str());
    return code;
}

// A store name becomes one file name inside the settings folder, nothing else.
bool IsPlainName(const std::string& name) {
    // A '/' or a ".." would lead out of the settings folder, and a NUL would end the path early
    // once it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The store's file name from the words after --store; "" with a message when
// they name none.
std::string StoreName(const std::vector<std::string>& words, std::string& error) {
    // Callers judge by error, not by the returned name. No --store at all means the suite's store,
    // the same as "--store suite".
    if (words.empty())
        return "OrvaPlugins";
    if (words[0] == "suite") {
        if (words.size() == 1)
            return "OrvaPlugins";
        error = "--store suite takes no name: the suite's store is OrvaPlugins.cfg";
        return std::string();
    }
    if (words[0] != "addon") {
        error = "unknown store '" + words[0] + "' (use 'suite' or 'addon NAME')";
        return std::string();
    }
    // words[1] may be read only after this test, since --store accepts a single word.
    if (words.size() < 2) {
        error = "--store addon needs the add-on's settings name, e.g. OrvaSuiteLibrary_220";
        return std::string();
    }
    if (!IsPlainName(words[1])) {
        error = "'" + words[1] +
                "' is not a settings name: it names one file in the settings folder, NAME.cfg, so it holds "
                "no '/' and is not '.' or '..' (e.g. OrvaSuiteLibrary_220)";
        return std::string();
    }
    return words[1];
}

// -1 when the program goes on with the options, else its exit code.
int ParseArguments(int argc, char** argv, Options& options) {
    CLI::App app("Reads and changes the settings files of the OrvaSuite add-ons, for support staff and "
                 "add-on developers, in the same format the add-ons read and write.",
                 "orva-settings");
    AddVersionFlag(app);
    app.footer(kFooter);
    std::vector<std::string> store;
    // Kept so that --file can exclude it: a path and a store given together are refused as a
    // mistake.
    CLI::Option* storeOption =
        app.add_option("--store", store,
                       "suite: the settings shared by every add-on of the suite (OrvaPlugins.cfg, the "
                       "default); addon NAME: the settings file of one add-on (NAME.cfg, e.g. "
                       "OrvaSuiteLibrary_220)")
            ->expected(1, 2)
            ->type_name("suite|addon NAME");
    app.add_option("--file", options.file, "any settings file")->type_name("PATH")->excludes(storeOption);
    app.add_flag("--force", options.force,
                 "accepted for older scripts; a damaged file is always kept as a backup first");
    app.add_flag("--raw", options.raw,
                 "print values as they are; by default line breaks, tabs and backslashes are shown "
                 "escaped (\\n, \\r, \\t, \\\\)");
    // Shared by the commands below. Exactly one command is required, so only that one fills them
    // in.
    std::string key;
    std::string value;
    CLI::App* list = app.add_subcommand("list", "print every record as KEY = VALUE");
    CLI::App* get = app.add_subcommand("get", "print the value of the first record with KEY");
    get->add_option("KEY", key)->required();
    CLI::App* set = app.add_subcommand("set", "set (or add) KEY and save the file");
    set->add_option("KEY", key)->required();
    set->add_option("VALUE", value)->required();
    CLI::App* remove = app.add_subcommand("remove", "remove the first record with KEY and save the file");
    remove->add_option("KEY", key)->required();
    app.require_subcommand(1);
    // The tool's options may follow the command; once a command's first
    // argument is given, what follows is taken as it is (a value "-5").
    for (CLI::App* command : {list, get, set, remove})
        command->fallthrough()->footer(kFooter);
    for (CLI::App* command : {get, set, remove})
        command->positionals_at_end();

    const int parsed = ParseCommandLine(app, argc, argv);
    if (parsed >= 0)
        return parsed;
    std::string error;
    // Worked out only now, as the words after --store are known once parsing is done. A mistake in
    // them ends with 2, just as one found by the parser.
    options.storeName = StoreName(store, error);
    if (!error.empty())
        return WrongCommandLine(app, error);
    // Exactly one command was parsed, so the last branch can only be remove.
    if (list->parsed())
        options.command = {"list"};
    else if (get->parsed())
        options.command = {"get", key};
    else if (set->parsed())
        options.command = {"set", key, value};
    else
        options.command = {"remove", key};
    return -1;
}

// The file the options name. A command that only reads does not make the
// settings folder.
bool ResolveLocation(const Options& options, bool reading, BW_Location& location, std::string& error) {
    // An explicit path is taken as it stands: no folder is looked up and no ".cfg" is added.
    if (!options.file.empty()) {
        location.Set(FromUTF8(options.file));
        return true;
    }
    IO::Location folder;
    // Run passes reading for remove too: it needs a file that is already there, so making the
    // folder for it would be pointless. Only set asks for the folder to be made.
    const GSErrCode found =
        reading ? IO::FileSystem::GetSpecialLocationPath(IO::FileSystem::SuiteSettingsFolder, &folder)
                : IO::FileSystem::GetSpecialLocation(IO::FileSystem::SuiteSettingsFolder, &folder);
    if (found != NoError) {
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

// Used by get as well as list. It goes to standard error, so a script that reads the values does
// not take it for one of them.
void WarnDamaged(const BW_Location& location, const BW_SettingsFile_Content& file) {
    std::fprintf(stderr,
                 "orva-settings: warning: %s is damaged at byte %lu; the %ld record(s) before it are shown, "
                 "anything after it is not. A change keeps the file as it is in a backup beside it first.\n",
                 Path(location).c_str(), file.damageOffset, file.records.count);
}

// Passed through Enumerate as userData; BackupEnumProc casts it back, so the two must agree on the
// type.
struct BackupSearch {
    std::string prefix; // "NAME.damaged-"
    std::vector<std::string> names;
};

bool BackupEnumProc(IO::Folder&, const IO::Name& name, bool isFolder, void* userData) {
    BackupSearch& search = *static_cast<BackupSearch*>(userData);
    const std::string text = name.ToString().ToUTF8();
    // For OrvaPlugins.cfg the prefix is "OrvaPlugins.cfg.damaged-", which takes
    // OrvaPlugins.cfg.damaged-1 and passes over OrvaPlugins.cfg itself. A name shorter than the
    // prefix simply compares unequal.
    if (!isFolder && text.compare(0, search.prefix.size(), search.prefix) == 0)
        search.names.push_back(text);
    return true;
}

// The backups that earlier changes kept of the file in its damaged forms.
void NoteBackups(const BW_Location& location) {
    IO::Location target;
    // Links are followed first, so the search looks beside the real file and under its real name.
    // A failure here or below ends quietly: the note is an extra and must not spoil the listing.
    if (IO::FileSystem::ResolveLinks(location, &target) != NoError)
        return;
    IO::Name name;
    // Takes the file's name off target, which from here on is the folder.
    if (target.MoveLastLocalName(&name) != NoError)
        return;
    BackupSearch search{name.ToString().ToUTF8() + ".damaged-", {}};
    IO::Folder folder(target);
    if (folder.GetStatus() != NoError)
        return;
    // The folder is read to the end before anything is printed; the names gathered are told
    // afterwards.
    folder.Enumerate(BackupEnumProc, &search);
    const std::string where = Path(BW_Location(target));
    for (const std::string& backup : search.names)
        std::fprintf(stderr,
                     "orva-settings: note: %s/%s keeps this file as it was when a change replaced it "
                     "in a damaged form\n",
                     where == "/" ? "" : where.c_str(), backup.c_str());
}

// Checked for set alone, which may write a new key; get and remove only look one up. So "a:b" is
// refused as a key, while a value is not held to this rule.
bool IsStorableKey(const std::string& key) {
    return !key.empty() && key.find_first_of(":\r\n") == std::string::npos;
}

// What set and remove do to the file's records, under its lock.
struct Change {
    bool remove;
    BW_String key;
    BW_String value;
    // The answer of ChangeEditProc, read by ApplyChange once the update is over.
    bool found = false;
};

// Edits the list in memory; reading, locking and saving are left to BW_SettingsFile_Update, which
// is given this function. Only the one record that the search names is touched, so further records
// with the same key stay as they are.
bool ChangeEditProc(BW_List<BW_Setting>& records, void* userData) {
    Change& change = *static_cast<Change*>(userData);
    const long index = BW_SettingsFile_FindKey(records, change.key);
    // Set before the early return, as ApplyChange needs it to tell a missing key from a removal
    // that was done.
    change.found = index >= 0;
    if (change.remove) {
        if (index < 0)
            return false;
        records.DeleteData(index);
    } else if (index >= 0) {
        records[index].value = change.value;
    } else {
        records.AddData(BW_Setting(change.key, change.value), -1);
    }
    return true;
}

// What is no regular file is no settings file, whatever the command.
int NotAFile(const std::string& path) {
    return Fail(kFileError, path + " is no regular file (a folder, a device or a pipe, or a link to one): a "
                                   "settings file is a regular file; nothing was read or changed");
}

// A change writes new files beside the settings file (its lock, the new
// content that takes the old one's place): a folder that takes none
// refuses every change, however writable the file itself is.
int FolderTakesNoFile(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    // "a.cfg" gives ".", "/a.cfg" gives "/" and "/x/a.cfg" gives "/x". Without the middle case, a
    // file in the root would be reported with an empty folder name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return Fail(kFileError, "cannot change " + path + ": its folder " + folder +
                                " takes no new file, and a settings file is only ever changed by writing "
                                "the new one beside it, which then takes the old one's place; nothing was "
                                "changed");
}

// Turns the report of one update into a message and an exit code. The failed step is looked at
// first because it allows the most exact message; the bare result is the fallback, and a missing
// key is told only when nothing failed.
int ApplyChange(const BW_Location& location, Change& change, const std::string& keyText) {
    BW_SettingsFile_Report report;
    const int result = BW_SettingsFile_Update(location, ChangeEditProc, &change, &report);
    // The report's target, when it has one, is the file the update worked on; otherwise the
    // location as given has to serve.
    const std::string path = Path(report.target.length > 0 ? report.target : location);
    switch (report.failedStep) {
    case BW_SettingsFile_NotAFile:
        return NotAFile(path);
    case BW_SettingsFile_Locking:
        // The same step fails for different reasons: a lock held elsewhere may be free on the next
        // try, while a folder that refuses new files will refuse again.
        if (result == BW_File::Result_Busy)
            return Fail(kFileError, path + " is being changed by another program: its lock (" + path +
                                        ".lock) was not free in time; nothing was changed");
        if (result == BW_File::Result_AccessDenied)
            return FolderTakesNoFile(path);
        return Fail(kFileError, "cannot write " + path + ": its lock file " + path +
                                    ".lock cannot be made, or is no regular file (a link there is never "
                                    "followed); nothing was changed");
    case BW_SettingsFile_Reading:
        return Fail(kFileError, "cannot read " + path + "; nothing was changed");
    case BW_SettingsFile_KeepingBackup:
        return Fail(kFileError, path +
                                    " is damaged and no backup of it can be written beside it; nothing was "
                                    "changed");
    case BW_SettingsFile_Writing:
        if (result == BW_File::Result_AccessDenied)
            return FolderTakesNoFile(path);
        return Fail(kFileError, "cannot write " + path + "; it is as it was");
    default:
        break;
    }
    if (result != BW_File::Result_Success)
        return Fail(kFileError, "cannot change " + path);
    // Exit code 1 therefore means that the update went through without an error and the key was
    // not among the records.
    if (change.remove && !change.found)
        return Fail(kNotFound, "no key '" + keyText + "' in " + path);
    // The change was made, so this is a warning and the exit code stays 0.
    if (report.backupMade)
        std::fprintf(
            stderr,
            "orva-settings: warning: %s was damaged at byte %lu; it is kept as it was in %s, and the "
            "%ld record(s) before the damage were saved with the change\n",
            path.c_str(), report.damageOffset, Path(report.backup).c_str(), report.recordsRead);
    return kOk;
}

// stat follows links, so a link whose target is gone counts as not there. A folder does count as
// there, which is why Run sorts out other kinds of entry first.
bool FileIsThere(const BW_Location& location) {
    struct stat st;
    return ::stat(ToUTF8(location).c_str(), &st) == 0;
}

struct SettingsFileSearch {
    std::vector<std::string> names;
};

bool SettingsFileEnumProc(IO::Folder&, const IO::Name& name, bool isFolder, void* userData) {
    const std::string text = name.ToString().ToUTF8();
    // Matches the end of the name, so "X.cfg.lock" and "X.cfg.damaged-1" are passed over. The size
    // test keeps size() - 4 from wrapping round on short names and leaves out a bare ".cfg".
    if (!isFolder && text.size() > 4 && text.compare(text.size() - 4, 4, ".cfg") == 0)
        static_cast<SettingsFileSearch*>(userData)->names.push_back(text);
    return true;
}

// A file the command needs is not there: which one, and for a store the
// files the settings folder does hold, since a misspelt name is the likely cause.
int NoSuchFile(const Options& options, const BW_Location& location) {
    // With --file the user chose the path, so the settings folder has nothing to suggest.
    if (!options.file.empty())
        return Fail(kFileError, "there is no settings file " + Path(location));
    IO::Location folder;
    IO::FileSystem::GetSpecialLocationPath(IO::FileSystem::SuiteSettingsFolder, &folder);
    const std::string where = Path(BW_Location(folder));
    SettingsFileSearch search;
    IO::Folder listing(folder);
    // If the folder cannot be opened, the list stays empty and the message says that it holds no
    // settings file.
    if (listing.GetStatus() == NoError)
        listing.Enumerate(SettingsFileEnumProc, &search);
    // Sorted so that the message does not depend on the order in which the folder lists its files.
    std::sort(search.names.begin(), search.names.end());
    std::string there;
    for (const std::string& name : search.names)
        there += (there.empty() ? "" : ", ") + name;
    return Fail(kFileError, "there is no settings file " + options.storeName + ".cfg in " + where +
                                (there.empty() ? "; the folder holds no settings file"
                                               : "; the settings files there: " + there));
}

// Carries out one parsed command. The order matters: arguments are checked first, then the file is
// located, then its kind and presence are tested, and only then is it changed or read.
int Run(const Options& options) {
    const std::vector<std::string>& cmd = options.command;
    const std::string& verb = cmd[0];
    BW_Location location;
    std::string error;
    Change change{verb == "remove", BW_String(""), BW_String("")};
    // Checked before ResolveLocation, which makes the settings folder for set: a key or value that
    // is refused leaves nothing behind on disk.
    if (verb == "set" || verb == "remove") {
        change.key = FromUTF8(cmd[1]);
        if (!change.remove) {
            if (!IsStorableKey(cmd[1]))
                return Fail(kUsage, "a key must not be empty nor contain ':' or a line break");
            change.value = FromUTF8(cmd[2]);
            // Refused here with exit code 2, before the update can take its lock or touch the
            // file.
            if (!BW_SettingsFormat_FitsEncoding(change.key) || !BW_SettingsFormat_FitsEncoding(change.value))
                return Fail(kUsage, "the key or value holds characters that settings files cannot store "
                                    "(one byte per character, Latin-1)");
        }
    }
    if (!ResolveLocation(options, verb != "set", location, error))
        return Fail(kFileError, error);
    int entry = BW_File::Entry_None;
    // Asked before any read or change, so a pipe or a device is not opened as if it were settings.
    // A failed query is passed over, and the steps below report what they find.
    if (BW_File::GetEntry(location, &entry) == BW_File::Result_Success && entry == BW_File::Entry_Other)
        return NotAFile(Path(location));
    // set may start from nothing; the other commands need the file, and a missing one is a file
    // error (3), not a missing key (1).
    if (verb != "set" && !FileIsThere(location))
        return NoSuchFile(options, location);
    // Both changing commands end here, so what follows serves list and get. They read the file
    // inside the update, under its lock, not from a copy read earlier.
    if (verb == "set" || verb == "remove")
        return ApplyChange(location, change, cmd[1]);

    BW_SettingsFile_Content file;
    if (BW_SettingsFile_Read(location, file) != BW_File::Result_Success)
        return Fail(kFileError, "cannot read " + Path(location));
    // Not an end: the records before the damage can still be listed or searched.
    if (file.damaged)
        WarnDamaged(location, file);

    if (verb == "list") {
        NoteBackups(location);
        for (long i = 0; i < file.records.count; ++i)
            std::printf("%s = %s\n", Shown(file.records[i].key, options.raw).c_str(),
                        Shown(file.records[i].value, options.raw).c_str());
        // The records have been printed by now, so a script gets what could be read and learns
        // from the code that it may be incomplete.
        return file.damaged ? kDamaged : kOk;
    }

    // The key goes through the same FromUTF8 as in set, so a key with accents is found again as it
    // was stored.
    const long index = BW_SettingsFile_FindKey(file.records, FromUTF8(cmd[1]));
    if (index < 0)
        return Fail(kNotFound, "no key '" + cmd[1] + "' in " + Path(location));
    // The value stands alone on its line, without the key, so that a script can take it as it is.
    std::printf("%s\n", Shown(file.records[index].value, options.raw).c_str());
    return kOk;
}

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    Options options;
    const int parsed = ParseArguments(argc, argv, options);
    // 0 ends the run as well, after --help or --version; only -1 means that the options are ready.
    if (parsed >= 0)
        return parsed;
    return Run(options);
}

} // namespace

// The argument is worked out first, so Finish is entered with the exit code once all the command's
// output has been printed.
int main(int argc, char** argv) {
    return orva::output::Finish("orva-settings", Run(argc, argv));
}
