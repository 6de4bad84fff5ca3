// The Information window's report saved through orva-host, in each of the
// host's languages with the add-on's language the same: the save dialog
// opens in the documents folder, asks before it replaces a file that is
// there, and the window then says where the report went. The drawing of the
// window leaves its empty items out of the list of texts.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LanguageCase {
    const char* suffix; // the host's language and the add-on's stored one
    int menu;           // the menu the add-on registers in it
    const char* questionHeading;
    const char* questionText; // its beginning, up to the file's name
    const char* buttons;
    const char* savedAs; // item 11 after the save; PATH stands for the file
    const char* emptyItems;
    const char* closedWithOK;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.suffix;
}

// Japanese and Russian are no languages of the add-on: its own texts come in
// international English, the host's in the language asked for.
const LanguageCase kLanguages[] = {
    {"ita", 32500, "┌─ Salva rapporto — sostituire il file?\n", "│  Nella cartella ",
     "│  [1] «Sostituisci»   [2] «Annulla»\n", "Il rapporto è stato salvato come «PATH».",
     "│  Elementi senza testo: 11, 12, 13\n",
     "La finestra 32501 «OrvaSuiteLibrary» si è chiusa con l’elemento 1.\n"},
    {"int", 32501, "┌─ Save report — replace the file?\n", "│  A file named “important.txt” is already in",
     "│  [1] “Replace”   [2] “Cancel”\n", "The report was saved as “PATH”.",
     "│  Items without text: 11, 12, 13\n", "Window 32501 “OrvaSuiteLibrary” closed with item 1.\n"},
    {"fra", 32502, "┌─ Enregistrer le rapport — remplacer le fichier ?\n", "│  Le dossier ",
     "│  [1] « Remplacer »   [2] « Annuler »\n", "Le rapport a été enregistré sous « PATH ».",
     "│  Éléments sans texte : 11, 12, 13\n",
     "La fenêtre 32501 « OrvaSuiteLibrary » s’est fermée avec l’élément 1.\n"},
    {"ger", 32503, "┌─ Bericht speichern — Datei ersetzen?\n", "│  Im Ordner ",
     "│  [1] „Ersetzen“   [2] „Abbrechen“\n", "Der Bericht wurde als „PATH“ gespeichert.",
     "│  Elemente ohne Text: 11, 12, 13\n",
     "Das Fenster 32501 „OrvaSuiteLibrary“ wurde mit Element 1 geschlossen.\n"},
    {"spa", 32504, "┌─ Guardar informe — ¿reemplazar el archivo?\n", "│  En la carpeta ",
     "│  [1] «Reemplazar»   [2] «Cancelar»\n", "El informe se ha guardado como «PATH».",
     "│  Elementos sin texto: 11, 12, 13\n",
     "La ventana 32501 «OrvaSuiteLibrary» se cerró con el elemento 1.\n"},
    {"jap", 32501, "┌─ Save report — ファイルを置き換えますか？\n", "│  フォルダー ",
     "│  [1] 「置き換える」   [2] 「キャンセル」\n", "The report was saved as “PATH”.",
     "│  テキストのない項目: 11, 12, 13\n", "ウィンドウ 32501「OrvaSuiteLibrary」 は項目 1 で閉じました。\n"},
    {"rus", 32501, "┌─ Save report — заменить файл?\n", "│  В папке ", "│  [1] «Заменить»   [2] «Отмена»\n",
     "The report was saved as “PATH”.", "│  Элементы без текста: 11, 12, 13\n",
     "Окно 32501 «OrvaSuiteLibrary» закрылось элементом 1.\n"},
};

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

class OrvaHostReportSavingTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(OrvaHostReportSavingTest, AsksBeforeReplacingAFileAndSaysWhereTheReportWent) {
    const LanguageCase& c = GetParam();
    SettingsFolder settings(std::string("$Language_str: ") + c.suffix + "\n$AutoUpdate: 0\n");
    ScratchFolder home;
    ASSERT_TRUE(home.MakeFolder("Documents"));
    ASSERT_TRUE(home.Write("Documents/important.txt", "keep me\n"));
    const std::string documents = home / "Documents";
    const std::string important = documents + "/important.txt";
    ScratchFolder scripts;
    // Kept first (the dialog comes back on the name, then is cancelled), then replaced.
    ASSERT_TRUE(scripts.Write("save.script", "menu " + std::to_string(c.menu) +
                                                 "\n"
                                                 "pick 5\n"
                                                 "window 32501\n"
                                                 "expect item 11 text \"\"\n"
                                                 "click 16\n"
                                                 "save\n"
                                                 "expect folder \"${HOME}/Documents\"\n"
                                                 "choose \"important.txt\"\n"
                                                 "replace no\n"
                                                 "save\n"
                                                 "expect folder \"${HOME}/Documents\"\n"
                                                 "expect name \"important.txt\"\n"
                                                 "cancel\n"
                                                 "window 32501\n"
                                                 "expect item 11 text \"\"\n"
                                                 "click 16\n"
                                                 "save\n"
                                                 "choose \"important.txt\"\n"
                                                 "replace yes\n"
                                                 "window 32501\n"
                                                 "expect item 11 text \"" +
                                                 Replaced(c.savedAs, "PATH", important) +
                                                 "\"\n"
                                                 "click 1\n"));
    const ProgramRun run = RunHost(settings, {"--script", scripts / "save.script"}, c.suffix,
                                   {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path() + "/config"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(home.Read("Documents/important.txt").rfind("OrvaSuiteLibrary\n", 0), 0u);

    std::size_t at = 0;
    for (const std::string& part :
         {std::string(c.emptyItems), std::string(c.questionHeading), std::string(c.questionText),
          std::string(c.buttons), std::string("replace no\n"), std::string(c.questionHeading),
          std::string("replace yes\n"), Replaced(c.emptyItems, "11, 12, 13", "12, 13"),
          std::string(c.closedWithOK)}) {
        const std::size_t found = run.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << part << "\n" << run.out;
        at = found + part.size();
    }
    // The question names the file and its folder.
    EXPECT_NE(run.out.find(documents), std::string::npos);
    // An empty item is not drawn as a text.
    EXPECT_EQ(run.out.find("text       “”"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Languages, OrvaHostReportSavingTest, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.suffix; });

} // namespace
