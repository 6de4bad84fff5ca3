// A preference that cannot be stored is told: the switch, the language and
// the update check each show the one alert that names the settings folder,
// whatever keeps the file from being written, and the check does not blame
// the connection for it. Each case runs in a child process, which may give
// up root or take a limit on file sizes.
#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_Language.hpp"
#include "BW_Resource.hpp"
#include "BW_SettingsFormat.hpp"
#include "ChildProcess.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kOwnFile[] = "OrvaSuiteLibrary_220.cfg";
const char kRecords[] = "$Language_str: int\n$AutoUpdate: 1\n";
const char kInstalled[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";

std::string Swapped(std::string bytes) {
    BW_SettingsFormat_SwapNibbles(bytes.data(), bytes.size());
    return bytes;
}

// In the child: the host with the texts the alerts need, the test user who
// answers them, and the menu with the switch checked. What the user saw
// comes back: every alert's text, then "|" and what the command left.
std::string WithHost(const std::function<std::string(TestHost&)>& command) {
    TestHost host;
    const short common = BW_ResID_CommonStrings + 1;
    host.SetString(common, 64, u"OK");
    host.SetString(common, 33, u"The check failed: is the Internet there?");
    host.SetString(common, 100, u"Not saved in SETTINGSFOLDER.");
    host.InstallMenu(32501, 5);
    host.SetMenuItemFlags(32501, 4, API_MenuItemChecked);
    orva::screen::TestUser user;
    user.OnAlert([](const orva::screen::AlertView&) { return short(1); });
    orva::screen::Screen::Get().SetUser(&user);
    const std::string left = command(host);
    Platform::RunLoop::Main().RunOnce(0.0);
    orva::screen::Screen::Get().SetUser(nullptr);
    std::string seen;
    for (const std::string& text : user.Log(orva::screen::TestUser::Event::Kind::Alert))
        seen += text + "\n";
    return seen + "|" + left;
}

struct Failure {
    const char* name;
    // Prepares the folder and says where the settings folder is.
    std::function<std::string(const ScratchFolder&)> prepare;
    bool asNobody;
    bool fullDisk;
};

// The folder is the settings folder, with the add-on's records.
std::string Settings(const ScratchFolder& scratch) {
    scratch.Write(kOwnFile, Swapped(kRecords));
    return scratch.Path();
}

// The settings file is the unprivileged child's own and writable, in a
// folder that takes no new file: the save needs a new file beside it (and
// its lock, unless that was made before), so it is refused, never written
// in place.
std::string FolderTakesNoFile(const ScratchFolder& scratch, bool lockMadeBefore) {
    Settings(scratch);
    if (lockMadeBefore) {
        scratch.Write(std::string(kOwnFile) + ".lock", "");
        ::chmod((scratch / (std::string(kOwnFile) + ".lock")).c_str(), 0666);
    }
    // Given to the unprivileged child, which may read it but not write.
    if (::geteuid() == 0) {
        ::chown(scratch.Path().c_str(), ChildProcess::User, ChildProcess::Group);
        ::chown((scratch / kOwnFile).c_str(), ChildProcess::User, ChildProcess::Group);
    }
    ::chmod(scratch.Path().c_str(), 0500);
    return scratch.Path();
}

const Failure kFailures[] = {
    {"the disk is full", Settings, false, true},
    {"the folder cannot be written to",
     [](const ScratchFolder& scratch) { return FolderTakesNoFile(scratch, false); }, true, false},
    {"a file stands where the folder should be",
     [](const ScratchFolder& scratch) {
         scratch.Write("settings", "");
         return scratch / "settings";
     },
     false, false},
    {"the file is a link to /dev/null",
     [](const ScratchFolder& scratch) {
         ::symlink("/dev/null", (scratch / kOwnFile).c_str());
         return scratch.Path();
     },
     false, false},
    {"the folder cannot be written to, the file's lock made before",
     [](const ScratchFolder& scratch) { return FolderTakesNoFile(scratch, true); }, true, false},
};

std::string InChild(const Failure& failure, const std::string& folder,
                    const std::function<std::string(TestHost&)>& command) {
    ::setenv("ORVA_SETTINGS_DIR", folder.c_str(), 1);
    return ChildProcess::Run(
        [&] {
            if (failure.fullDisk) {
                // Writes beyond the limit fail as on a full disk instead of
                // ending the process.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{8, 8};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            return WithHost(command);
        },
        failure.asNobody);
}

TEST(SettingsNotSaved, TheSwitchAndTheLanguageSayTheSettingsFolderCouldNotBeWritten) {
    for (const Failure& failure : kFailures) {
        SCOPED_TRACE(failure.name);
        ScratchFolder scratch;
        const std::string folder = failure.prepare(scratch);
        const std::string alert = "Not saved in " + folder + ".\n";
        const std::string before = scratch.Read(kOwnFile);
        // The mark follows the switch for this run; the user is told once.
        EXPECT_EQ(InChild(failure, folder,
                          [](TestHost& host) {
                              BW_AddonUpdate_SwitchAutoUpdateValue(32500, 4);
                              return std::to_string(host.MenuItemFlags(32501, 4)) +
                                     BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, "AutoUpdate", false)
                                         .ToCStr()
                                         .data;
                          }),
                  alert + "|00");
        EXPECT_EQ(InChild(failure, folder,
                          [](TestHost&) {
                              gBW_Language = 3;
                              return std::to_string(BW_Language_Write());
                          }),
                  "|0");
        EXPECT_EQ(scratch.Read(kOwnFile), before);
    }
}

// The check downloads into the settings folder: a folder that takes no
// file, or a file in its place, is told as the settings folder's fault, and
// nothing is downloaded.
TEST(SettingsNotSaved, ACheckThatCannotWriteItsSettingsDoesNotBlameTheConnection) {
    for (const Failure& failure : {kFailures[1], kFailures[2], kFailures[4]}) {
        SCOPED_TRACE(failure.name);
        ScratchFolder scratch;
        const std::string folder = failure.prepare(scratch);
        for (const bool calledByUser : {true, false}) {
            EXPECT_EQ(InChild(failure, folder,
                              [calledByUser](TestHost& host) {
                                  BW_AddonUpdate_CheckForUpdate(calledByUser, kInstalled, "OrvaSuite");
                                  return std::to_string(host.Calls("RegisterModelessWindow").size());
                              }),
                      "Not saved in " + folder + ".\n|0");
        }
        EXPECT_FALSE(scratch.HoldsNameWith("__updcf__"));
    }
}

} // namespace
