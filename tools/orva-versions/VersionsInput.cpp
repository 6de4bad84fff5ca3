/*
 * Turns a path from the command line into the text of a versions file, or into an error that says
 * why it cannot be had. Both entry points first refuse a folder, then make the path absolute and
 * hand it to the add-ons' reader. ReadVersionsInput looks at a refused file a second time as raw
 * bytes to find the offending line, while JudgeVersionsInput words its errors from the result code
 * alone.
 */
#include "VersionsInput.hpp"

#include "BW_AddonUpdate_Versions.hpp"
#include "BW_File.hpp"
#include "ToolText.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A relative path gets the current folder in front: "v.txt" in /home/me becomes /home/me/v.txt. If
// getcwd fails, as it does for a folder path too long for the buffer, the path stays as given.
BW_Location LocationOfPath(const std::string& path) {
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        std::vector<char> cwd(4096);
        if (::getcwd(cwd.data(), cwd.size()) != nullptr)
            absolute = std::string(cwd.data()) + "/" + path;
    }
    return BW_Location(FromUTF8(absolute));
}

// Why bytes that the reader refused are no text: the first line that is not
// UTF-8, counted from 1.
std::string WhyNotText(const BW_Location& location) {
    unsigned long size = 0;
    bool exists = false;
    if (BW_File::ReadBin(location, nullptr, &size, &exists, 0) != 0 || !exists)
        return "cannot be read";
    std::vector<char> bytes(size + 1);
    unsigned long read = size;
    // A byte count that differs from the first call's is treated as a failed read, so the scan
    // below runs over exactly size bytes.
    if (size > 0 && (BW_File::ReadBin(location, bytes.data(), &read, nullptr, 0) != 0 || read != size))
        return "cannot be read";
    long line = 1;
    for (unsigned long start = 0; start < size;) {
        unsigned long end = start;
        while (end < size && bytes[end] != '\n')
            ++end;
        if (!BW_String::IsUTF8(bytes.data() + start, static_cast<unsigned int>(end - start), false))
            return "is not UTF-8 text (line " + std::to_string(line) +
                   "); save it as UTF-8, or with a byte-order mark for another Unicode encoding";
        start = end + 1;
        ++line;
    }
    return "cannot be read as text";
}

// A path that stat cannot reach is no folder here, so a missing file goes on to the reader, whose
// code gives the reason.
bool IsFolder(const std::string& path, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a versions file";
        return true;
    }
    return false;
}

// Why the file at path cannot be opened, for BW_File's code.
std::string WhyNotRead(const std::string& path, int result) {
    switch (result) {
    case BW_File::Result_NotFound:
        return path + ": no such file";
    case BW_File::Result_AccessDenied:
        return path + ": permission denied";
    default:
        return path + " cannot be read";
    }
}

} // namespace

bool ReadVersionsInput(const std::string& path, BW_List<BW_String>& lines, std::string& error) {
    if (IsFolder(path, error))
        return false;
    const BW_Location location = LocationOfPath(path);
    const int result = BW_AddonUpdate_ReadVersionsText(location, lines);
    if (result == BW_File::Result_Success)
        return true;
    // Just these two codes explain themselves; any other failure has the bytes inspected.
    error = result == BW_File::Result_NotFound || result == BW_File::Result_AccessDenied
                ? WhyNotRead(path, result)
                : path + " " + WhyNotText(location);
    return false;
}

bool JudgeVersionsInput(const std::string& path, const BW_String& installed, BW_String& text,
                        long& firstOffer, int& verdict, std::string& error) {
    if (IsFolder(path, error))
        return false;
    int readResult = 0;
    verdict = BW_AddonUpdate_JudgeFile(LocationOfPath(path), installed, text, &firstOffer, &readResult);
    switch (readResult) {
    case BW_File::Result_Success:
        return true;
    // True with error set: the text was judged, and verdict holds the outcome, so a caller must
    // not take a filled error for failure.
    case BW_AddonUpdate_TextNotDecoded:
        error = path + " is no text in the encoding its byte-order mark names";
        return true;
    case BW_AddonUpdate_TextTooLarge:
        error = path + " is larger than the " +
                std::to_string(BW_AddonUpdate_MaxVersionsFileBytes / 1024 / 1024) +
                " MiB the update check downloads: the check fails";
        return false;
    case BW_AddonUpdate_TextNoMemory:
        error = path + " does not fit in memory";
        return false;
    default:
        error = WhyNotRead(path, readResult);
        return false;
    }
}
