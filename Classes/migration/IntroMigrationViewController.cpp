/*
 * Runs the screen that waits for the data migration. Loading starts the engine and the timer for
 * the message, appearing subscribes to the engine's progress, and the finished state requests the
 * report and dismisses the screen, with the delegate told before and after. Loading has to come
 * first, because the subscription needs the engine fetched there. The report sender is shared by
 * the whole process and guarded by a mutex, so a report can still go out after the screen is gone.
 */
#include "Classes/migration/IntroMigrationViewController.h"

#include "Classes/net/VQDDataDocument.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Color.h"

#include <unicode/unistr.h>

#include <cmath>
#include <mutex>

namespace {

std::mutex senderMutex;
// A static inside the function is built on first use, so a sender can be installed at any point of
// startup. Callers hold senderMutex while they use the reference.
IntroMigrationViewController::ReportSender& reportSender() {
    static IntroMigrationViewController::ReportSender sender;
    return sender;
}

// ICU maps whole characters, where a bytewise conversion would miss or damage those beyond ASCII.
// The result can be longer than the input, as "ß" becomes "SS".
std::string uppercased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
    return out;
}

} // namespace

// Replaces the sender for reports still waiting out their delay too, since they look it up when
// they fire. An empty one drops them.
void IntroMigrationViewController::setReportSender(ReportSender sender) {
    std::lock_guard lock(senderMutex);
    reportSender() = std::move(sender);
}

// Covers a screen destroyed without having disappeared: the subscription and the timer would
// otherwise outlast it.
IntroMigrationViewController::~IntroMigrationViewController() {
    stopObserving();
    if (warningTimer_) warningTimer_->cancel();
}

void IntroMigrationViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(platform::Color::colorWithRed(0.97, 0.635, 0.121, 1));
    migrationEngine_ = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    migrationEngine_->startMigration(); // its first step runs on a later turn of the main queue

    auto label = std::make_shared<platform::Label>(platform::Rect{{0, 0}, {200, 30}});
    label->setBackgroundColor(platform::Color::clearColor());
    label->setFont(VQUIAppearanceFactory::cardSystemFontTagLabel());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setTextColor(platform::Color::blackColor());
    label->setText(uppercased(VQULocalizedString::migrationUpdatingMessage2StringKey()));
    auto container = std::make_shared<platform::View>();
    container->setBackgroundColor(platform::Color::clearColor());
    container->addSubview(label);
    root->addSubview(container);
    warningArea_ = root->frame();

    // The label is in place but transparent, so layout can position it before the timer reveals
    // it. The timer holds it weakly and does nothing once it is gone.
    label->setAlpha(0);
    warningLabel_ = label;
    std::weak_ptr<platform::Label> weakLabel = label;
    warningTimer_ = platform::DispatchQueue::main()->after(kWarningDelay, [weakLabel] {
        if (auto shown = weakLabel.lock()) shown->setAlpha(1); // at once, without animation
    });
}

// The message is measured when the screen is first laid out, in the area the screen had when it
// loaded: a launch that shows no window measures no text.
void IntroMigrationViewController::viewDidLayoutSubviews() {
    // Clearing the stored area makes this run once; later layout passes leave the message where it
    // is.
    if (!warningArea_ || !warningLabel_) return;
    const platform::Rect frame = *warningArea_;
    warningArea_.reset();
    auto container = warningLabel_->superview();
    if (!container) return;
    warningLabel_->sizeToFit();
    const double w = warningLabel_->frame().size.width;
    const double h = warningLabel_->frame().size.height;
    // In an area of 320 by 480, a label of 200 by 20 gets a container of 210 by 70 at x 55 and y
    // 480 - 60 - 70 = 350. Inside it the label sits at 5, 45.
    container->setFrame(
        platform::Rect{{std::floor(static_cast<float>((frame.size.width - (w + 10)) * 0.5f)), frame.size.height - 60 - (h + 50)},
                       {w + 10, h + 50}});
    warningLabel_->setFrame(platform::Rect{{((w + 10) - w) * 0.5, 10 + 35}, {w, h}});
}

void IntroMigrationViewController::viewWillAppear(bool) {
    // Appearing twice in a row must not subscribe twice, as only the last token is kept for
    // removal.
    if (observing_ || !migrationEngine_) return;
    // The notification center keeps the block, so a strong pointer in it would keep the screen
    // alive.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        kPRVModelMigrationEngineProgressNotification, migrationEngine_.get(), [weak](const platform::Notification& n) {
            if (auto self = std::static_pointer_cast<IntroMigrationViewController>(weak.lock()))
                self->migrationProgressChanged(n);
        });
    observing_ = true;
}

// A later appearance subscribes again, but the timer belongs to loading and is not restarted.
void IntroMigrationViewController::viewDidDisappear(bool) {
    if (warningTimer_) warningTimer_->cancel();
    warningTimer_.reset();
    stopObserving();
}

void IntroMigrationViewController::stopObserving() {
    if (!observing_) return;
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    observing_ = false;
}

void IntroMigrationViewController::migrationProgressChanged(const platform::Notification& notification) {
    auto state = notification.userInfo.find(kPRVModelMigrationEngineProgressState);
    // Progress without a state, or with one other than Finished, is ignored.
    if (state == notification.userInfo.end() || state->second.integerValue() != PRVModelMigrationEngine::Finished) return;

    // The report goes out on its own, whether or not the screen is still there.
    migrationEngine_->dataDocumentForMigrationsAfter(std::nullopt, std::nullopt, 2,
                                                     [](std::shared_ptr<VQDDataDocument> document) {
                                                         if (!document) return;
                                                         // The XML is made right away, so the delayed block
                                                         // carries only a string and needs neither the
                                                         // document nor the screen.
                                                         const std::string xml = document->xmlStringRepresentation();
                                                         platform::DispatchQueue::main()->after(kReportDelay, [xml] {
                                                             ReportSender sender;
                                                             {
                                                                 // The sender is copied under the lock and called
                                                                 // outside it, so a slow sender blocks nobody and one
                                                                 // that calls setReportSender does not deadlock.
                                                                 std::lock_guard lock(senderMutex);
                                                                 sender = reportSender();
                                                             }
                                                             if (sender) sender(xml);
                                                         });
                                                     });

    auto self = std::static_pointer_cast<IntroMigrationViewController>(shared_from_this());
    if (auto delegate = appearanceDelegate_.lock()) delegate->migrationViewControllerWillDismiss(*this);
    // Dismissal does not keep the screen alive: if it is gone by completion, the second delegate
    // call is left out. The delegate is looked up afresh, as it may have changed or died since the
    // first call.
    std::weak_ptr<IntroMigrationViewController> weak = self;
    dismissViewControllerAnimated(false, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto delegate = screen->appearanceDelegate_.lock()) delegate->migrationViewControllerDidDismiss(*screen);
    });
}
