#include "VersionsInput.hpp"

#include "BW_AddonUpdate_Versions.hpp"
#include "BW_File.hpp"
#include "ToolText.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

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

} // namespace

bool ReadVersionsInput(const std::string& path, BW_List<BW_String>& lines, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a versions file";
        return false;
    }
    const BW_Location location = LocationOfPath(path);
    switch (BW_AddonUpdate_ReadVersionsText(location, lines)) {
    case BW_File::Result_Success:
        return true;
    case BW_File::Result_NotFound:
        error = path + ": no such file";
        return false;
    case BW_File::Result_AccessDenied:
        error = path + ": permission denied";
        return false;
    default:
        error = path + " " + WhyNotText(location);
        return false;
    }
}
