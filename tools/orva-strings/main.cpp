// orva-strings: an add-on's texts for its translators, in the files of their
// trade. It writes the string lists and dialog texts of a bundle (or of a
// resources folder) as gettext PO files and XLIFF 2.0 documents, brings the
// translations back into the resource files in place, and tells how far
// each language is.
#include "CommandLine.hpp"
#include "Commands.hpp"
#include "StandardOutput.hpp"

#include <string>

namespace {

// Shown in the help of the program and of each command. Codes 0 to 3 are those of ExitCode and
// must be kept in step with it; 74 is not among them, as no command returns it.
const char kFooter[] =
    "BUNDLE is an add-on bundle (NAME.bundle, whose Resources/ are read) or a resources folder\n"
    "(holding strings/ and dialogs.txt). Each text is named by its context: LIST:ENTRY for a string\n"
    "(\"32530:13\": the family's base and the entry, the same in every language), dialog:N:title and\n"
    "dialog:N:ITEM for a dialog's fixed texts. The international texts are the source (msgid).\n"
    "\n"
    "Exit status:\n"
    "  0 done\n"
    "  1 import: a translation was refused and nothing was written; stats --strict: a language\n"
    "    lacks a text, or has one with other placeholders or too long for its entry\n"
    "  2 usage error\n"
    "  3 the resources or the translators' files cannot be read, or the files cannot be written\n"
    "  74 standard output could not be written";

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    // The order is fixed: declare the commands and their options, parse once, then run the command
    // that was named. The parser holds references to the local variables below and fills them
    // while parsing, so they must outlive the parse and have their final values only after it.
    CLI::App app(
        "Writes an add-on's texts for its translators as gettext PO files and XLIFF 2.0 documents, "
        "brings their translations back into the resource files, and tells how far each language is.",
        "orva-strings");
    AddVersionFlag(app);
    app.footer(kFooter);

    // Passed on to RunExport as parsed; options that were not given keep the defaults of
    // ExportRequest.
    ExportRequest request;
    CLI::App* exportCommand = app.add_subcommand(
        "export", "write DIR/LANGUAGE.po for each language and DIR/DOMAIN.pot of the international texts "
                  "(--po), or DIR/LANGUAGE.xlf (--xliff); a text the language lacks has an empty msgstr (no "
                  "target); comments say where each text appears and which placeholders it holds");
    exportCommand->add_flag("--po", request.po, "gettext PO files and their template");
    exportCommand->add_flag("--xliff", request.xliff, "XLIFF 2.0 documents, placeholders as <ph>");
    exportCommand
        ->add_option("--pictures", request.pictures,
                     "the folder orva-pictures drew the add-on's windows into: where each text "
                     "appears, and references to the pictures that show it")
        ->type_name("DIR");
    // When left out, the domain stays empty and RunExport takes the name from the bundle's path:
    // "export --po out Foo.bundle" writes the template out/Foo.pot.
    exportCommand
        ->add_option("--domain", request.domain, "the add-on's name in the files (default: the bundle's)")
        ->type_name("NAME");
    // Positional arguments are filled in the order they are declared, so DIR has to be added
    // before BUNDLE here and for import.
    exportCommand->add_option("DIR", request.folder, "where the files go")->required();
    exportCommand->add_option("BUNDLE", request.bundle, "the add-on bundle or resources folder")->required();

    std::string folder;
    // Import and stats can share this variable because only one command runs at a time.
    std::string bundle;
    bool dryRun = false;
    CLI::App* importCommand = app.add_subcommand(
        "import", "bring the translations of DIR/*.po and DIR/*.xlf back into the resource files: a changed "
                  "text replaces the old one in place, a new one goes beside the language's other texts, "
                  "everything else stays byte for byte; a translation whose placeholders differ from the "
                  "international text's, one too long for its entry, one made from an international text "
                  "that has changed since, and a PO file that is not UTF-8 are refused with their file and "
                  "line, and then nothing is written; fuzzy translations are left out");
    // Changes only the last step of RunImport: reading, planning and refusals are the same with it
    // as without.
    importCommand->add_flag("--dry-run", dryRun, "check and tell what would change, write nothing");
    importCommand->add_option("DIR", folder, "the translators' files")->required();
    importCommand->add_option("BUNDLE", bundle, "the add-on bundle or resources folder to change")
        ->required();

    bool strict = false;
    bool verbose = false;
    CLI::App* statsCommand = app.add_subcommand(
        "stats", "print for each language its translated and untranslated texts, and of the translated "
                 "ones those whose placeholders differ from the international text's and those too long "
                 "for their entry, as msgfmt --statistics does");
    // Strict affects the exit code alone and verbose the printed lines alone, so the two combine
    // freely.
    statsCommand->add_flag("--strict", strict,
                           "exit with 1 when any language lacks a text or has a faulty one");
    statsCommand->add_flag("--verbose", verbose, "name each text that is missing or faulty");
    statsCommand->add_option("BUNDLE", bundle, "the add-on bundle or resources folder")->required();

    // Exactly one command is required, which the choice at the end of this function relies on.
    app.require_subcommand(1);
    for (CLI::App* command : {exportCommand, importCommand, statsCommand})
        command->footer(kFooter);

    // A result of zero or more is the exit code of a run that ends with the parsing; a negative
    // one means that a command is to be run.
    const int parsed = ParseCommandLine(app, argc, argv);
    if (parsed >= 0)
        return parsed;
    if (exportCommand->parsed()) {
        // Each format is optional by itself, so the parser accepts neither being given. Without
        // this check the export would read everything and then write no file.
        if (!request.po && !request.xliff)
            return WrongCommandLine(app, "export needs --po, --xliff or both");
        // The template is DIR/DOMAIN.pot: a name, not a path.
        if (request.domain.find('/') != std::string::npos || request.domain == "." || request.domain == "..")
            return WrongCommandLine(app, "--domain '" + request.domain +
                                             "' is not a name: the template is DIR/DOMAIN.pot");
        return RunExport(request);
    }
    if (importCommand->parsed())
        return RunImport(folder, bundle, dryRun);
    // With one command required and the other two ruled out, only stats is left.
    return RunStats(bundle, strict, verbose);
}

} // namespace

// Run is an argument of Finish and so has completed, output and all, before Finish starts. Its
// exit code goes through Finish rather than straight back, so that a report cut short by a failed
// write does not pass for a finished one.
int main(int argc, char** argv) {
    return orva::output::Finish("orva-strings", Run(argc, argv));
}
