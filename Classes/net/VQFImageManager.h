#pragma once

#include "Classes/net/VQDImageManagerDownload.h"
#include "Classes/net/VQDImageManagerHandler.h"
#include "Classes/net/VQDImageManagerOwner.h"
#include "Classes/net/VQFImageManagerDelegate.h"
#include "Classes/net/VQFTwoLevelQueue.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Thread.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Fetches images by URL for the whole application: the data cache first, then a download,
// at most three at once and the most recent request first. Every requester of one URL shares
// one download; results reach each requester on the queue it chose (the main queue when none).
//
// Owners are any objects held by shared_ptr; one that answers VQFImageManagerDelegate and
// gives no callback is told through the protocol.
class VQFImageManager : public std::enable_shared_from_this<VQFImageManager> {
public:
    using Callback = VQDImageManagerHandler::Callback;
    using QueuePtr = std::shared_ptr<platform::DispatchQueue>;

    static constexpr const char* kLowQueueLabel = "com.varnello.synch.VQFImageManager (low)";
    static constexpr const char* kHighQueueLabel = "com.varnello.synch.VQFImageManager (high)";
    static constexpr std::size_t kMaximumActiveTasks = 3;
    // The maker's static-content hosts: their requests carry the application's User-Agent.
    static constexpr const char* kStaticContentHosts[] = {"static.varnello.com", "images.varnello.com"};

    static std::shared_ptr<VQFImageManager> instance();
    static void resetForTesting();

    // --- requests: the cache, then a download
    template <typename T>
    void addRequestForURL(const std::string& url, const std::shared_ptr<T>& target, QueuePtr queue = nullptr) {
        addRequest(url, VQDImageManagerOwner::of(target), std::move(queue), nullptr, false);
    }
    void addRequestForURL(const std::string& url, Callback callback, QueuePtr queue = nullptr) {
        addRequest(url, {}, std::move(queue), std::move(callback), false);
    }
    template <typename T>
    void addRequestForURL(const std::string& url, const std::shared_ptr<T>& owner, Callback callback, QueuePtr queue = nullptr) {
        addRequest(url, VQDImageManagerOwner::of(owner), std::move(queue), std::move(callback), false);
    }
    // The synchronous-look-up forms: a cache hit is answered before the call returns, on the
    // calling thread whatever the queue; a miss downloads like the others.
    template <typename T>
    void addSynchronousRequestForURL(const std::string& url, const std::shared_ptr<T>& target, QueuePtr queue = nullptr) {
        addRequest(url, VQDImageManagerOwner::of(target), std::move(queue), nullptr, true);
    }
    void addSynchronousRequestForURL(const std::string& url, Callback callback, QueuePtr queue = nullptr) {
        addRequest(url, {}, std::move(queue), std::move(callback), true);
    }
    template <typename T>
    void addSynchronousRequestForURL(const std::string& url, const std::shared_ptr<T>& owner, Callback callback,
                                     QueuePtr queue = nullptr) {
        addRequest(url, VQDImageManagerOwner::of(owner), std::move(queue), std::move(callback), true);
    }

    // --- removal: the owner's handlers leave their downloads; with cancel, a running download
    // nobody else wants is stopped. An absent URL means every URL.
    template <typename T>
    void removeRequestsForOwner(const std::shared_ptr<T>& owner, const std::optional<std::string>& url = std::nullopt,
                                bool cancel = false) {
        removeRequests(VQDImageManagerOwner::of(owner).object, url, cancel);
    }
    template <typename T>
    void removeRequestsForTarget(const std::shared_ptr<T>& target, const std::optional<std::string>& url = std::nullopt,
                                 bool cancel = false) {
        removeRequestsForOwner(target, url, cancel);
    }
    // --- detaching: the owner hears nothing more; downloads go on.
    template <typename T>
    void removeOwner(const std::shared_ptr<T>& owner, const std::optional<std::string>& url = std::nullopt) {
        detachOwner(VQDImageManagerOwner::of(owner).object, url);
    }
    template <typename T>
    void removeTarget(const std::shared_ptr<T>& target, const std::optional<std::string>& url = std::nullopt) {
        removeOwner(target, url);
    }

    // The key of a URL text, or absent when it does not parse as a URL.
    static std::optional<std::string> encodedURLStringForURLString(const std::string& url);
    // The first frame of PNG, JPEG or GIF bytes; none when they are not an image.
    static std::shared_ptr<const platform::Image> newImageWithData(const platform::Data& data);
    static std::shared_ptr<const platform::Image> newImageWithFileAtPath(const std::string& path);

    // Snapshots of the tables, read on the low queue.
    std::vector<std::string> pendingURLs();
    std::size_t activeTaskCount();
    std::size_t downloadCount();
    // Requests made and not yet answered or withdrawn, from the cache lookup to the delivery of
    // their answer; read on any thread.
    std::size_t unansweredRequestCount() const;
    std::size_t registeredOwnerCount();
    const std::shared_ptr<VQFTwoLevelQueue>& synchronisationQueue() const { return queue_; }

    struct Token {};
    explicit VQFImageManager(Token);

private:
    using DownloadPtr = std::shared_ptr<VQDImageManagerDownload>;
    platform::SequenceChecker tableSequence_; // the tables belong to the synchronisation queue
    using HandlerPtr = std::shared_ptr<VQDImageManagerHandler>;
    using TaskPtr = std::shared_ptr<platform::URLConnection>;

    void addRequest(const std::string& url, VQDImageManagerOwner owner, QueuePtr queue, Callback callback, bool synchronous);
    void removeRequests(const std::weak_ptr<void>& owner, const std::optional<std::string>& url, bool cancel);
    void detachOwner(const std::weak_ptr<void>& owner, const std::optional<std::string>& url);
    // Runs the block as a high-priority operation with the URL's key (absent: every URL), then run().
    void atHighPriorityForOwner(const std::weak_ptr<void>& owner, const std::optional<std::string>& url,
                                const std::function<void(const std::optional<std::string>& url)>& block);

    void downloadRequestForURL(const std::string& url, HandlerPtr handler);
    void run();
    // On the queue: takes the first waiting URL and starts its download.
    void startNextDownload();
    void insertHandler(const HandlerPtr& handler);
    void removeHandlers(const std::vector<HandlerPtr>& handlers);
    void removeDownload(const DownloadPtr& download);
    void removeAndCleanupRequestsForOwner(const std::weak_ptr<void>& owner, const std::string& url, bool cancel);
    void synchronouslyDispatchBlockAtHighPriority(const VQFTwoLevelQueue::Task& block);

    // Told by the URL loading on the delegate thread; each hops to the low queue.
    void didReceiveResponse(const TaskPtr& task, const platform::URLResponse& response);
    void didReceiveData(const TaskPtr& task, const platform::Data& data);
    void didComplete(const TaskPtr& task, const std::optional<platform::Error>& error);
    void fileFinishedDownload(const DownloadPtr& download);
    void cleanupAndSendQueuedError(const platform::Error& error, const TaskPtr& task);
    DownloadPtr downloadForTask(const TaskPtr& task) const; // low queue; only when it is the download's task

    void sendQueuedResponseForHandlers(std::shared_ptr<const platform::Image> image, const std::string& url,
                                       const std::optional<platform::Error>& error, bool cached,
                                       const std::vector<HandlerPtr>& handlers);
    void sendQueuedResponseForHandler(std::shared_ptr<const platform::Image> image, const std::string& url,
                                      const std::optional<platform::Error>& error, bool cached, const HandlerPtr& handler);
    void sendResponse(const std::shared_ptr<const platform::Image>& image, const std::string& url,
                      const std::optional<platform::Error>& error, bool cached, const HandlerPtr& handler);

    std::shared_ptr<VQFTwoLevelQueue> queue_;
    VQDImageManagerHandler::Counter unanswered_ = std::make_shared<std::atomic<std::size_t>>(0);
    std::unique_ptr<platform::RunLoopThread> delegateThread_; // where the URL loading tells the manager

    // Low queue only.
    std::vector<std::string> pendingURLs_; // index 0 starts next
    std::map<std::string, DownloadPtr> downloads_;
    std::vector<TaskPtr> activeTasks_;
    std::map<std::weak_ptr<void>, std::set<HandlerPtr>, std::owner_less<>> targetHandlers_;
};
