/*
 * Shows a card page under a top bar that turns opaque as the list scrolls, with a voice search
 * button that appears after the content. A page update slides the list in; its completion fades in
 * the button, then the halo, and then offers the two tutorials, so each step waits for the one
 * before. A change of the server switch enters the same chain at the button or takes button and
 * halo away. User defaults hold the switch, the number of appearances and whether the blocking
 * tutorial was shown; tutorialToShow_ names one tutorial to show regardless of those records.
 */
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"

#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFTutorial.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUTranslucentTopBar.h"
#include "Classes/ui/VQUTutorialCalloutCircle.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr const char* kMicrophoneTutorialOverlayPage = "play_landing_page_tutorial_overlay";
// Used twice in a row, for the button and then for the halo, so the tutorials come 0.7 after the
// reveal begins.
constexpr double kMicrophoneRevealDuration = 0.35;
// How far below its final place the card list starts its slide.
constexpr double kMicrophoneSlideOffset = 300;
// Lets calloutLabelsLaidOut find the subtitle label that addSubViews put into the overlay.
constexpr long kMicrophoneSubtitleTag = 1;

// The tutorials arrive with the page as shared objects under a key; callers must expect null,
// which is also the answer while there is no page controller.
std::shared_ptr<VQFTutorial> microphonePageTutorial(const VQUPageViewController& page, const char* key) {
    const auto& controller = page.pageController();
    return controller ? VQFPageObjectAs<VQFTutorial>(controller->pageSharedObjectForKey(key)) : nullptr;
}

platform::ColorPtr microphonePageHexColor(const char* hex) { return appearanceColorCache()->colorWithRGBAHex(hex); }

platform::UserDefaults& microphonePageDefaults() { return platform::UserDefaults::standardUserDefaults(); }

} // namespace

std::shared_ptr<platform::ViewController> VQUGenericWithMicrophonePageViewController::build(const VQUPageRequest& request) {
    return std::make_shared<VQUGenericWithMicrophonePageViewController>(request.templatePath, request.fetchURL, request.pageName,
                                                                        request.shouldDoServerUpdate, request.showBannerAd);
}

double VQUGenericWithMicrophonePageViewController::gapAboveCard(const VQUCardController& card, long cardIndex,
                                                                const std::vector<std::shared_ptr<VQUCardController>>& all) {
    return gapAboveCardBelow(barHeight(), card, cardIndex, all);
}

double VQUGenericWithMicrophonePageViewController::barHeight() {
    // Measured at the first call and kept for all pages after it: a status bar of 20 gives 64.
    static const double height = platform::Screen::statusBarHeight() + 44;
    return height;
}

VQUGenericWithMicrophonePageViewController::~VQUGenericWithMicrophonePageViewController() {
    // The blocking tutorial may lie in the window's view and so outlive the page. The flag is
    // static and must be cleared too, or it would still say that a tutorial is showing; the
    // delegate is cut because it is this page.
    if (okQuilloBlockingTutorial_) {
        VQUCalloutTutorial::setPlayerTutorialShowing(false);
        okQuilloBlockingTutorial_->removeFromSuperview();
        okQuilloBlockingTutorial_->setDelegate({});
    }
}

// Made at first use and starting transparent, so revealButton can fade it in. Later calls return
// the same button with whatever alpha it has reached.
const std::shared_ptr<platform::Button>& VQUGenericWithMicrophonePageViewController::okQuilloButton() {
    if (okQuilloButton_) return okQuilloButton_;
    okQuilloButton_ = std::make_shared<platform::Button>(platform::Rect{0, 0, 44, 44});
    okQuilloButton_->setImage(platform::Image::imageNamed("icBtnVoiceSearch"), platform::ControlStateNormal);
    // The page owns the button, so the action holds the page weakly; a strong pointer would keep
    // both alive for good.
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    okQuilloButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock()))
                self->okQuilloButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    okQuilloButton_->setAlpha(0);
    return okQuilloButton_;
}

// Made at first use. Code that must not bring the halo into being, such as scrolling and hiding,
// tests the member instead of calling this.
const std::shared_ptr<platform::ImageView>& VQUGenericWithMicrophonePageViewController::okQuilloBarButtonHaloImageView() {
    if (okQuilloBarButtonHaloImageView_) return okQuilloBarButtonHaloImageView_;
    okQuilloBarButtonHaloImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("icMicRing"));
    okQuilloBarButtonHaloImageView_->setAlpha(0);
    return okQuilloBarButtonHaloImageView_;
}

void VQUGenericWithMicrophonePageViewController::viewDidLoad() {
    // Background and bar are made before the base class loads, since what the base sets off may
    // already ask for them; the layout and table callbacks test for them.
    darkBackgroundView_ = std::make_shared<platform::View>(platform::Rect{});
    navBar_ = VQUTranslucentTopBar::initWithFrame({});
    navBar_->titleLabel()->setTextColor(VQUIAppearanceFactory::cardSystemColorNavigationButtonTint());
    navBar_->titleLabel()->setFont(platform::Font::fontWithName("HelveticaNeue-Bold", 17));
    navBar_->titleLabel()->setAlpha(0);
    VQUGenericPageViewController::viewDidLoad();
    contentView()->addSubview(darkBackgroundView_);
    // Added after the background, so the bar lies above it.
    contentView()->addSubview(navBar_);
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    // This observer lasts as long as the page, unlike the one made in viewDidAppear, so the button
    // follows the switch even while another page is in front. Delivery on the main queue lets the
    // handler touch views directly.
    serverSwitchObserver_ = platform::ScopedObserver(
        center, center.addObserver(
                    VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification, nullptr,
                    [weak](const platform::Notification&) {
                        if (auto self = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock()))
                            self->quilloEnabledByServerStateChanged();
                    },
                    platform::DispatchQueue::main()));
}

void VQUGenericWithMicrophonePageViewController::viewWillLayoutSubviews() {
    VQUGenericPageViewController::viewWillLayoutSubviews();
    // A layout can come before viewDidLoad has made the views; background and bar are made
    // together, so one test covers both.
    if (!darkBackgroundView_) return;
    darkBackgroundView_->setFrame(contentView()->bounds());
    navBar_->setFrame({0, 0, contentView()->bounds().width(), barHeight()});
}

// The reveal can come before the first layout: the button's place needs the bar's.
void VQUGenericWithMicrophonePageViewController::layoutBar() {
    viewWillLayoutSubviews();
    // The bar has its frame now; forcing its own layout places the button inside it, which the
    // halo and the tutorials need to find the button's centre.
    navBar_->setNeedsLayout();
    navBar_->layoutIfNeeded();
}

void VQUGenericWithMicrophonePageViewController::viewDidAppear(bool animated) {
    VQUGenericPageViewController::viewDidAppear(animated);
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Held from appearing to disappearing, so a page that is not in front does not switch tabs.
    activeServiceObserver_ =
        platform::ScopedObserver(center, center.addObserver(
                                             VQUStreamingServiceManager::activeServiceChanged, nullptr,
                                             [weak](const platform::Notification&) {
                                                 // The page itself is not used; the test just stops a
                                                 // notification that arrives after the page is gone.
                                                 if (!weak.lock()) return;
                                                 // The play tab is rebuilt from the page map.
                                                 auto tabBar = VQUNavigationTabBar::sharedInstance();
                                                 const auto& tabs = tabBar->tabIdentifiers();
                                                 auto found = std::find(tabs.begin(), tabs.end(), VQUTabIdentifier::play);
                                                 // Selecting by position needs the index in the
                                                 // current tab list; without a play tab nothing is
                                                 // selected.
                                                 if (found != tabs.end()) tabBar->selectTabAtIndex(found - tabs.begin());
                                             },
                                             platform::DispatchQueue::main()));
    auto& defaults = microphonePageDefaults();
    // Counts appearances, with a missing value read as 0, so the first one stores 1.
    // showTextTutorialIfNeeded decides by this number.
    defaults.setInteger(defaults.integerForKey(kShownCountKey) + 1, kShownCountKey);
    (void)defaults.synchronize();
}

void VQUGenericWithMicrophonePageViewController::viewWillDisappear(bool animated) {
    VQUGenericPageViewController::viewWillDisappear(animated);
    activeServiceObserver_.reset();
    // These three views carry the steps of the reveal chain. Their completions go on only when
    // told that the animation finished, so stopping them here keeps a tutorial from opening over
    // the next page.
    if (const auto& table = pageController() ? pageController()->cardPresenterView() : nullptr) table->removeAllAnimations();
    if (okQuilloButton_) okQuilloButton_->removeAllAnimations();
    if (okQuilloBarButtonHaloImageView_) okQuilloBarButtonHaloImageView_->removeAllAnimations();
    auto window = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    // Taken down without animation because the overlay belongs to the window and would otherwise
    // stay above the page that follows. The pointer is dropped even when there is no window.
    if (window && textTutorialOverlay_) window->dismissOverlay(textTutorialOverlay_, false, nullptr);
    textTutorialOverlay_.reset();
}

void VQUGenericWithMicrophonePageViewController::cardPageControllerDidCreateCardTableView(
    const std::shared_ptr<VQUCardTableView>& table) {
    VQUGenericPageViewController::cardPageControllerDidCreateCardTableView(table);
    if (!table) return;
    // Keeps the bar above a table that is created later. If the table comes before the bar has a
    // parent, the test fails and viewDidLoad's own addSubview puts the bar on top.
    if (auto parent = table->superview(); parent && navBar_ && navBar_->superview() == parent)
        parent->insertSubviewBelow(table, navBar_);
    // Makes scrollViewDidScroll follow the table, which drives the bar, the halo and the
    // background.
    table->setScrollDelegate(std::dynamic_pointer_cast<platform::ScrollViewDelegate>(shared_from_this()));
}

void VQUGenericWithMicrophonePageViewController::cardPageControllerDidUpdatePage() {
    VQUGenericPageViewController::cardPageControllerDidUpdatePage();
    if (pageUpdateState() != 2) return;
    const auto& presenter = pageController()->cardPresenterView();
    const auto bounds = contentView()->bounds();
    if (presenter) {
        // The list starts 300 lower and transparent, and the animation below brings it to the top
        // at full alpha.
        presenter->setFrame({bounds.x(), kMicrophoneSlideOffset, bounds.width(), bounds.height()});
        presenter->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        presenter->setAlpha(0);
        presenter->tableView()->setBackgroundColor(platform::Color::clearColor());
        std::weak_ptr<platform::ViewController> weak = shared_from_this();
        platform::View::animateWithDuration(
            0.7, 0.25, 0,
            [presenter, bounds] {
                presenter->setAlpha(1);
                presenter->setFrame({bounds.x(), 0, bounds.width(), bounds.height()});
            },
            [weak](bool finished) {
                auto self = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock());
                // If the switch is off now, the button is not shown; should it be turned on later,
                // quilloEnabledByServerStateChanged calls revealButton itself.
                if (self && finished && microphonePageDefaults().boolForKey(VQDQuilloManager::kEnabledByServerKey))
                    self->revealButton();
            });
    }
    const auto attributes = pageController()->pageAttributes();
    navBar_->titleLabel()->setText(attributes ? attributes->pageTitle().value_or("") : "");
    navBar_->titleLabel()->sizeToFit();
    const double halfContent = presenter ? presenter->tableView()->contentSize().height * 0.5 : 0;
    // Short means that the list cannot scroll by half its own height. With 600 visible, a content
    // of 1000 scrolls by 400 at most, less than its half of 500, and is short; a content of 1400
    // scrolls by 800, more than 700, and is not. scrollViewDidScroll picks its fading distance by
    // this.
    isShortContent_ = halfContent < bounds.height();
}

void VQUGenericWithMicrophonePageViewController::revealButton() {
    // The button must be in the bar and laid out before the fade, as the halo's place is later
    // worked out from the button's superview.
    navBar_->setRightButton(okQuilloButton());
    layoutBar();
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    auto button = okQuilloButton_;
    platform::View::animateWithDuration(
        kMicrophoneRevealDuration, [button] { button->setAlpha(1); },
        [weak](bool finished) {
            auto self = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock());
            if (!self || !finished) return;
            const auto& halo = self->okQuilloBarButtonHaloImageView();
            // Below the bar in the page's content view, so the ring lies behind the button and
            // does not take part in the bar's layout.
            self->contentView()->insertSubviewBelow(halo, self->navBar_);
            if (const auto& right = self->navBar_->rightButton(); right && right->superview()) {
                // The button's centre is in its own superview's coordinates and the halo lives in
                // the content view, hence the conversion.
                auto centre = right->superview()->convertPointToView(right->center(), self->contentView().get());
                halo->setCenter({centre.x, centre.y - 2});
            }
            platform::View::animateWithDuration(
                kMicrophoneRevealDuration, [halo] { halo->setAlpha(1); },
                [weak](bool haloFinished) {
                    auto page = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock());
                    if (!page || !haloFinished) return;
                    // Both checks run in this order, and the first may clear tutorialToShow_
                    // before the second reads it.
                    page->showBlockingTutorialIfNeeded();
                    page->showTextTutorialIfNeeded();
                });
        });
}

void VQUGenericWithMicrophonePageViewController::quilloEnabledByServerStateChanged() {
    if (microphonePageDefaults().boolForKey(VQDQuilloManager::kEnabledByServerKey)) {
        revealButton();
        return;
    }
    // Button and halo leave the screen but stay in their members, so a later switch-on shows the
    // same objects again.
    if (navBar_) navBar_->setRightButton(nullptr);
    if (okQuilloBarButtonHaloImageView_) okQuilloBarButtonHaloImageView_->removeFromSuperview();
}

void VQUGenericWithMicrophonePageViewController::okQuilloButtonTapped() {
    // A starter that has been set replaces the manager entirely; the button goes along as the view
    // the search starts from.
    if (voiceSearchStarter_) {
        voiceSearchStarter_(okQuilloButton_);
        return;
    }
    VQDQuilloManager::sharedInstance()->startSearchFromView(okQuilloButton_, QuilloActivationType::button);
}

void VQUGenericWithMicrophonePageViewController::logTutorialEvent(const std::string& page, const std::string& element,
                                                                  const std::string& impression) const {
    VQUUiEvent event;
    event.pageName = page;
    event.uiElement = element;
    event.impression = impression;
    VQUUiEventRecorder::record(event);
}

void VQUGenericWithMicrophonePageViewController::showBlockingTutorialIfNeeded() {
    const bool shownOnce = microphonePageDefaults().boolForKey(kBlockingTutorialShownOnceKey);
    const bool named = tutorialToShow_ == kOverlayTutorialKey;
    // Named, the tutorial shows even if it was shown before. With no name it shows once ever, and
    // when another tutorial is named it gives way to that one.
    if (!named && (tutorialToShow_ || shownOnce)) return;
    auto tutorial = microphonePageTutorial(*this, kOverlayTutorialKey);
    // Leaving before the record is written means that a page without this tutorial does not use up
    // its one showing.
    if (!tutorial) return;
    logTutorialEvent(kMicrophoneTutorialOverlayPage, "quillonetStart", "display");
    logTutorialEvent(kMicrophoneTutorialOverlayPage, "tutorialButton", "display");
    // The name is used up here, so another reveal of the button does not open the tutorial again.
    tutorialToShow_.reset();
    microphonePageDefaults().setBool(true, kBlockingTutorialShownOnceKey);
    (void)microphonePageDefaults().synchronize();

    const auto& button = okQuilloButton();
    // The bar starts at the content view's origin, so the point is the same in both. The circle
    // takes the halo's shift of 2 upwards and so surrounds the same spot.
    auto centre =
        button->superview() ? button->superview()->convertPointToView(button->center(), navBar_.get()) : button->center();
    auto callout = std::make_shared<VQUTutorialCalloutCircle>(platform::Point{centre.x, centre.y - 2}, 24);
    const auto& label = callout->tutorialTextLabel();
    // The title's plain runs take the label's font: the base font, as its bold runs are.
    const auto titleFont = platform::Font::fontWithName("HelveticaNeue-Medium", 26);
    label->setFont(titleFont);
    label->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(tutorial->title().value_or(""), titleFont));
    label->setTextColor(tutorial->titleColor() ? tutorial->titleColor() : platform::Color::whiteColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    callout->setLabelHorizontalAlignment(VQUTutorialCalloutShape::VQUCalloutLabelHorizontalAlignment::center);
    callout->setLabelPadding({0, 0, 0, 16});
    callout->setArrowLength(82);
    callout->setStrokeColor(microphonePageHexColor("fb6134"));

    auto window = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    auto windowView = window ? window->windowView() : nullptr;
    // Covers the whole window where there is one and the page's content otherwise; show below
    // makes the same choice for the parent.
    const platform::Rect frame = windowView ? windowView->bounds() : contentView()->bounds();
    okQuilloBlockingTutorial_ = VQUCalloutTutorial::create({callout}, frame);
    // A tap beside the callout does nothing, so the way out this page offers is the button made in
    // addSubViews.
    okQuilloBlockingTutorial_->setDismissCalloutWhenTappedOnBackground(false);
    okQuilloBlockingTutorial_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.9));
    // Set before show, so that addSubViews and calloutLabelsLaidOut are answered by this page
    // while the overlay is put together.
    okQuilloBlockingTutorial_->setDelegate(std::dynamic_pointer_cast<VQUCalloutTutorialDelegate>(shared_from_this()));
    okQuilloBlockingTutorial_->show(windowView ? windowView : contentView(), std::string(kBlockingTutorialShownOnceKey), nullptr);
}

std::optional<std::vector<platform::ViewPtr>>
VQUGenericWithMicrophonePageViewController::addSubViews(VQUCalloutTutorial& overlay) {
    auto tutorial = microphonePageTutorial(*this, kOverlayTutorialKey);
    if (!tutorial) return std::nullopt;
    const double width = overlay.bounds().width();
    const double height = overlay.bounds().height();
    auto cta = std::make_shared<platform::Button>();
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    cta->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<VQUGenericWithMicrophonePageViewController>(weak.lock()))
                self->ctaButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    const auto titleColor = tutorial->ctaColor() ? tutorial->ctaColor() : microphonePageHexColor("fb6134");
    // The bare padding, kept when the tutorial has no button text. With a text of 100 by 20 the
    // button becomes 164 by 52.
    platform::Size size{64, 32};
    if (tutorial->ctaText()) {
        const auto title = vq_attributedStringFromSimpleHTMLWithBaseFont(
            *tutorial->ctaText(), platform::Font::fontWithName("HelveticaNeue-Medium", 16));
        cta->setAttributedTitle(title, platform::ControlStateNormal);
        // Runs of the title without a font of their own are measured in this one, the same font
        // the title was built with, so the size fits what is drawn.
        platform::TextAttributes base;
        base.font = platform::Font::fontWithName("HelveticaNeue-Medium", 16);
        const auto fitted = VQFDrawing::calculateSizeForMultilineDrawing(title.withDefaults(base), width - 16);
        size = {fitted.width + 64, fitted.height + 32};
    }
    cta->setTitleColor(titleColor, platform::ControlStateNormal);
    // Centred, with its lower edge 81 above the overlay's: in an overlay of 320 by 568 a 164 by 52
    // button goes to x 78 and y 435. Half its height as corner radius then gives round ends.
    cta->setFrame({(width - size.width) / 2, height - 81 - size.height, size.width, size.height});
    cta->setBorderWidth(1);
    cta->setBorderColor(titleColor);
    cta->setCornerRadius(size.height / 2);
    overlay.addSubview(cta);
    if (tutorial->subtitle()) {
        const auto subtitleFont = platform::Font::fontWithName("HelveticaNeue-Light", 16);
        auto subtitle = vq_attributedStringFromSimpleHTMLWithBaseFont(*tutorial->subtitle(), subtitleFont);
        if (!subtitle.empty()) {
            auto label = std::make_shared<platform::Label>();
            label->setFont(subtitleFont);
            label->setTag(kMicrophoneSubtitleTag);
            label->setTextAlignment(platform::TextAlignment::Center);
            label->setNumberOfLines(0);
            label->setAttributedText(subtitle);
            label->setTextColor(tutorial->subtitleColor() ? tutorial->subtitleColor() : platform::Color::whiteColor());
            // Added without a frame, because its place depends on the callout's text;
            // calloutLabelsLaidOut sets it once that text is laid out.
            overlay.addSubview(label);
        }
    }
    return std::vector<platform::ViewPtr>{cta};
}

void VQUGenericWithMicrophonePageViewController::calloutLabelsLaidOut(VQUCalloutTutorial& overlay) {
    if (overlay.callouts().empty()) return;
    const auto calloutFrame = overlay.callouts().front()->tutorialTextLabel()->frame();
    // Null when the tutorial has no subtitle, or an empty one, and then there is nothing to place.
    auto label = std::dynamic_pointer_cast<platform::Label>(overlay.viewWithTag(kMicrophoneSubtitleTag));
    if (!label) return;
    const double width = overlay.bounds().width();
    // Leaves at least 16 free on either side: at a width of 320 the text may take 288, and one
    // that takes 200 is centred at x 60, 32 below the callout's text.
    const auto fitted = label->sizeThatFits({width - 32, 1000});
    label->setFrame({(width - fitted.width) / 2, calloutFrame.maxY() + 32, fitted.width, fitted.height});
}

void VQUGenericWithMicrophonePageViewController::ctaButtonTapped() {
    // The local copy keeps the overlay alive through dismiss, since dismissed may reset the member
    // while that call is still running.
    if (auto overlay = okQuilloBlockingTutorial_) {
        VQUCalloutTutorial::setPlayerTutorialShowing(false);
        overlay->dismiss(nullptr);
    }
    logTutorialEvent(kMicrophoneTutorialOverlayPage, "tutorialButton", "tap");
}

void VQUGenericWithMicrophonePageViewController::dismissed(VQUCalloutTutorial& overlay) {
    // The comparison keeps the end of an earlier overlay from clearing a newer one.
    if (okQuilloBlockingTutorial_.get() == &overlay) okQuilloBlockingTutorial_.reset();
}

// A frequency of 0 is never due by count (it would divide by zero); naming it still shows it.
void VQUGenericWithMicrophonePageViewController::showTextTutorialIfNeeded() {
    auto tutorial = microphonePageTutorial(*this, kTextTutorialKey);
    // Without a frequency the tutorial does not show at all, not even when it is named.
    if (!tutorial || !tutorial->frequency()) return;
    // A negative stored count is raised to 0 first, as the cast to unsigned would turn it into a
    // huge number.
    const auto count =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, microphonePageDefaults().integerForKey(kShownCountKey)));
    const auto frequency = *tutorial->frequency();
    // With a frequency of 5 the tutorial is due at counts 5, 10 and so on; a count of 0 also
    // divides evenly.
    const bool due = frequency != 0 && count % frequency == 0;
    if (!due && tutorialToShow_ != kTextTutorialKey) return;
    tutorialToShow_.reset();
    const auto textColor = tutorial->titleColor() ? tutorial->titleColor() : microphonePageHexColor("151515");
    const auto boxColor =
        tutorial->backgroundColor() ? tutorial->backgroundColor() : VQUIAppearanceFactory::tutorialTextBackgroundColor();
    const auto& button = okQuilloButton();
    auto window = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    auto windowView = window ? window->windowView() : nullptr;
    // The arrow is placed in the window's coordinates, which needs both the window's view and a
    // button that sits in a view tree.
    if (!button->superview() || !window || !windowView) return;
    auto message = VQUOverlayTutorialMessageViewWithArrow::create({});
    message->setArrowLength(14);
    message->setArrowDirection(0);
    const auto centre = button->superview()->convertPointToView(button->center(), windowView.get());
    // Aims 17 below the button's centre, so the arrow's tip meets the lower part of a button 44
    // high and the message hangs beneath it.
    message->setArrowPointsTo({centre.x, centre.y + 17});
    message->setArrowMessageBoxAlignment(3);
    message->setMessageTextOffsetFromArrow(15);
    message->messageText()->setTextColor(textColor);
    message->messageText()->setBackgroundColor(boxColor);
    message->messageText()->setFont(VQUIAppearanceFactory::homePageTutorialTextFont());
    message->messageText()->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(
        tutorial->title().value_or(""), platform::Font::fontWithName("HelveticaNeue-CondensedBold", 20)));
    auto overlay = std::make_shared<VQUWindowViewControllerOverlay>(
        std::vector<std::shared_ptr<VQUOverlayItem>>{VQUOverlayItem::itemWithView(message)},
        std::weak_ptr<VQUWindowViewControllerOverlayDelegate>{}, 2);
    // An overlay controller, so the window applies the overlay's rule to touches: one outside the
    // bubble dismisses it and reaches the page below, instead of the window taking every touch.
    textTutorialOverlay_ = std::make_shared<VQUWindowOverlayController>(std::move(overlay));
    window->presentOverlay(textTutorialOverlay_, true, std::string(kShownCountKey), nullptr);
    logTutorialEvent("play_landing_page", "quillonetTutorial", "display");
}

void VQUGenericWithMicrophonePageViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    // Runs from 0 at the top to 1 once the list has moved by the bar's height: with a bar of 64,
    // an offset of 32 gives 0.5, so bar, title and halo are all half visible. Pulling the list
    // down gives a negative offset, which the clamp holds at 0.
    const double t = std::clamp(y / barHeight(), 0.0, 1.0);
    navBar_->setBackgroundColor(VQUIAppearanceFactory::navigationBarOpaqueTintColor()->colorWithAlphaComponent(t));
    navBar_->titleLabel()->setAlpha(t);
    // The halo fades out as the bar turns opaque, the reverse of the title.
    if (okQuilloBarButtonHaloImageView_) okQuilloBarButtonHaloImageView_->setAlpha(1 - t);
    const double contentHeight = scrollView.contentSize().height;
    const double visibleHeight = contentView()->bounds().height();
    // Content that fits leaves the background as it is; past this test the distance below is above
    // 0 in both cases, so the division holds.
    if (contentHeight <= visibleHeight) return;
    // A short list reaches full black at the end of its scroll, which lies before half its height;
    // a longer one reaches it at the half. With 1400 of content and 600 visible the distance is
    // 700, and an offset of 350 gives half black.
    const double d = isShortContent_ ? contentHeight - visibleHeight : contentHeight * 0.5;
    darkBackgroundView_->setBackgroundColor(platform::Color::colorWithWhite(0, std::clamp(y / d, 0.0, 1.0)));
}
