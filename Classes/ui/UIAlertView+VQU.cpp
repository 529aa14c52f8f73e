/*
 * Attaches button items to an alert as an array whose positions match the button indices, so that
 * one shared delegate can find the item for the button picked. Building an alert also puts it in a
 * tracking list, whose strong references keep it alive when the caller lets go. Dismissal runs the
 * item's action, detaches the array and ends tracking. When the application enters the background,
 * the list is walked and the alerts flagged for it are dismissed with their cancel index.
 */
#include "Classes/ui/UIAlertView+VQU.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/system/ApplicationDelegate.h"

#include <algorithm>

using namespace platform;

namespace {

const char* const kVQUButtonArrayAssociationKey = "kVQUButtonArrayAssociationKey";
const char* const kVQUDismissesAssociationKey = "kVQUDismissesAssociationKey";

using Items = std::vector<std::shared_ptr<VQUButtonItem>>;

// The delegate every block-based alert is given: it runs the picked item's action.
class VQUBlockAlertDelegate : public AlertViewDelegate {
public:
    void alertViewDidDismissWithButtonIndex(AlertView& alert, long index) override;
};

// Shared by all alerts; one delegate is enough because it keeps no state and finds the items
// through the alert it is handed.
struct Tracking {
    std::vector<std::shared_ptr<AlertView>> alerts;
    std::shared_ptr<VQUBlockAlertDelegate> delegate = std::make_shared<VQUBlockAlertDelegate>();
    ObserverToken backgroundObserver;
};

Tracking& tracking() {
    // Never destroyed, so it can still be used while other statics are torn down.
    static auto* t = new Tracking;
    return *t;
}

void resetTracking() {
    tracking().alerts.clear();
    // With the token empty, the next beginTrackingView_vqf observes again.
    tracking().backgroundObserver = {};
}
[[maybe_unused]] const bool registered = ResetRegistry::add(&resetTracking);

std::shared_ptr<Items> itemsOf(const AlertView& alert) {
    return std::static_pointer_cast<Items>(alert.attachedObject(kVQUButtonArrayAssociationKey));
}

void applicationDidEnterBackground() {
    // A dismissal can lead to endTrackingView_vqf, which erases from the live list and would upset
    // a walk over it.
    auto copy = tracking().alerts;
    for (const auto& alert : copy)
        if (dismissesWithCancelWhenBackgrounded_vqu(*alert))
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
}

void VQUBlockAlertDelegate::alertViewDidDismissWithButtonIndex(AlertView& alert, long index) {
    // This reference keeps the array alive while an action runs, whatever the action does to the
    // alert.
    std::shared_ptr<Items> items = itemsOf(alert);
    if (!items) return; // not block-based, or a button was handled already
    // Index -1 runs no action and leaves the items attached, yet tracking still ends.
    if (index != -1) {
        if (index >= 0 && index < long(items->size())) {
            std::shared_ptr<VQUButtonItem> item = (*items)[std::size_t(index)];
            if (item && item->action()) item->action()();
        }
        // Once detached, a later dismissal call stops at the null check and cannot run the action
        // again.
        alert.setAttachedObject(kVQUButtonArrayAssociationKey, nullptr);
    }
    endTrackingView_vqf(alert);
}

} // namespace

std::shared_ptr<AlertView> initWithTitle_vqu(const std::string& title, const std::string& message,
                                             std::shared_ptr<VQUButtonItem> cancelButtonItem, const Items& otherButtonItems) {
    const std::string cancelTitle = cancelButtonItem ? cancelButtonItem->label() : std::string();
    auto alert = std::make_shared<AlertView>(title, message, tracking().delegate, cancelButtonItem ? &cancelTitle : nullptr,
                                             std::vector<std::string>{});
    auto items = std::make_shared<Items>();
    for (const auto& item : otherButtonItems) {
        if (!item) break;
        items->push_back(item);
    }
    for (const auto& item : *items) alert->addButtonWithTitle(item->label());
    // Inserted after the loop because the constructor already got the cancel title; earlier, it
    // would be added as a second button. Cancel C with A and B gives C, A, B at 0, 1, 2.
    if (cancelButtonItem) items->insert(items->begin(), cancelButtonItem);
    alert->setAttachedObject(kVQUButtonArrayAssociationKey, items);
    alert->setAttachedValue(kVQUDismissesAssociationKey, Value(true));
    alert->setDelegate(tracking().delegate);
    beginTrackingView_vqf(*alert);
    return alert;
}

long addButtonItem_vqu(AlertView& alert, std::shared_ptr<VQUButtonItem> item) {
    long index = alert.addButtonWithTitle(item ? item->label() : std::string());
    std::shared_ptr<Items> items = itemsOf(alert);
    if (!items) {
        items = std::make_shared<Items>();
        alert.setAttachedObject(kVQUButtonArrayAssociationKey, items);
    }
    // A null item is stored too, so that later positions still match their buttons; the delegate
    // skips it.
    items->push_back(std::move(item));
    return index;
}

bool dismissesWithCancelWhenBackgrounded_vqu(const AlertView& alert) {
    const Value& flag = alert.attachedValue(kVQUDismissesAssociationKey);
    // A value that is not a boolean counts as no.
    return flag.isBool() && flag.boolValue();
}

void setDismissesWithCancelWhenBackgrounded_vqu(AlertView& alert, bool value) {
    alert.setAttachedValue(kVQUDismissesAssociationKey, Value(value));
}

void beginTrackingView_vqf(AlertView& alert) {
    Tracking& t = tracking();
    // One observation serves every tracked alert: the walk covers the whole list anyway.
    if (!t.backgroundObserver)
        t.backgroundObserver = NotificationCenter::defaultCenter().addObserver(
            UIApplicationDidEnterBackgroundNotification, nullptr, [](const Notification&) { applicationDidEnterBackground(); });
    // The alert must already be owned by a shared_ptr, or shared_from_this throws.
    auto self = alert.shared_from_this();
    // Tracking an alert twice leaves one entry, so one erase is enough.
    if (std::find(t.alerts.begin(), t.alerts.end(), self) == t.alerts.end()) t.alerts.push_back(self);
}

void endTrackingView_vqf(AlertView& alert) {
    // Taken before the erase, which may drop the last reference held elsewhere.
    auto self = alert.shared_from_this();
    // Alive until the end of this turn of the event loop: the caller may be inside the alert.
    DispatchQueue::main()->async([self] {});
    std::erase(tracking().alerts, self);
}

std::vector<std::shared_ptr<AlertView>> trackedAlerts_vqu() { return tracking().alerts; }
