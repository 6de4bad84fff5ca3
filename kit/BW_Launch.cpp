// BW_General's documents, folders and web pages: handed to the platform's
// opener, which never passes them through a shell.
#include "BW_General.hpp"

#include "BW_URI.hpp"
#include "IO.hpp"
#include "platform/open/Opener.hpp"

#include <string>

namespace {

const unsigned int kMaxURLBytes = 255;

// The bytes of a text in encoding 2, without the terminator.
std::string DefaultBytes(const BW_String& text) {
    const BW_CString bytes = text.ToCStr(BW_String::Encoding_Default);
    if (bytes.data == nullptr || bytes.length == 0)
        return std::string();
    return std::string(bytes.data, bytes.length - 1);
}

// The one step of the three document operations. GetPOSIXPath gives the
// path's UTF-8 bytes one per unit, so encoding 2 gives them back exactly.
// A ":" is an ordinary character of a POSIX name: it stays as it is, so that
// a document named "Notes: 2018.pdf" opens itself and not a "Notes/ 2018.pdf".
bool BW_General_LaunchDoc(const BW_String& posixPath, bool folder) {
    if (posixPath.data == nullptr || posixPath.length == 0)
        return false;
    const std::string path = DefaultBytes(posixPath);
    if (folder)
        Platform::OpenFolder(path);
    else
        Platform::OpenDocument(path);
    // Once handed over, an application that fails to open it is no concern
    // of the caller's.
    return true;
}

} // namespace

bool BW_General::LaunchDocByLoc(const BW_Location& location) {
    if (location.data == nullptr)
        return false;
    const IO::File file(location);
    if (file.GetStatus() != NoError)
        return false;
    return BW_General_LaunchDoc(location.GetPOSIXPath(), false);
}

bool BW_General::LaunchDocByPath(const BW_String& path) {
    return LaunchDocByLoc(BW_Location(path));
}

bool BW_General::OpenFolderByLoc(BW_Location& location) {
    if (!location.IsFolder())
        return false;
    return BW_General_LaunchDoc(location.GetPOSIXPath(), true);
}

// The address goes as a URI, not in the 8-bit default encoding, where a
// character beyond it would become "?" and make another address ("пример.рф"
// as "??????.??"): characters beyond ASCII as their UTF-8 escapes, ASCII as
// it is. The cut to 255 bytes falls between characters.
bool BW_General::LaunchURLByPath(const BW_String& url) {
    const BW_String uri = BW_URI_FromIRI(url, kMaxURLBytes);
    if (uri.data == nullptr)
        return false;
    std::string address;
    for (unsigned int i = 0; i < uri.length; ++i)
        address += static_cast<char>(uri.data[i]);
    return Platform::OpenURL(address);
}
