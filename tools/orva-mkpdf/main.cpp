// orva-mkpdf: typesets a guide written as text (resources/docs) as a PDF
// document. The guides that ship beside the add-on are made by the build.
#include "FontSet.hpp"
#include "GuideSource.hpp"
#include "GuideTypesetter.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

enum ExitCode { kExitDone = 0, kExitBadGuide = 1, kExitUsage = 2, kExitFailed = 3 };

const char kUsage[] =
    "usage: orva-mkpdf [--pictures FOLDER] GUIDE.txt OUTPUT.pdf\n"
    "\n"
    "Typesets the guide (UTF-8 text: \"# \" headings, \"- \" bullets, paragraphs, \"@language\n"
    "SUFFIX\", \"@picture NAME\") as an A4 PDF document with its fonts embedded. The pictures\n"
    "are FOLDER/LANGUAGE/NAME.png, as orva-pictures makes them.\n"
    "\n"
    "exit status: 0 done, 1 the guide has a mistake (a line, a picture, a character no font\n"
    "has), 2 usage error, 3 the fonts are missing or the document cannot be written\n";

} // namespace

int main(int argc, char** argv) {
    std::string pictures;
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help is given only when asked for alone; beside other arguments it falls through to the
        // usage error.
        if (arg == "--help" && argc == 2) {
            std::cout << kUsage;
            return kExitDone;
        }
        // A second --pictures, or one without a folder, fails this test and, beginning with "-",
        // those below too, so it ends as a usage error.
        if (arg == "--pictures" && i + 1 < argc && pictures.empty()) {
            pictures = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            std::cerr << kUsage;
            return kExitUsage;
        }
    }
    // output is filled only once input is, so this covers a missing guide as well.
    if (output.empty()) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "orva-mkpdf: cannot read " << input << '\n';
        return kExitBadGuide;
    }
    // The braces matter: with parentheses this would declare a function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    orva::guides::GuideSource guide;
    std::string error;
    if (!orva::guides::ParseGuide(text, guide, error)) {
        // ParseGuide's message begins with the line number, so the name goes before it, as in
        // "guide.txt:12: ...". TypesetGuide's messages already carry the name.
        std::cerr << "orva-mkpdf: " << input << ":" << error << '\n';
        return kExitBadGuide;
    }
    // Loaded after parsing, so a mistake in the guide's lines is reported even where the fonts are
    // missing.
    const std::unique_ptr<orva::typeset::FontSet> fonts = orva::typeset::FontSet::Load(error);
    if (fonts == nullptr) {
        std::cerr << "orva-mkpdf: " << error << '\n';
        return kExitFailed;
    }
    // The guide's path as typed serves as the source name in messages.
    switch (orva::guides::TypesetGuide(guide, *fonts, {input, pictures, output}, error)) {
    case orva::guides::TypesetResult::Done:
        return kExitDone;
    case orva::guides::TypesetResult::GuideMistake:
        std::cerr << "orva-mkpdf: " << error << '\n';
        return kExitBadGuide;
    // Leaves the switch for the shared ending below, which reports the error and answers 3.
    case orva::guides::TypesetResult::CannotWrite:
        break;
    }
    std::cerr << "orva-mkpdf: " << error << '\n';
    return kExitFailed;
}
