// Every public header of the kit.
#pragma once

#include "BW_AddonIdentity.hpp"
#include "BW_Resource.hpp"
#include "BW_String.hpp"
