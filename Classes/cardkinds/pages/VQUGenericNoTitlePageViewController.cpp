/*
 * Holds the cards back until the page has something final to show, then slides them in, while a
 * strip over the status bar follows the scroll offset. The created table only gets its scroll
 * delegate; cardPageControllerDidUpdatePage or cardPageControllerFailedToParseData later calls
 * reveal, which places the presenter in the content view. Scrolling reaches scrollViewDidScroll
 * through that delegate and sets the strip's alpha. The service notification is observed between
 * viewDidAppear and viewWillDisappear.
 */
#include "Classes/cardkinds/pages/VQUGenericNoTitlePageViewController.h"

#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpringAnimation.h"

#include <algorithm>
#include <cmath>

VQUGenericNoTitlePageViewController::VQUGenericNoTitlePageViewController(std::string templatePath,
                                                                         std::optional<std::string> fetchURL,
                                                                         std::optional<std::string> pageName,
                                                                         bool shouldDoServerUpdate, bool showBannerAd)
    : VQUGenericPageViewController(std::move(templatePath), std::move(fetchURL), std::move(pageName), shouldDoServerUpdate,
                                   showBannerAd),
      statusBarHeight_(platform::Screen::statusBarHeight()), statusBarLayer_(std::make_shared<platform::View>()) {
    // The strip starts transparent and takes no touches, so whatever lies under it at the top of
    // the page still gets them.
    statusBarLayer_->setBackgroundColor(platform::Color::blackColor());
    statusBarLayer_->setAlpha(0);
    statusBarLayer_->setUserInteractionEnabled(false);
}

VQUGenericNoTitlePageViewController::~VQUGenericNoTitlePageViewController() {
    // Drops whatever is still registered under this page, for the case that it goes away without
    // viewWillDisappear having run.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<platform::ViewController> VQUGenericNoTitlePageViewController::build(const VQUPageRequest& request) {
    return std::make_shared<VQUGenericNoTitlePageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                                 request.shouldDoServerUpdate, request.showBannerAd);
}

void VQUGenericNoTitlePageViewController::viewDidLoad() {
    VQUGenericPageViewController::viewDidLoad();
    view()->addSubview(statusBarLayer_);
}

void VQUGenericNoTitlePageViewController::viewDidLayoutSubviews() {
    VQUGenericPageViewController::viewDidLayoutSubviews();
    statusBarLayer_->setFrame({0, 0, view()->bounds().size.width, statusBarHeight_});
    // Repeated on each layout pass, because a subview added to the same view after viewDidLoad
    // would otherwise lie over the strip.
    view()->bringSubviewToFront(statusBarLayer_);
}

void VQUGenericNoTitlePageViewController::viewDidAppear(bool animated) {
    VQUGenericPageViewController::viewDidAppear(animated);
    auto tabBar = VQUNavigationTabBar::sharedInstance();
    if (tabBar->tabView(VQUTabIdentifier::history))
        tabBar->setNotificationIndicatorIsShown(false, VQUTabIdentifier::history, true);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing before adding keeps one registration when the page appears twice without
    // disappearing in between; two would handle each change twice.
    center.removeObserver(this, kActiveServiceChangedNotification);
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    center.addObserver(
        kActiveServiceChangedNotification, nullptr,
        [weakSelf](const platform::Notification&) {
            // The block holds the page weakly, so the registration doesn't keep it alive, and a
            // notification that comes after its end does nothing.
            if (auto self = std::static_pointer_cast<VQUGenericNoTitlePageViewController>(weakSelf.lock()))
                self->activeServiceChangedWithNotification();
        },
        nullptr, this);
}

void VQUGenericNoTitlePageViewController::viewWillDisappear(bool animated) {
    VQUGenericPageViewController::viewWillDisappear(animated);
    // Stops listening off screen, so a page that isn't showing doesn't switch the user's tab.
    platform::NotificationCenter::defaultCenter().removeObserver(this, kActiveServiceChangedNotification);
}

void VQUGenericNoTitlePageViewController::activeServiceChangedWithNotification() {
    auto tabBar = VQUNavigationTabBar::sharedInstance();
    if (tabBar->tabView(VQUTabIdentifier::history)) tabBar->selectTabWithIdentifier(VQUTabIdentifier::history);
}

double VQUGenericNoTitlePageViewController::gapAboveCard(const VQUCardController& card, long cardIndex,
                                                         const std::vector<std::shared_ptr<VQUCardController>>& all) {
    // A first card that fills the top gets no gap at all, not even the status bar's height, and so
    // runs up under the strip.
    if (cardIndex == 0 && card.fillsTopOfScreen()) return 0;
    // Nothing else keeps the status bar clear: any other first card starts below it.
    return gapAboveCardBelow(statusBarHeight_, card, cardIndex, all);
}

// The base version is deliberately not called: it would frame the table and add it to the content
// view at once, ahead of the slide.
void VQUGenericNoTitlePageViewController::cardPageControllerDidCreateCardTableView(
    const std::shared_ptr<VQUCardTableView>& table) {
    // The table joins the content view only when it is revealed.
    table->setScrollDelegate(std::dynamic_pointer_cast<platform::ScrollViewDelegate>(shared_from_this()));
}

void VQUGenericNoTitlePageViewController::cardPageControllerDidUpdatePage() {
    VQUGenericPageViewController::cardPageControllerDidUpdatePage();
    // State 1 passes without a reveal, so an update from the local template alone doesn't start
    // the slide.
    if (pageUpdateState() == 2) reveal();
}

// A failed fetch reveals too, otherwise cards already made from the template would stay out of
// view.
void VQUGenericNoTitlePageViewController::cardPageControllerFailedToParseData() { reveal(); }

void VQUGenericNoTitlePageViewController::reveal() {
    const auto& presenter = pageController()->cardPresenterView();
    // The presenter may not exist yet, for instance when the fetch fails before there are cards;
    // then there is nothing to slide.
    if (!presenter) return;
    const auto& content = contentView() ? contentView() : view();
    platform::Rect frame = content->bounds();
    // Only the origin moves and the height stays that of the content, so the cards hang 300 points
    // too low until the animation brings y back to 0.
    frame.origin.y = kRevealStartY;
    presenter->setFrame(frame);
    presenter->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Start position and zero alpha are set outside the animation block, which gives the spring
    // its starting values; the block sets just the end values.
    presenter->setAlpha(0);
    presenter->tableView()->setBackgroundColor(platform::Color::clearColor());
    content->addSubview(presenter);
    platform::animateWithSpringDuration(kRevealDuration, kRevealDelay, kRevealDamping, 0, 0, [presenter] {
        platform::Rect moved = presenter->frame();
        moved.origin.y = 0;
        presenter->setFrame(moved);
        presenter->setAlpha(1);
    });
}

double VQUGenericNoTitlePageViewController::statusBarOpacity(double offsetY, double statusBarHeight) {
    // With a height of 20, an offset of 10 gives 0.5 and 50 is capped at 1. A negative offset, as
    // when the content is pulled down, gives 0. A height of 0 makes 0/0 a NaN, which the next line
    // turns into 0, while a positive offset then divides to infinity and ends at 1.
    const double quotient = offsetY / statusBarHeight;
    if (std::isnan(quotient) || quotient < 0) return 0;
    return std::min(1.0, quotient);
}

void VQUGenericNoTitlePageViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    statusBarLayer_->setAlpha(statusBarOpacity(scrollView.contentOffset().y, statusBarHeight_));
}
