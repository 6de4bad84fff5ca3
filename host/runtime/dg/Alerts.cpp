// DGAlert: a modal alert shown through the user at the screen.
#include "DG.hpp"

#include "dg/DialogManager.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/User.hpp"

short DGAlert(short kind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3) {
    // With nobody to answer, the alert is not shown and 0, meaning no button, is returned.
    orva::screen::User* user = orva::screen::Screen::Get().AnsweringUser();
    if (user == nullptr)
        return 0;
    orva::screen::AlertView alert;
    alert.kind = kind;
    alert.title = title;
    alert.largeText = largeText;
    alert.smallText = smallText;
    alert.buttons = {button1, button2, button3};
    // An alert without any caption still needs a button to press, so the first gets the host's
    // default text.
    if (button1.IsEmpty() && button2.IsEmpty() && button3.IsEmpty())
        alert.buttons[0] = GS::UniString(orva::Text(orva::HostText::DefaultButton).c_str(), GS::CC_UTF8);
    orva::dg::DialogManager& manager = orva::dg::DialogManager::Get();
    // Lasts until the function returns, and so covers both the flush and the wait for an answer.
    orva::dg::DialogManager::ModalWindowScope modal;
    manager.Flush(true);
    const short pressed = user->Alert(alert);
    // An answer naming a button this alert lacks counts as 0.
    return alert.HasButton(pressed) ? pressed : 0;
}
