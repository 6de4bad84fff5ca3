/*
 * Checks and changes the current rendering engine by a part of its menu name. Both methods compare
 * names through one helper, which also reports whether the engine has a name, so that an unnamed
 * engine differs from one that does not match.
 */
#include "BW_General.hpp"

namespace {

// An engine is identified by developer and local number together; one alone is not enough.
bool BW_RenderingEngine_Same(const RenderingEngineID& a, const RenderingEngineID& b) {
    return a.developerID == b.developerID && a.localID == b.localID;
}

// Whether the engine's menu name contains namePart, ignoring case; false
// when the modeller does not name the engine.
bool BW_RenderingEngine_NameContains(const RenderingEngineID& id, const BW_String& namePart, bool& named) {
    GS::UniString menuName;
    named = EXPGetRendMenuStr(id, &menuName) == NoError;
    if (!named)
        return false;
    const BW_String name(menuName.ToUStr(), static_cast<unsigned int>(menuName.GetLength()));
    return name.IndexOfIgnoreCase(namePart, 0) >= 0;
}

} // namespace

// Gives 1 for a match, 0 for another engine and -1 when the engine or its name is unknown, so the
// result must not be used as a plain bool.
int BW_General::CheckCurrentRenderingEngine(const BW_String& namePart) {
    RenderingEngineID current{};
    if (ACAPI_Environment(APIEnv_GetRenderingEngineID, &current) != NoError)
        return -1;
    bool named = false;
    const bool contains = BW_RenderingEngine_NameContains(current, namePart, named);
    if (!named)
        return -1;
    return contains ? 1 : 0;
}

bool BW_General::SetRenderingEngine(const BW_String& namePart) {
    RenderingEngineID found{};
    bool matched = false;
    const int count = EXPGetRendCount();
    // Engines are numbered from 1. The loop stops at the first match, which leaves that engine's
    // ID in found; one without an ID or a name is passed over.
    for (int number = 1; number <= count && !matched; ++number) {
        bool named = false;
        matched = EXPGetRendMDID(number, &found) == NoError &&
                  BW_RenderingEngine_NameContains(found, namePart, named);
    }
    if (!matched)
        return false;
    RenderingEngineID current{};
    if (ACAPI_Environment(APIEnv_GetRenderingEngineID, &current) != NoError)
        return false;
    if (BW_RenderingEngine_Same(current, found))
        return true;
    return ACAPI_Environment(APIEnv_ChangeRenderingEngineID, &found) == NoError;
}
