/*
 * Runs the feedback form in a window and drives it with typed key events and subject picks, then
 * reads back the Send button, texts, colours and frames. The shared fixture hosts the form in a
 * navigation controller and drains pending work, so a test starts with views that are loaded and
 * laid out. Text goes in by way of focus changes because the form judges its fields when editing
 * ends, while subjects are handed straight to takeSubject without opening a picker. The last two
 * tests look at geometry: how cells host the row views and how the subject button places its title
 * and arrow.
 */
#include "Classes/settings/FeedbackFormFieldCell.h"
#include "Classes/settings/FeedbackFormNavigationController.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Looks the text up when the test runs, so expectations follow the string table instead of
// repeating its wording.
std::string formKey(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

class FeedbackFormTest : public ::testing::Test {
protected:
    // The member initialisers have run by now, so form_ already exists. Draining comes before the
    // layout pass, so work queued by showing the window can still affect the frames that pass
    // computes.
    FeedbackFormTest() {
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->setRootViewController(FeedbackFormNavigationController::initWithRootViewController(form_));
        window_->makeKeyAndVisible();
        env_.drain();
        window_->layoutIfNeeded();
    }
    // Takes focus, sends the text as one key event and by default gives focus up again, which is
    // what makes the form check the field. With endEditing false the field keeps focus, so a test
    // can look at the state in between. A failed ASSERT leaves this helper but not the test that
    // called it.
    void type(platform::TextInputView& field, const std::string& text, bool endEditing = true) {
        ASSERT_TRUE(field.becomeFirstResponder());
        field.keyDown(platform::KeyEvent::typed(text));
        if (endEditing) field.resignFirstResponder();
    }
    bool sendOn() const { return form_->sendBarButtonItem()->isEnabled(); }
    bool isColour(const platform::ColorPtr& colour, const char* hex) {
        return platform::sameColor(colour, appearanceColorCache()->colorWithRGBAHex(hex));
    }

    // Declared first, so the environment is set up before the form is built and is destroyed after
    // the form and window.
    platform::TestEnvironment env_;
    std::shared_ptr<PreferencesFeedbackFormTableViewController> form_ =
        std::make_shared<PreferencesFeedbackFormTableViewController>();
    std::shared_ptr<platform::Window> window_;
};

} // namespace

TEST_F(FeedbackFormTest, SendNeedsAnAddressASubjectAndAMessageButNoName) {
    EXPECT_FALSE(sendOn());
    EXPECT_EQ(form_->tableView()->numberOfRowsInSection(0), 10);
    type(*form_->emailTextField()->textField(), "ann@example.com ");
    EXPECT_FALSE(form_->emailTextField()->isShowingError()); // the trailing space passes
    form_->takeSubject(platform::Value(formKey("feedbackFormSubjectBugReport")));
    EXPECT_FALSE(sendOn());
    EXPECT_TRUE(isColour(form_->messageTextView()->textColor(), "666666")); // the subject's hint, in grey
    EXPECT_EQ(form_->messageTextView()->text(), formKey("feedbackFormWhatsWrongHint"));
    // Focus stays in the message here; giving it up two lines later is what turns Send on.
    type(*form_->messageTextView(), "It stops.", false);
    EXPECT_FALSE(sendOn()); // typing alone refreshes nothing
    form_->messageTextView()->resignFirstResponder();
    EXPECT_TRUE(sendOn());

    // An invalid address turns Send off again, with its error line.
    form_->emailTextField()->textField()->setText("");
    // The field still held the first address, so it was emptied before typing; what is checked now
    // is "ann@" alone, with no domain.
    type(*form_->emailTextField()->textField(), "ann@");
    EXPECT_TRUE(form_->emailTextField()->isShowingError());
    EXPECT_FALSE(sendOn());
}

// The filled-in text has the F2F2F2 colour, not the 666666 of a hint, and counts as a message: an
// address and this subject are enough for Send.
TEST_F(FeedbackFormTest, DeleteAccountFillsAMessageThatCanGoUntyped) {
    type(*form_->emailTextField()->textField(), "ann@example.com");
    form_->takeSubject(platform::Value(formKey("feedbackFormSubjectDeleteAccount")));
    EXPECT_EQ(form_->messageTextView()->text(), formKey("feedbackFormDeleteVQAccount"));
    EXPECT_TRUE(isColour(form_->messageTextView()->textColor(), "F2F2F2"));
    EXPECT_TRUE(sendOn());
}

TEST_F(FeedbackFormTest, ATypedMessageSurvivesTheSubjectChoice) {
    type(*form_->emailTextField()->textField(), "ann@example.com");
    // The message comes before the subject on purpose. Choosing a subject puts its hint into an
    // untouched message, as the first test shows, but must leave words already typed alone.
    type(*form_->messageTextView(), "My words");
    form_->takeSubject(platform::Value(formKey("feedbackFormSubjectFeatureRequest")));
    EXPECT_EQ(form_->messageTextView()->text(), "My words");
    EXPECT_TRUE(sendOn());
}

TEST_F(FeedbackFormTest, ClosingThePickerBeforeAChoiceMarksTheSubjectRed) {
    // No value stands for a picker closed without a choice. That is an error while no subject has
    // been chosen; once one has, the same call must leave the label empty.
    form_->takeSubject(std::nullopt);
    EXPECT_TRUE(isColour(form_->subjectButton()->borderColor(), "AC0820"));
    EXPECT_EQ(form_->subjectValidatingView()->invalidMessageLabel()->text(), formKey("feedbackFormPleaseSelectSubject"));
    form_->takeSubject(platform::Value(formKey("feedbackFormSubjectBugReport")));
    EXPECT_TRUE(form_->subjectValidatingView()->invalidMessageLabel()->text().empty());
    form_->takeSubject(std::nullopt); // after a choice nothing changes
    EXPECT_TRUE(form_->subjectValidatingView()->invalidMessageLabel()->text().empty());
}

TEST_F(FeedbackFormTest, ReturnEndsTheMessageAndTheLogRowToggles) {
    type(*form_->messageTextView(), "line", false);
    // Return is taken as the end of editing, so the text stays "line" with no line break added.
    form_->messageTextView()->keyDown(platform::KeyEvent::press(platform::KeyEvent::Key::Return));
    EXPECT_FALSE(form_->messageTextView()->isFirstResponder());
    EXPECT_EQ(form_->messageTextView()->text(), "line");
    // The first tap gives false and the second true, so the form starts out with logs included.
    form_->includeLogInfoView()->includeLogButtonTapped();
    EXPECT_FALSE(form_->includeLogsInPostBody());
    form_->includeLogInfoView()->includeLogButtonTapped();
    EXPECT_TRUE(form_->includeLogsInPostBody());
}

TEST_F(FeedbackFormTest, CellsHostTheRowViewsInsideTheSeparatorMargins) {
    // The row enum doubles as the row index in section 0, so the enum's order has to match the
    // table's.
    auto cell = std::dynamic_pointer_cast<FeedbackFormFieldCell>(
        form_->tableView()->cellForRowAtIndexPath(platform::IndexPath{0, static_cast<long>(ContactUsRow::nameTextField)}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->formFieldView(), form_->nameTextField());
    EXPECT_EQ(form_->nameTextField()->frame().x(), 20);
    // By default the view keeps 20 points free on both sides: a content view 375 wide leaves it
    // 335. With a left inset of 10 and a right inset of 0, as set next, it starts at 10 and is 365
    // wide.
    EXPECT_EQ(form_->nameTextField()->frame().width(), cell->contentView()->bounds().width() - 40);
    cell->setSeparatorInset({0, 10, 0, 0});
    cell->layoutIfNeeded();
    EXPECT_EQ(form_->nameTextField()->frame().x(), 10);
    EXPECT_EQ(form_->nameTextField()->frame().width(), cell->contentView()->bounds().width() - 10);

    // A view that has moved on to another cell stays there when its first cell hosts another.
    auto other = std::make_shared<FeedbackFormFieldCell>(platform::TableViewCellStyle::Default, "FormCell");
    other->setFormFieldView(form_->nameTextField());
    // Hosting the view in the second cell has already moved it there. Clearing the first cell may
    // therefore drop its own reference but must not pull the view out of its new parent, or a
    // reused cell would blank a row shown elsewhere.
    cell->setFormFieldView(nullptr);
    EXPECT_EQ(form_->nameTextField()->superview(), other->contentView());
    EXPECT_EQ(cell->formFieldView(), nullptr);
}

TEST_F(FeedbackFormTest, SubjectTitleStartsAtTheLeftWithTheArrowAtTheRight) {
    const auto& button = form_->subjectButton();
    ASSERT_TRUE(button->window());
    // A copy taken before the subject changes. The arrow is measured against it further down, so
    // those checks also need the button to keep its size under a longer title.
    const platform::Rect shown = button->bounds();
    EXPECT_GT(shown.width(), 280); // wider than the button was made
    EXPECT_EQ(button->titleLabel()->frame().x(), 12);
    form_->takeSubject(platform::Value(formKey("feedbackFormSubjectGeneralFeedback")));
    window_->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->frame().x(), 12); // a longer title starts there too
    const platform::Rect arrow = form_->downChevron()->frame();
    EXPECT_EQ(form_->downChevron()->superview(), button);
    EXPECT_GT(arrow.width(), 0);
    // The arrow's right edge is 6 points inside the button: on a button 335 wide it ends at 329,
    // centred vertically.
    EXPECT_DOUBLE_EQ(arrow.x() + arrow.width(), shown.width() - 6);
    EXPECT_DOUBLE_EQ(arrow.y() + arrow.height() / 2, shown.height() / 2);
}
