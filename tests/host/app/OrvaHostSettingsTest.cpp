// The settings of a user whose file is damaged, or cannot be read, through
// every command that writes them, played by orva-host against the built
// add-on: no record that was in the file is lost, and every change is either
// stored or told. The update checks download from a local server.
#include "ChildProcess.hpp"
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"
#include "TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using OrvaTest::TestHttpServer;

const char kVersionsPath[] = "/update_plugins/versions16.txt";
const char kNewRelease[] = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n";

// Two records, then a record with an empty key: what follows it is not read.
std::string Damaged(const char* autoUpdate) {
    return std::string("$Language_str: int\n$AutoUpdate: ") + autoUpdate +
           "\n$: the damage\n$Note: after the damage\n";
}

struct Command {
    const char* name;
    const char* autoUpdate; // the switch in the file before
    std::string script;
    // The records of the damaged file after the command; T stands for the
    // time of the check.
    std::string damagedAfter;
    // Whether the script meets the alert where the unreadable file keeps the
    // change from being stored ({} for none), and how it goes on then.
    std::string unreadableScript;
    bool downloads; // the unreadable file's run asks the server
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

const std::string kNotSavedInt = "alert\nexpect text \"The settings could not be saved in the folder "
                                 "“FOLDER”. Check that the folder and the files in it can be read "
                                 "and written to, and that the disk is not full.\"\npress 1\n";
const std::string kNotSavedIta =
    "alert\nexpect text \"Non è stato possibile salvare le impostazioni nella "
    "cartella “FOLDER”. Controlla che la cartella e i file che "
    "contiene siano leggibili e scrivibili e che il disco non sia pieno.\"\npress 1\n";

const Command kCommands[] = {
    {"the manual check", "0", "menu 32501\npick 3\nwindow 32755\nwait 20\nclick 2\n",
     "$Language_str: int\n$AutoUpdate: 0\n$LastUpdateCheck_220: T\n",
     "menu 32501\npick 3\n" + kNotSavedInt + "window 32755\nwait 20\nclick 2\n", true},
    // A load that stops at damage finds no key: the automatic check takes
    // the switch as never set and only switches itself on, over the file.
    {"the automatic check", "1",
     "menu 32501\npick 1\nwindow 32500\nclick 1\nwait 1\nexpect no window 32755\n",
     "$Language_str: int\n$AutoUpdate: 1\n",
     // The switch cannot be read: the automatic check only tries to switch
     // itself on, which needs no telling, and checks nothing.
     "menu 32501\npick 1\nwindow 32500\nclick 1\nwait 1\nexpect no window 32755\n", false},
    {"the switch", "1", "menu 32501\nexpect item 4 checked\npick 4\nexpect item 4 unchecked\n",
     "$Language_str: int\n$AutoUpdate: 0\n",
     "menu 32501\npick 4\n" + kNotSavedInt + "expect item 4 unchecked\n", false},
    {"the language dialog", "0",
     "menu 32501\npick 2\nwindow 32734\nselect 3 1\nclick 1\nmenu 32501\n"
     "expect item 1 text \"Informazioni su Libreria OrvaSuite…\"\n",
     "$Language_str: ita\n$AutoUpdate: 0\n",
     // Told in the language chosen; the menu reads the preference again
     // and stays in the one the file cannot give.
     "menu 32501\npick 2\nwindow 32734\nselect 3 1\nclick 1\n" + kNotSavedIta +
         "menu 32501\nexpect item 1 text \"About OrvaSuite Library…\"\n",
     false},
};

class OrvaHostSettingsTest : public testing::TestWithParam<Command> {
protected:
    // Plays the script as the user who owns the settings; root, who reads
    // every file, gives its rights up first.
    ProgramRun Play(const SettingsFolder& settings, const std::string& script, bool unprivileged) {
        // The alerts name the settings folder.
        std::string text = script;
        for (std::size_t at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER", at))
            text.replace(at, 6, settings.Path());
        ScratchFolder scripts;
        EXPECT_TRUE(scripts.Write("play.script", text));
        ::chmod(scripts.Path().c_str(), 0755);
        const std::vector<std::string> env = {"ORVA_UPDATE_SERVER=" + server.Url("")};
        if (!unprivileged)
            return RunHost(settings, {"--script", scripts / "play.script"}, "int", env);
        ProgramRun run;
        const std::string answer = ChildProcess::RunUnprivileged([&] {
            run = RunHost(settings, {"--script", scripts / "play.script"}, "int", env);
            return std::to_string(run.exitCode) + "\n" + run.out;
        });
        run.exitCode = std::stoi(answer.substr(0, answer.find('\n')));
        run.out = answer.substr(answer.find('\n') + 1);
        return run;
    }

    TestHttpServer server;
};

TEST_P(OrvaHostSettingsTest, ADamagedFileIsKeptAndTheChangeStored) {
    const Command& c = GetParam();
    server.Serve(kVersionsPath, TestHttpServer::Body(200, kNewRelease));
    SettingsFolder settings(Damaged(c.autoUpdate));
    const std::string before = ScratchFolder::ReadPath(settings.Path() + "/" + SettingsFolder::kOwnFile);

    const long start = static_cast<long>(std::time(nullptr));
    const ProgramRun run = Play(settings, c.script, false);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("The script has finished: every step held.\n"), std::string::npos) << run.out;

    // Every record of the file is in its backup, the records read and the
    // change in the file.
    EXPECT_EQ(ScratchFolder::ReadPath(settings.Path() + "/" + SettingsFolder::kOwnFile + ".damaged-1"),
              before);
    std::string expected = c.damagedAfter;
    const std::size_t at = expected.find('T');
    if (at != std::string::npos) {
        const std::string own = settings.Own();
        const std::string key = "$LastUpdateCheck_220: ";
        const std::size_t from = own.find(key) + key.size();
        const long stored = std::stol(own.substr(from, own.find('\n', from) - from));
        EXPECT_GE(stored, start);
        expected.replace(at, 1, std::to_string(stored));
    }
    EXPECT_EQ(settings.Own(), expected);
    EXPECT_FALSE(settings.Holds(std::string(SettingsFolder::kOwnFile) + ".damaged-2"));
}

TEST_P(OrvaHostSettingsTest, AFileThatCannotBeReadIsLeftAsItWasAndTheUserIsTold) {
    const Command& c = GetParam();
    server.Serve(kVersionsPath, TestHttpServer::Body(200, kNewRelease));
    SettingsFolder settings("$Language_str: int\n$AutoUpdate: 1\n$Note: mine\n");
    const std::string file = settings.Path() + "/" + SettingsFolder::kOwnFile;
    const std::string before = ScratchFolder::ReadPath(file);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(settings.Path().c_str(), ChildProcess::User, ChildProcess::Group), 0);
        ASSERT_EQ(::chown(file.c_str(), ChildProcess::User, ChildProcess::Group), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);

    const ProgramRun run = Play(settings, c.unreadableScript, true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("The script has finished: every step held.\n"), std::string::npos) << run.out;
    EXPECT_EQ(server.RequestLines().size(), c.downloads ? 1u : 0u);

    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ScratchFolder::ReadPath(file), before);
    EXPECT_FALSE(settings.Holds(std::string(SettingsFolder::kOwnFile) + ".damaged-1"));
}

INSTANTIATE_TEST_SUITE_P(Commands, OrvaHostSettingsTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
