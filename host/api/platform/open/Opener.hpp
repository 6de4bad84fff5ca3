// Opening documents, folders and web addresses with the user's default
// applications, as the system's document opener does.
//
// The request goes to whoever sits at the host's screen: a person at the
// terminal has it carried out by the desktop opener (ORVA_OPENER, else
// xdg-open; open on macOS), started without a shell and with the path or
// address as its one argument, and not waited for; a script or a test only
// records it. With nobody at the screen the desktop opener is started.
#pragma once

#include <string>

namespace Platform {

// path: the POSIX path of an existing file or folder, as its bytes (UTF-8).
// address: a web address, as its bytes.
// True when the request was handed over; false when there is nothing to
// hand over (empty, or holding a zero byte), an address that begins with
// "-" (it would be read as an option), or when the opener could not be
// started. True says nothing about whether an application opened the item.
bool OpenDocument(const std::string& path);
bool OpenFolder(const std::string& path);
bool OpenURL(const std::string& address);

} // namespace Platform
