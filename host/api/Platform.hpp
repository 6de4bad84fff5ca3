// Operating-system services that the kit needs and that this system provides
// itself: byte encodings, the main run loop and timers, HTTP, opening
// documents and addresses, the wall clock.
#pragma once

#include "platform/loop/Clock.hpp"
#include "platform/loop/RunLoop.hpp"
#include "platform/net/HttpStream.hpp"
#include "platform/net/UrlEscape.hpp"
#include "platform/open/Opener.hpp"
#include "platform/text/TextCodec.hpp"
