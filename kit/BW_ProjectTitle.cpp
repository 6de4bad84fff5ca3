#include "BW_General.hpp"

namespace {

// The title keeps at most this many units, the length of the host's short
// names.
const unsigned int sTitleMaxUnits = 255;

bool BW_ProjectTitle_IsHighSurrogate(BW_Char unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

bool BW_General::ArchiCADProjectTitle(BW_String& title, bool* untitled) {
    title = "";
    if (untitled != nullptr)
        *untitled = true;
    API_ProjectInfo info{};
    if (ACAPI_Environment(APIEnv_ProjectID, &info) != NoError)
        return false;
    if (info.untitled)
        return true;
    // The path as the host gives it: a final "/" leaves an empty name.
    GS::UniString path;
    if (info.location.ToPath(&path) == NoError) {
        const std::size_t slash = path.FindLast(static_cast<GS::UniChar>('/'));
        const std::size_t start = slash == GS::UniString::npos ? 0 : slash + 1;
        std::size_t units = path.GetLength() - start;
        if (units > sTitleMaxUnits) {
            units = sTitleMaxUnits;
            // A pair cut in two would leave a unit that is no character.
            if (BW_ProjectTitle_IsHighSurrogate(path[start + units - 1]))
                --units;
        }
        title.THIS_Append(path.ToUStr() + start, static_cast<unsigned int>(units));
    }
    if (untitled != nullptr)
        *untitled = false;
    return true;
}
