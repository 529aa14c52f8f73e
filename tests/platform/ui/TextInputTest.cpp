/*
 * Checks text entry in a field and a text view, from key events and taps through to delegates,
 * notifications, the pasteboard and the on-screen keyboard. InputFixture puts both views in a key
 * window; keys go to the window and reach whichever view has focus, so the tests give one of them
 * the focus before typing. The recording delegates keep each change they are asked about, and
 * Notifications counts what is posted. Ranges are a location and a length in UTF-16 units.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Key = KeyEvent::Key;

// "héllo " and a family of three joined by zero-width joiners: 8 UTF-16 units in one cluster.
const std::string kFamily = "\U0001F469\u200D\U0001F469\u200D\U0001F467";
// Six units for the word and its space, with é counting as one, and eight for the family make 14.
const std::string kHello = "h\u00E9llo " + kFamily;

struct Change {
    TextRange range;
    std::string replacement;
    // Lets EXPECT_EQ compare whole lists of changes.
    bool operator==(const Change&) const = default;
};

struct RecordingFieldDelegate : TextFieldDelegate {
    std::vector<Change> asked;
    int returns = 0;
    bool allow = true;
    bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& text) override {
        // Recorded before the answer is given, so refused changes are in the list too.
        asked.push_back({range, text});
        return allow;
    }
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return true;
    }
};

struct RecordingViewDelegate : TextViewDelegate {
    std::vector<Change> asked;
    int changes = 0;
    bool textViewShouldChangeTextInRange(TextView&, TextRange range, const std::string& text) override {
        asked.push_back({range, text});
        return true;
    }
    void textViewDidChange(TextView&) override { ++changes; }
};

// Counts notifications by name and keeps the last user info of each.
struct Notifications {
    std::vector<ScopedObserver> observers;
    std::map<std::string, int> count;
    std::map<std::string, Dictionary> last;
    explicit Notifications(std::initializer_list<const char*> names) {
        auto& center = NotificationCenter::defaultCenter();
        for (const char* name : names)
            observers.emplace_back(center, center.addObserver(name, nullptr, [this](const Notification& n) {
                // The callback holds this, so the object must stay at its address while
                // registered. A name that has not arrived yet reads as 0, because operator[]
                // creates the entry.
                ++count[n.name];
                last[n.name] = n.userInfo;
            }));
    }
};

struct InputFixture {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 100, 300, 30));
    std::shared_ptr<TextView> textView = std::make_shared<TextView>(Rect(10, 200, 300, 100));
    std::shared_ptr<RecordingFieldDelegate> fieldDelegate = std::make_shared<RecordingFieldDelegate>();
    std::shared_ptr<RecordingViewDelegate> viewDelegate = std::make_shared<RecordingViewDelegate>();
    InputFixture() {
        window->makeKeyAndVisible();
        window->addSubview(field);
        window->addSubview(textView);
        field->setDelegate(fieldDelegate);
        textView->setDelegate(viewDelegate);
    }
    void key(Key k, bool shift = false) { window->sendKeyEvent(KeyEvent::press(k, shift)); }
};

TEST(TextInputTest, CaretStepsAndDeletionTakeWholeClustersInUTF16Units) {
    InputFixture f;
    f.field->setText(kHello);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    EXPECT_EQ(f.field->editor().length(), 14u);
    std::vector<std::size_t> steps;
    f.key(Key::Home);
    // Notes the caret before each press, so eight rounds give the start and seven steps. The
    // seventh press jumps from 6 to 14 over the family, and the eighth finds the end and stays
    // there.
    for (int i = 0; i < 8; ++i) {
        steps.push_back(f.field->selectedRange().location);
        f.key(Key::Right);
    }
    EXPECT_EQ(steps, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 14}));

    f.key(Key::Backspace);
    // One Backspace asks for all eight units from 6 in a single change.
    EXPECT_EQ(f.fieldDelegate->asked, (std::vector<Change>{{{6, 8}, ""}}));
    EXPECT_EQ(f.field->text(), "h\u00E9llo ");
    f.key(Key::Left);
    f.key(Key::Left);
    // Two steps left from 6 put the caret at 4, before the o. Delete takes that letter and the
    // caret stays where it is.
    f.key(Key::Delete);
    EXPECT_EQ(f.field->text(), "h\u00E9ll ");
    EXPECT_EQ(f.field->selectedRange(), (TextRange{4, 0}));
}

TEST(TextInputTest, ARefusedChangeKeepsTextAndCaret) {
    InputFixture f;
    f.field->setText("abc");
    f.field->becomeFirstResponder();
    f.fieldDelegate->allow = false;
    Notifications n({UITextFieldTextDidChangeNotification});
    f.window->typeText("x");
    f.key(Key::Backspace);
    EXPECT_EQ(f.field->text(), "abc");
    EXPECT_EQ(f.field->selectedRange(), (TextRange{3, 0}));
    // Both the typed letter and the Backspace were asked about, though neither took effect.
    EXPECT_EQ(f.fieldDelegate->asked.size(), 2u);
    EXPECT_EQ(n.count[UITextFieldTextDidChangeNotification], 0);

    f.fieldDelegate->allow = true;
    f.window->typeText("d");
    EXPECT_EQ(f.field->text(), "abcd");
    EXPECT_EQ(n.count[UITextFieldTextDidChangeNotification], 1);
}

TEST(TextInputTest, ReturnAsksTheFieldDelegateButTypesALineFeedInATextView) {
    InputFixture f;
    f.field->becomeFirstResponder();
    f.key(Key::Return);
    EXPECT_EQ(f.fieldDelegate->returns, 1);
    // In a field, Return is a question to the delegate and not a change of text.
    EXPECT_TRUE(f.fieldDelegate->asked.empty());
    EXPECT_EQ(f.field->text(), "");

    f.textView->becomeFirstResponder();
    // Taken while the text is empty, so it is the height of a single line.
    const double oneLine = f.textView->contentSize().height;
    std::vector<Size> sizes;
    f.textView->setContentSizeObserver([&](Size s) { sizes.push_back(s); });
    f.window->typeText("ab");
    f.key(Key::Return);
    // A range of no length at 2 is an insertion at the caret, after "ab".
    EXPECT_EQ(f.viewDelegate->asked.back(), (Change{{2, 0}, "\n"}));
    EXPECT_EQ(f.textView->text(), "ab\n");
    // One change for each of a, b and the line feed.
    EXPECT_EQ(f.viewDelegate->changes, 3);
    ASSERT_FALSE(sizes.empty());
    EXPECT_GT(sizes.back().height, oneLine) << "the open line makes the content taller";
    f.key(Key::Tab);
    EXPECT_EQ(f.textView->text(), "ab\n\t");
}

TEST(TextInputTest, ShiftArrowsSelectAndControlKeysUseThePasteboard) {
    InputFixture f;
    f.field->setText("hello world");
    f.field->becomeFirstResponder();
    // The far end of the selection stays at 11 while Shift moves the other: five steps left give 6
    // to 11, and a step right shrinks that to 7 to 11.
    for (int i = 0; i < 5; ++i) f.key(Key::Left, true);
    EXPECT_EQ(f.field->selectedRange(), (TextRange{6, 5}));
    f.key(Key::Right, true);
    EXPECT_EQ(f.field->selectedRange(), (TextRange{7, 4}));
    f.window->sendKeyEvent(KeyEvent::controlKey('x'));
    EXPECT_EQ(f.field->text(), "hello w");
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "orld");
    f.window->sendKeyEvent(KeyEvent::controlKey('a'));
    EXPECT_EQ(f.field->selectedRange(), (TextRange{0, 7}));
    f.window->sendKeyEvent(KeyEvent::controlKey('c'));
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "hello w");
    f.key(Key::End);
    f.window->sendKeyEvent(KeyEvent::controlKey('v'));
    EXPECT_EQ(f.field->text(), "hello whello w");

    // Secure text never leaves the field.
    f.field->setSecureTextEntry(true);
    f.field->setText("s3cret");
    f.window->sendKeyEvent(KeyEvent::controlKey('a'));
    f.window->sendKeyEvent(KeyEvent::controlKey('c'));
    f.window->sendKeyEvent(KeyEvent::controlKey('x'));
    // The pasteboard still has what was copied before the field became secure. Ctrl+X is refused
    // as a whole, so the text is not deleted either.
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "hello w");
    EXPECT_EQ(f.field->text(), "s3cret");
    EXPECT_EQ(ViewDump::dump(*f.window).find("s3cret"), std::string::npos);
}

TEST(TextInputTest, TapPlacesTheCaretAndADoubleTapSelectsAWord) {
    InputFixture f;
    f.field->setText("hello world");
    f.window->layoutIfNeeded();
    // The tap goes through the window, so the field's point is converted first; the null view
    // stands for window coordinates.
    const Point inside = f.field->convertPointToView({1, 15}, nullptr);
    f.window->tap(inside);
    EXPECT_TRUE(f.field->isFirstResponder());
    EXPECT_EQ(f.field->selectedRange(), (TextRange{0, 0}));
    // These options have to match the field's own layout, or the x found for a character would
    // miss it.
    TextLayoutOptions options;
    options.width = 300;
    options.numberOfLines = 1;
    options.lineBreakMode = LineBreakMode::ByClipping;
    options.font = f.field->font();
    // Caret 8 stands before the r of "world", so one point further right is inside the word, which
    // covers 6 to 11. The 2 in the touch below is its tap count.
    const double x = TextLayout::caretRect(AttributedString("hello world"), options, 8).x();
    Touch twice{f.field->convertPointToView({x + 1, 15}, nullptr), 2};
    f.field->touchesEnded({twice});
    EXPECT_EQ(f.field->selectedRange(), (TextRange{6, 5}));
}

// With a hardware keyboard (a desktop window) no keys show: the panel is the accessory alone.
TEST(TextInputTest, TheKeyboardShowsOnFirstFocusWithItsAccessoryAndHidesOnTheLastResign) {
    struct Case {
        double accessory;
        bool hardware;
        Rect end;
    };
    // The keys take 216 of the window's 667 points, which puts the top at 451; an accessory of 44
    // raises it to 407. With a hardware keyboard the panel is as high as the accessory, and
    // without one it is an empty rect at the bottom edge that still has a view.
    for (const Case c : {Case{0, false, {0, 451, 375, 216}}, Case{44, false, {0, 407, 375, 260}},
                         Case{44, true, {0, 623, 375, 44}}, Case{0, true, {0, 667, 375, 0}}}) {
        // A static setting, so it is made before anything takes focus and put back after the loop.
        KeyboardView::setHardwareKeyboardAttached(c.hardware);
        InputFixture f;
        Notifications n({UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
                         UIKeyboardDidHideNotification});
        // Attached before focus, since the frame in the first notification already includes it.
        if (c.accessory) f.field->setInputAccessoryView(std::make_shared<View>(Rect(0, 0, 375, c.accessory)));
        f.field->becomeFirstResponder();
        EXPECT_EQ(keyboardRectFromValue(n.last[UIKeyboardWillShowNotification][UIKeyboardFrameEndUserInfoKey]), c.end);
        ASSERT_TRUE(f.window->keyboardView());
        EXPECT_EQ(f.window->keyboardView()->frame(), c.end);
        f.textView->becomeFirstResponder();
        EXPECT_EQ(n.count[UIKeyboardDidShowNotification], 1) << "moving focus keeps the keyboard";
        EXPECT_FALSE(f.field->isEditing());
        f.textView->resignFirstResponder();
        EXPECT_EQ(n.count[UIKeyboardWillHideNotification], 1);
        EXPECT_EQ(n.count[UIKeyboardDidHideNotification], 1);
        EXPECT_FALSE(f.window->keyboardView());
        // With no first responder left, nothing takes the key and the window returns false.
        EXPECT_FALSE(f.window->sendKeyEvent(KeyEvent::typed("x")));
    }
    KeyboardView::setHardwareKeyboardAttached(false);
}

TEST(TextInputTest, TheClearButtonAndEdgeViewsTakeTheirPlaceAndAskTheDelegate) {
    InputFixture f;
    f.field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    f.field->setRightView(std::make_shared<View>(Rect(0, 0, 30, 30)));
    f.field->setRightViewMode(TextFieldViewMode::Always);
    f.field->setPlaceholder("Search");
    f.field->setText("abc");
    f.window->layoutIfNeeded();
    EXPECT_TRUE(f.field->clearButton()->isHidden()) << "not editing";
    // The right view keeps its 30 points at the end of the 300-point field, which leaves 270 for
    // the text.
    EXPECT_EQ(f.field->rightView()->frame(), Rect(270, 0, 30, 30));
    EXPECT_EQ(f.field->textRectForBounds(f.field->bounds()).width(), 270);
    f.field->becomeFirstResponder();
    // Focus changes which views are shown, so layout runs again before the button is checked.
    f.window->layoutIfNeeded();
    EXPECT_FALSE(f.field->clearButton()->isHidden());
    Notifications n({UITextFieldTextDidChangeNotification});
    // Fires the button's own action without a touch. The clearing is announced as one text change,
    // and the placeholder then appears in the dump.
    f.field->clearButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(f.field->text(), "");
    EXPECT_EQ(n.count[UITextFieldTextDidChangeNotification], 1);
    EXPECT_NE(ViewDump::dump(*f.field).find("placeholder='Search'"), std::string::npos);
}

} // namespace
