// orva-mkpdf: typesets a guide written as text (resources/docs) as a PDF
// document. The guides that ship beside the add-on are made by the build.
#include "CommandLine.hpp"
#include "FontSet.hpp"
#include "GuideSource.hpp"
#include "GuideTypesetter.hpp"
#include "StandardOutput.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Usage errors come back from ParseCommandLine, so kExitUsage takes its value from the shared
// constant.
enum ExitCode { kExitDone = 0, kExitBadGuide = 1, kExitUsage = kExitWrongCommandLine, kExitFailed = 3 };

const char kFooter[] =
    "The guide is UTF-8 text: \"# \" headings, \"- \" bullets, paragraphs, \"@language SUFFIX\",\n"
    "\"@picture NAME\". The pictures are FOLDER/LANGUAGE/NAME.png, as orva-pictures makes them.\n"
    "\n"
    "Exit status: 0 done, 1 the guide has a mistake (a line, a picture, a character no font\n"
    "has), 2 usage error, 3 the fonts are missing or the document cannot be written, 74 standard\n"
    "output cannot be written";

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    CLI::App app("Typesets a guide written as text as an A4 PDF document with its fonts embedded.",
                 "orva-mkpdf");
    AddVersionFlag(app);
    app.footer(kFooter);
    std::string pictures;
    std::string input;
    std::string output;
    app.add_option("--pictures", pictures, "where the pictures of the windows lie")->type_name("FOLDER");
    app.add_option("GUIDE", input, "the guide, a .txt file")->required();
    app.add_option("OUTPUT", output, "the PDF document to write")->required();
    const int parsed = ParseCommandLine(app, argc, argv);
    // 0 ends the program too, after --help or --version; only -1 goes on.
    if (parsed >= 0)
        return parsed;
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "orva-mkpdf: cannot read " << input << '\n';
        return kExitBadGuide;
    }
    // Braces, because with parentheses this line would declare a function instead of reading the
    // file.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    orva::guides::GuideSource guide;
    std::string error;
    if (!orva::guides::ParseGuide(text, guide, error)) {
        // ParseGuide's error starts with the line number, so this reads GUIDE:LINE: reason. The
        // errors of TypesetGuide that concern the guide already name the source and need only the
        // program's name.
        std::cerr << "orva-mkpdf: " << input << ":" << error << '\n';
        return kExitBadGuide;
    }
    // Loaded after the guide is parsed, so a mistake in the text ends with 1 even where the fonts
    // are missing, which would be 3.
    const std::unique_ptr<orva::typeset::FontSet> fonts = orva::typeset::FontSet::Load(error);
    if (fonts == nullptr) {
        std::cerr << "orva-mkpdf: " << error << '\n';
        return kExitFailed;
    }
    // The input path doubles as the source name in messages. pictures stays empty without
    // --pictures, which is an error only for a guide that shows a picture.
    switch (orva::guides::TypesetGuide(guide, *fonts, {input, pictures, output}, error)) {
    case orva::guides::TypesetResult::Done:
        return kExitDone;
    case orva::guides::TypesetResult::GuideMistake:
        std::cerr << "orva-mkpdf: " << error << '\n';
        return kExitBadGuide;
    // Leaves the switch for the shared failure exit below it.
    case orva::guides::TypesetResult::CannotWrite:
        break;
    }
    std::cerr << "orva-mkpdf: " << error << '\n';
    return kExitFailed;
}

} // namespace

// Run has finished before Finish is entered, so Finish gets the exit code when all output has been
// printed.
int main(int argc, char** argv) {
    return orva::output::Finish("orva-mkpdf", Run(argc, argv));
}
