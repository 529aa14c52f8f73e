#pragma once

#include "Classes/app/VQDExternalLinkRequestDelegate.h"
#include "Classes/app/VQDExternalLinkURL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// One link to carry out: made for a URL text or a server link, submitted to the link-request
// manager, which runs it on the main queue. A run ends exactly once, with what it did.
// Main thread.
class VQDExternalLinkRequest : public std::enable_shared_from_this<VQDExternalLinkRequest> {
public:
    // How much a request class wants a link: the manager takes the first class in its order
    // that answers FirstChoice, else the first that answers Fallback.
    enum HandlingPriority : int { DoesNotHandle = 1, FirstChoice = 2, Fallback = 3 };

    explicit VQDExternalLinkRequest(std::string urlStr); // initWithURLStr
    virtual ~VQDExternalLinkRequest() = default;
    VQDExternalLinkRequest(const VQDExternalLinkRequest&) = delete;
    VQDExternalLinkRequest& operator=(const VQDExternalLinkRequest&) = delete;

    static int handlingPriorityForURLStr(const std::string&) { return DoesNotHandle; }
    virtual std::string className() const = 0;

    const std::string& urlStr() const { return urlStr_; }
    const std::optional<VQDExternalLinkURL>& url() const { return url_; }
    // The server link it was made for (initWithLink), if any.
    const std::shared_ptr<PeravoExternalLink>& link() const { return link_; }
    void setLink(std::shared_ptr<PeravoExternalLink> link) { link_ = std::move(link); }

    bool doLogging() const { return doLogging_; }
    void setDoLogging(bool doLogging) { doLogging_ = doLogging; }
    std::shared_ptr<VQDExternalLinkRequestDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQDExternalLinkRequestDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }
    // What the run did, in words, for the user log and the command line.
    const std::string& outcome() const { return outcome_; }
    // False when the run ended having opened nothing (declined or cancelled).
    bool opened() const { return opened_; }

    // The manager's side. run(): the delegate hears willBegin, then the request does its work,
    // or, cancelled before its turn, finishes without it. `finished` runs after the delegate
    // heard didFinish.
    void run(std::function<void()> finished);
    // Marks the request cancelled; a running request stops its own work too.
    virtual void cancel() { cancelled_ = true; }

protected:
    virtual void doRequest() = 0;
    // Ends the run once; later calls are ignored.
    void finish(std::string outcome);
    // Ends the run once, having opened nothing; `why` is its outcome.
    void decline(std::string why);

private:
    std::string urlStr_;
    std::optional<VQDExternalLinkURL> url_;
    std::shared_ptr<PeravoExternalLink> link_;
    std::weak_ptr<VQDExternalLinkRequestDelegate> delegate_;
    std::function<void()> finishedHandler_;
    std::string outcome_;
    bool doLogging_ = true;
    bool cancelled_ = false;
    bool running_ = false;
    bool finished_ = false;
    bool opened_ = true;
};
