// At a real terminal 80 columns wide, the About window's long text wraps at
// word boundaries: every line fits, every line keeps its frame, and every
// word of the text is there, whole and in order.
#include "SettingsFolder.hpp"
#include "TmuxTerminal.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Characters, not bytes: the About text in English takes one column each.
std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TEST(TerminalWidth, TheAboutWindowAtEightyColumnsKeepsEveryWordAndItsFrame) {
    const std::string tmux = FindProgram("tmux");
    if (tmux.empty())
        GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    orva::StringResources strings;
    std::string error;
    ASSERT_TRUE(orva::LoadStringResources(std::string(ORVA_ADDON_BUNDLE) + "/Resources", strings, error))
        << error;
    std::string about;
    for (int entry = 5; entry <= 12; ++entry) {
        const GS::UniString* text = strings.Find(32531, entry);
        ASSERT_NE(text, nullptr) << entry;
        about += text->ToUTF8();
    }

    SettingsFolder settings;
    const Terminal terminal(tmux, {"env", settings.Environment(), "ORVA_HOST_LANGUAGE=int", ORVA_HOST_EXE},
                            80, 60);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor([](const std::string& s) {
        return s.find("(? for help): ") != std::string::npos;
    })) << terminal.Screen();
    terminal.Type("1");
    ASSERT_TRUE(terminal.WaitFor([](const std::string& s) {
        const std::size_t window = s.find("┌─ Window 32500");
        return window != std::string::npos && s.find("\n└─", window) != std::string::npos;
    })) << terminal.Screen();

    const std::string rows = terminal.Rows();
    const std::size_t begin = rows.find("┌─ Window 32500");
    const std::size_t end = rows.find("\n└─", begin);
    std::istringstream lines(rows.substr(begin, end + std::string("\n└─").size() - begin));
    std::string inside;
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE(line);
        EXPECT_LE(Characters(line), 80u);
        const bool framed = line.rfind("┌─ ", 0) == 0 || line.rfind("│", 0) == 0 || line.rfind("└─", 0) == 0;
        EXPECT_TRUE(framed);
        if (line.rfind("│", 0) == 0)
            inside += line.substr(std::string("│").size()) + "\n";
    }
    EXPECT_GT(count, 10u); // the text took many lines

    // The words of the text, in order, each whole on one line.
    const std::vector<std::string> drawn = Words(inside);
    std::size_t at = 0;
    for (std::string word : Words(about)) {
        while (at < drawn.size() && drawn[at].find(word) == std::string::npos)
            ++at;
        EXPECT_LT(at, drawn.size()) << "“" << word << "” is missing or cut:\n" << rows;
        if (at == drawn.size())
            break;
        ++at;
    }
    terminal.Type("1");
    terminal.Type("q");
    EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
}

} // namespace
