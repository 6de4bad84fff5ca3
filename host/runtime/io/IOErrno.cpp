/*
 * Groups errno values under the host's few error codes, with ErrorGeneric for those not listed;
 * EWOULDBLOCK is how a non-blocking flock reports a lock held elsewhere.
 */
#include "io/IOErrno.hpp"

#include <cerrno>

namespace IO {

GSErrCode ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return NoError;
    case ENOENT:
    case ENOTDIR:
        return ErrorEntryNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorDiskFull;
    case EBADF:
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return ErrorWrongState;
    default:
        return ErrorGeneric;
    }
}

} // namespace IO
