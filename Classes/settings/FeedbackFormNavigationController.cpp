/*
 * Wraps a root controller in a navigation controller whose bar is styled before the caller gets
 * it.
 */
#include "Classes/settings/FeedbackFormNavigationController.h"

#include "platform/ui/NavigationBar.h"

std::shared_ptr<FeedbackFormNavigationController>
FeedbackFormNavigationController::initWithRootViewController(const platform::ViewControllerPtr& root) {
    auto navigation = std::make_shared<FeedbackFormNavigationController>();
    // A null root leaves the stack unset, but the bar is still styled.
    if (root) navigation->setViewControllers({root}, false);
    auto bar = navigation->navigationBar();
    // The 255.0 keeps the division in floating point: 153 / 255.0 is 0.6.
    bar->setTintColor(platform::Color::colorWithRed(153 / 255.0, 153 / 255.0, 153 / 255.0, 1));
    bar->setBarTintColor(platform::Color::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1));
    bar->setTranslucent(false);
    platform::TextAttributes title;
    title.font = platform::Font::systemFontOfSize(16);
    title.foregroundColor = platform::Color::colorWithRed(242 / 255.0, 242 / 255.0, 242 / 255.0, 1);
    bar->setTitleTextAttributes(title);
    return navigation;
}
