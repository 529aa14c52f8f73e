/*
 * Builds three permission rows, keeps each row's switch picture in step with its stored choice,
 * then asks for the chosen permissions one after another. loadView makes the views, viewDidLoad
 * fills them and ties each row to its request, and viewDidAppear fades them in. The main button
 * copies the chosen rows into a queue; requestNextPermission takes the front one and is called
 * again by that request's completion, until an empty queue closes the page. The chain moves only
 * through these completions, so the request methods run them after a refusal as well as after a
 * grant.
 */
#include "Classes/settings/VQUPermissionsAlertViewController.h"

#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PRVLocationManagerRequest.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQSession.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/PermissionPrescreenAlertViewController.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/Bundle.h"
#include "platform/system/UserNotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeLayer.h"

#include <string>

namespace {

std::string prescreenText(const std::string& key) { return platform::Bundle::mainBundle()->localizedString(key, ""); }

} // namespace

VQUPermissionsAlertViewController::VQUPermissionsAlertViewController() = default;

VQUPermissionsAlertViewController::~VQUPermissionsAlertViewController() = default;

// Traces a closed rectangle with corners rounded by 4 points, clockwise from just right of the top
// left corner. Each curve uses the true corner as its control point. For the 345 by 48 button the
// top edge runs from (4, 0) to (341, 0), then bends to (345, 4). A side shorter than 8 would make
// the straight edges run backwards.
std::shared_ptr<platform::ShapeLayer> VQUPermissionsAlertViewController::buttonBorder(platform::Size size) {
    const double w = size.width, h = size.height;
    platform::BezierPath path;
    path.moveTo({4, 0});
    path.addLineTo({w - 4, 0});
    path.addQuadCurveTo({w, 4}, {w, 0});
    path.addLineTo({w, h - 4});
    path.addQuadCurveTo({w - 4, h}, {w, h});
    path.addLineTo({4, h});
    path.addQuadCurveTo({0, h - 4}, {0, h});
    path.addLineTo({0, 4});
    path.addQuadCurveTo({4, 0}, {0, 0});
    path.closePath();
    auto layer = std::make_shared<platform::ShapeLayer>();
    layer->setPath(path);
    return layer;
}

void VQUPermissionsAlertViewController::loadView() {
    // Every frame below is worked out from this 375 by 667 design size; the real size comes later
    // through the root's flexible width and height.
    const platform::Rect screen{0, 0, 375, 667};
    auto root = std::make_shared<platform::View>(screen);
    root->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    root->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    illustration_ = std::make_shared<platform::ImageView>(platform::Rect{0, 0, screen.width(), 150});
    illustration_->setImage(platform::Image::imageNamed("varnello-permissions-illustration"));
    illustration_->setContentMode(platform::ContentMode::ScaleAspectFit);
    header_ = std::make_shared<platform::Label>(platform::Rect{12, 160, screen.width() - 24, 56});
    header_->setFont(platform::Font::boldSystemFontOfSize(22));
    header_->setTextColor(platform::Color::whiteColor());
    header_->setTextAlignment(platform::TextAlignment::Center);
    header_->setNumberOfLines(2);
    contentView_ = std::make_shared<platform::View>(platform::Rect{0, 230, screen.width(), 330});
    for (long i = 0; i < 3; ++i) {
        // Rows start at 0, 104 and 208 and are 100 high, which leaves a gap of 4; the last one
        // ends at 308, inside the 330 high content view.
        const double top = i * 104.0;
        auto icon = std::make_shared<platform::ImageView>(platform::Rect{20, top + 8, 40, 40});
        icon->setContentMode(platform::ContentMode::ScaleAspectFit);
        auto title = std::make_shared<platform::Label>(platform::Rect{72, top, screen.width() - 144, 24});
        title->setFont(platform::Font::boldSystemFontOfSize(16));
        title->setTextColor(platform::Color::whiteColor());
        auto description = std::make_shared<platform::Label>(platform::Rect{72, top + 26, 217, 72});
        description->setFont(platform::Font::systemFontOfSize(13));
        description->setTextColor(platform::Color::colorWithWhite(0.7, 1));
        description->setNumberOfLines(0);
        auto toggle = std::make_shared<platform::ImageView>(platform::Rect{screen.width() - 62, top + 12, 42, 26});
        toggle->setImage(platform::Image::imageNamed("varnello-permission-switch-off"));
        toggle->setHighlightedImage(platform::Image::imageNamed("varnello-permission-switch-on"));
        auto area = std::make_shared<platform::Button>(platform::Rect{0, top, screen.width(), 100}, platform::ButtonType::Custom);
        // The tag carries the row number to permissionTap, where it indexes both switches_ and
        // permissionRequests_.
        area->setTag(i);
        // The button goes in last so that it lies over the whole row, and a touch on the icon, the
        // texts or the switch picture reaches it.
        for (const platform::ViewPtr& view : {platform::ViewPtr(icon), platform::ViewPtr(title), platform::ViewPtr(description),
                                              platform::ViewPtr(toggle), platform::ViewPtr(area)})
            contentView_->addSubview(view);
        // The five vectors grow together, so one index means the same row in each of them.
        icons_.push_back(icon);
        titles_.push_back(title);
        descriptions_.push_back(description);
        switches_.push_back(toggle);
        rowButtons_.push_back(area);
    }
    button_ = std::make_shared<platform::Button>(
        platform::Rect{kButtonPadding / 2, screen.height() - 80, screen.width() - kButtonPadding, 48},
        platform::ButtonType::Custom);
    button_->setBackgroundColor(VQUIAppearanceFactory::globalTintColor());
    button_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    for (const platform::ViewPtr& view :
         {platform::ViewPtr(illustration_), platform::ViewPtr(header_), contentView_, platform::ViewPtr(button_)})
        root->addSubview(view);
    setView(root);
}

void VQUPermissionsAlertViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The closures below are kept by the page itself or by its views and the notification center,
    // so they hold it weakly; a strong pointer would make a cycle. shared_from_this needs the page
    // to be owned by a shared_ptr already.
    std::weak_ptr<VQUPermissionsAlertViewController> weak =
        std::static_pointer_cast<VQUPermissionsAlertViewController>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    becomeActiveObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->applicationDidBecomeActive();
                                                            }));
    // Turns a request method into a closure that fits VQUPermissionRequest::request. If the page
    // is gone by the time it is called, the completion is dropped and nothing further is asked.
    const auto asker = [weak](void (VQUPermissionsAlertViewController::*method)(std::function<void()>)) {
        return [weak, method](std::function<void()> completion) {
            if (auto self = weak.lock()) ((*self).*method)(std::move(completion));
        };
    };
    // The order matters: the microphone must stay first, because requestAvailablePermissions
    // queues index 0 whatever its switch says. There may be no more entries than the three rows
    // made in loadView, since the loop below indexes the row views by entry.
    permissionRequests_ = {
        {platform::Image::imageNamed("varnello-mic-icon"), prescreenText("microphonePermissionTitle"),
         prescreenText("microphonePermissionDescription"), true,
         asker(&VQUPermissionsAlertViewController::requestMicrophonePermission)},
        {platform::Image::imageNamed("varnello-pushnotifications-icon"), prescreenText("notificationsPermissionTitle"),
         prescreenText("notificationsPermissionDescription"), true,
         asker(&VQUPermissionsAlertViewController::requestNotificationPermission)},
        {platform::Image::imageNamed("varnello-location-permissions-icon"), prescreenText("locationPermissionTitle"),
         prescreenText("locationPermissionDescription"), true,
         asker(&VQUPermissionsAlertViewController::requestLocationPermission)},
    };
    for (std::size_t i = 0; i < permissionRequests_.size(); ++i) {
        icons_[i]->setImage(permissionRequests_[i].icon);
        titles_[i]->setText(permissionRequests_[i].title.value_or(""));
        descriptions_[i]->setText(permissionRequests_[i].description.value_or(""));
        // Matches the true given to each entry above; permissionTap flips the two together and
        // relies on them starting equal.
        switches_[i]->setHighlighted(true);
        rowButtons_[i]->addTarget(
            this,
            [weak](platform::Control& sender) {
                if (auto self = weak.lock()) self->permissionTap(sender.tag());
            },
            platform::ControlEventTouchUpInside);
    }
    std::string title = prescreenText("permissionsPopupTitle");
    // Removes spaces before a colon, searching from the start after each change so that runs of
    // spaces go too: "Title  :" becomes "Title :" and then "Title:". Each pass shortens the text
    // by one character, so the loop ends.
    for (auto at = title.find(" :"); at != std::string::npos; at = title.find(" :")) title.replace(at, 2, ":");
    header_->setText(title);
    // Hidden here so that viewDidAppear has something to fade in.
    for (const platform::ViewPtr& view :
         {contentView_, platform::ViewPtr(header_), platform::ViewPtr(button_), platform::ViewPtr(illustration_)})
        view->setAlpha(0);
    button_->setTitle(prescreenText("accountCarouselSlide4TitleStringKey"), platform::ControlStateNormal);
    button_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->requestAvailablePermissions();
        },
        platform::ControlEventTouchUpInside);
}

void VQUPermissionsAlertViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // The mask is cut from the button's bounds at this moment, after the view has appeared, rather
    // than from the design size in loadView. A later change of the button's size would need a new
    // mask.
    button_->setMaskLayer(buttonBorder(button_->bounds().size));
    for (const platform::ViewPtr& view :
         {contentView_, platform::ViewPtr(header_), platform::ViewPtr(button_), platform::ViewPtr(illustration_)})
        platform::View::animateWithDuration(4.0 / 15, 2.0 / 15, 0, [view] { view->setAlpha(1); });
}

void VQUPermissionsAlertViewController::permissionTap(long row) {
    // Tags come from loadView, but the method is public, so a row outside the list is ignored.
    if (row < 0 || row >= static_cast<long>(permissionRequests_.size())) return;
    auto& toggle = switches_[static_cast<std::size_t>(row)];
    toggle->setHighlighted(!toggle->isHighlighted());
    auto& request = permissionRequests_[static_cast<std::size_t>(row)];
    // An unset choice counts as off, so the first flip turns it on. Only the row's entry changes:
    // the queue holds copies, and a tap made after the asking has begun does not alter what will
    // be asked.
    request.available = !request.available.value_or(false);
}

void VQUPermissionsAlertViewController::requestAvailablePermissions() {
    // A second run would append the same rows to the queue again and start a second chain beside
    // the first.
    if (asking_) return;
    asking_ = true;
    button_->setEnabled(false);
    // The microphone is queued even when switched off, the others only when on. With the
    // microphone and location on and notifications off, the queue is microphone, location. With
    // all three off it still holds the microphone, which leads to the alert below.
    for (std::size_t i = 0; i < permissionRequests_.size(); ++i)
        if (i == 0 || permissionRequests_[i].available.value_or(false)) permissionsToRequest_.push_back(permissionRequests_[i]);
    // The front entry is the microphone, so this is true exactly when the user switched it off.
    // The alert then explains itself first, and the chain starts from its dismissal.
    if (!permissionsToRequest_.empty() && !permissionsToRequest_.front().available.value_or(false)) {
        // Starts the chain when the alert goes away, whichever button index is reported. It holds
        // the page weakly, so an alert that outlives the page does nothing.
        class ReconsiderDelegate : public platform::AlertViewDelegate {
        public:
            explicit ReconsiderDelegate(std::weak_ptr<VQUPermissionsAlertViewController> page) : page_(std::move(page)) {}
            void alertViewDidDismissWithButtonIndex(platform::AlertView&, long) override {
                if (auto page = page_.lock()) page->requestNextPermission();
            }

        private:
            std::weak_ptr<VQUPermissionsAlertViewController> page_;
        };
        auto delegate =
            std::make_shared<ReconsiderDelegate>(std::static_pointer_cast<VQUPermissionsAlertViewController>(shared_from_this()));
        const std::string ok = prescreenText("generalOKButtonTitleStringKey");
        auto alert =
            std::make_shared<platform::AlertView>(prescreenText("microphoneAlertRequestReconsideringTitle"),
                                                  prescreenText("microphoneAlertRequestReconsideringMessage"), delegate, &ok);
        // The local pointer ends with this function, so the delegate is attached to the alert to
        // be there when the dismissal is reported.
        alert->setAttachedObject("reconsiderDelegate", delegate);
        alert->show();
        // Going on from here would put the system's question up together with the alert.
        return;
    }
    requestNextPermission();
}

void VQUPermissionsAlertViewController::requestNextPermission() {
    if (permissionsToRequest_.empty()) {
        // The launch screen is let go in the completion, after this page's dismissal, and only if
        // there is an app delegate.
        dismissViewControllerAnimated(true, [] {
            if (auto app = PeravoAppDelegate::sharedInstance()) app->dismissLaunchScreen();
        });
        return;
    }
    // A copy, because the erase below destroys the queued entry while its request is still to be
    // called.
    auto next = permissionsToRequest_.front();
    permissionsToRequest_.erase(permissionsToRequest_.begin());
    std::weak_ptr<VQUPermissionsAlertViewController> weak =
        std::static_pointer_cast<VQUPermissionsAlertViewController>(shared_from_this());
    // The request may complete at once, as the location one does when already answered, so this
    // method can be entered again before it returns. The queue has been shortened by then, which
    // keeps that harmless.
    if (next.request)
        next.request([weak] {
            if (auto self = weak.lock()) self->requestNextPermission();
        });
}

void VQUPermissionsAlertViewController::applicationDidBecomeActive() {
    // Becoming active with no location request pending changes nothing.
    if (!systemPopupCompletionHandler_) return;
    // The handler is taken out and the member cleared before the call, since the handler continues
    // the chain, which may store a new one; clearing afterwards would wipe that out.
    auto handler = std::move(systemPopupCompletionHandler_);
    systemPopupCompletionHandler_ = nullptr;
    handler();
}

void VQUPermissionsAlertViewController::requestMicrophonePermission(std::function<void()> completion) {
    platform::AudioSession::sharedInstance().requestRecordPermission([completion = std::move(completion)](bool granted) {
        // The system may answer on another thread; the audio setup and the rest of the chain have
        // to run on the main one.
        platform::DispatchQueue::main()->async([completion, granted] {
            auto& defaults = platform::UserDefaults::standardUserDefaults();
            // The value stored is the answer, so a refusal writes false under this key.
            defaults.setBool(granted, kHasRequestedMicPermKey);
            (void)defaults.synchronize();
            if (granted) {
                PermissionPrescreenAlertViewController::logSystemMicrophonePermission();
                // Audio is set up only after a grant, and before the completion brings on the next
                // question.
                VQSession::sharedInstance()->audioManager()->attemptAudioSetup();
            } else {
                PermissionPrescreenAlertViewController::logSystemMicrophonePermissionDenied();
            }
            completion();
        });
    });
}

void VQUPermissionsAlertViewController::requestNotificationPermission(std::function<void()> completion) {
    auto& center = platform::UserNotificationCenter::currentNotificationCenter();
    center.requestAuthorizationWithOptions(
        platform::UserNotificationCenter::Alert | platform::UserNotificationCenter::Sound,
        [completion = std::move(completion)](bool granted, std::optional<platform::Error> error) {
            platform::DispatchQueue::main()->async([completion, granted, error] {
                // The answer is logged, not the question.
                if (granted && !error) {
                    PermissionPrescreenAlertViewController::logNotificationPermission();
                    platform::UserNotificationCenter::currentNotificationCenter().registerForRemoteNotifications();
                } else {
                    PermissionPrescreenAlertViewController::logNotificationPermissionDenied();
                }
                completion();
            });
        });
}

void VQUPermissionsAlertViewController::requestLocationPermission(std::function<void()> completion) {
    // Once the user has answered, there is nothing to ask: the chain goes on at once, and no
    // answer is logged a second time.
    if (PRVLocationManager::authorizationStatus() != PRVLocationManager::NotDetermined) {
        completion();
        return;
    }
    // The chain goes on at the request's end or the next become-active, whichever comes first.
    auto once = std::make_shared<std::function<void()>>(std::move(completion));
    // Both triggers get a copy of this closure, but the copies share one stored completion. The
    // first call empties it and later calls return, so the answer is logged and the chain advanced
    // once. Both run on the main thread, so no lock is needed.
    const auto finish = [once] {
        if (!*once) return;
        auto run = std::move(*once);
        *once = nullptr;
        // The status is read when the closure runs, not taken from the request. Anything other
        // than Authorized is logged as denied, including a question still unanswered.
        if (PRVLocationManager::authorizationStatus() == PRVLocationManager::Authorized)
            PermissionPrescreenAlertViewController::logLocationPermission();
        else
            PermissionPrescreenAlertViewController::logLocationPermissionDenied();
        run();
    };
    // Stored before the request is submitted, so that a become-active during the system's question
    // finds it. If the request ends first, the handler stays behind and does nothing when it is
    // next run.
    systemPopupCompletionHandler_ = finish;
    auto request = std::make_shared<PRVLocationManagerRequest>();
    request->setCompletionHandler([finish](PRVLocationManagerRequest&) { platform::DispatchQueue::main()->async(finish); });
    PRVLocationManager::sharedPRVLocationManager()->submitRequest(request);
}
