// The dialog manager's input items: text and number fields, check boxes,
// radio groups and pop-ups, their values from code and from the user, the
// change message, and what the user typed that a field cannot take.
#include "DialogTestSupport.hpp"

#include "dg/EditField.hpp"
#include "dg/PopUp.hpp"

#include <cmath>
#include <limits>

namespace {

using namespace dgtest;
using orva::dg::EditField;
using orva::dg::EditLimits;
using orva::dg::EditVerdict;
using orva::screen::Action;
using Event = orva::screen::TestUser::Event;

// Starts from the settings of the integer kind and narrows only the range. The ends are taken as
// given, so the caller must pass them in order.
EditLimits Whole(double minimum, double maximum) {
    EditLimits limits = EditLimits::For(EditLimits::Kind::Integer);
    limits.minimum = minimum;
    limits.maximum = maximum;
    return limits;
}

// The decimals govern both rounding and display: with 2 of them, a typed "2.5" is shown as "2.50".
EditLimits Real(double minimum, double maximum, int decimals) {
    EditLimits limits = EditLimits::For(EditLimits::Kind::Real);
    limits.minimum = minimum;
    limits.maximum = maximum;
    limits.decimals = decimals;
    return limits;
}

// Outer blanks, a plus sign, leading zeros and a decimal comma are accepted; exponents, and a
// point in a whole number, are not. Rounding comes before the range check: up to 10 with two
// decimals, "10.004" becomes 10.00 and passes, while "10.005" becomes 10.01 and is refused. In the
// same way "-0.004" rounds to 0.00 and passes a minimum of 0.
TEST(EditField, TypedNumbersAreReadAsAPersonWritesThemAndNeverLeaveTheRange) {
    struct Case {
        EditLimits limits;
        const char* typed;
        EditVerdict verdict;
        const char* shown; // afterwards; the field started at its minimum
    } cases[] = {
        {Whole(1, 10), "7", EditVerdict::Accepted, "7"},
        {Whole(1, 10), "  +07 ", EditVerdict::Accepted, "7"},
        {Whole(1, 10), "10", EditVerdict::Accepted, "10"},
        {Whole(1, 10), "11", EditVerdict::OutOfRange, "1"},
        {Whole(1, 10), "0", EditVerdict::OutOfRange, "1"},
        {Whole(1, 10), "-0", EditVerdict::OutOfRange, "1"},
        {Whole(1, 10), "1.5", EditVerdict::NotANumber, "1"},
        {Whole(1, 10), "5.", EditVerdict::NotANumber, "1"},
        {Whole(1, 10), "", EditVerdict::NotANumber, "1"},
        {Whole(1, 10), "abc", EditVerdict::NotANumber, "1"},
        {Whole(1, 10), "1e3", EditVerdict::NotANumber, "1"},
        {Whole(1, 10), "--1", EditVerdict::NotANumber, "1"},
        {Whole(-2147483648.0, 2147483647.0), "2147483648", EditVerdict::OutOfRange, "-2147483648"},
        {Whole(-2147483648.0, 2147483647.0), "-2147483648", EditVerdict::Accepted, "-2147483648"},
        {Whole(0, 5), "99999999999999999999999999999999999999", EditVerdict::OutOfRange, "0"},
        {Real(0, 2.5, 2), "2.5", EditVerdict::Accepted, "2.50"},
        {Real(0, 2.5, 2), "1,25", EditVerdict::Accepted, "1.25"},
        // Rounded on the digits as written (2.675 is not 2.67499… here).
        {Real(0, 10, 2), "2.675", EditVerdict::Accepted, "2.68"},
        {Real(0, 10, 2), "9.999", EditVerdict::Accepted, "10.00"},
        {Real(0, 10, 2), "10.004", EditVerdict::Accepted, "10.00"},
        {Real(0, 10, 2), "10.005", EditVerdict::OutOfRange, "0.00"},
        {Real(0, 2.5, 2), "2.51", EditVerdict::OutOfRange, "0.00"},
        {Real(0, 2.5, 2), "-0.004", EditVerdict::Accepted, "0.00"},
        {Real(-1, 1, 0), ".5", EditVerdict::Accepted, "1"},
        {Real(-1, 1, 2), "1.2.3", EditVerdict::NotANumber, "-1.00"},
        {Real(-1, 1, 2), "nan", EditVerdict::NotANumber, "-1.00"},
        {Real(-1, 1, 2), "inf", EditVerdict::NotANumber, "-1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditField field(c.limits);
        // A known start value lets the rows show that a refusal leaves the field alone: they then
        // expect the minimum as text, "1" or "-1.00".
        field.SetValue(c.limits.minimum);
        bool changed = false;
        EXPECT_EQ(c.verdict, field.Type(U(c.typed), changed));
        EXPECT_EQ(c.shown, field.Text().ToUTF8());
        // What the field shows is what it hands out.
        EXPECT_EQ(std::strtod(c.shown, nullptr), field.Value());
    }
}

// Unlike typing, a call from code is not refused for being out of range; the value is moved to the
// nearest end. Only something that is no finite number is turned down.
TEST(EditField, ValuesFromCodeAreRoundedAndBroughtIntoTheRange) {
    EditField real(Real(0, 2.5, 1));
    EXPECT_EQ("0.0", real.Text().ToUTF8());
    EXPECT_TRUE(real.SetValue(1.26));
    EXPECT_EQ("1.3", real.Text().ToUTF8());
    // True means that the number was taken, not that it was kept as given: 99 ends as the maximum,
    // 2.5.
    EXPECT_TRUE(real.SetValue(99));
    EXPECT_EQ(2.5, real.Value());
    EXPECT_FALSE(real.SetValue(std::numeric_limits<double>::quiet_NaN()));
    // Infinity is refused like NaN rather than cut to the maximum, and the value set before stays.
    EXPECT_FALSE(real.SetValue(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(2.5, real.Value());
    // The text "-3" is brought up to the minimum 0; typed by the user, it would be refused as out
    // of range.
    EXPECT_TRUE(real.SetText(U("-3")));
    EXPECT_EQ(0.0, real.Value());
    EXPECT_FALSE(real.SetText(U("not a number")));
    EXPECT_EQ(0.0, real.Value());

    // A range that moves takes the value with it; an end set past the other
    // moves that one along.
    EditField whole(Whole(1, 10));
    whole.SetValue(8);
    EXPECT_TRUE(whole.SetMaximum(5));
    EXPECT_EQ(5.0, whole.Value());
    // The minimum 7 passes the maximum 5, so the maximum moves to 7 too, and the value 5 has only
    // 7 left to go to.
    whole.SetMinimum(7);
    EXPECT_EQ(7.0, whole.Limits().minimum);
    EXPECT_EQ(7.0, whole.Limits().maximum);
    EXPECT_EQ(7.0, whole.Value());
    whole.SetMinimum(1e12); // beyond 32 bits
    // The new minimum is itself cut to the largest 32-bit whole number, and the value follows it
    // there.
    EXPECT_EQ(2147483647.0, whole.Value());
    EXPECT_EQ("2147483647", whole.Text().ToUTF8());
}

TEST(EditField, TextFieldsKeepTheirMaximumLengthInCharacters) {
    EditLimits limits = EditLimits::For(EditLimits::Kind::Text);
    limits.maxLength = 3;
    EditField field(limits);
    bool changed = false;
    // A surrogate pair is one character.
    EXPECT_EQ(EditVerdict::Accepted, field.Type(U("a😀b"), changed));
    EXPECT_TRUE(changed);
    // Typed text that is too long is refused whole, not shortened, so the user does not lose the
    // end of it unnoticed.
    EXPECT_EQ(EditVerdict::TooLong, field.Type(U("abcd"), changed));
    // "a\nb" has three characters and would fit, so it is the line break that is refused here; a
    // lone carriage return counts as one too.
    EXPECT_EQ(EditVerdict::LineBreak, field.Type(U("a\nb"), changed));
    EXPECT_EQ(EditVerdict::LineBreak, field.Type(U("a\rb"), changed));
    EXPECT_EQ("a😀b", field.Text().ToUTF8());
    // Accepted and changed are separate answers: typing what the field already holds is fine but
    // changes nothing, and callers can tell from this that no change message is due.
    EXPECT_EQ(EditVerdict::Accepted, field.Type(U("a😀b"), changed));
    EXPECT_FALSE(changed);
    // From code the text is cut to the length, never inside a pair.
    EXPECT_TRUE(field.SetText(U("xy😀z")));
    EXPECT_EQ("xy😀", field.Text().ToUTF8());
    // The three characters take four UTF-16 units, since the emoji needs two; counting units would
    // have cut the text earlier.
    EXPECT_EQ(3u, orva::dg::CharacterCount(field.Text()));

    limits.multiline = true;
    EditField lines(limits);
    EXPECT_EQ(EditVerdict::Accepted, lines.Type(U("a\nb"), changed));
}

// Rows count from 1, and 0 means that none is chosen. The steps build on each other, so the
// numbers expected at each point depend on all the inserts and deletes before it.
TEST(PopUp, ExactlyOneRowIsChosenWhileThereAreAny) {
    orva::dg::PopUp popUp;
    EXPECT_EQ(0, popUp.Chosen());
    EXPECT_TRUE(popUp.InsertRow(DG_POPUP_BOTTOM));
    EXPECT_EQ(1, popUp.Chosen()); // the first row inserted
    EXPECT_TRUE(popUp.InsertRow(1));
    EXPECT_EQ(2, popUp.Chosen()); // it moved down with its row
    // With two rows, a new one can go to the bottom at place 3, but 4 would leave a gap.
    EXPECT_FALSE(popUp.InsertRow(4));
    EXPECT_TRUE(popUp.InsertRow(DG_POPUP_BOTTOM));
    EXPECT_TRUE(popUp.Choose(3));
    // False tells that the choice did not change, either because the row was chosen already or, as
    // with 0 next, because there is no such row.
    EXPECT_FALSE(popUp.Choose(3));
    EXPECT_FALSE(popUp.Choose(0));
    EXPECT_TRUE(popUp.DeleteRow(3));
    EXPECT_EQ(2, popUp.Chosen()); // the one before the deleted one
    // The deleted row lies above the chosen one, so the choice stays with its row and its number
    // drops from 2 to 1.
    EXPECT_TRUE(popUp.DeleteRow(1));
    EXPECT_EQ(1, popUp.Chosen());
    EXPECT_TRUE(popUp.DeleteRow(1));
    EXPECT_EQ(0, popUp.Chosen());
    // Deleting all rows of an empty pop-up reports false, as nothing was removed.
    EXPECT_FALSE(popUp.DeleteRow(DG_ALL_ITEMS));
}

// Dialog 40 open as a modeless window, so that each action is delivered
// and looked at on its own.
class DialogInput : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Set before the window is made, because the rows of the pop-up are filled in on the init
        // message; without them the tests would find nothing to choose.
        recorder.answer = [](short message, short dialId, short) -> short {
            if (message == DG_MSG_INIT)
                FillPopUp(dialId);
            return 0;
        };
        id = DGModelessInit(kModule, 40, kModule, RecordingCallBack, Data(recorder));
        ASSERT_NE(0, id);
        DGShowModelessDialog(id, 0);
        // Drops what opening the window sent, so that the tests see only the messages their own
        // actions cause.
        recorder.messages.clear();
        // Presses the first button of any alert, so that a refused entry is told and the test goes
        // on.
        user.OnAlert([](const orva::screen::AlertView&) -> short { return 1; });
    }
    // True means that the action could be carried out on the item, even if the field then turned
    // the entry down with an alert. On false, reason says why it could not.
    bool Deliver(const Action& action, std::string& reason) { return Manager().Deliver(action, reason); }

    Recorder recorder;
    short id = 0;
};

// The rows share one window and each starts from what the last one left, so their order matters:
// "09" sends nothing because the field already holds 9. A message reads "number:item", and for a
// radio group it names the button now chosen, not the one addressed: choosing 2 through button 7
// reports 8.
TEST_F(DialogInput, UserChangesSendTheChangeMessageOnlyWhenSomethingChanged) {
    struct Case {
        Action action;
        std::vector<std::string> messages;
    } cases[] = {
        {Action::Type(id, 3, "Bob"), {"6:3"}},
        {Action::Type(id, 3, "Bob"), {}}, // the same text again
        {Action::Type(id, 4, "9"), {"6:4"}},
        {Action::Type(id, 4, "09"), {}},
        {Action::Type(id, 5, "1.5"), {"6:5"}},
        {Action::Type(id, 11, "two\nlines"), {"6:11"}},
        {Action::Check(id, 6, false), {"6:6"}},
        {Action::Check(id, 6, false), {}},
        {Action::Check(id, 6, true), {"6:6"}},
        {Action::Choose(id, 8, 0), {"6:8"}},      // a radio button itself
        {Action::Check(id, 7, true), {"6:7"}},    // check chooses a radio button too
        {Action::Choose(id, 7, 2), {"6:8"}},      // the second button of 7's group
        {Action::SelectRow(id, 10, 2), {"6:10"}}, // select stands for choose on a pop-up
        {Action::ChooseNamed(id, 10, "best w"), {"6:10"}},
        {Action::ChooseNamed(id, 10, "Best wishes"), {}},
        {Action::ChooseNamed(id, 8, "hello"), {"6:7"}}, // a button of 8's group, by its text
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        std::string reason;
        // The result is not checked here; the reason is printed with a failed comparison instead.
        Deliver(c.action, reason);
        EXPECT_EQ(c.messages, recorder.messages) << c.action.text << " " << reason;
    }
    EXPECT_EQ("Bob", DGGetItemText(id, 3).ToUTF8());
    EXPECT_EQ(9, DGGetItemValLong(id, 4));
    EXPECT_EQ(1.5, DGGetItemValDouble(id, 5));
    EXPECT_EQ("1.50", DGGetItemText(id, 5).ToUTF8());
    EXPECT_EQ("two\nlines", DGGetItemText(id, 11).ToUTF8());
    // These are the ends of the rows above: the box was checked last, "hello" moved the group back
    // to button 7, and "best w" had chosen row 1 regardless of case.
    EXPECT_EQ(1, DGGetItemValLong(id, 6));
    EXPECT_EQ(1, DGGetItemValLong(id, 7));
    EXPECT_EQ(0, DGGetItemValLong(id, 8));
    EXPECT_EQ(1, DGPopUpGetSelected(id, 10));
    EXPECT_TRUE(user.Alerts().empty());
}

// The in-process test user fills a modal window as a person would; its
// callback reads what was entered when OK is clicked, before it closes.
TEST_F(DialogFixture, TheTestUserTypesChecksAndChoosesInAModalWindow) {
    Recorder recorder;
    std::vector<std::string> read;
    // Fills the pop-up on init, reads the items on the click on item 1 and answers 1 to it; any
    // other message gets 0.
    recorder.answer = [&](short message, short dialId, short item) -> short {
        if (message == DG_MSG_INIT)
            FillPopUp(dialId);
        if (message != DG_MSG_CLICK || item != 1)
            return 0;
        read = {DGGetItemText(dialId, 3).ToUTF8(), std::to_string(DGGetItemValLong(dialId, 4)),
                std::to_string(DGGetItemValLong(dialId, 6)), std::to_string(DGGetItemValLong(dialId, 8)),
                std::to_string(DGPopUpGetSelected(dialId, 10))};
        return 1;
    };
    user.OnWindow(
        40, Actions({Type(3, "Bob"), Type(4, "7"), Check(6, false), Choose(7, 2), Choose(10, 3), Click(1)}));
    EXPECT_EQ(1, RunModal(40, recorder));
    // The fourth value is button 8's: choosing 2 in the group of button 7 set it.
    EXPECT_EQ((std::vector<std::string>{"Bob", "7", "0", "1", "3"}), read);
    // Each action sends its own message, in the order given, between the init message and those of
    // the OK click.
    EXPECT_EQ((std::vector<std::string>{"1:0", "6:3", "6:4", "6:6", "6:8", "6:10", "4:1", "3:1"}),
              recorder.messages);
    EXPECT_TRUE(user.Problems().empty());
}

// Each refused entry must raise one alert, send no change message and leave the value alone. The
// rows set one cause apart from another: "2.5" lies within 1 to 10 but is not whole, and
// "Ann\nMary" has exactly 8 characters, so only its line break is wrong.
TEST_F(DialogInput, TypedInputAFieldCannotTakeIsToldByTheHostAndTheFieldKeepsItsValue) {
    // Known values, since the alert's note quotes what the field keeps: "5" here and "2.00" for
    // the next one.
    DGSetItemValLong(id, 4, 5);
    DGSetItemValDouble(id, 5, 2);
    struct Case {
        short item;
        std::string typed;
        const char* message;
        const char* note;
    } cases[] = {
        {4, "abc", "“abc” is not a whole number.", "Type a whole number from 1 to 10. The field keeps “5”."},
        {4, "2.5", "“2.5” is not a whole number.", "Type a whole number from 1 to 10. The field keeps “5”."},
        {4, " ", "The field needs a whole number.", "Type a whole number from 1 to 10. The field keeps “5”."},
        {4, "11", "“11” is outside the range of this field.",
         "Type a whole number from 1 to 10. The field keeps “5”."},
        {5, "x", "“x” is not a number.", "Type a number from 0.00 to 2.50. The field keeps “2.00”."},
        {5, "-0.01", "“-0.01” is outside the range of this field.",
         "Type a number from 0.00 to 2.50. The field keeps “2.00”."},
        {3, "Maximilian", "The text has 10 characters; this field takes at most 8.",
         "The field keeps its text."},
        {3, "Ann\nMary", "This field takes one line; the text has line breaks.", "The field keeps its text."},
        {3, std::string(300, 'w'), "The text has 300 characters; this field takes at most 8.",
         "The field keeps its text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = user.Alerts().size();
        std::string reason;
        // Still true, because the typing itself was possible; the refusal is told to the user by
        // the alert, not to the caller through reason.
        EXPECT_TRUE(Deliver(Action::Type(id, c.item, c.typed), reason));
        // Counts from before this row, as alerts pile up over the rows, and stops the test if none
        // came, since back() would then show an older one.
        ASSERT_EQ(before + 1, user.Alerts().size());
        const orva::screen::AlertView& alert = user.Alerts().back();
        EXPECT_EQ("Entry not accepted", alert.title.ToUTF8());
        EXPECT_EQ(c.message, alert.largeText.ToUTF8());
        EXPECT_EQ(c.note, alert.smallText.ToUTF8());
        EXPECT_EQ("OK", alert.buttons[0].ToUTF8());
        EXPECT_EQ(DG_ERROR, alert.kind);
    }
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(5, DGGetItemValLong(id, 4));
    EXPECT_EQ(2.0, DGGetItemValDouble(id, 5));
    EXPECT_EQ("Anna", DGGetItemText(id, 3).ToUTF8());

    // Told in the host's language.
    orva::SetHostLanguage(2);
    std::string reason;
    // The language changed while the window was open, so the French text shows that the wording is
    // picked when the alert is raised.
    Deliver(Action::Type(id, 4, "0"), reason);
    EXPECT_EQ("« 0 » est hors de la plage de ce champ.", user.Alerts().back().largeText.ToUTF8());
}

// These actions fail before any field judges them, so the caller gets false and a reason, and the
// user sees no alert. The names are matched by their beginning: "Best" fits rows 1 and 3 and is
// refused as unclear, though "best w" would do. The group of button 7 has three buttons, the third
// being the disabled item 13, so 3 and 4 fail for different reasons.
TEST_F(DialogInput, ImpossibleActionsAreRefusedWithAReasonAndChangeNothing) {
    struct Case {
        Action action;
        const char* reason;
    } cases[] = {
        {Action::Type(id, 1, "x"), "Item 1 takes no typing (kind: button); only text and number fields do."},
        {Action::Type(id, 99, "x"), "40 “Forty” has no item 99."},
        {Action::Type(id, 3, "Zo\xEB"),
         "What was typed into item 3 is not UTF-8 text; the field keeps what it holds."},
        {Action::Check(id, 10, true), "Item 10 is not a check box (kind: pop-up menu)."},
        {Action::Check(id, 7, false), "The radio button 7 is cleared by choosing another one of its group."},
        {Action::Choose(id, 3, 1),
         "Item 3 has nothing to choose (kind: text field); lists, pop-up menus and radio buttons do."},
        {Action::SelectRow(id, 10, 4), "Pop-up menu 10 has no row 4; it has 3 rows."},
        {Action::Choose(id, 7, 4), "The group of radio button 7 has no button 4; it has 3."},
        {Action::Choose(id, 7, 3), "Item 13 is disabled."},
        {Action::Choose(id, 13, 0), "Item 13 is disabled."},
        {Action::ChooseNamed(id, 10, "Best"),
         "Several choices of item 10 begin with “Best”: 1 “Best wishes”, 3 “Best regards”. Type more of it."},
        {Action::ChooseNamed(id, 10, "Ciao"),
         "No choice of item 10 begins with “Ciao”; there are: 1 “Best wishes”, 2 “Bye”, 3 “Best regards”."},
        {Action::Click(id, 6), "Item 6 cannot be clicked (kind: check box); only buttons can."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string reason;
        EXPECT_FALSE(Deliver(c.action, reason));
        EXPECT_EQ(c.reason, reason);
    }
    // The window must be just as it was opened, with its default text, button 7 and the first row.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ("Anna", DGGetItemText(id, 3).ToUTF8());
    EXPECT_EQ(1, DGGetItemValLong(id, 7));
    EXPECT_EQ(1, DGPopUpGetSelected(id, 10));
    EXPECT_TRUE(user.Alerts().empty());
}

// The calls build on each other in one window. What the user would be refused is adjusted here: 50
// becomes the maximum 10, and a text that is too long is cut. The last check covers them all: none
// may have sent a message.
TEST_F(DialogInput, CallsFromCodeKeepEveryValueInItsPlaceAndSendNothing) {
    // Numbers: rounded, kept in the range; a text that is no number ignored.
    DGSetItemValLong(id, 4, 50);
    EXPECT_EQ(10, DGGetItemValLong(id, 4));
    DGSetItemText(id, 4, U("3"));
    EXPECT_EQ(3, DGGetItemValLong(id, 4));
    DGSetItemText(id, 4, U("three"));
    EXPECT_EQ(3, DGGetItemValLong(id, 4));
    DGSetItemValDouble(id, 5, 1.234);
    EXPECT_EQ(1.23, DGGetItemValDouble(id, 5));
    // The same field read as a whole number gives 1 for 1.23.
    EXPECT_EQ(1, DGGetItemValLong(id, 5));
    // The new maximum pulls the value down with it, from 1.23 to 1.0.
    DGSetItemMaxDouble(id, 5, 1.0);
    EXPECT_EQ(1.0, DGGetItemValDouble(id, 5));
    EXPECT_EQ(1, DGGetItemMaxLong(id, 5));
    // The field holds 3, so a minimum of 4 lifts it to 4.
    DGSetItemMinLong(id, 4, 4);
    EXPECT_EQ(4, DGGetItemMinLong(id, 4));
    EXPECT_EQ(4, DGGetItemValLong(id, 4));
    // A text field keeps its maximum length.
    DGSetItemText(id, 3, U("Christopher"));
    EXPECT_EQ("Christop", DGGetItemText(id, 3).ToUTF8());

    // Check boxes and radio groups.
    DGSetItemValLong(id, 6, 0);
    EXPECT_EQ(0, DGGetItemValLong(id, 6));
    DGSetItemValLong(id, 9, 1);
    // Button 7 was chosen, and choosing 8 clears it, while button 9, set just before, keeps its
    // state.
    DGSetItemValLong(id, 8, 1);
    EXPECT_EQ(0, DGGetItemValLong(id, 7));
    EXPECT_EQ(1, DGGetItemValLong(id, 9)); // group 2 is another group
    DGSetItemValLong(id, 8, 0);
    EXPECT_EQ(0, DGGetItemValLong(id, 8)); // from code a group may have none chosen

    // A pop-up's rows, as a list's.
    EXPECT_EQ(3, DGPopUpGetItemCount(id, 10));
    EXPECT_EQ("Bye", DGPopUpGetItemText(id, 10, 2).ToUTF8());
    EXPECT_EQ("Best wishes", DGGetItemText(id, 10).ToUTF8()); // the chosen row's
    DGPopUpSelectItem(id, 10, 3);
    EXPECT_EQ(3, DGPopUpGetSelected(id, 10));
    EXPECT_EQ(3, DGGetItemValLong(id, 10));
    // A row that does not exist is ignored, not replaced by the nearest one as an out-of-range
    // number would be.
    DGSetItemValLong(id, 10, 9); // no such row
    EXPECT_EQ(3, DGPopUpGetSelected(id, 10));
    // Row 3 is the chosen one, so the choice passes to row 2 before it.
    DGPopUpDeleteItem(id, 10, 3);
    EXPECT_EQ(2, DGPopUpGetSelected(id, 10));
    EXPECT_FALSE(DGPopUpInsertItem(id, 10, 9));
    EXPECT_FALSE(DGPopUpInsertItem(id, 3, DG_POPUP_BOTTOM)); // not a pop-up
    DGPopUpDeleteItem(id, 10, DG_ALL_ITEMS);
    EXPECT_EQ(0, DGPopUpGetSelected(id, 10));

    // Items of other kinds and closed windows answer 0 and change nothing.
    EXPECT_EQ(0, DGGetItemValLong(id, 1));
    EXPECT_EQ(0.0, DGGetItemMaxDouble(id, 3));
    // No window has this number, and the call must answer 0 instead of failing.
    EXPECT_EQ(0, DGGetItemValLong(31000, 4));
    EXPECT_TRUE(recorder.messages.empty());
}

// The default text is looked up again when the module's language changes, but only while it is
// still the default. Once "Eve" is typed it belongs to the user, and the next change of language
// must leave it.
TEST_F(DialogInput, AFieldsDefaultTextFollowsTheLanguageUntilTheUserTypes) {
    EXPECT_EQ("Anna", DGGetItemText(id, 3).ToUTF8());
    Manager().SetModuleLanguage(kModule, 0);
    EXPECT_EQ("Anna M.", DGGetItemText(id, 3).ToUTF8());
    std::string reason;
    ASSERT_TRUE(Deliver(Action::Type(id, 3, "Eve"), reason));
    Manager().SetModuleLanguage(kModule, 1);
    EXPECT_EQ("Eve", DGGetItemText(id, 3).ToUTF8());
    Manager().SetModuleLanguage(kModule, -1);
}

} // namespace
