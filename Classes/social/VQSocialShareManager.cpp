/*
 * Carries a share from its start to its outcome: the starting methods record it in current_, its
 * texts are fetched unless it already holds usable ones, and then a sheet is presented or the
 * targets are posted to one after another. Auto-share uses the same fetch and post steps, adding a
 * progress entry, state reports to its handler and, if the user allows it, a place. Asynchronous
 * steps carry their own Share pointer instead of reading current_, which a later share may have
 * replaced. Fetched texts are handed over on the main queue. Sheets and toasts are reached through
 * the installed hooks, so these must be set before the first share.
 */
#include "Classes/social/VQSocialShareManager.h"

#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/net/NSError+VQ.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/social/VQSocialCopyURLManager.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialMessageManager.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLSession.h"
#include "platform/system/Geocoder.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so the hooks exist whatever the order in which
// static objects of the program are initialised.
VQSocialShareManager::Hooks& installedShareHooks() {
    static VQSocialShareManager::Hooks hooks;
    return hooks;
}

// The constant exists only so that its initialiser runs at start-up and registers the reset;
// nothing reads its value.
[[maybe_unused]] const bool kShareHooksResetRegistered = platform::ResetRegistry::add([] { installedShareHooks() = {}; });

// Gives null when no maker is installed, so each caller has to check the result.
std::shared_ptr<VQSocialNetwork> shareSecondNetwork() {
    const auto& maker = VQSocialNetworkManager::targets().secondNetwork;
    return maker ? maker() : nullptr;
}

// Compares pointers, not network types: a target counts as held only if the list has that very
// object. A null target is never held.
bool shareListHolds(const VQSocialShareManager::Targets& targets, const std::shared_ptr<VQSocialNetwork>& target) {
    return target && std::find(targets.begin(), targets.end(), target) != targets.end();
}

// Null without a global task view controller; beginShareProgress and endShareProgress then do
// nothing and the share goes on without visible progress.
std::shared_ptr<VQFTaskProgressGroup> shareProgressGroup() {
    auto global = VQUIAssistant::assistant()->globalTaskViewController();
    return global ? global->taskProgressGroup() : nullptr;
}

void logShareUiEvent(const VQSocialShareManagerLoggingInfo& info, const char* element, const platform::Dictionary* extra) {
    LOG_GAEvent_UiEvent::logPageName(platform::Value(info.pageName), platform::Value(element), platform::Value("tap"), {}, {},
                                     info.cardName ? platform::Value(*info.cardName) : platform::Value(), {}, {}, {}, {}, {}, {},
                                     {}, {}, {}, extra);
}

} // namespace

void VQSocialShareManager::setHooks(Hooks hooks) { installedShareHooks() = std::move(hooks); }
const VQSocialShareManager::Hooks& VQSocialShareManager::hooks() { return installedShareHooks(); }

std::shared_ptr<VQSocialShareManager> VQSocialShareManager::instance() {
    return platform::SharedInstance<VQSocialShareManager>::get();
}

// Callbacks still under way hold the manager weakly, so once nothing else owns it they find no
// manager and stop.
void VQSocialShareManager::resetForTesting() { platform::SharedInstance<VQSocialShareManager>::reset(); }

bool VQSocialShareManager::apiHostReachable() const {
    // An installed hook decides alone; the network centre is then not asked.
    if (hooks().isAPIHostReachable) return hooks().isAPIHostReachable();
    // No report yet counts as reachable: nothing says the host is down.
    return VQDNetworkCenter::sharedVQDNetworkCenter().defaultHostReachabilityStatus() != VQDReachabilityStatusNotReachable;
}

void VQSocialShareManager::showNetworkErrorToast() const {
    if (hooks().showToast) hooks().showToast(VQULocalizedString::accountErrorNetworkErrorTitleStringKey());
}

// The e-mail target is in this list, so a share over it skips the fetch only when its texts have
// an "email_html" section. The second network is left out when none is installed.
VQSocialShareManager::Targets VQSocialShareManager::sheetTargets() {
    Targets targets{VQSocialFacebookManager::instance()};
    if (auto second = shareSecondNetwork()) targets.push_back(second);
    targets.push_back(VQSocialEmailManager::instance());
    targets.push_back(VQSocialMessageManager::instance());
    targets.push_back(VQSocialCopyURLManager::instance());
    return targets;
}

void VQSocialShareManager::shareItem(std::shared_ptr<PeravoItem> item, std::optional<VQShareObject> shareObject, bool showOptions,
                                     VQSocialShareManagerLoggingInfo loggingInfo) {
    sequence_.checkCalledOnValidSequence();
    // A new Share is made each time, not the old one refilled, because callbacks of an earlier
    // share may still be using theirs. The initialisers are positional and follow the field order
    // of Share, so a field added in the middle means changing all three starting methods.
    current_ = std::make_shared<Share>(
        Share{std::move(item), {}, std::nullopt, std::move(shareObject), showOptions, std::move(loggingInfo), std::nullopt});
    share();
}

void VQSocialShareManager::shareChart(std::shared_ptr<PeravoItem> chart, std::string genre,
                                      std::optional<VQShareObject> shareObject, bool showOptions,
                                      VQSocialShareManagerLoggingInfo loggingInfo) {
    sequence_.checkCalledOnValidSequence();
    // The genre travels with the share because the request is built later: shareMessagesURL adds
    // it for a chart when it is not empty.
    current_ = std::make_shared<Share>(Share{std::move(chart), std::move(genre), std::nullopt, std::move(shareObject),
                                             showOptions, std::move(loggingInfo), std::nullopt});
    share();
}

void VQSocialShareManager::shareSiteID(std::string siteID, std::optional<VQShareObject> shareObject, bool showOptions,
                                       VQSocialShareManagerLoggingInfo loggingInfo) {
    sequence_.checkCalledOnValidSequence();
    // The null item is what makes shareMessagesURL fall through to the site id.
    current_ = std::make_shared<Share>(
        Share{nullptr, {}, std::move(siteID), std::move(shareObject), showOptions, std::move(loggingInfo), std::nullopt});
    share();
}

void VQSocialShareManager::shareText(const std::string& text) {
    sequence_.checkCalledOnValidSequence();
    // A share already recorded is reused, so its logging information stays and only the texts are
    // replaced.
    if (!current_) current_ = std::make_shared<Share>();
    current_->shareObject = localShareObjectForText(text);
    // Skips the reachability check in share(): the local texts have an "email_html" section, so no
    // request is needed.
    shareWithSystemShareActivity(true);
}

void VQSocialShareManager::share() {
    if (!apiHostReachable()) {
        showNetworkErrorToast();
        return;
    }
    shareWithSystemShareActivity(false);
}

void VQSocialShareManager::shareWithSystemShareActivity(bool system) {
    sequence_.checkCalledOnValidSequence();
    // Makes an empty share if none was started, so the steps below can use the pointer without a
    // check.
    auto share = current_ ? current_ : (current_ = std::make_shared<Share>());
    if (system) {
        displaySystemNativeShareActivityViewController(nullptr);
        return;
    }
    // The closure owns the share but holds the manager weakly, so an answer that comes after the
    // manager is gone is dropped.
    shareObjectForNetworks(
        share, sheetTargets(),
        [weak = std::weak_ptr(instance()), share](std::optional<platform::Error> error, std::optional<VQShareObject> object) {
            if (auto self = weak.lock()) self->shareFinishedFetching(share, false, error, std::move(object));
        });
}

void VQSocialShareManager::shareFinishedFetching(const SharePtr& share, bool, std::optional<platform::Error> error,
                                                 std::optional<VQShareObject> shareObject) {
    if (error) return; // a sheet share that cannot get its texts ends quietly
    // The texts have to be in the share before the hook runs, since the share is all the sheet
    // receives.
    share->shareObject = std::move(shareObject);
    if (hooks().presentCustomSheet) hooks().presentCustomSheet(share);
}

// Fetches the texts if needed, then shows the sheet and logs its outcome. The inner closure takes
// its own references to the share and the completion because the user may close the sheet long
// after this method has returned.
void VQSocialShareManager::displaySystemNativeShareActivityViewController(
    std::function<void(std::optional<std::string>)> completion) {
    auto share = current_ ? current_ : (current_ = std::make_shared<Share>());
    shareObjectForNetworks(share, sheetTargets(),
                           [share, completion](std::optional<platform::Error> error, std::optional<VQShareObject> object) {
                               if (error) return;
                               share->shareObject = std::move(object);
                               auto finished = [share, completion](std::optional<std::string> activityType) {
                                   std::optional<std::string> name;
                                   // A chosen activity is logged as a success and its name is
                                   // passed on; none means the sheet was cancelled, and the
                                   // completion gets no name.
                                   if (activityType) {
                                       name = logSocialNetworkStringForActivityType(*activityType);
                                       platform::Dictionary extra{{"shareSocialNetwork", platform::Value(*name)},
                                                                  {"shareSource", platform::Value("nativeSheet")}};
                                       if (!share->loggingInfo.tapSource.empty())
                                           extra["tapSource"] = platform::Value(share->loggingInfo.tapSource);
                                       logShareUiEvent(share->loggingInfo, "shareSuccess", &extra);
                                   } else {
                                       logShareUiEvent(share->loggingInfo, "shareCancel", nullptr);
                                   }
                                   // The texts last for one showing: with them cleared, showing
                                   // the same share again fetches fresh ones instead of taking the
                                   // shortcut in shareObjectForNetworks.
                                   share->shareObject.reset();
                                   if (completion) completion(name);
                               };
                               // Without a hook the share ends at once as a cancel, so the log
                               // entry and the completion still happen.
                               if (hooks().presentSystemSheet)
                                   hooks().presentSystemSheet(share, finished);
                               else
                                   finished(std::nullopt);
                           });
}

// The completion may run in two ways: directly inside this call when the texts are at hand, or
// later on the main queue after a fetch. Callers must have their state ready before they call.
void VQSocialShareManager::shareObjectForNetworks(
    const SharePtr& share, const Targets& targets,
    std::function<void(std::optional<platform::Error>, std::optional<VQShareObject>)> completion) {
    // "email_html" is required only if the e-mail target is in the list. Texts with just a
    // "twitter" section are enough for a post to the second network alone, but not for the sheet's
    // list, which has e-mail in it.
    if (share->shareObject &&
        (share->shareObject->hasSection("email_html") || !shareListHolds(targets, VQSocialEmailManager::instance()))) {
        completion(std::nullopt, share->shareObject);
        return;
    }
    // Kept in a variable because the handler needs it again to describe an HTTP failure.
    const std::string url = shareMessagesURL(*share);
    platform::URLRequest request(url);
    request.setTimeoutInterval(kShareMessagesTimeout);
    request.setMaximumDuration(kShareMessagesTimeout);
    // An answer may have at most 256 * 1024 = 262144 bytes.
    request.setMaximumResponseLength(kMaxShareMessagesAnswer);
    auto task = platform::URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request), [url, completion = std::move(completion)](const std::optional<platform::Data>& data,
                                                                      const std::optional<platform::URLResponse>& response,
                                                                      const std::optional<platform::Error>& error) {
            std::optional<platform::Error> failure;
            std::optional<VQShareObject> object;
            // -999 is Foundation's code for a cancelled request. It is turned into the social
            // network error so that callers can recognise a cancel through
            // VQSocialNetworkError::is.
            if (error && error->code == -999) {
                failure = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled);
            } else if (error) {
                failure = error;
            } else if (!response || response->statusCode != 200) {
                // No response at all is reported as status 0.
                failure = errorWithHTTPStatusCode(response ? response->statusCode : 0, url);
            } else {
                // A 200 without a body goes to the parser as empty data, so the parser's verdict
                // decides and no separate case is needed.
                auto parsed = shareObjectFromAnswer(data.value_or(platform::Data{}));
                if (parsed)
                    object = std::move(*parsed);
                else
                    failure = parsed.error();
            }
            // The completions change shares and drive the interface, which belongs to the main
            // thread, so the result is handed over there. The lambda is mutable so that the parsed
            // texts can be moved out of it.
            platform::DispatchQueue::main()->async(
                [completion, failure, object = std::move(object)]() mutable { completion(failure, std::move(object)); });
        });
    task->resume();
}

// Authorises first and posts only if that succeeds. Either way the completion gets the target's
// type with the result, which is how a chain of posts knows whose failure it is recording.
// Everything is captured by value because both steps may answer after the caller has returned.
void VQSocialShareManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& message,
                                           const std::shared_ptr<VQSocialNetwork>& target,
                                           std::function<void(int, std::optional<platform::Error>)> completion) {
    target->authorizeForShare([shareObject, message, target, completion](std::optional<platform::Error> error) {
        if (error) return completion(target->type(), error);
        target->postShareObject(shareObject, message, [target, completion](std::optional<platform::Error> postError) {
            // Only a rejected authorisation makes the target deauthorise; after other failures,
            // such as a duplicate, it keeps its authorisation. The error is passed on in both
            // cases.
            if (postError && VQSocialNetworkError::is(*postError, VQSocialNetworkError::AuthorizationRejected))
                target->deauthorize();
            completion(target->type(), postError);
        });
    });
}

namespace {

// One post to a list of targets: each target starts once the one before it has answered; the
// chain lives in the completion of the post under way.
struct SharePostChain : std::enable_shared_from_this<SharePostChain> {
    VQSocialShareManager::SharePtr share;
    VQShareObject shareObject;
    std::optional<std::string> message;
    VQSocialShareManager::Targets targets;
    // The next target to start. When it equals the number of targets, the last one has answered.
    std::size_t index = 0;
    // Has one slot per network type, so if two targets of the same type fail, the later error
    // replaces the earlier.
    VQSocialShareManager::ErrorsByType errors;
    std::function<void(VQSocialShareManager::ErrorsByType)> completion;

    // Records the answer of the target before, then starts the next; a failure does not stop the
    // chain. With two targets A and B: the first call starts A and sets index to 1, A's error is
    // stored and B starts with index 2, and B's answer finds index equal to the size, so the
    // completion gets A's error alone.
    void step(std::optional<int> type, std::optional<platform::Error> error) {
        if (type && error) errors[*type] = *error;
        if (index == targets.size()) {
            // The completion is taken out before it is called, so it cannot run twice, and what it
            // captured is released when it returns.
            if (auto done = std::exchange(completion, nullptr)) done(errors);
            return;
        }
        // The index moves on before the post begins. A target may answer inside the call, and the
        // nested step must then find the next target, not this one again.
        auto target = targets[index++];
        VQShareObject object = shareObject;
        // Snapchat is given the item itself. It goes into this step's copy, so the targets that
        // follow get the texts without it.
        if (target->type() == VQSocialNetworkTypeSnapchat) object.item = share->item;
        // Starts from the original message for each target, so text trimmed for one network is not
        // lost for the next.
        const std::string text = VQSocialShareManager::postText(*share, shareObject, message, target->type());
        // The callback's reference is what keeps the chain alive between answers, so a chain must
        // be owned by a shared_ptr before step is called.
        VQSocialShareManager::postShareObject(object, text, target,
                                              [self = shared_from_this()](int posted, std::optional<platform::Error> postError) {
                                                  self->step(posted, std::move(postError));
                                              });
    }
};

} // namespace

void VQSocialShareManager::postShareObject(const SharePtr& share, const std::optional<std::string>& message,
                                           const Targets& targets, std::function<void(ErrorsByType)> completion) {
    if (targets.empty()) return;
    auto chain = std::make_shared<SharePostChain>();
    chain->share = share;
    // The chain works from a copy of the texts taken now; a share without texts posts with an
    // empty object.
    chain->shareObject = share->shareObject.value_or(VQShareObject{});
    chain->message = message;
    chain->targets = targets;
    chain->completion = std::move(completion);
    // No type and no error: there is no answer to record yet, so this only starts the first
    // target.
    chain->step(std::nullopt, std::nullopt);
}

void VQSocialShareManager::autoshareItem(std::shared_ptr<PeravoItem> item, StateChangeHandler handler) {
    Targets targets;
    auto second = shareSecondNetwork();
    // Both the switch and an existing authorisation are required, so auto-share does not pick a
    // network that would first have to authorise.
    if (second && second->autoshareEnabled() && second->isAuthorizedForShare()) targets.push_back(second);
    // An empty list is passed on too: if the host is reachable, the share still becomes the
    // current one, but nothing is posted and no state is reported.
    autoshareItem(std::move(item), targets, std::move(handler));
}

void VQSocialShareManager::autoshareItem(std::shared_ptr<PeravoItem> item, const Targets& targets, StateChangeHandler handler) {
    sequence_.checkCalledOnValidSequence();
    if (!apiHostReachable()) {
        showNetworkErrorToast();
        return;
    }
    auto share = std::make_shared<Share>();
    share->item = std::move(item);
    // An auto-share is given no logging information of its own, so it takes over that of the share
    // before it.
    if (current_) share->loggingInfo = current_->loggingInfo;
    current_ = share;
    // At most one progress entry is made, and the second network goes before Snapchat if both are
    // listed. Other targets get none, which endShareProgress accepts.
    if (shareListHolds(targets, shareSecondNetwork()))
        beginShareProgress(share, ProgressTwitter);
    else if (std::any_of(targets.begin(), targets.end(), [](const auto& t) { return t->type() == VQSocialNetworkTypeSnapchat; }))
        beginShareProgress(share, ProgressSnapchat);
    // An empty list matched neither test above, so leaving here strands no progress entry.
    if (targets.empty()) return;
    // Wraps the handler so that the steps below can report without checking whether the caller
    // passed one.
    auto report = [handler](int state) {
        if (handler) handler(state);
    };
    // Has to come before the fetch: with texts at hand the completion runs inside the next call,
    // and an end state could otherwise be reported ahead of the beginning.
    report(AutoshareBegan);
    shareObjectForNetworks(
        share, targets,
        [weak = std::weak_ptr(instance()), share, targets, report](std::optional<platform::Error> error,
                                                                   std::optional<VQShareObject> object) {
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                // The fetch failed before any target was tried, so there are no errors by network
                // to pass and the entry shows a general failure.
                self->endShareProgress(share, StatusFailed, {});
                report(AutoshareFailed);
                return;
            }
            share->shareObject = std::move(object);
            // The place is looked up only if the user's setting allows it and Facebook or Twitter
            // is among the targets; other posts do not wait for a fix.
            const bool withPlace =
                platform::UserDefaults::standardUserDefaults().boolForKey(kLocationShareEnabledKey) &&
                std::any_of(targets.begin(), targets.end(), [](const auto& target) {
                    return target->type() == VQSocialNetworkTypeFacebook || target->type() == VQSocialNetworkTypeTwitter;
                });
            if (withPlace) {
                // After a located post the state is reported before the progress ends.
                self->lookupLocationAndShareObject(share, std::nullopt, targets, [weak, share, report](ErrorsByType errors) {
                    auto self = weak.lock();
                    if (!self) return;
                    report(errors.empty() ? AutoshareFinished : AutoshareFailed);
                    self->endShareProgress(share, errors.empty() ? StatusDone : StatusFailed, errors);
                });
                return;
            }
            // Without a place the order is reversed: the progress entry changes first and the
            // state is reported after it.
            self->postShareObject(share, std::nullopt, targets, [weak, share, report](ErrorsByType errors) {
                auto self = weak.lock();
                if (!self) return;
                if (!errors.empty()) {
                    self->endShareProgress(share, StatusFailed, errors);
                    report(AutoshareFailed);
                } else {
                    self->endShareProgress(share, StatusDone, {});
                    report(AutoshareFinished);
                }
            });
        });
}

// The coordinates are always written, while names are optional. A placemark with only a locality
// and a country gives "location", "locality" and "country".
platform::Value VQSocialShareManager::placemarkValue(const platform::Placemark& placemark) {
    platform::Dictionary value{{"location", platform::Dictionary{{"latitude", platform::Value(placemark.location.latitude)},
                                                                 {"longitude", platform::Value(placemark.location.longitude)}}}};
    const std::pair<const char*, const std::optional<std::string>*> names[] = {
        {"name", &placemark.name},
        {"locality", &placemark.locality},
        {"administrativeArea", &placemark.administrativeArea},
        {"country", &placemark.country},
        {"ISOcountryCode", &placemark.isoCountryCode}};
    // A missing name leaves its key out, so a reader can tell it from an empty name.
    for (const auto& [key, text] : names)
        if (*text) value[key] = platform::Value(**text);
    return value;
}

// Two steps, a fix and then its reverse geocoding. If either gives nothing, the completion gets
// false and no placemark; the geocoder's error is not passed on.
void VQSocialShareManager::locationWithCompletionHandler(
    std::function<void(bool found, std::optional<platform::Value> placemark)> completion) {
    PRVLocationManager::sharedPRVLocationManager()->requestLocationWithCompletionHandler(
        [completion = std::move(completion)](std::optional<platform::Location> location) {
            if (!location) return completion(false, std::nullopt);
            // The geocoder has to outlive this callback, so its own completion holds a reference
            // to it.
            auto geocoder = std::make_shared<platform::Geocoder>();
            geocoder->reverseGeocodeLocation(
                *location, [completion, geocoder, fix = *location](const auto& placemarks, const auto&) mutable {
                    if (!placemarks || placemarks->empty()) {
                        completion(false, std::nullopt);
                    } else {
                        auto place = placemarks->front();
                        // The placemark stands for the user's own fix, not the centre of the place.
                        place.location = fix;
                        completion(true, placemarkValue(place));
                    }
                    // Ends the ownership loop of a geocoder held by its own callback; without this
                    // the two could keep each other alive.
                    geocoder.reset();
                });
        });
}

void VQSocialShareManager::lookupLocationAndShareObject(const SharePtr& share, const std::optional<std::string>& message,
                                                        const Targets& targets, std::function<void(ErrorsByType)> completion) {
    // The flag for a found place is ignored because the placemark says the same: without one,
    // shareObjectWithPlacemark adds nothing and the post goes ahead.
    locationWithCompletionHandler([weak = std::weak_ptr(instance()), share, message, targets,
                                   completion = std::move(completion)](bool, std::optional<platform::Value> placemark) {
        auto self = weak.lock();
        if (!self) return;
        // Stored before the post because postShareObject takes its texts from the share.
        share->shareObject = shareObjectWithPlacemark(share->shareObject.value_or(VQShareObject{}), std::move(placemark));
        self->postShareObject(share, message, targets, completion);
    });
}

void VQSocialShareManager::dismissed(VQUCustomViewSheetViewController&, const std::optional<platform::Value>&) {
    if (current_) logShareUiEvent(current_->loggingInfo, "shareCancel", nullptr);
}

void VQSocialShareManager::beginShareProgress(const SharePtr& share, unsigned long type) {
    auto group = shareProgressGroup();
    if (!group) return;
    // The identifier is kept in the share, so each share later ends its own entry even when
    // several are running.
    share->shareTaskIdentifier = group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(type));
}

// Turns the outcome into what the entry shows and then removes it. A share without an entry, or
// whose entry is already gone, changes nothing. If both networks were tried and one failed, two
// statuses are shown in turn; otherwise a single final one is.
void VQSocialShareManager::endShareProgress(const SharePtr& share, unsigned long status, const ErrorsByType& errors) {
    auto group = shareProgressGroup();
    if (!group || !share->shareTaskIdentifier) return;
    const std::string identifier = *share->shareTaskIdentifier;
    auto progress = group->taskProgressWithIdentifier(identifier);
    if (!progress) return;
    const unsigned long type = progress->taskProgressType();
    auto isCancel = [](const platform::Error& e) { return VQSocialNetworkError::is(e, VQSocialNetworkError::Cancelled); };
    auto errorFor = [&errors](int t) -> const platform::Error* {
        auto found = errors.find(t);
        return found == errors.end() ? nullptr : &found->second;
    };
    const auto cancels = std::count_if(errors.begin(), errors.end(), [&](const auto& e) { return isCancel(e.second); });
    // Runs later, so it holds the group weakly and the identifier by value instead of relying on
    // this call's variables.
    auto remove = [weakGroup = std::weak_ptr(group), identifier] {
        if (auto g = weakGroup.lock()) g->removeTaskProgressWithIdentifier(identifier);
    };
    auto main = platform::DispatchQueue::main();
    // A cancel by the user is not shown as a failure: the entry goes on the next turn of the main
    // queue, with no status and no delay.
    if (cancels == 1 && type == ProgressTwitter) {
        main->async(remove);
        return;
    }
    // One network succeeded and the other failed, so the success is shown first and the failure
    // after it. If Facebook failed: StatusSecondNetwork at once, StatusFirstNetworkFailed after
    // 1.5 seconds, removal after 3. If Twitter refused a duplicate: StatusFirstNetwork, then
    // StatusDuplicate.
    if (status == StatusFailed && type == ProgressBoth && errors.size() == 1) {
        const platform::Error& only = errors.begin()->second;
        unsigned long first = StatusFirstNetwork, second = StatusSecondNetworkFailed;
        if (errorFor(VQSocialNetworkTypeFacebook)) {
            first = StatusSecondNetwork;
            second = StatusFirstNetworkFailed;
        } else if (VQSocialNetworkError::is(only, VQSocialNetworkError::Duplicate)) {
            second = StatusDuplicate;
        }
        progress->setStatus(first);
        // Worked out now because the error is a reference into the caller's map, which may be gone
        // when the delayed block runs.
        const bool cancelled = isCancel(only);
        main->after(kProgressRemovalDelay, [progress, second, cancelled, remove, main] {
            // A cancelled network gets no failure status; the entry is removed right after the
            // other network's success was shown.
            if (cancelled) return remove();
            progress->setStatus(second);
            main->after(kProgressRemovalDelay, remove);
        });
        return;
    }
    unsigned long final = status;
    const auto* second = errorFor(VQSocialNetworkTypeTwitter);
    const bool secondDuplicate = second && VQSocialNetworkError::is(*second, VQSocialNetworkError::Duplicate);
    if (status == StatusFailed && type == ProgressBoth) {
        const auto* first = errorFor(VQSocialNetworkTypeFacebook);
        // When one of the two failures is a cancel, only the other network's is shown. With
        // Facebook cancelled and Twitter refusing a duplicate, the final status is
        // StatusDuplicate.
        if (first && isCancel(*first)) {
            final = secondDuplicate ? StatusDuplicate : StatusSecondNetworkFailed;
        } else if (second && isCancel(*second)) {
            final = StatusFirstNetworkFailed;
        } else {
            // Neither was cancelled, or no errors by network were passed at all: one message
            // stands for both.
            progress->setErrorMessage(VQULocalizedString::shareBothFailedStringKey());
            final = StatusFailed;
        }
    } else if (status == StatusFailed) {
        final = StatusFailed;
        if (type == ProgressFacebook || type == ProgressTwitter)
            progress->setErrorMessage(VQULocalizedString::shareBothFailedStringKey());
        if (secondDuplicate) {
            // Takes back the message set just above, so a duplicate is shown by its status alone.
            progress->setErrorMessage(std::nullopt);
            final = StatusDuplicate;
        }
    }
    progress->setStatus(final);
    // Only a share that went out counts as shared.
    if ((type == ProgressTwitter || type == ProgressRecognition) && final == StatusDone) {
        // The analytics counter goes up with each such share, while the flag in the user defaults
        // only records that there has been one; both use the same key.
        VQInAppAnalytics::incrementValueBy(1, kSharedToTwitterKey);
        platform::UserDefaults::standardUserDefaults().setBool(true, kSharedToTwitterKey);
    }
    // Leaves the final status visible for 1.5 seconds before the entry goes.
    main->after(kProgressRemovalDelay, remove);
}
