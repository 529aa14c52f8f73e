/*
 * Delivers images for URLs, first from the cached body and otherwise by a download whose body is
 * filed in VQDataCache before it is decoded. Requests for the same URL share one download, and a
 * limited number of downloads run at once, the latest requested first. The tables of downloads,
 * waiting URLs, running tasks and owners are touched on the manager's queue, to which the loader's
 * events hop from their own thread. A finished or failed download leaves the tables before its
 * handlers are answered. Work that frees a slot is followed by run(), which starts waiting
 * downloads.
 */
#include "Classes/net/VQFImageManager.h"

#include "platform/foundation/SharedInstance.h"

#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQDataCache.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/VQFURLParts.h"

#include "platform/foundation/MappedFile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPStatusText.h"
#include "platform/net/URLError.h"

#include <algorithm>
#include <cctype>
#include <mutex>

using platform::Data;
using platform::DispatchQueue;
using platform::Error;
using platform::Image;

namespace {

// Compares the whole host, ignoring case: a subdomain of a listed host does not match. The lambda
// takes unsigned char because tolower is undefined for negative char values.
bool isStaticContentHost(const std::string& url) {
    auto parts = VQFURLParts::parse(url);
    if (!parts) return false;
    std::string host = parts->host;
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : VQFImageManager::kStaticContentHosts)
        if (host == known) return true;
    return false;
}

} // namespace

std::shared_ptr<VQFImageManager> VQFImageManager::instance() {
    return platform::SharedInstance<VQFImageManager>::get([] { return std::make_shared<VQFImageManager>(Token{}); });
}

void VQFImageManager::resetForTesting() { platform::SharedInstance<VQFImageManager>::reset(); }

VQFImageManager::VQFImageManager(Token)
    : queue_(VQFTwoLevelQueue::create(kLowQueueLabel, kHighQueueLabel)),
      delegateThread_(std::make_unique<platform::RunLoopThread>("com.varnello.VQFImageManager.delegateQueue")) {}

// Returns the string unchanged; nothing is escaped. It serves as a check that the string parses
// and has a scheme, so "host/a.png" without one is turned down.
std::optional<std::string> VQFImageManager::encodedURLStringForURLString(const std::string& url) {
    auto parts = VQFURLParts::parse(url);
    if (!parts || parts->scheme.empty()) return std::nullopt;
    return url;
}

std::shared_ptr<const Image> VQFImageManager::newImageWithData(const Data& data) {
    auto image = Image::imageWithData(data, 1);
    return image ? *image : nullptr;
}

// A file that cannot be opened and one that does not decode both give null; fileFinishedDownload
// treats the two alike.
std::shared_ptr<const Image> VQFImageManager::newImageWithFileAtPath(const std::string& path) {
    auto mapped = platform::MappedFile::open(path);
    if (!mapped) return nullptr;
    auto image = Image::imageWithBytes((*mapped)->bytes(), (*mapped)->size(), 1);
    return image ? *image : nullptr;
}

// --- requests

void VQFImageManager::addRequest(const std::string& urlString, VQDImageManagerOwner owner, QueuePtr queue, Callback callback,
                                 bool synchronous) {
    auto handler = std::make_shared<VQDImageManagerHandler>(std::move(owner), std::move(callback), std::move(queue), unanswered_);
    auto url = encodedURLStringForURLString(urlString);
    if (!url) {
        // Not a URL: it never enters the tables, and its requester is told so, later like any answer.
        auto self = shared_from_this();
        // The hop matters for callers on the main thread: without it a handler that has no queue
        // would be answered inside addRequest.
        DispatchQueue::global()->async([self, urlString, handler] {
            self->sendQueuedResponseForHandler(nullptr, urlString,
                                               platform::URLError::make(platform::URLError::BadURL, urlString), false, handler);
        });
        return;
    }
    auto self = shared_from_this();
    // Here the cache is read on the caller's thread and a hit is answered before addRequest
    // returns, whatever queue the handler names. A miss still downloads asynchronously.
    if (synchronous) {
        if (auto bytes = VQDataCache::instance()->dataForURL(*url))
            if (auto image = newImageWithData(*bytes)) {
                sendResponse(image, *url, std::nullopt, true, handler);
                return;
            }
        downloadRequestForURL(*url, handler);
        return;
    }
    VQDataCache::instance()->loadDataForURL(*url, [self, url = *url, handler](std::optional<Data> bytes) {
        // The cache may call back on its own queue, so decoding moves elsewhere to keep other
        // look-ups from waiting for it.
        DispatchQueue::global()->async([self, url, handler, bytes = std::move(bytes)] {
            if (bytes)
                if (auto image = newImageWithData(*bytes)) {
                    self->sendQueuedResponseForHandler(image, url, std::nullopt, true, handler);
                    return;
                }
            // A cached body that no longer decodes falls through to a download, unreported.
            self->downloadRequestForURL(url, handler);
        });
    });
}

// Joins the handler to the URL's download or creates one. With B, A waiting, a request for C gives
// C, B, A, and a second request for A then gives A, C, B. Once a task has been set the URL is no
// longer waiting, and the handler simply joins its list.
void VQFImageManager::downloadRequestForURL(const std::string& url, HandlerPtr handler) {
    auto self = shared_from_this();
    queue_->async([self, url, handler] {
        DownloadPtr& download = self->downloads_[url];
        auto& pending = self->pendingURLs_;
        if (!download) {
            download = std::make_shared<VQDImageManagerDownload>(url);
            pending.insert(pending.begin(), url);
        } else if (!download->task()) {
            // A repeated request for a waiting URL serves it next.
            pending.erase(std::remove(pending.begin(), pending.end(), url), pending.end());
            pending.insert(pending.begin(), url);
        }
        download->handlers().push_back(handler);
        self->insertHandler(handler);
        // Comes after the handler is registered, so a download that fails on starting still has
        // someone to answer.
        self->run();
    });
}

void VQFImageManager::run() {
    // Callable from anywhere: the tables are touched only on the manager's queue.
    auto self = shared_from_this();
    queue_->async([self] {
        self->tableSequence_.checkCalledOnValidSequence();
        // Every free slot is filled: a cancel frees a slot without an answer that would start the
        // next download, and one removal may cancel several.
        while (!self->pendingURLs_.empty() && self->activeTasks_.size() < kMaximumActiveTasks) self->startNextDownload();
    });
}

// Needs a waiting URL, which the loop in run() checks. The URL leaves the waiting list before
// anything can fail, so the loop moves on after a failure and cannot retry the same URL forever.
void VQFImageManager::startNextDownload() {
    tableSequence_.checkCalledOnValidSequence();
    std::string url = pendingURLs_.front();
    pendingURLs_.erase(pendingURLs_.begin());
    auto found = downloads_.find(url);
    if (found == downloads_.end()) return;

    // The loader's local cache is bypassed; bodies are kept in VQDataCache instead.
    platform::URLRequest request(url, platform::URLRequest::CachePolicy::ReloadIgnoringLocalCacheData);
    if (isStaticContentHost(url))
        request.setValueForHTTPHeaderField(VQDUserAgent::sharedVQDUserAgent().userAgentString(), "User-Agent");

    // The manager holds the running tasks, so handlers with a strong pointer back to it would form
    // a cycle.
    std::weak_ptr<VQFImageManager> weak = shared_from_this();
    platform::URLConnection::Handlers events;
    events.didReceiveResponse = [weak](platform::URLConnection& task, const platform::URLResponse& response) {
        if (auto manager = weak.lock()) manager->didReceiveResponse(task.shared_from_this(), response);
    };
    events.didReceiveData = [weak](platform::URLConnection& task, const Data& data) {
        if (auto manager = weak.lock()) manager->didReceiveData(task.shared_from_this(), data);
    };
    events.didFinishLoading = [weak](platform::URLConnection& task) {
        if (auto manager = weak.lock()) manager->didComplete(task.shared_from_this(), std::nullopt);
    };
    events.didFailWithError = [weak](platform::URLConnection& task, const Error& error) {
        if (auto manager = weak.lock()) manager->didComplete(task.shared_from_this(), error);
    };
    auto task = platform::URLConnection::start(request, std::move(events), delegateThread_->sharedRunLoop());
    if (!task) {
        // The URL parsed for us but not for the loader: fail it like any transport error.
        DownloadPtr download = found->second;
        removeDownload(download);
        sendQueuedResponseForHandlers(nullptr, url, platform::URLError::make(platform::URLError::BadURL, url), false,
                                      download->handlers());
        return;
    }
    // From here on the download counts as started. An event that arrives on the loader's thread
    // before these lines have run waits on the manager's queue, so it finds the task in place.
    found->second->setTask(task);
    activeTasks_.push_back(task);
}

// --- handlers and their owners

void VQFImageManager::insertHandler(const HandlerPtr& handler) {
    tableSequence_.checkCalledOnValidSequence();
    // A handler without an owner cannot be found by owner later, but it stays in its download's
    // list and is answered from there.
    if (!handler->hasOwner()) return;
    targetHandlers_[handler->owner().object].insert(handler);
}

// Goes through each owner's set instead of asking the handlers for their owner. Sets left empty
// are dropped, so the table does not collect owners with nothing outstanding.
void VQFImageManager::removeHandlers(const std::vector<HandlerPtr>& handlers) {
    tableSequence_.checkCalledOnValidSequence();
    for (auto it = targetHandlers_.begin(); it != targetHandlers_.end();) {
        for (const HandlerPtr& handler : handlers) it->second.erase(handler);
        it = it->second.empty() ? targetHandlers_.erase(it) : std::next(it);
    }
}

// Takes a download out of the tables and frees its slot, but neither cancels the task nor answers
// anyone. The handlers stay in the download's own list, from which callers answer them afterwards.
void VQFImageManager::removeDownload(const DownloadPtr& download) {
    tableSequence_.checkCalledOnValidSequence();
    download->closeFile();
    if (download->task()) std::erase(activeTasks_, download->task());
    // A download cancelled while its body was being filed is removed a second time when the
    // filing ends; by then a new request may have made a new download of the URL, which stays.
    if (auto found = downloads_.find(download->URL()); found != downloads_.end() && found->second == download) {
        std::erase(pendingURLs_, download->URL());
        downloads_.erase(found);
    }
    removeHandlers(download->handlers());
}

// Returns only after the block has run: callers pass blocks that capture their locals by
// reference. It must therefore not be called from the manager's own queue.
void VQFImageManager::synchronouslyDispatchBlockAtHighPriority(const VQFTwoLevelQueue::Task& block) { queue_->syncHigh(block); }

void VQFImageManager::atHighPriorityForOwner(const std::weak_ptr<void>& owner, const std::optional<std::string>& urlString,
                                             const std::function<void(const std::optional<std::string>& url)>& block) {
    if (!VQDImageManagerOwner::isSet(owner)) return;
    std::optional<std::string> url;
    // A string that is no URL ends the call. Passing it on as an absent URL would widen the
    // request to everything the owner has asked for.
    if (urlString && !(url = encodedURLStringForURLString(*urlString))) return;
    synchronouslyDispatchBlockAtHighPriority([&] { block(url); });
    // The block may have cancelled downloads, and nothing else would then fill the slots it freed.
    run();
}

void VQFImageManager::removeRequests(const std::weak_ptr<void>& owner, const std::optional<std::string>& urlString, bool cancel) {
    atHighPriorityForOwner(owner, urlString, [&](const std::optional<std::string>& url) {
        if (url) {
            removeAndCleanupRequestsForOwner(owner, *url, cancel);
            return;
        }
        // A snapshot of the keys: downloads may be dropped on the way.
        std::vector<std::string> urls;
        for (const auto& [key, download] : downloads_) urls.push_back(key);
        for (const std::string& key : urls) removeAndCleanupRequestsForOwner(owner, key, cancel);
    });
}

// What happens depends on whether the download has started. A started one keeps its handlers in
// the list, detached, and is stopped only if cancel is set and nobody else is waiting. A waiting
// one loses the owner's handlers outright, whatever cancel says: with owners A and B, removing A
// leaves the URL in its place, and removing B too drops the download.
void VQFImageManager::removeAndCleanupRequestsForOwner(const std::weak_ptr<void>& owner, const std::string& url, bool cancel) {
    auto found = downloads_.find(url);
    if (found == downloads_.end()) return;
    DownloadPtr download = found->second;
    auto& handlers = download->handlers();
    if (download->task()) {
        bool othersWant = false;
        for (const HandlerPtr& handler : handlers) {
            if (handler->isOwnedBy(owner))
                handler->detach();
            else
                othersWant = true;
        }
        if (!othersWant && cancel) {
            // Removed before the cancel, so an error that the cancelled task may still report
            // finds no download and reaches no handler.
            removeDownload(download);
            DispatchQueue::global()->async([task = download->task()] { task->cancel(); });
        }
        return;
    }
    // Collected while erasing, because the owner table must forget the same handlers that leave
    // the download's list.
    std::vector<HandlerPtr> removed;
    std::erase_if(handlers, [&](const HandlerPtr& handler) {
        if (!handler->isOwnedBy(owner)) return false;
        removed.push_back(handler);
        return true;
    });
    removeHandlers(removed);
    if (handlers.empty()) removeDownload(download);
}

// Silences the owner's handlers and changes nothing else: downloads go on and their bodies are
// still filed. Without a URL the owner table gives the handlers directly, with no walk over the
// downloads.
void VQFImageManager::detachOwner(const std::weak_ptr<void>& owner, const std::optional<std::string>& urlString) {
    atHighPriorityForOwner(owner, urlString, [&](const std::optional<std::string>& url) {
        if (url) {
            auto found = downloads_.find(*url);
            if (found == downloads_.end()) return;
            for (const HandlerPtr& handler : found->second->handlers())
                if (handler->isOwnedBy(owner)) handler->detach();
            return;
        }
        auto found = targetHandlers_.find(owner);
        if (found == targetHandlers_.end()) return;
        for (const HandlerPtr& handler : found->second) handler->detach();
    });
}

// --- the URL loading's events

VQFImageManager::DownloadPtr VQFImageManager::downloadForTask(const TaskPtr& task) const {
    // The URL alone is not enough: after a cancel and a new request, the same URL may belong to
    // another task. Comparing the task keeps late events of the old one from touching the new
    // download.
    auto found = downloads_.find(task->originalRequest().url());
    if (found == downloads_.end() || found->second->task() != task) return nullptr;
    return found->second;
}

void VQFImageManager::didReceiveResponse(const TaskPtr& task, const platform::URLResponse& response) {
    auto self = shared_from_this();
    if (response.statusCode == 200) {
        queue_->async([self, task, response] {
            auto found = self->downloads_.find(task->originalRequest().url());
            if (found == self->downloads_.end()) return;
            found->second->setResponse(response);
            if (auto path = VQDataCache::instance()->uniqueCacheFilePath()) found->second->openFileAtPath(*path);
        });
        return;
    }
    // Anything but 200 is a failure, other 2xx and 304 included.
    Error error("HTTP", response.statusCode, platform::localizedStringForStatusCode(response.statusCode));
    // The handlers are answered on the status alone, without waiting for the body. Data or an end
    // that the task reports later finds no download and is dropped.
    cleanupAndSendQueuedError(error, task);
    run();
}

void VQFImageManager::didReceiveData(const TaskPtr& task, const Data& data) {
    auto self = shared_from_this();
    // Queued behind the block that opens the file for the response, so the bytes are written after
    // it and in the order they arrived.
    queue_->async([self, task, data] {
        if (auto download = self->downloadForTask(task)) download->writeFileData(data);
    });
}

void VQFImageManager::didComplete(const TaskPtr& task, const std::optional<Error>& error) {
    if (error) {
        cleanupAndSendQueuedError(*error, task);
        run();
        return;
    }
    auto self = shared_from_this();
    queue_->async([self, task] {
        // Done before the look-up, so the slot is freed even when the download has been removed
        // meanwhile.
        std::erase(self->activeTasks_, task);
        DownloadPtr download = self->downloadForTask(task);
        if (!download) {
            self->run();
            return;
        }
        download->closeFile();
        // A 200 with no body, or with no file to hold it, is answered as an error and nothing is
        // filed.
        if (download->responseLength() == 0 || !download->filePath()) {
            self->removeDownload(download);
            Error empty(platform::URLError::kDomain, platform::URLError::ZeroByteResource, "Empty response body");
            self->sendQueuedResponseForHandlers(nullptr, download->URL(), empty, false, download->handlers());
            self->run();
            return;
        }
        self->fileFinishedDownload(download);
    });
}

// Files the body, then removes the download, then decodes and answers. The order closes the gaps
// between requests: one that arrives during the filing joins the download, and one that arrives
// after the removal can find the body in the cache.
void VQFImageManager::fileFinishedDownload(const DownloadPtr& download) {
    std::optional<platform::Date> expiry;
    // Without an Expires header the entry gets no expiry date and leaves the cache by lack of use
    // instead.
    if (auto expires = download->response() ? download->response()->valueForHTTPHeaderField("Expires") : std::nullopt) {
        // A date that does not parse makes the body expired at once.
        expiry = vqf_httpDateFormatter()->dateFromString(*expires).value_or(platform::Date::now());
    }
    auto self = shared_from_this();
    const std::string path = *download->filePath();
    VQDataCache::instance()->cacheFileAtPath(path, download->URL(), expiry, [self, download, path] {
        self->queue_->async([self, download, path] {
            self->removeDownload(download);
            // Decoding leaves the manager's queue free. The handler list can be read from here
            // because the download is out of the table, so no new request can join it.
            DispatchQueue::global()->async([self, download, path] {
                auto image = newImageWithFileAtPath(path);
                std::optional<Error> error;
                if (!image) {
                    error =
                        Error(platform::URLError::kDomain, platform::URLError::CannotDecodeContentData, "Invalid response body");
                    // Filing without a path drops the entry and its file, so the next request
                    // downloads again instead of meeting the same undecodable body.
                    VQDataCache::instance()->cacheFileAtPath(std::nullopt, download->URL(), std::nullopt);
                }
                self->sendQueuedResponseForHandlers(image, download->URL(), error, false, download->handlers());
                self->run();
            });
        });
    });
}

void VQFImageManager::cleanupAndSendQueuedError(const Error& error, const TaskPtr& task) {
    if (!task) return;
    auto self = shared_from_this();
    queue_->async([self, error, task] {
        // The slot is given back even if the download is gone. The callers' run() is queued behind
        // this block and so sees the free slot.
        std::erase(self->activeTasks_, task);
        // A download removed or replaced meanwhile is left alone.
        DownloadPtr download = self->downloadForTask(task);
        if (!download) return;
        self->removeDownload(download);
        self->sendQueuedResponseForHandlers(nullptr, download->URL(), error, false, download->handlers());
    });
}

// --- delivery

void VQFImageManager::sendQueuedResponseForHandlers(std::shared_ptr<const Image> image, const std::string& url,
                                                    const std::optional<Error>& error, bool cached,
                                                    const std::vector<HandlerPtr>& handlers) {
    for (const HandlerPtr& handler : handlers) sendQueuedResponseForHandler(image, url, error, cached, handler);
}

// The handler's own queue comes first; without one the answer goes to the main thread, at once if
// already there. In that last case the callback runs before this call returns.
void VQFImageManager::sendQueuedResponseForHandler(std::shared_ptr<const Image> image, const std::string& url,
                                                   const std::optional<Error>& error, bool cached, const HandlerPtr& handler) {
    auto self = shared_from_this();
    auto deliver = [self, image = std::move(image), url, error, cached, handler] {
        self->sendResponse(image, url, error, cached, handler);
    };
    if (handler->queue())
        handler->queue()->async(std::move(deliver));
    else if (platform::RunLoop::isMainThread())
        deliver();
    else
        DispatchQueue::main()->async(std::move(deliver));
}

void VQFImageManager::sendResponse(const std::shared_ptr<const Image>& image, const std::string& url,
                                   const std::optional<Error>& error, bool cached, const HandlerPtr& handler) {
    // A callback takes the place of the delegate; the two are not both told. With an error the
    // callback gets a null image, so it can test either argument.
    if (auto callback = handler->callback()) {
        callback(error ? nullptr : image, error, url, cached);
        return;
    }
    // The delegate is held weakly: if it is gone by now, the answer is dropped silently.
    auto delegate = handler->owner().delegate.lock();
    if (!delegate) return;
    if (error)
        delegate->imageManagerDidFailToDownloadImageFromURL(*this, url, *error);
    else
        delegate->imageManagerDidDownloadImage(*this, image, url, cached);
}

// --- snapshots

std::vector<std::string> VQFImageManager::pendingURLs() {
    std::vector<std::string> out;
    // Copied on the manager's queue, so the list is consistent; its first URL is the next to
    // start.
    queue_->syncHigh([&] { out = pendingURLs_; });
    return out;
}

std::size_t VQFImageManager::activeTaskCount() {
    std::size_t out = 0;
    // Counts running transfers. A download whose body is being filed has already given up its slot
    // and is not included.
    queue_->syncHigh([&] { out = activeTasks_.size(); });
    return out;
}

// Read straight from the shared counter, without a wait for the manager's queue.
std::size_t VQFImageManager::unansweredRequestCount() const { return unanswered_->load(); }

std::size_t VQFImageManager::downloadCount() {
    std::size_t out = 0;
    // Includes waiting downloads and those whose bodies are being filed, so it can exceed the
    // number of active tasks.
    queue_->syncHigh([&] { out = downloads_.size(); });
    return out;
}

std::size_t VQFImageManager::registeredOwnerCount() {
    std::size_t out = 0;
    // Counts owners, not requests: two handlers of one owner add one, and handlers without an
    // owner add none.
    queue_->syncHigh([&] { out = targetHandlers_.size(); });
    return out;
}
