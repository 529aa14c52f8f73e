#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class PeravoExternalLink;
class VQDExternalLinkRequest;

// Carries out the requests of links: picks the request class for a link, runs submitted
// requests on the main queue in the order they came, and answers which URLs the system opens.
// Submit and cancel on the main thread.
class VQDExternalLinkRequestManager : public std::enable_shared_from_this<VQDExternalLinkRequestManager> {
public:
    static std::shared_ptr<VQDExternalLinkRequestManager> sharedInstance();
    static void resetForTesting();

    // A new, unsubmitted request of the first class in order that takes the link as first
    // choice, else of the first that takes it as fallback; none when no class takes it.
    static std::shared_ptr<VQDExternalLinkRequest> requestForURLStr(const std::optional<std::string>& urlStr);
    static std::shared_ptr<VQDExternalLinkRequest> requestForExternalLink(const std::shared_ptr<PeravoExternalLink>& link);
    // The request classes in the order they are asked.
    static std::vector<std::string> handlerClassNames();

    // Queues the request and runs it on the main queue; none is ignored.
    void submitRequest(const std::shared_ptr<VQDExternalLinkRequest>& request);
    // A request not yet run finishes without its work when its turn comes.
    void cancelRequest(const std::shared_ptr<VQDExternalLinkRequest>& request);
    // Submitted requests that have not finished.
    std::size_t pendingRequestCount() const;

    // Asked of the system once per URL text and run; an absent text answers NO.
    bool canUIAppOpenURLString(const std::optional<std::string>& urlString);
    bool canUIAppOpenURL(const std::string& url) { return canUIAppOpenURLString(url); }
    // Hands the URL to the system; false when no application opens it.
    bool openURLWithUIApp(const std::string& url);

private:
    void finished(const VQDExternalLinkRequest* request);

    mutable std::mutex mutex_;
    std::map<std::string, bool, std::less<>> canOpenAnswers_;
    std::vector<std::shared_ptr<VQDExternalLinkRequest>> pending_;
    platform::SequenceChecker sequence_; // submit and cancel: main thread
};
