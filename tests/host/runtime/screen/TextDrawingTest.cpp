// Drawings wrap to the terminal's width: at word boundaries, between East
// Asian wide characters, inside a word only when it is longer than a line;
// the frame stays whole and no text is lost. Without a width they are as
// they always were (what transcripts show).
#include "screen/TextDrawing.hpp"
#include "dg/Dialog.hpp"
#include "dg/DialogResourceReader.hpp"
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using orva::screen::DisplayColumns;
using orva::screen::WrapLine;

// The drawing's characters without blanks, line ends and the frame.
std::string Ink(const std::string& drawing) {
    std::string ink;
    std::istringstream lines(drawing);
    for (std::string line; std::getline(lines, line);) {
        for (const char* frame : {"┌─", "└─", "│"})
            if (line.rfind(frame, 0) == 0)
                line.erase(0, std::string(frame).size());
        for (char c : line)
            if (c != ' ')
                ink += c;
    }
    return ink;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(TextDrawing, WrapsALineAtWordsAndBetweenWideCharacters) {
    const struct {
        const char* text;
        std::size_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"fits as it is", 80, {"fits as it is"}},
        {"alpha beta gamma delta", 10, {"alpha beta", "gamma", "delta"}},
        {"  kept  blanks inside", 30, {"  kept  blanks inside"}},
        {"a supercalifragilistic word", 8, {"a", "supercal", "ifragili", "stic", "word"}},
        {"Über größere Änderungen", 12, {"Über größere", "Änderungen"}},
        // Two columns each; the ellipsis and the full stop stay with the
        // character before them.
        {"確認しています…完了。", 6, {"確認し", "ていま", "す…完", "了。"}},
        {"OK「はい」", 6, {"OK「は", "い」"}},
        {"x", 0, {"x"}},
        // Bytes that begin no character are kept, a column each.
        {"ab\xFF\xE2\x82 cd", 4, {"ab\xFF\xE2", "\x82 cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = WrapLine(c.text, c.columns);
        EXPECT_EQ(lines, c.lines);
    }
}

// A window whose texts are longer than a terminal line: a paragraph, a word
// longer than any line, a Japanese sentence without blanks.
const char kDialog[] = R"(dialog 900 400 200
title "A window with a title long enough to need a second line of the drawing by itself"
item 1 button 10 10 80 28
    text "OK"
item 2 text 10 50 380 100
    text "The first paragraph has many words, more than fit on one line of a terminal that is only eighty columns wide, so it wraps.\n\nA second paragraph follows an empty line."
item 3 text 10 160 380 20
    text "https://update.orvasuite.example/update_plugins/updates.htm?acver=22&lang=1&addon=OrvaSuiteLibrary&lib=Unknown"
item 4 text 10 180 380 20 disabled
    text "アップデートを確認しています。しばらくお待ちください。サーバーの応答には時間がかかることがあります。"
)";

TEST(TextDrawing, AWindowAtEightyColumnsKeepsItsFrameAndEveryWord) {
    orva::dg::DialogResourceTable table;
    orva::dg::ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources(kDialog, table, error));
    orva::dg::Dialog::Opening opening;
    opening.language = orva::kInternationalLanguage;
    const orva::dg::Dialog window(opening, table.at(900));

    const std::string unwrapped = orva::screen::DrawWindow(window);
    const std::string drawing = orva::screen::DrawWindow(window, 80);
    EXPECT_NE(drawing, unwrapped);
    std::istringstream lines(drawing);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front().rfind("┌─ ", 0), 0u);
    EXPECT_EQ(rows.back(), "└─");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        EXPECT_LE(DisplayColumns(rows[i]), 80u);
        if (i > 0 && i + 1 < rows.size()) {
            EXPECT_EQ(rows[i].rfind("│", 0), 0u);
        }
    }
    // Nothing is lost and nothing moves: without blanks and frames both
    // drawings hold the same characters in the same order...
    EXPECT_EQ(Ink(drawing), Ink(unwrapped));
    // ...and the words of the paragraph stay whole.
    const std::vector<std::string> drawn = Words(drawing);
    std::size_t at = 0;
    for (const std::string& word :
         Words("The first paragraph has many words, more than fit on one line of a terminal "
               "that is only eighty columns wide, so it wraps. A second paragraph follows "
               "an empty line.")) {
        while (at < drawn.size() && drawn[at].find(word) == std::string::npos)
            ++at;
        EXPECT_LT(at, drawn.size()) << word;
    }
}

} // namespace
