// The code blocks of a Markdown guide: those that show a whole file of the
// example add-on (marked "<!-- file: PATH -->" on the line before them),
// the others, and blocks between "<!-- NAME: begin -->" and
// "<!-- NAME: end -->" markers, whose commands a test runs as written.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace guide {

struct CodeBlock {
    std::string file;     // the example's file it shows whole, or ""
    std::string language; // after the opening fence: cpp, cmake, sh, text
    std::string text;     // its lines, each ending in "\n"
};

inline std::vector<CodeBlock> CodeBlocks(const std::string& markdown) {
    std::vector<CodeBlock> blocks;
    std::istringstream lines(markdown);
    std::string previous;
    bool inside = false;
    CodeBlock block;
    for (std::string line; std::getline(lines, line); previous = line) {
        if (!inside && line.rfind("```", 0) == 0) {
            inside = true;
            block = CodeBlock();
            block.language = line.substr(3);
            const std::string marker = "<!-- file: ";
            if (previous.rfind(marker, 0) == 0 && previous.size() > marker.size() + 4)
                block.file = previous.substr(marker.size(), previous.size() - marker.size() - 4);
            continue;
        }
        if (inside && line == "```") {
            inside = false;
            blocks.push_back(block);
            continue;
        }
        if (inside)
            block.text += line + "\n";
    }
    return blocks;
}

// The command lines of the one code block between the markers of name,
// without empty lines and comment lines; empty when the markers are missing.
inline std::vector<std::string> MarkedCommands(const std::string& markdown, const std::string& name) {
    const std::string begin = "<!-- " + name + ": begin -->";
    const std::size_t from = markdown.find(begin);
    const std::size_t to = markdown.find("<!-- " + name + ": end -->");
    std::vector<std::string> commands;
    if (from == std::string::npos || to == std::string::npos || to < from)
        return commands;
    const std::vector<CodeBlock> blocks = CodeBlocks(markdown.substr(from, to - from));
    if (blocks.size() != 1)
        return commands;
    std::istringstream lines(blocks[0].text);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] != '#')
            commands.push_back(line);
    return commands;
}

} // namespace guide
