// orva-settings: reads and changes the suite's settings files, for support
// staff and add-on developers. Works on the files directly, in the same
// format the add-ons read and write.
#include "BW_File.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"
#include "ToolText.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
    "  --force            write back a file that could not be read completely (drops what follows the "
    "damage)\n"
    "  --raw              print values as they are; by default line breaks, tabs and backslashes are\n"
    "                     shown escaped (\\n, \\r, \\t, \\\\)\n"
    "  --help             this text\n"
    "\n"
    "The settings folder is $ORVA_SETTINGS_DIR, else $XDG_CONFIG_HOME/OrvaSuite, else ~/.config/OrvaSuite.\n"
    "exit status: 0 done, 1 key not found, 2 usage error, 3 file error, 4 damaged file\n";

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

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "orva-settings: %s\n", message.c_str());
    return code;
}

// A store name becomes one file name inside the settings folder, nothing else.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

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

struct LoadedFile {
    BW_List<BW_Setting> records;
    bool exists = false;
    bool damaged = false;
    unsigned long damageOffset = 0;
};

bool LoadFile(const BW_Location& location, LoadedFile& file, std::string& error) {
    unsigned long size = 0;
    if (BW_File::ReadBin(location, nullptr, &size, &file.exists, 0) != 0) {
        error = "cannot read " + ToUTF8(location);
        return false;
    }
    if (!file.exists || size == 0)
        return true;
    std::vector<char> buffer(size);
    unsigned long read = size;
    if (BW_File::ReadBin(location, buffer.data(), &read, nullptr, 0) != 0 || read != size) {
        error = "cannot read " + ToUTF8(location);
        return false;
    }
    file.damaged = !BW_SettingsFormat_Decode(buffer.data(), size, file.records, &file.damageOffset);
    return true;
}

void WarnDamaged(const BW_Location& location, const LoadedFile& file) {
    std::fprintf(stderr,
                 "orva-settings: warning: %s is damaged at byte %lu; the %ld record(s) before it are shown, "
                 "anything after it is not\n",
                 ToUTF8(location).c_str(), file.damageOffset, file.records.count);
}

long FindKey(const BW_List<BW_Setting>& records, const BW_String& key) {
    for (long i = 0; i < records.count; ++i)
        if (BW_String::Compare(records[i].key, 0, key, 0, 0) == 0)
            return i;
    return -1;
}

bool IsStorableKey(const std::string& key) {
    return !key.empty() && key.find_first_of(":\r\n") == std::string::npos;
}

// Settings files hold one byte per character in the default 8-bit encoding.
bool FitsDefaultEncoding(const BW_String& text) {
    if (text.data == nullptr || text.length == 0)
        return true;
    const long bytes = BW_String::ConvertChangeEncoding(
        BW_String::Encoding_UTF16LE, reinterpret_cast<const char*>(text.data),
        static_cast<long>(text.length) * 2, BW_String::Encoding_Default, nullptr, 0, false, false);
    return bytes == static_cast<long>(text.length);
}

int Save(const BW_Location& location, const BW_List<BW_Setting>& records) {
    BW_CString bytes;
    BW_SettingsFormat_Encode(records, bytes);
    if (BW_File::ReplaceBin(location, bytes.data, static_cast<long>(bytes.length)) != 0)
        return Fail(kFileError, "cannot write " + ToUTF8(location));
    return kOk;
}

int Run(const Options& options) {
    const std::vector<std::string>& cmd = options.command;
    const std::string& verb = cmd[0];
    const size_t wanted = verb == "list" ? 1 : verb == "get" || verb == "remove" ? 2 : verb == "set" ? 3 : 0;
    if (wanted == 0)
        return Fail(kUsage, "unknown command '" + verb + "' (see --help)");
    if (cmd.size() != wanted)
        return Fail(kUsage,
                    "'" + verb + "' takes " + std::to_string(wanted - 1) + " argument(s) (see --help)");

    BW_Location location;
    std::string error;
    LoadedFile file;
    if (!ResolveLocation(options, location, error) || !LoadFile(location, file, error))
        return Fail(kFileError, error);
    if (file.damaged)
        WarnDamaged(location, file);

    if (verb == "list") {
        for (long i = 0; i < file.records.count; ++i)
            std::printf("%s = %s\n", Shown(file.records[i].key, options.raw).c_str(),
                        Shown(file.records[i].value, options.raw).c_str());
        return file.damaged ? kDamaged : kOk;
    }

    const BW_String key = FromUTF8(cmd[1]);
    const long index = FindKey(file.records, key);
    if (verb == "get") {
        if (index < 0)
            return Fail(kNotFound, "no key '" + cmd[1] + "' in " + ToUTF8(location));
        std::printf("%s\n", Shown(file.records[index].value, options.raw).c_str());
        return kOk;
    }

    if (file.damaged && !options.force)
        return Fail(kDamaged,
                    "not changed: saving would drop everything after the damage (use --force to do it)");
    if (verb == "remove") {
        if (index < 0)
            return Fail(kNotFound, "no key '" + cmd[1] + "' in " + ToUTF8(location));
        file.records.DeleteData(index);
        return Save(location, file.records);
    }
    if (!IsStorableKey(cmd[1]))
        return Fail(kUsage, "a key must not be empty nor contain ':' or a line break");
    const BW_String value = FromUTF8(cmd[2]);
    if (!FitsDefaultEncoding(key) || !FitsDefaultEncoding(value))
        return Fail(kUsage, "the key or value holds characters that settings files cannot store "
                            "(one byte per character, Latin-1)");
    if (index >= 0)
        file.records[index].value = value;
    else
        file.records.AddData(BW_Setting(key, value), -1);
    return Save(location, file.records);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = kOk;
    if (!ParseArguments(argc, argv, options, exitCode))
        return exitCode;
    return Run(options);
}
