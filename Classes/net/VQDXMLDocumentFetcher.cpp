/*
 * Carries one request from URL to handler, hopping between threads. The request is started and its
 * result received through a grabber, the reply is parsed on the shared parsing queue, and the
 * outcome returns to the main queue for the handler. Parser callbacks fill the document and error
 * fields during the parse, and complete() reads them only after it, so they need no lock;
 * canceled_ is atomic because both sides read it.
 */
#include "Classes/net/VQDXMLDocumentFetcher.h"

#include "Classes/net/PeravoGrabber.h"
#include "platform/net/URLError.h"

#include <libxml/xmlerror.h>

std::shared_ptr<VQDXMLDocumentFetcher> VQDXMLDocumentFetcher::fetcher() {
    parsingQueue(); // made when the first fetcher is
    return std::make_shared<VQDXMLDocumentFetcher>();
}

const std::shared_ptr<platform::DispatchQueue>& VQDXMLDocumentFetcher::parsingQueue() {
    // Never destroyed, so that a parse still queued at exit finds its queue.
    static const auto* queue = new std::shared_ptr<platform::DispatchQueue>(platform::DispatchQueue::create(ParsingQueueLabel));
    return *queue;
}

VQDXMLDocumentFetcher::~VQDXMLDocumentFetcher() {
    if (parser_) parser_->setDelegate({});
    if (grabber_) grabber_->cancel();
}

void VQDXMLDocumentFetcher::fetchDocumentFromURLString(const std::string& url, CompletionHandler completion) {
    started(PeravoGrabber::initWithUrlTimeoutInterval(url, shared_from_this(), TimeoutInterval), std::move(completion));
}

void VQDXMLDocumentFetcher::fetchDocumentFromURLString(const std::string& url, std::shared_ptr<VQDDataDocument> bodyDocument,
                                                       CompletionHandler completion) {
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, url, bodyDocument, completion = std::move(completion)]() mutable {
        // A null bodyDocument ends up like one that cannot be encoded: no body, so error 517 and
        // no request.
        std::optional<platform::Data> body = bodyDocument ? bodyDocument->xmlDataRepresentation() : std::nullopt;
        platform::DispatchQueue::main()->async([self, url, body = std::move(body), completion = std::move(completion)]() mutable {
            if (self->canceled_) return;
            if (!body) {
                // A body that cannot be written is not sent as an empty one.
                completion(nullptr, platform::Error("NSCocoaErrorDomain", 517, "the body document cannot be encoded"));
                return;
            }
            self->started(PeravoGrabber::initWithUrlPostBody(url, self, std::move(*body), std::nullopt), std::move(completion));
        });
    });
}

void VQDXMLDocumentFetcher::started(std::shared_ptr<PeravoGrabber> grabber, CompletionHandler completion) {
    if (!grabber) {
        // Not a URL: the handler still hears about it, once, on the main thread.
        auto self = shared_from_this();
        platform::DispatchQueue::main()->async([self, completion = std::move(completion)] {
            if (!self->canceled_) completion(nullptr, platform::URLError::make(platform::URLError::BadURL));
        });
        return;
    }
    completionHandler_ = std::move(completion);
    grabber_ = std::move(grabber);
    // The fetcher owns itself while the request is pending, so a caller may drop its reference.
    // grabberFinished() or cancel() must break this cycle.
    retainLoop_ = shared_from_this();
}

void VQDXMLDocumentFetcher::cancel() {
    // Nothing sets this back: a cancelled fetcher stays cancelled. A parse already running is not
    // interrupted; complete() discards its document.
    canceled_ = true;
    auto grabber = std::move(grabber_); // its report of the cancel is no longer ours
    if (grabber) grabber->cancel();
    finish(nullptr, std::nullopt);
    // Comes last, since it may release the final reference to this object.
    retainLoop_.reset();
}

void VQDXMLDocumentFetcher::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    if (!grabber || grabber != grabber_) return;
    // Taken before retainLoop_ is reset, which could otherwise destroy the fetcher in the middle
    // of this method. The queued blocks then carry it through parse and completion.
    auto self = shared_from_this();
    grabber_.reset();
    retainLoop_.reset();
    if (canceled_ || grabber->error()) {
        finish(nullptr, grabber->error());
        return;
    }
    // An empty reply goes to the parser too: it is no document, and the parser says so.
    platform::Data reply = grabber->result().value_or(platform::Data());
    parsingQueue()->async([self, reply = std::move(reply)]() mutable {
        self->parse(std::move(reply));
        platform::DispatchQueue::main()->async([self] { self->complete(); });
    });
}

void VQDXMLDocumentFetcher::parse(platform::Data reply) {
    if (canceled_) return;
    // The parser gets only a weak reference, so parser_ and its delegate form no ownership cycle.
    parser_ = VQDXMLDocumentParserPX::parserWithXML(std::move(reply), weak_from_this());
    parser_->parse();
    parser_->setDelegate({});
    parser_.reset();
}

void VQDXMLDocumentFetcher::complete() {
    std::optional<platform::Error> error = parseError_;
    // Elements reach the document before a later error is known. For "<a><b/><c>" the root a
    // already holds b when the parse fails, and that partial tree must not reach the handler.
    if (badParse_ || canceled_) responseDocument_.reset();
    if (!responseDocument_ && !error && !canceled_)
        error = platform::Error(VQDXMLDocumentParserPX::ErrorDomain, XML_ERR_DOCUMENT_EMPTY, "the reply holds no element");
    finish(std::move(responseDocument_), canceled_ ? std::nullopt : std::move(error));
}

void VQDXMLDocumentFetcher::finish(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
    // Moved out and cleared before the call, so a handler that calls cancel() is not run again,
    // and a complete() arriving after a cancel finds nothing to call.
    CompletionHandler handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (handler) handler(std::move(document), std::move(error));
}

void VQDXMLDocumentFetcher::XMLDocumentParserDidBeginParsing(VQDXMLDocumentParserPX&) {
    badParse_ = false;
    parseError_.reset();
    responseDocument_.reset();
}

void VQDXMLDocumentFetcher::XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX&, const std::string& name,
                                                                    const std::optional<platform::Dictionary>& attributes) {
    // The root's own text is never kept: only its name, attributes and children.
    responseDocument_ = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName(name, attributes));
}

void VQDXMLDocumentFetcher::XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX&,
                                                                     const std::shared_ptr<VQDDataElement>& element) {
    // The element arrives closed, with its whole subtree. The root callback precedes it, so the
    // document exists by then.
    if (!badParse_ && responseDocument_) responseDocument_->rootElement()->addElement(element);
}

// The parser reports failure once its input has ended or stopped, after the elements that closed
// before it.
void VQDXMLDocumentFetcher::XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error& error) {
    badParse_ = true;
    parseError_ = error;
}
