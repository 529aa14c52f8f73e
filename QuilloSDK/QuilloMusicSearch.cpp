/*
 * Puts a small public interface over the shared VQSDKOMRManager engine. Start, stop and cancel go
 * straight to that engine, while state() asks the manager held in omrManager_, which is the same
 * one until setOmrManager() changes it. Engine state changes are translated by mapped() and posted
 * again under this class's own notification name.
 */
#include "QuilloSDK/QuilloMusicSearch.h"

#include "QuilloSDK/QuilloCommon.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<QuilloMusicSearch> QuilloMusicSearch::instance() { return platform::SharedInstance<QuilloMusicSearch>::get(); }

// The engine reports the state of the queries this object starts: it is set from the start.
QuilloMusicSearch::QuilloMusicSearch() : omrManager_(VQSDKOMRManager::instance()) {
    // The block captures nothing, so it does not depend on this object's members. It posts for
    // every engine notification, even if two different engine states both map to None.
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        VQSDKOMRManagerStateChangeNotification, nullptr, [](const platform::Notification& notification) {
            const auto state = mapped(platform::Value(notification.userInfo)["state"].integerValue());
            platform::NotificationCenter::defaultCenter().post(platform::Notification{
                QuilloMusicSearchStateChangeNotification, nullptr, {{"state", platform::Value(static_cast<long long>(state))}}});
        });
}

QuilloMusicSearch::~QuilloMusicSearch() { platform::NotificationCenter::defaultCenter().removeObserver(observer_); }

// Relies on the engine using the same numbers as this enum for recording and searching; whatever
// else comes in becomes None.
QuilloMusicSearchState QuilloMusicSearch::mapped(long long state) {
    if (state == QuilloMusicSearchStateRecording) return QuilloMusicSearchStateRecording;
    if (state == QuilloMusicSearchStateSearching) return QuilloMusicSearchStateSearching;
    return QuilloMusicSearchStateNone;
}

void QuilloMusicSearch::startSearchWithEndPointURL(const std::string& endPointURL, CompletionHandler completion) {
    auto common = QuilloCommon::instance();
    VQSDKOMRManager::instance()->startSearchWithCompletionHandler(
        [completion = std::move(completion)](const std::optional<platform::Error>& error, const std::optional<std::string>& text,
                                             const std::shared_ptr<VQDataVarnelloCorvane>&) {
            // The engine's third result is dropped here, and an empty completion is allowed.
            if (completion) completion(error, text);
        },
        common->clientID().value_or(""), common->clientKey().value_or(""), std::nullopt, true, endPointURL);
}

void QuilloMusicSearch::stopSearch() { VQSDKOMRManager::instance()->stopSearch(); }
void QuilloMusicSearch::cancelSearch() { VQSDKOMRManager::instance()->cancelSearch(); }

QuilloMusicSearchState QuilloMusicSearch::state() const {
    // Works on a copy taken under the lock, so the manager stays alive during the call even if
    // another thread replaces it, and mutex_ is not held meanwhile.
    auto manager = omrManager();
    return manager ? mapped(static_cast<long long>(manager->state())) : QuilloMusicSearchStateNone;
}

std::shared_ptr<VQSDKOMRManager> QuilloMusicSearch::omrManager() const {
    std::lock_guard lock(mutex_);
    return omrManager_;
}

void QuilloMusicSearch::setOmrManager(std::shared_ptr<VQSDKOMRManager> manager) {
    std::lock_guard lock(mutex_);
    omrManager_ = std::move(manager);
}
