// A script of what the screen is expected to show and what to do there,
// one step a line (the language is described in the README):
//
//   window N | alert | save | folder | menu N | menu "TITLE"    choose what the next steps are about
//   expect ...                                                 check what it shows
//   click I | select I R | select I "TEXT" | select I | type I "TEXT" | check I | uncheck I | close
//   press B | choose "PATH" [filter K] | cancel | replace yes|no
//   pick K | quit
//   wait S | wait window N S | wait closed N S                  let the run loop turn
//
// ${NAME} in any quoted text stands for the environment variable NAME, and
// $${ for ${ itself.
#pragma once

#include <string>
#include <vector>

namespace orva::screen {

struct ScriptStep {
    enum class Verb {
        Window,
        Alert,
        Save,
        Folder,
        Menu, // subjects
        Expect,
        Click,
        Select, // a row of a list or pop-up, a radio button: second, text, or neither
        Type,
        Check, // number: the item; second: 1 check, 0 uncheck
        Close,
        Press,
        Choose,
        Cancel,
        Replace, // number: 1 replace the file, 0 keep it
        Pick,
        Quit, // actions
        Wait,
        WaitWindow,
        WaitClosed,
    };
    enum class Property {
        Title,
        Size,
        ItemText,
        ItemContains,
        ItemValue,  // what a field shows, a pop-up's chosen row
        ItemChosen, // a pop-up's chosen row, the place in its group of the radio button chosen
        ItemState,
        ItemRows,
        ItemSelected,
        RowIcon,
        RowText,
        Focus,
        MenuItems,
        AlertText,
        AlertContains,
        AlertSmall,
        AlertButton,
        AlertButtons,
        SaveName,
        Folder,
        Filters,
        Filter,
        NoWindow,
        Opened, // second: 0 nothing, else what was opened (OpenRequest::Kind + 1)
    };
    enum class State { Shown, Hidden, Enabled, Disabled, Checked, Unchecked };

    int line = 0;
    std::string source; // the step as written, for the transcript
    Verb verb = Verb::Quit;
    Property property = Property::Title;
    State state = State::Shown;
    long number = 0; // the step's first number (window, item, button...); focus none is -1
    long second = 0; // its second number (row, height, filter...)
    long third = 0;  // its third number (an icon)
    std::string text;
    bool hasText = false; // menu "TITLE", choose "PATH", select I "TEXT"
    double seconds = 0.0;
};

class Script {
public:
    // Parses the whole script; on error false with a message naming the
    // file and line, in the host's language.
    static bool Parse(const std::string& utf8, const std::string& name, Script& script, std::string& error);
    static bool Load(const std::string& path, Script& script, std::string& error);

    const std::string& Name() const { return name_; }
    const std::vector<ScriptStep>& Steps() const { return steps_; }

private:
    std::string name_;
    std::vector<ScriptStep> steps_;
};

// A text as a script writes it, to be read back as that text: in double
// quotes, with the escapes \" \\ \n \t, and each "${" as "$${".
std::string ScriptText(const std::string& text);

} // namespace orva::screen
