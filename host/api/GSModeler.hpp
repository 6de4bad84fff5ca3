// The host's modeller as add-ons see it: the rendering engines it offers.
// Add-ons call these functions directly, not through the add-on API; the
// host's add-on API names the current engine (ACAPI_Environment 'GREN',
// 'CREN').
#pragma once

#include "GSRoot.hpp"

// An engine's identifier: the number of its developer and the engine's own
// number among that developer's engines. Two identifiers name the same
// engine when both numbers are equal.
struct RenderingEngineID {
    unsigned int developerID;
    unsigned int localID;
};

// Codes of the modeller's functions besides NoError.
enum {
    EXPErr_NoSuchEngine = -7201, // no engine at that number, or with that identifier
    EXPErr_BadParameter = -7202  // an absent output
};

// The number of engines; they are numbered from 1 to this count, in the
// order of the host's menu.
int EXPGetRendCount(void);
// The identifier of engine number `index`.
GSErrCode EXPGetRendMDID(int index, RenderingEngineID* id);
// The engine's name as the host's menu shows it, in the host's language.
GSErrCode EXPGetRendMenuStr(const RenderingEngineID& id, GS::UniString* menuName);
