/*
 * Keeps the list of library folders free of repeats and hands each new folder to the part table.
 * Both ways of adding go through AddFolder, which changes nothing until its checks have passed.
 */
#include "Libraries.hpp"

namespace orva {

namespace {

// The folder's path without final "/" characters (the root stays "/"), so
// that "/a/b/" and "/a/b" are one library.
IO::Location WithoutFinalSlash(const IO::Location& folder) {
    GS::UniString path;
    if (folder.ToPath(&path) != NoError)
        return IO::Location();
    while (path.GetLength() > 1 && path.EndsWith(static_cast<GS::UniChar>('/')))
        path = path.GetSubstring(0, path.GetLength() - 1);
    return IO::Location(path);
}

} // namespace

GSErrCode Libraries::Add(const IO::Location& folder) {
    return AddFolder(folder, false);
}

GSErrCode Libraries::AddEmbedded(const IO::Location& folder) {
    return AddFolder(folder, true);
}

GSErrCode Libraries::AddFolder(const IO::Location& folder, bool embedded) {
    const IO::Location library = WithoutFinalSlash(folder);
    if (library.IsEmpty() || IO::Folder(library).GetStatus() != NoError)
        return APIERR_BADPARS;
    for (const IO::Location& known : folders_) {
        if (known != library)
            continue;
        // A known folder cannot become the embedded library, even if it already is; a plain repeat
        // is no error.
        if (embedded)
            return APIERR_REFUSEDCMD;
        return NoError;
    }
    if (embedded && embedded_ >= 0)
        return APIERR_REFUSEDCMD;
    // Taken before push_back, so the size is the new folder's index: 2 when two are known.
    if (embedded)
        embedded_ = static_cast<Int32>(folders_.size());
    folders_.push_back(library);
    parts_.AddFolder(library);
    return NoError;
}

} // namespace orva
