#include "Classes/sync/CookieStorageManager.h"

#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/LoggingManager.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

#include <utility>

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

std::mutex gListerMutex;
CookieStorageManager::BookmarkLister& installedLister() {
    static CookieStorageManager::BookmarkLister lister;
    return lister;
}

constexpr CookieStorageManager::Key kAllKeys[] = {
    CookieStorageManager::Key::lastSearchTimestamp, CookieStorageManager::Key::numTrackBookmarks,
    CookieStorageManager::Key::numArtistBookmarks, CookieStorageManager::Key::numAlbumBookmarks};

void resetLister() {
    std::lock_guard lock(gListerMutex);
    installedLister() = nullptr;
}

[[maybe_unused]] const bool kListerResetRegistered = platform::ResetRegistry::add(&resetLister);

} // namespace

std::shared_ptr<CookieStorageManager> CookieStorageManager::sharedInstance() {
    return platform::SharedInstance<CookieStorageManager>::get();
}

void CookieStorageManager::resetForTesting() { platform::SharedInstance<CookieStorageManager>::reset(); }

const char* CookieStorageManager::rawValue(Key key) {
    switch (key) {
    case Key::lastSearchTimestamp: return "last_search";
    case Key::numTrackBookmarks: return "num_bookmarks_tr";
    case Key::numArtistBookmarks: return "num_bookmarks_ar";
    case Key::numAlbumBookmarks: return "num_bookmarks_al";
    }
    return "";
}

std::optional<CookieStorageManager::Key> CookieStorageManager::keyNamed(const std::string& text) {
    for (Key key : kAllKeys)
        if (text == rawValue(key)) return key;
    return std::nullopt;
}

void CookieStorageManager::setBookmarkLister(BookmarkLister lister) {
    std::lock_guard lock(gListerMutex);
    installedLister() = std::move(lister);
}

void CookieStorageManager::initialize() {
    if (defaults().integerForKey("current_run_type") == 0) defaults().setBool(true, kWrittenOnceDefaultsKey);
    if (defaults().boolForKey(kWrittenOnceDefaultsKey)) return;
    seedBookmarkCounts();
    defaults().setBool(true, kWrittenOnceDefaultsKey);
    (void)defaults().synchronize(); // the flag stays in memory; the next synchronize writes it again
}

void CookieStorageManager::updateWithKeyValuePairs(const std::map<std::string, std::string>& pairs) {
    std::map<Key, std::string> values;
    for (const auto& [text, value] : pairs)
        if (auto key = keyNamed(text)) values[*key] = value;
    uploadClientStorage(values);
}

std::string CookieStorageManager::currentValueFor(const std::string& text) const {
    auto key = keyNamed(text);
    if (!key) return {};
    return defaults().stringForKey(rawValue(*key)).value_or("");
}

void CookieStorageManager::seedBookmarkCounts() {
    BookmarkLister lister;
    {
        std::lock_guard lock(gListerMutex);
        lister = installedLister();
    }
    if (!lister) return;
    lister([self = shared_from_this()](std::optional<std::vector<BookmarkKind>> kinds) {
        if (!kinds) return;
        int tracks = 0, artists = 0, albums = 0;
        for (BookmarkKind kind : *kinds) {
            if (kind == BookmarkKind::track)
                ++tracks;
            else if (kind == BookmarkKind::artist)
                ++artists;
            else if (kind == BookmarkKind::album)
                ++albums;
        }
        // The last search's real time, not a stand-in of 0, when one was stored.
        std::string lastSearch = self->currentValueFor(lastSearchTimestampKey());
        self->uploadClientStorage({{Key::numTrackBookmarks, std::to_string(tracks)},
                                   {Key::numArtistBookmarks, std::to_string(artists)},
                                   {Key::numAlbumBookmarks, std::to_string(albums)},
                                   {Key::lastSearchTimestamp, lastSearch.empty() ? "0" : lastSearch}});
    });
}

void CookieStorageManager::uploadClientStorage(const std::map<Key, std::string>& values) {
    platform::Dictionary elements;
    std::lock_guard lock(mutex_);
    for (const auto& [key, text] : values) {
        defaults().setObject(platform::Value(text), rawValue(key));
        elements[rawValue(key)] = platform::Value(text);
    }
    (void)defaults().synchronize(); // the values stay in memory; the next synchronize writes them again
    auto json = platform::JSONSerialization::dataWithJSONObject(platform::Value(platform::Dictionary{{"elements", elements}}));
    std::string body = json ? std::string(json.value().begin(), json.value().end()) : std::string();
    pendingBodies_.push_back(std::move(body));
    sendNextLocked();
}

void CookieStorageManager::sendNextLocked() {
    if (inFlight_ || pendingBodies_.empty()) return;
    std::string body = std::move(pendingBodies_.front());
    pendingBodies_.pop_front();
    auto operation =
        VQDGrabberOperation::initWithURLPutBody(VQServerHosts::apiMethodURL("putClientStorage"),
                                                platform::Data(body.begin(), body.end()), {{"Content-Type", "application/json"}});
    operation->setCompletionQueue(platform::DispatchQueue::global());
    // The manager keeps the upload in flight; its end lets go of it and starts the next.
    operation->setCompletionBlock([self = shared_from_this()] {
        std::shared_ptr<VQDGrabberOperation> finished;
        {
            std::lock_guard lock(self->mutex_);
            finished = std::exchange(self->inFlight_, nullptr);
        }
        if (finished && finished->operationFailed())
            LoggingManager::userLog(kFailureLogPrefix + std::to_string(finished->responseStatus()));
        std::lock_guard lock(self->mutex_);
        self->sendNextLocked();
    });
    inFlight_ = operation;
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

bool CookieStorageManager::isUploading() const {
    std::lock_guard lock(mutex_);
    return inFlight_ != nullptr || !pendingBodies_.empty();
}
