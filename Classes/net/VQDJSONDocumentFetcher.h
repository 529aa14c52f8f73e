#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Fetches one JSON answer (a map or a list): a GET, or a POST of an object as compact JSON,
// parsed on one queue shared by all JSON fetchers. The handler runs once, on the main thread:
// the object and no error; an empty map for an empty successful reply; otherwise no object and
// the reason (the transport error or the reader's error). Only a cancelled fetch ends with neither.
// Fetch from the main thread; the fetcher keeps itself alive until its handler has run.
class VQDJSONDocumentFetcher : public PeravoGrabberDelegate, public std::enable_shared_from_this<VQDJSONDocumentFetcher> {
public:
    using CompletionHandler = std::function<void(std::optional<platform::Value> object, std::optional<platform::Error> error)>;

    static constexpr const char* ParsingQueueLabel = "varnello.varnello.JSONparsing";

    static std::shared_ptr<VQDJSONDocumentFetcher> fetcher();
    static const std::shared_ptr<platform::DispatchQueue>& parsingQueue();

    ~VQDJSONDocumentFetcher() override;

    void fetchDocumentFromURLString(const std::string& url, CompletionHandler completion);
    void fetchDocumentFromURLString(const std::string& url, platform::Value bodyDocument, CompletionHandler completion);
    // Posts a body already in JSON form; on the main thread.
    void fetchDocumentFromURLStringWithJSONBody(const std::string& url, platform::Data body, CompletionHandler completion);
    // The handler, if it has not run, runs now with neither object nor error.
    void cancel();

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

private:
    void started(std::shared_ptr<PeravoGrabber> grabber, CompletionHandler completion);
    void finish(std::optional<platform::Value> object, std::optional<platform::Error> error);

    std::shared_ptr<PeravoGrabber> grabber_;
    CompletionHandler completionHandler_;
    std::atomic<bool> canceled_{false};
    std::shared_ptr<VQDJSONDocumentFetcher> retainLoop_;
};
