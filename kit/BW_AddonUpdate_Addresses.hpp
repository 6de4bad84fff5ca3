// Where the update service reaches the maker: the update server, which
// publishes the versions file and the download page, and the maker's web
// site. Each address is a compiled default, replaced by a key of the
// suite-wide settings store, replaced in turn by an environment variable:
//
//   update server  key "UpdateServer"  ORVA_UPDATE_SERVER  https://update.orvasuite.example
//   web site       key "WebSite"       ORVA_WEB_SITE       https://www.orvasuite.example
//
// An empty value counts as none, so the next one down is taken. Addresses
// come out as URIs: characters beyond ASCII in a setting or a variable as
// their UTF-8 escapes (BW_URI.hpp), ASCII as it is.
#pragma once

#include "BW_String.hpp"

extern const char BW_AddonUpdate_ServerKey[];
extern const char BW_AddonUpdate_WebSiteKey[];

// The update server's base address (scheme, host, port and any leading
// path), without a final "/": the service's paths, which begin with "/",
// are appended to it.
BW_String BW_AddonUpdate_GetServerAddress();
// The maker's web site, as it is opened.
BW_String BW_AddonUpdate_GetWebSiteAddress();
