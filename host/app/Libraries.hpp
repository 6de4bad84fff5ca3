// The project's libraries: the folders whose part files the host knows, in
// the host's order, one of which may be the project's embedded library.
#pragma once

#include "ACAPI.hpp"
#include "LibraryParts.hpp"

#include <vector>

namespace orva {

class Libraries {
public:
    // In the order they were added.
    const std::vector<IO::Location>& Folders() const { return folders_; }
    // The embedded library's place in Folders(), or -1.
    Int32 EmbeddedIndex() const { return embedded_; }
    const LibraryParts& Parts() const { return parts_; }
    LibraryParts& Parts() { return parts_; }

    // Adds an existing folder at the end of the list and makes its parts
    // known. A folder that already is a library (same path, a final "/"
    // aside) is not added again and answers NoError. APIERR_BADPARS when the
    // location is not an existing folder.
    GSErrCode Add(const IO::Location& folder);
    // As Add, the folder becoming the embedded library; APIERR_REFUSEDCMD
    // when the project has one already or the folder is a library already.
    GSErrCode AddEmbedded(const IO::Location& folder);

private:
    GSErrCode AddFolder(const IO::Location& folder, bool embedded);

    std::vector<IO::Location> folders_;
    Int32 embedded_ = -1;
    LibraryParts parts_;
};

} // namespace orva
