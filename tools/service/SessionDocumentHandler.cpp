#include "tools/service/SessionDocumentHandler.h"

#include "tools/service/ServiceRouter.h"

namespace service {

bool SessionDocumentHandler::handles(const ServiceRequest& request) const {
    return request.method == "GET" && (request.path == "/v2/" || request.path == "/v2") &&
           request.parameter("method") == "checkForUpdate";
}

// Read on every request, so an edited fixture shows without a restart.
void SessionDocumentHandler::handle(ServiceExchange& exchange) {
    auto document = fixtures_.file("session-document.xml");
    if (!document) {
        const std::string body = errorDocument(document.error().localizedDescription());
        exchange.respond(500, kXmlContentType, asBytes(body));
        return;
    }
    // Pages the document names on the service itself ("{service}") are named at the host the
    // client reached.
    std::string text = ResultFixtures::withServiceHost(*document, exchange.request().headers.get("Host").value_or("127.0.0.1"));
    const auto keys = text.find("<keys ");
    if (auto consumer = socialNetwork_ ? socialNetwork_->consumer() : std::nullopt; consumer && keys != std::string::npos)
        text.insert(keys + 6, "twitter_key=\"" + SocialNetworkHandler::base64(consumer->first) + "\" twitter_secret=\"" +
                                  SocialNetworkHandler::base64(consumer->second) + "\" ");
    exchange.respond(200, kXmlContentType, asBytes(text));
}

} // namespace service
