// The one member of BW_Location that asks the host, apart so that code using
// locations and files alone does not need the host's API linked in.
#include "ACAPI.hpp"
#include "BW_Location.hpp"

BW_Location BW_Location::AddOnLocation(bool folder) {
    IO::Location own;
    BW_Location result;
    // A host that cannot tell leaves own empty: the null location.
    ACAPI_GetOwnLocation(&own);
    result.Set(own);
    if (folder && result.data != nullptr) {
        const int slash = result.LastIndexOf('/');
        static_cast<BW_String&>(result) =
            slash < 0 ? BW_String("") : result.Substring(0, static_cast<unsigned int>(slash));
    }
    return result;
}
