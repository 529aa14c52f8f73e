/*
 * Checks a text view that fits its height to its content and a text field that insets its text.
 * Typing, deleting and setText update the height, the placeholder and the right view, and the
 * delegate hears of height and visibility changes. Keys go through the window to the first
 * responder, so the view has to be in the key window and focused before they are sent.
 */
#include "Classes/ui/VQUAutoResizingTextView.h"
#include "Classes/ui/UIView+VQF.h"
#include "Classes/ui/VQUPaddedTextField.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Keeps the visibility reports in order, so that a repeated or missing report shows even when the
// final state is right.
struct RecordingResizeDelegate : VQUAutoResizingTextViewDelegate {
    int heightChanges = 0;
    std::vector<bool> visibility;
    void autoResizingTextViewHeightChanged() override { ++heightChanges; }
    void rightViewVisibilityChangedWithVisible(bool visible) override { visibility.push_back(visible); }
};

// The environment is declared first, so it exists before the window and the views are made and
// outlives them.
struct ResizeFixture {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<VQUAutoResizingTextView> view = VQUAutoResizingTextView::create({10, 100, 200, 20});
    std::shared_ptr<RecordingResizeDelegate> delegate = std::make_shared<RecordingResizeDelegate>();
    ResizeFixture() {
        window->makeKeyAndVisible();
        window->addSubview(view);
    }
};

TEST(VQUAutoResizingTextViewTest, GrowsWithItsTextAndTogglesPlaceholderAndRightView) {
    ResizeFixture f;
    f.view->setAutoResizingDelegate(f.delegate);
    EXPECT_EQ(f.delegate->heightChanges, 1) << "told at once";
    f.view->setRightView(std::make_shared<View>(Rect(0, 0, 30, 30)));
    // The right inset equals the right view's width, which keeps the text from running under it.
    EXPECT_EQ(f.view->textContainerInset().right, 30);
    EXPECT_TRUE(f.view->rightView()->isHidden());
    EXPECT_EQ(f.delegate->visibility, (std::vector<bool>{false})) << "a new right view starts shown, then hides";
    f.delegate->visibility.clear();
    EXPECT_FALSE(f.view->placeholderLabel()->isHidden());

    f.view->becomeFirstResponder();
    f.window->typeText("a");
    EXPECT_TRUE(f.view->placeholderLabel()->isHidden());
    EXPECT_EQ(f.delegate->visibility, (std::vector<bool>{true}));
    const double oneLine = f.view->bounds().height();
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Return));
    EXPECT_GT(f.view->bounds().height(), oneLine);
    EXPECT_EQ(f.view->bounds().height(), f.view->contentSize().height);
    EXPECT_GE(f.delegate->heightChanges, 2);
    // The first backspace takes away the line break and the second the letter, so the view is
    // empty and one line high again.
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Backspace));
    f.window->sendKeyEvent(KeyEvent::press(KeyEvent::Key::Backspace));
    EXPECT_EQ(f.view->bounds().height(), oneLine);
    EXPECT_FALSE(f.view->placeholderLabel()->isHidden());
    EXPECT_EQ(f.delegate->visibility, (std::vector<bool>{true, false}));

    f.view->setText("same");
    f.view->setText("same");
    EXPECT_EQ(f.delegate->visibility, (std::vector<bool>{true, false, true})) << "the same text twice says nothing new";
    // With this off, the right view stays shown even when the text becomes empty.
    f.view->setShowRightViewOnlyWhenText(false);
    f.view->setText("");
    EXPECT_FALSE(f.view->rightView()->isHidden());
    f.view->layoutIfNeeded();
    EXPECT_EQ(f.view->rightView()->frame().x(), 200 - 30);
    EXPECT_EQ(firstResponder_vqf(*f.window), f.view);
    f.view->resignFirstResponder();
    EXPECT_FALSE(firstResponder_vqf(*f.window));
}

TEST(VQUPaddedTextFieldTest, TextEditingAndPlaceholderRectsKeepTheInsets) {
    TestEnvironment env;
    auto field = std::make_shared<VQUPaddedTextField>(Rect(0, 0, 200, 40));
    EXPECT_EQ(field->textRectForBounds(field->bounds()), Rect(0, 0, 200, 40));
    // The insets are top, left, bottom and right, so the width is 200 - 10 - 20 = 170 and the
    // height 40 - 5 - 7 = 28.
    field->setTextInsets({5, 10, 7, 20});
    EXPECT_EQ(field->textRectForBounds(field->bounds()), Rect(10, 5, 170, 28));
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), Rect(10, 5, 170, 28));
    EXPECT_EQ(field->placeholderRectForBounds(field->bounds()), Rect(10, 5, 170, 28));
}

} // namespace
