#include "io/IOLinks.hpp"
#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOPathCodec.hpp"
#include "io/IOSafeWrite.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace IO {
namespace Links {

namespace {
// As many links in a row as the kernel itself follows.
constexpr int MaxLinks = 40;
} // namespace

GSErrCode FinalTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return ErrorFromErrno(errno);
            break; // a link to nothing: the file is to be made where it points
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (links == MaxLinks)
            return ErrorGeneric;
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n;
        // A link may change between the lstat and the readlink: grow until it fits.
        while ((n = ::readlink(current.c_str(), text.data(), text.size())) >=
               static_cast<ssize_t>(text.size()))
            text.resize(text.size() * 2);
        if (n < 0)
            return ErrorFromErrno(errno);
        const std::string link(text.data(), static_cast<std::size_t>(n));
        current = !link.empty() && link[0] == '/' ? link : SafeWrite::FolderOf(current) + link;
    }
    target = current;
    return NoError;
}

} // namespace Links

GSErrCode FileSystem::ResolveLinks(const Location& location, Location* target) {
    if (target == nullptr)
        return ErrorBadParameter;
    InlineText path;
    const GSErrCode pathErr = location.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    std::string final;
    const GSErrCode err = Links::FinalTarget(std::string(path.Get(), path.GetLength()), final);
    if (err != NoError)
        return err;
    *target = Location(PathCodec::Decode(final.data(), final.size()));
    return NoError;
}

} // namespace IO
