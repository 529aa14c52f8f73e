#pragma once

#include "Classes/net/PeravoGrabberDelegate.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Fetches one XML document: a GET, or a POST of a document in its compact form, parsed off the
// main thread on one queue shared by all fetchers. The handler runs once, on the main thread,
// with a document and no error, or with no document and the reason: the transport error, or
// the parse error with its line. Only a cancelled fetch ends with neither.
// Fetch from the main thread; the fetcher keeps itself alive until its handler has run.
class VQDXMLDocumentFetcher : public PeravoGrabberDelegate,
                              public VQDXMLDocumentParserPXDelegate,
                              public std::enable_shared_from_this<VQDXMLDocumentFetcher> {
public:
    using CompletionHandler =
        std::function<void(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error)>;

    static constexpr double TimeoutInterval = 300.0;
    static constexpr const char* ParsingQueueLabel = "varnello.varnello.XMLparsing";

    static std::shared_ptr<VQDXMLDocumentFetcher> fetcher();
    static const std::shared_ptr<platform::DispatchQueue>& parsingQueue();

    ~VQDXMLDocumentFetcher() override;

    void fetchDocumentFromURLString(const std::string& url, CompletionHandler completion);
    void fetchDocumentFromURLString(const std::string& url, std::shared_ptr<VQDDataDocument> bodyDocument,
                                    CompletionHandler completion);
    // The handler, if it has not run, runs now with neither document nor error.
    void cancel();

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    void XMLDocumentParserDidBeginParsing(VQDXMLDocumentParserPX& parser) override;
    void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX& parser, const std::string& name,
                                                 const std::optional<platform::Dictionary>& attributes) override;
    void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX& parser,
                                                  const std::shared_ptr<VQDDataElement>& element) override;
    void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX& parser, const platform::Error& error) override;
    void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX& parser) override {}

private:
    void started(std::shared_ptr<PeravoGrabber> grabber, CompletionHandler completion);
    void parse(platform::Data reply);
    void complete();
    void finish(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error);

    std::shared_ptr<VQDXMLDocumentParserPX> parser_;
    bool badParse_ = false;
    std::optional<platform::Error> parseError_;
    std::shared_ptr<VQDDataDocument> responseDocument_;
    std::shared_ptr<PeravoGrabber> grabber_;
    CompletionHandler completionHandler_;
    std::atomic<bool> canceled_{false};
    std::shared_ptr<VQDXMLDocumentFetcher> retainLoop_;
};
