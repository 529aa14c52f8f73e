/*
 * Drives a text field that asks its delegate whether its text is valid, and checks when it asks,
 * what it then shows and how it is laid out. The fixture puts a field in a key window so that it
 * can take focus and key events. Owner stands in for the delegate: it answers by a rule given to
 * it and counts the calls. Setting the text in code or ending an edit leads to a judgement, while
 * typing leaves the shown state as it was apart from the empty field's fill.
 */
#include "Classes/ui/VQUValidatingTextField.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Judges by a rule and counts what the field asked and told.
class Owner : public VQUValidatingTextFieldDelegate {
public:
    // The rule sees just the text, so a test can change the verdict without a new delegate class.
    explicit Owner(std::function<bool(const std::string&)> rule) : rule_(std::move(rule)) {}
    bool isTextValidWithValidatingTextField(VQUValidatingTextField& field) override {
        ++asked;
        return rule_(field.textField()->text());
    }
    void validationStatusChangedWithValidatingTextField(VQUValidatingTextField&) override { ++told; }
    void returnKeyTappedWithValidatingTextField(VQUValidatingTextField&) override { ++returns; }
    int asked = 0, told = 0, returns = 0;

private:
    std::function<bool(const std::string&)> rule_;
};

class ValidatingTextFieldTest : public ::testing::Test {
protected:
    ValidatingTextFieldTest() {
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 200});
        window_->makeKeyAndVisible();
        field_->setFrame({20, 20, 280, 40});
        window_->addSubview(field_);
        field_->setValidTextBorderBackgroundColor(valid_);
        field_->setInvalidTextBorderColor(invalid_);
    }

    // Declared first, so the environment exists before the window and the field are made and is
    // destroyed after them.
    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQUValidatingTextField> field_ = VQUValidatingTextField::create();
    platform::ColorPtr valid_ = platform::Color::colorWithRed(0.2, 0.2, 0.2, 1);
    platform::ColorPtr invalid_ = platform::Color::redColor();
};

} // namespace

TEST_F(ValidatingTextFieldTest, TheOwnerJudgesWhenEditingEndsOrTheCodeSetsTheTextNeverWhileTyping) {
    enum class Rule { none, threeOrMore, never };
    struct Case {
        const char* name;
        Rule rule;
        // "=text" sets it in code, "+text" types it, "<" deletes one character, "." ends editing.
        std::vector<std::string> steps;
        bool error;
        bool filled; // the empty field's fill, else no background
        // told counts verdicts, not changes of state: a first text that is accepted gives 1
        // although no error was showing before. Emptying the text in code adds 1 to told and
        // nothing to asked.
        int asked, told;
    };
    // In the case with "=ab", "+cd" and "." the first step is refused, typing asks nothing, and
    // ending the edit asks about "abcd", which has 4 characters and passes. That makes asked 2 and
    // told 2, with the error gone.
    for (const Case& c : std::vector<Case>{
             {"no owner: never an error", Rule::none, {"=x", "+y", "."}, false, false, 0, 0},
             {"set in code, refused", Rule::threeOrMore, {"=ab"}, true, false, 1, 1},
             {"set in code, accepted", Rule::threeOrMore, {"=abc"}, false, false, 1, 1},
             {"emptied in code: valid without asking", Rule::never, {"=ab", "="}, false, true, 1, 2},
             {"editing ends on an empty field: asked", Rule::never, {"."}, true, true, 1, 1},
             {"typing a bad text shows nothing", Rule::threeOrMore, {"+a"}, false, false, 0, 0},
             {"typing keeps a shown error until editing ends", Rule::threeOrMore, {"=ab", "+cd"}, true, false, 1, 1},
             {"... which then judges the typed text", Rule::threeOrMore, {"=ab", "+cd", "."}, false, false, 2, 2},
             {"deleting the last character fills again, error stays", Rule::threeOrMore, {"=a", "<"}, true, true, 1, 1},
             {"the first typed character clears the fill", Rule::threeOrMore, {"+a", "<", "+b"}, false, false, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        // A new field for each case, because an error or a fill left by the case before would
        // change the outcome.
        field_ = VQUValidatingTextField::create();
        window_->addSubview(field_);
        field_->setValidTextBorderBackgroundColor(valid_);
        field_->setInvalidTextBorderColor(invalid_);
        // Rule::never refuses even the empty text, which is how the table tells a field that was
        // emptied in code, valid without a question, from one whose editing ended while empty.
        auto owner =
            std::make_shared<Owner>([&c](const std::string& text) { return c.rule == Rule::threeOrMore && text.size() >= 3; });
        // Without a rule the owner is made but not attached, so both its counts must stay 0.
        if (c.rule != Rule::none) field_->setDelegate(owner);
        const auto& text = field_->textField();
        for (const std::string& step : c.steps) {
            if (step[0] == '=') {
                text->setText(step.substr(1));
            } else if (step[0] == '+') {
                ASSERT_TRUE(text->becomeFirstResponder());
                text->keyDown(platform::KeyEvent::typed(step.substr(1)));
            } else if (step[0] == '<') {
                ASSERT_TRUE(text->becomeFirstResponder());
                text->keyDown(platform::KeyEvent::press(platform::KeyEvent::Key::Backspace));
            } else {
                // Resigning ends an edit only if one is under way, so focus is taken first, also
                // when the step follows no typing.
                ASSERT_TRUE(text->becomeFirstResponder());
                ASSERT_TRUE(text->resignFirstResponder());
            }
        }
        env_.drain();
        EXPECT_EQ(field_->isShowingError(), c.error);
        EXPECT_EQ(field_->validationErrorLabel()->alpha(), c.error ? 1 : 0);
        // The error adds 24 to the 40 of the text field: a gap of 4, as the label starts at 44,
        // and 20 for one line.
        EXPECT_EQ(field_->intrinsicHeight(), c.error ? 64 : 40);
        EXPECT_EQ(text->borderColor(), c.error ? invalid_ : valid_);
        // Border and fill share one colour object, so the pointers are compared. The fill depends
        // on the text being empty and not on the verdict: after "=a" and "<" the field is filled
        // and still shows its error.
        EXPECT_EQ(text->backgroundColor(), c.filled ? valid_ : nullptr);
        EXPECT_EQ(owner->asked, c.asked);
        EXPECT_EQ(owner->told, c.told);
        field_->removeFromSuperview();
    }
}

TEST_F(ValidatingTextFieldTest, TheTextStartsPastTheLeftViewAndTheHeightIsFortyOrSixtyFour) {
    struct Case {
        const char* name;
        bool leftView;
        std::string error; // none: valid
        double textX, height;
    };
    const std::string longError = "A message far too long for one line of the error label, so it wraps onto more lines";
    for (const Case& c : std::vector<Case>{
             {"left view shown always", true, "", 20 + 32, 40},
             {"no left view", false, "", 12, 40},
             {"short error", true, "Wrong", 20 + 32, 64},
             {"long error wraps, height stays", false, longError, 12, 64},
         }) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<Owner>([&c](const std::string&) { return c.error.empty(); });
        // The fixture's field is used for all four cases, so each one sets the left view, the
        // error words and the delegate anew.
        field_->setDelegate(owner);
        const auto& text = field_->textField();
        text->setLeftView(c.leftView ? std::make_shared<platform::View>(platform::Rect{0, 0, 20, 20}) : nullptr);
        text->setLeftViewMode(platform::TextFieldViewMode::Always);
        field_->setValidationErrorText(c.error);
        // Setting the text in code is what makes the field ask. The owner refuses when the case
        // has error words, so this line also brings up the error.
        text->setText("something");
        window_->layoutIfNeeded();
        // The text starts 32 points past the width of the left view, 20 + 32 = 52, or at 12 when
        // there is none.
        EXPECT_EQ(text->textRectForBounds(text->bounds()).x(), c.textX);
        EXPECT_EQ(field_->intrinsicHeight(), c.height);
        EXPECT_EQ(field_->sizeThatFits({280, 500}).height, c.height);
        EXPECT_EQ(text->frame(), platform::Rect(0, 0, 280, 40));
        EXPECT_EQ(field_->validationErrorLabel()->frame().y(), 44);
        if (c.error == longError) {
            // The label grows past the 20 points kept for it, while the field still reports 64;
            // the extra lines reach below the field's own height.
            EXPECT_GT(field_->validationErrorLabel()->frame().height(), 20);
        }
    }
}

TEST_F(ValidatingTextFieldTest, ReturnLeavesTheDecisionToTheOwnerAndInsertsNothing) {
    auto owner = std::make_shared<Owner>([](const std::string&) { return true; });
    field_->setDelegate(owner);
    const auto& text = field_->textField();
    ASSERT_TRUE(text->becomeFirstResponder());
    text->keyDown(platform::KeyEvent::typed("ab"));
    text->keyDown(platform::KeyEvent::press(platform::KeyEvent::Key::Return));
    EXPECT_EQ(owner->returns, 1);
    EXPECT_EQ(text->text(), "ab");
    EXPECT_TRUE(text->isFirstResponder());
    // False tells the text field not to act on Return itself, which is why the text stays "ab" and
    // the focus stays where it was.
    EXPECT_FALSE(field_->textFieldShouldReturn(*text));
}

TEST_F(ValidatingTextFieldTest, TextsAreLookedUpAndColoursReachTheirParts) {
    field_->setTextFieldPlaceholderText("accountEmailPlaceholderStringKey");
    field_->setValidationErrorText("createSignInInvalidEmail");
    // The getters give back the words that were found, not the key that was set.
    EXPECT_EQ(field_->textFieldPlaceholderText(), "E-mail address");
    EXPECT_EQ(field_->validationErrorText(), "Please enter a valid e-mail address");
    // Not a key: shown as it is.
    field_->setValidationErrorText("Try again");
    EXPECT_EQ(field_->validationErrorText(), "Try again");
    EXPECT_FALSE(field_->isShowingError()); // words only

    // Compared by components, since the default colour is an object the test does not hold; the
    // colours set by the test are compared by pointer.
    EXPECT_TRUE(platform::sameColor(field_->textField()->placeholderColor(), platform::Color::colorWithRed(0.8, 0.8, 0.8, 1)));
    const auto grey = platform::Color::colorWithWhite(0.4, 1);
    field_->setTextFieldPlaceholderTextColor(grey);
    EXPECT_EQ(field_->textField()->placeholderColor(), grey);
    // A new placeholder colour must leave the placeholder's words as they were.
    EXPECT_EQ(field_->textFieldPlaceholderText(), "E-mail address");
    EXPECT_EQ(field_->validationErrorLabel()->textColor(), invalid_);
    EXPECT_EQ(field_->textField()->borderColor(), valid_);
    // The field has no text here, so it carries the empty field's fill.
    EXPECT_EQ(field_->textField()->backgroundColor(), valid_);
}
