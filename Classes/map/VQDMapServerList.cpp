/*
 * Turns application notifications into delayed fetches and hands each document that arrives to the
 * subclass's updateFromDataDocument. A launch or foreground notification leads to
 * applicationNeedsRefresh, a wait on the main queue, and then refresh. The callbacks hold the list
 * weakly, so one that outlives the list does nothing.
 */
#include "Classes/map/VQDMapServerList.h"

#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/DispatchQueue.h"

VQDMapServerList::~VQDMapServerList() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Call this once a shared_ptr owns the list: inside a constructor weak_from_this is still empty,
// and the notifications would then do nothing.
void VQDMapServerList::observeApplication() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQDMapServerList> weak = weak_from_this();
    for (const char* name : {kVQLApplicationDidLaunchNotification, kVQLApplicationWillEnterForegroundNotification})
        center.addObserver(
            name, nullptr,
            [weak](const platform::Notification&) {
                if (auto self = weak.lock()) self->applicationNeedsRefresh();
            },
            nullptr, this);
}

void VQDMapServerList::applicationNeedsRefresh() {
    std::weak_ptr<VQDMapServerList> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kRefreshDelay, [weak] {
        if (auto self = weak.lock()) self->refresh();
    });
}

void VQDMapServerList::refresh() {
    sequence_.checkCalledOnValidSequence();
    if (fetching_) return;
    fetching_ = true;
    std::weak_ptr<VQDMapServerList> weak = weak_from_this();
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(
        VQServerHosts::apiMethodURL(method_), [weak](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error>) {
            auto self = weak.lock();
            if (!self) return;
            if (document) self->updateFromDataDocument(*document);
            // Cleared after a failed fetch as well; left set, it would make every later refresh
            // return early.
            self->fetching_ = false;
        });
}
