// Where the maker's services live: the update server (versions file,
// download page, support page) and the web site. Each is a base address,
// scheme and host, to which callers append their paths ("/update/...").
//
// The compiled default gives way to a key of the suite-wide settings store,
// and that to an environment variable, so that every add-on of the suite can
// be pointed at another server at once (a mirror, a test server) without a
// new build. An empty value counts as not set; blanks around a value and
// "/" at its end are dropped, so that the paths join with one "/".
#pragma once

#include "BW_String.hpp"

// Compiled default, then "UpdateServer" in the suite-wide store, then
// ORVA_UPDATE_SERVER.
BW_String BW_AddonUpdate_GetServerAddress();
// Compiled default, then "WebSite" in the suite-wide store, then
// ORVA_WEB_SITE.
BW_String BW_AddonUpdate_GetWebSiteAddress();

// The suite-wide keys and the environment variables, for those that set them.
extern const char BW_AddonUpdate_ServerKey[];
extern const char BW_AddonUpdate_WebSiteKey[];
extern const char BW_AddonUpdate_ServerVariable[];
extern const char BW_AddonUpdate_WebSiteVariable[];
