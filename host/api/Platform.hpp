// Operating-system services that the kit needs and that this system provides
// itself: byte encodings, the main run loop and timers, HTTP, opening
// documents and addresses, the wall clock.
#pragma once

#include "platform/Clock.hpp"
#include "platform/HttpStream.hpp"
#include "platform/Opener.hpp"
#include "platform/RunLoop.hpp"
#include "platform/TextCodec.hpp"
#include "platform/UrlEscape.hpp"
