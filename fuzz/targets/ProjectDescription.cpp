// The project description reader on any text, against a small folder of
// libraries: a refused description gives a message naming the file and
// the line first. Descriptions that name a folder outside that one are passed over: the
// reader would walk whatever folder they name, the whole file system
// included.
#include "ProjectDescription.hpp"
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "ProcessFolder.hpp"
#include "Project.hpp"
#include "resources/LineReader.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace OrvaFuzz {

namespace {

namespace fs = std::filesystem;

// A project folder with two libraries and a few parts, made once.
const fs::path& ProjectFolder() {
    static const fs::path folder = [] {
        const std::string& made = ProcessFolder("orva-fuzz-project", false);
        if (made.empty())
            return fs::path();
        const fs::path root(made);
        fs::create_directories(root / "Libraries" / "Furniture" / "Chairs");
        fs::create_directories(root / "Embedded");
        std::ofstream(root / "Libraries" / "Furniture" / "Chair.gsm") << "kind object\n";
        std::ofstream(root / "Libraries" / "Furniture" / "Chairs" / "Old Chair.GSM") << "kind macro\n";
        std::ofstream(root / "Embedded" / "Window.gsm") << "kind window\n";
        std::ofstream(root / "House.pln") << "";
        return root;
    }();
    return folder;
}

// Whether every quoted text of the description, as a path from the folder,
// stays inside it.
bool StaysInside(const std::string& text, const fs::path& folder) {
    std::vector<orva::TextLine> lines;
    orva::LineFault fault;
    orva::ReadTextLines(text, lines, fault); // the lines before a fault are read
    for (const orva::TextLine& line : lines)
        for (const orva::TextToken& token : line.tokens) {
            if (!token.quoted)
                continue;
            const fs::path path(token.text);
            if (path.is_absolute())
                return false;
            const fs::path full = (folder / path).lexically_normal();
            const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
            (void)unused;
            if (end != folder.end())
                return false;
        }
    return true;
}

} // namespace

int FuzzProjectDescription(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = ProjectFolder();
    ORVA_FUZZ_CHECK(!folder.empty());
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (folder.empty() || !StaysInside(text, folder))
        return 0;

    orva::Project project;
    std::string error;
    if (!orva::ParseProjectDescription(text, "house.txt", folder.string(), project, error)) {
        ORVA_FUZZ_CHECK_SAYS(error.rfind("house.txt:", 0) == 0, error);
        // (A word of the description that it quotes is shown as it is, line breaks included.)
        ORVA_FUZZ_CHECK_SAYS(error.size() > 10 && error[10] >= '0' && error[10] <= '9', error);
    }
    return 0;
}

} // namespace OrvaFuzz
