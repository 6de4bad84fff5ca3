// Every public header of the kit.
#pragma once

#include "BW_AddonIdentity.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_Dialog.hpp"
#include "BW_File.hpp"
#include "BW_General.hpp"
#include "BW_HostString.hpp"
#include "BW_Language.hpp"
#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_Resource.hpp"
#include "BW_Setting.hpp"
#include "BW_SettingsFormat.hpp"
#include "BW_String.hpp"
#include "BW_Text_Scanner.hpp"
