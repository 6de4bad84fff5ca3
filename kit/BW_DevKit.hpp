// Every public header of the kit.
#pragma once

#include "BW_AddonIdentity.hpp"
#include "BW_List.hpp"
#include "BW_String.hpp"
#include "BW_Text_Scanner.hpp"
