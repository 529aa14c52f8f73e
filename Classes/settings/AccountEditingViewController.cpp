/*
 * Runs the shared behaviour of the account-editing screens: keyboard handling, busy and banner
 * overlays, picker strings, and leaving the screen. Keyboard changes, rotation and the Done button
 * all end in focusInputView, which scrolls to the current input or back to the top-left corner.
 * Delayed work is scheduled on the main run loop with the screen as its target, so the destructor
 * can cancel it; delayed pops and dismissals also hold the screen weakly. The account controllers
 * and the creator are built on first use with the screen as their delegate, which requires a
 * shared_ptr to own the screen by then.
 */
#include "Classes/settings/AccountEditingViewController.h"

#include "Classes/account/VQFacebookAccountController.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUKeyboardStateMonitor.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUSheet.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>

AccountEditingViewController::AccountEditingViewController() {
    // With no edge extended, a banner rests at the top layout guide's length; the 64-point minimum
    // in displayInfoBannerWithTitle comes into play once the top edge is extended again.
    setEdgesForExtendedLayout(RectEdgeNone);
    navigationItem().backBarButtonItem =
        std::make_shared<platform::BarButtonItem>(VQULocalizedString::localizedStringForKey("generalBackButtonTitleStringKey"),
                                                  platform::BarButtonItem::Style::Done, nullptr);
}

AccountEditingViewController::~AccountEditingViewController() {
    // Matches the target passed to schedule() by the banner, the delayed pop and the delayed
    // dismissal, so none of those still waiting fires for a destroyed screen.
    platform::RunLoop::main().cancelPerforms(this);
    fieldObservers_.clear();
    // The controllers and the creator are shared objects and may outlive the screen, so the
    // delegate is cleared on those that were made. The members are tested directly because the
    // accessors would create the missing ones and call shared_from_this() during destruction.
    if (facebookController_) facebookController_->setDelegate({});
    if (varnelloController_) varnelloController_->setDelegate({});
    if (keyboardMonitor_) keyboardMonitor_->setDelegate(nullptr);
    if (accountCreator_) accountCreator_->setDelegate({});
    pickerSheet_.reset();
}

template <typename T>
std::weak_ptr<T> AccountEditingViewController::weakSelf() {
    // shared_from_this() needs a living shared_ptr owner, so this can be called neither from the
    // constructor nor from the destructor. The result is weak so that stored handlers don't keep
    // the screen alive.
    return std::dynamic_pointer_cast<T>(shared_from_this());
}

std::shared_ptr<const platform::Image> AccountEditingViewController::editingImageForTag(long tag) {
    static const std::array<const char*, 16> names = {"ic_profile_name",
                                                      "ic_profile_name_error",
                                                      "ic_password",
                                                      "ic_password_error",
                                                      "ic_email",
                                                      "ic_email_error",
                                                      "ic_profile_zipcode",
                                                      "ic_profile_zipcode_error",
                                                      "ic_profile_age",
                                                      "ic_profile_age_error",
                                                      "ic_profile_gender",
                                                      "ic_profile_gender_error",
                                                      "ic_profile_info",
                                                      "ic_profile_info_error",
                                                      "icon-textfield-confirmed",
                                                      "ios7_chevron"};
    // Tags count from 1 and the array from 0: tag 3 gives names[2], "ic_password", and tag 4 its
    // error form. Tags 0 and 17 give null. Within 1 to 14 an odd tag is the plain icon and the
    // next even one its error form, so the order of the names must be kept.
    if (tag < 1 || tag > static_cast<long>(names.size())) return nullptr;
    return platform::Image::imageNamed(names[static_cast<std::size_t>(tag - 1)]);
}

std::shared_ptr<platform::ImageView> AccountEditingViewController::editingImageViewForTag(long tag) {
    auto view = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 34, 28});
    view->setImage(editingImageForTag(tag));
    view->setContentMode(platform::ContentMode::Center);
    view->setAutoresizingMask(platform::AutoresizingFlexibleHeight);
    // Has to follow setImage, since the size is taken from the image; it replaces the 34 × 28
    // frame set above.
    if (tag == 16) view->sizeToFit();
    return view;
}

std::shared_ptr<platform::Button> AccountEditingViewController::editingButtonForTag(long tag) {
    auto button = std::make_shared<platform::Button>(platform::Rect{0, 0, 34, 28}, platform::ButtonType::Custom);
    auto image = editingImageForTag(tag);
    button->setImage(image, platform::ControlStateNormal);
    button->setImage(image, platform::ControlStateDisabled);
    button->setAutoresizingMask(platform::AutoresizingFlexibleHeight);
    return button;
}

void AccountEditingViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    const auto& host = contentView() ? contentView() : view();
    bgImageView_ = std::make_shared<platform::ImageView>(host->bounds());
    bgImageView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    bgImageView_->setContentMode(isPad() ? platform::ContentMode::ScaleToFill : platform::ContentMode::ScaleAspectFill);
    // Aspect fill can draw past the view's edges: a 200 × 100 image in a 320 × 480 view is scaled
    // by 4.8 to 960 × 480, and clipping cuts the 320 points that overhang on either side.
    bgImageView_->setClipsToBounds(true);
    host->addSubview(bgImageView_);
    // Added after the background so that it lies in front of it. Both follow the host's size
    // through their autoresizing masks.
    scrollView_ = std::make_shared<platform::ScrollView>(host->bounds());
    scrollView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    host->addSubview(scrollView_);
}

void AccountEditingViewController::viewDidAppear(bool animated) {
    // A new monitor is made at each appearance and dropped in viewDidDisappear, so keyboard
    // changes reach the screen only between the two.
    keyboardMonitor_ = VQUKeyboardStateMonitor::keyboardMonitorWithView(contentView() ? contentView() : view());
    keyboardMonitor_->setDelegate(this);
    VQViewController::viewDidAppear(animated);
}

void AccountEditingViewController::viewDidDisappear(bool animated) {
    // The monitor holds the screen as a plain pointer, so it is detached before it is released.
    if (keyboardMonitor_) keyboardMonitor_->setDelegate(nullptr);
    keyboardMonitor_.reset();
    VQViewController::viewDidDisappear(animated);
}

void AccountEditingViewController::handleDeviceOrientationChanged(const platform::Notification&) {
    // Rotation changes the visible height, so the focused input is scrolled into view again; with
    // nothing focused the content returns to its top-left corner.
    focusInputView(firstResponder());
}

platform::ViewPtr AccountEditingViewController::firstResponder() {
    auto window = isViewLoaded() ? view()->window() : nullptr;
    auto responder = window ? window->firstResponder() : nullptr;
    const auto& host = contentView() ? contentView() : view();
    // The responder is looked up for the whole window. One outside this screen's content counts as
    // none, so focusInputView is not asked to scroll to a view it doesn't contain.
    return responder && responder->isDescendantOfView(host.get()) ? responder : nullptr;
}

void AccountEditingViewController::keyboardMonitorAdjustViewsVerticallyBy(VQUKeyboardStateMonitor&, double offset) {
    // While the flag is set, both the resize and the scroll are skipped. Offsets are relative to
    // the current height, so a change skipped here is not made up for later.
    if (ignoringKeyboardAdjustment_) return;
    if (auto scroll = scrollView()) {
        platform::Rect frame = scroll->frame();
        // A positive offset shrinks the view and a negative one gives the height back: 216 takes a
        // height of 460 to 244, and -216 restores 460.
        frame.size.height -= offset;
        scroll->setFrame(frame);
    }
    focusInputView(firstResponder());
}

void AccountEditingViewController::focusInputView(const platform::ViewPtr& input) {
    auto scroll = scrollView();
    if (!scroll) return;
    scroll->setScrollEnabled(true);
    platform::Rect frame{};
    // The input's frame is in its superview's coordinates and has to be converted to the scroll
    // view's before it is compared with the content offset.
    if (input && input->superview()) frame = input->superview()->convertRectToView(input->frame(), scroll.get());
    // Make the rectangle visible: the least move that shows it, the top-left corner for none.
    const platform::Point offset = scroll->contentOffset();
    const double visibleHeight = scroll->bounds().height();
    double y = offset.y;
    if (!input)
        y = scroll->minimumContentOffset().y;
    else if (frame.maxY() > offset.y + visibleHeight)
        y = frame.maxY() - visibleHeight;
    // Checked after the bottom edge, so the top wins when the input is taller than the visible
    // area. With 400 points visible and offset 0, an input from 450 to 490 gives y = 90; one from
    // 100 to 600 first gives 200, then 100 here.
    if (input && frame.y() < y) y = frame.y();
    // The inner max keeps the upper bound from falling below the lower one when the content is
    // shorter than the view; std::clamp is undefined for reversed bounds.
    y = std::clamp(y, scroll->minimumContentOffset().y,
                   std::max(scroll->minimumContentOffset().y, scroll->maximumContentOffset().y));
    const double x = input ? offset.x : scroll->minimumContentOffset().x;
    // Skipped when nothing would move, so no needless animation starts.
    if (y != offset.y || x != offset.x) scroll->setContentOffset({x, y}, true);
}

std::shared_ptr<platform::Toolbar> AccountEditingViewController::keyboardAccessoryView() {
    auto toolbar = std::make_shared<platform::Toolbar>(platform::Rect{0, 0, 320, 44});
    toolbar->setBarStyle(platform::BarStyle::Black);
    toolbar->setTranslucent(true);
    toolbar->setTintColor(VQUIAppearanceFactory::globalTintColor());
    toolbar->setBarTintColor(VQUIAppearanceFactory::navigationBarTintColor());
    auto weak = weakSelf<AccountEditingViewController>();
    // Builds one item. The helper borrows the weak reference, but the handler copies it, because
    // the item outlives this call. Calling through the member pointer still dispatches virtually,
    // so a subclass's override of handleKeyboardPrevious, handleKeyboardNext or handleKeyboardDone
    // is the one that runs.
    auto item = [&weak](const char* key, long tag, void (AccountEditingViewController::*handler)()) {
        auto made = std::make_shared<platform::BarButtonItem>(VQULocalizedString::localizedStringForKey(key),
                                                              platform::BarButtonItem::Style::Bordered,
                                                              [weak, handler](platform::BarButtonItem&) {
                                                                  if (auto self = weak.lock()) ((*self).*handler)();
                                                              });
        made->setTag(tag);
        return made;
    };
    toolbar->setItems(
        {item("generalPreviousButtonTitleStringKey", kPreviousItemTag, &AccountEditingViewController::handleKeyboardPrevious),
         item("generalNextButtonTitleStringKey", kNextItemTag, &AccountEditingViewController::handleKeyboardNext),
         platform::BarButtonItem::flexibleSpace(),
         item("generalDoneButtonTitleStringKey", kDoneItemTag, &AccountEditingViewController::handleKeyboardDone)});
    return toolbar;
}

void AccountEditingViewController::setKeyboardToolbarItemEnabled(const std::shared_ptr<platform::Toolbar>& toolbar, long tag,
                                                                 bool enabled) {
    // A null toolbar is ignored, and a tag that matches no item changes nothing.
    if (!toolbar) return;
    for (const auto& item : toolbar->items())
        if (item->tag() == tag) item->setEnabled(enabled);
}

void AccountEditingViewController::handleKeyboardDone() {
    // The input gives up focus first; the content then goes back to the top-left corner even if
    // nothing had focus.
    if (auto responder = firstResponder()) responder->resignFirstResponder();
    focusInputView(nullptr);
}

void AccountEditingViewController::addObserverForTextField(const std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    auto weak = weakSelf<AccountEditingViewController>();
    std::weak_ptr<platform::TextField> weakField = field;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Keyed by the field's address, so adding the same field again replaces its entry instead of
    // storing a second observer. The handler holds the field weakly, so the observation doesn't
    // prolong its life.
    fieldObservers_[field.get()] =
        platform::ScopedObserver(center, center.addObserver(platform::UITextFieldTextDidChangeNotification, field.get(),
                                                            [weak, weakField](const platform::Notification&) {
                                                                auto self = weak.lock();
                                                                auto changed = weakField.lock();
                                                                if (self && changed) self->textFieldDidChange(*changed);
                                                            }));
}

void AccountEditingViewController::showBusyViewWithTitle(const std::string& title, std::shared_ptr<const platform::Image> icon) {
    // An overlay already up keeps its title and icon; to change them, call hideBusyButtonsAndViews
    // first.
    if (busyView_) return;
    busyView_ = VQUBusyStateView::create(view()->bounds());
    busyView_->setTitle(title);
    if (icon)
        busyView_->setIcon(std::move(icon));
    else
        busyView_->progressView()->startAnimating();
    view()->addSubview(busyView_);
    if (auto navigation = std::dynamic_pointer_cast<PeravoNavigationController>(navigationController()))
        navigation->setBlockUI(true);
}

void AccountEditingViewController::hideBusyButtonsAndViews() {
    if (busyView_) {
        busyView_->progressView()->stopAnimating();
        busyView_->removeFromSuperview();
        busyView_.reset();
    }
    // Runs even without an overlay, so calling this when not busy still lifts the navigation
    // controller's block. Other kinds of navigation controller fail the cast and are left alone.
    if (auto navigation = std::dynamic_pointer_cast<PeravoNavigationController>(navigationController()))
        navigation->setBlockUI(false);
}

void AccountEditingViewController::displayInfoBannerWithTitle(const std::string& title, bool isError) {
    // Removes the previous banner at once, without sliding it out. Its pending slide-out captures
    // only that old view, so it can't disturb the new banner.
    if (bannerView_) bannerView_->removeFromSuperview();
    bannerView_.reset();
    hideBusyButtonsAndViews();
    const auto& host = contentView() ? contentView() : view();
    auto banner = std::make_shared<platform::View>();
    banner->setBackgroundColor(isError ? vqf_colorFromString("ch,f4511e") : platform::Color::colorWithRed(0.1, 0.5, 0, 0.85));
    banner->layerShadow().shadowColor = platform::Color::blackColor();
    banner->layerShadow().shadowOffset = {0, 1};
    banner->layerShadow().shadowOpacity = 0.8;
    auto label = std::make_shared<platform::Label>();
    label->setBackgroundColor(platform::Color::clearColor());
    label->setTextColor(platform::Color::whiteColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::boldSystemFontOfSize(16));
    label->setNumberOfLines(0);
    label->setText(title);
    const double width = host->bounds().width();
    // The text is wrapped within 14-point margins on both sides. At a width of 320 it gets 292
    // points; a text height of 20 makes the banner 48 high, counting 14 above and 14 below.
    const double textHeight = label->sizeThatFits({width - 28, 10000}).height;
    const double height = textHeight + 28;
    // Below the navigation bar, wherever the view lies under it: a view laid out under the
    // bar without saying so would have the banner slide in behind it.
    const double top = std::max((edgesForExtendedLayout() & RectEdgeTop) ? 64.0 : 0.0, topLayoutGuideLength());
    label->setFrame({14, 14, width - 28, textHeight});
    banner->addSubview(label);
    // Starts one banner height above its resting place: with top = 64 and height = 48 it begins at
    // y = 16 and slides down to 64.
    banner->setFrame({0, top - height, width, height});
    host->addSubview(banner);
    bannerView_ = banner;
    // Slides in, stays 2 s on the run loop's clock, slides out and goes.
    std::weak_ptr<platform::View> weak = banner;
    // Holds the banner weakly, so the wait doesn't keep a replaced banner alive. Once it has slid
    // out, the banner leaves its superview but bannerView_ still refers to it until the next call.
    auto slideOut = [weak, top, width, height] {
        platform::View::animateWithDuration(
            kBannerSlideSeconds,
            [weak, top, width, height] {
                if (auto b = weak.lock()) b->setFrame({0, top - height, width, height});
            },
            [weak](bool) {
                if (auto b = weak.lock()) b->removeFromSuperview();
            });
    };
    platform::View::animateWithDuration(
        kBannerSlideSeconds,
        [banner, top, width, height] {
            banner->setFrame({0, top, width, height});
        },
        [slideOut, this](bool) { (void)platform::RunLoop::main().schedule(kBannerShownSeconds, slideOut, 0, this); });
}

void AccountEditingViewController::popWithDelay(double seconds) {
    // Only this screen is popped, and only while it tops the stack: a pop that comes due after the
    // user moved on leaves whatever screen is there now.
    auto weak = weakSelf<AccountEditingViewController>();
    // Both conditions are tested when the pop comes due, not when it is requested. The controller
    // asked is the application's central one, not this screen's own navigationController().
    auto doPop = [weak] {
        auto self = weak.lock();
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        if (self && navigation && navigation->topViewController() == self) navigation->popViewControllerAnimated(true);
    };
    if (seconds <= 0)
        doPop();
    else
        (void)platform::RunLoop::main().schedule(seconds, doPop, 0, this);
}

void AccountEditingViewController::dismissWithDelay(double seconds) {
    // Zero or less dismisses within this call; the will-dismiss message is then sent before it
    // returns.
    if (seconds <= 0) return doDismiss();
    auto weak = weakSelf<AccountEditingViewController>();
    (void)platform::RunLoop::main().schedule(
        seconds,
        [weak] {
            if (auto self = weak.lock()) self->doDismiss();
        },
        0, this);
}

void AccountEditingViewController::doDismiss() {
    if (auto delegate = appearanceDelegate_.lock()) delegate->accountEditingViewControllerWillDismiss(*this);
    // Inside a navigation controller it is that controller that gets dismissed, otherwise the
    // screen itself.
    auto navigation = navigationController();
    auto presented = navigation ? std::static_pointer_cast<platform::ViewController>(navigation)
                                : std::static_pointer_cast<platform::ViewController>(shared_from_this());
    auto weak = weakSelf<AccountEditingViewController>();
    // The delegate is locked again here because it may have gone away during the animation.
    // Without one that hears the dismissal, the return also skips reinstating the services.
    presented->dismissViewControllerAnimated(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto delegate = self->appearanceDelegate_.lock();
        if (!delegate || !delegate->hearsDidDismiss()) return;
        delegate->accountEditingViewControllerDidDismiss(*self);
        // The flag is read after the delegate's call, so a change the delegate makes to it there
        // still counts.
        self->varnelloController()->reinstateConnectedServices(self->shouldReinstateStreaming_);
    });
}

void AccountEditingViewController::handleDismissPickerSheet() {
    // With the strings cleared, the picker's row count is already 0 while the sheet or popover
    // animates away; titleForRow answers none for a row asked for late.
    pickerStrings_.clear();
    if (pickerSheet_) pickerSheet_->dismissSheetAnimated(true);
    pickerSheet_.reset();
    if (pickerPopover_) pickerPopover_->dismissPopoverAnimated(true);
    pickerPopover_.reset();
    focusInputView(nullptr);
}

const std::shared_ptr<VQVarnelloAccountController>& AccountEditingViewController::varnelloController() {
    // Created on first use and then kept, so repeated calls return the same object. The same goes
    // for the two accessors below.
    if (!varnelloController_) {
        varnelloController_ = std::make_shared<VQVarnelloAccountController>();
        varnelloController_->setDelegate(std::dynamic_pointer_cast<VQAccountControllerDelegate>(shared_from_this()));
    }
    return varnelloController_;
}

const std::shared_ptr<VQFacebookAccountController>& AccountEditingViewController::facebookController() {
    if (!facebookController_) {
        facebookController_ = std::make_shared<VQFacebookAccountController>();
        facebookController_->setDelegate(std::dynamic_pointer_cast<VQAccountControllerDelegate>(shared_from_this()));
    }
    return facebookController_;
}

const std::shared_ptr<VQVarnelloAccountCreator>& AccountEditingViewController::accountCreator() {
    if (!accountCreator_) {
        accountCreator_ = std::make_shared<VQVarnelloAccountCreator>();
        accountCreator_->setDelegate(std::dynamic_pointer_cast<VQVarnelloAccountCreatorDelegate>(shared_from_this()));
    }
    return accountCreator_;
}

std::optional<std::string> AccountEditingViewController::titleForRow(const platform::PickerView&, long row, long) {
    // The strings can be replaced or cleared while a picker is up, so the row is checked against
    // the current list: with three strings, rows 0 to 2 have titles and row 3 has none.
    if (row < 0 || row >= static_cast<long>(pickerStrings_.size())) return std::nullopt;
    return pickerStrings_[static_cast<std::size_t>(row)];
}
