/*
 * Answers two player methods on the API path: a check of a music source's name, and a lookup of
 * tracks by partner ID. The first needs just its query parameter; the second parses the posted XML
 * and the track fixture and copies the matching track elements into the reply. Both reply builders
 * are static and work on text alone, leaving request reading and status codes to handle.
 */
#include "tools/service/PlayerMethodsHandler.h"

#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceXml.h"

#include <memory>
#include <set>

namespace service {

namespace {

// Partner-ID lookups are small; anything bigger is not a lookup.
constexpr std::size_t kMaxLookupBody = 1 << 20;

// Every element of the given name below the node, in document order.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
    // The walk also descends into matching elements, so nested ones are found too. A null node
    // adds nothing, and results are appended to whatever out already holds.
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (isXmlElement(child, name)) out.push_back(child);
        collect(child, name, out);
    }
}

std::string lowercased(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Each method is tied to its HTTP verb here. handle tests just for setPreferredMusicSource and
// takes everything else as a posted lookup.
bool PlayerMethodsHandler::handles(const ServiceRequest& request) const {
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    return (method == "setPreferredMusicSource" && request.method == "GET") ||
           (method == "getTracksFromPartnerIds" && request.method == "POST");
}

std::string PlayerMethodsHandler::preferredMusicSourceReply(const std::string& interface) {
    static const std::set<std::string> known{"preview", "library", "youtube", "query", "spotify", "applemusic"};
    // "Spotify" counts as "spotify". An unknown or missing interface is reported through the
    // success attribute, while the HTTP status remains 200.
    const bool success = known.count(lowercased(interface)) > 0;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><connect_preferred_music_source success=\"") +
           (success ? "true" : "false") + "\"/>";
}

std::string PlayerMethodsHandler::partnerTracksReply(const std::string& requestBody, const std::string& fixture) {
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><tracks>";
    auto request = parseXml(requestBody);
    auto tracks = parseXml(fixture);
    if (request && tracks) {
        std::vector<xmlNode*> idLists;
        // libxml2 gives documents and nodes the same leading fields, children among them, so the
        // document can be walked as a node. Starting there rather than at the root element lets
        // the root itself match.
        collect(reinterpret_cast<xmlNode*>(request.get()), "ids", idLists);
        if (!idLists.empty()) {
            // Just the first list is read, so a request asks for one type. Types are compared
            // without regard to case, IDs exactly.
            const std::string type = lowercased(xmlAttribute(idLists.front(), "type"));
            std::set<std::string> asked;
            std::vector<xmlNode*> ids;
            collect(idLists.front(), "id", ids);
            for (auto* id : ids) asked.insert(xmlAttribute(id, "id"));
            std::vector<xmlNode*> candidates;
            collect(reinterpret_cast<xmlNode*>(tracks.get()), "track", candidates);
            for (auto* track : candidates) {
                std::vector<xmlNode*> partnerIds;
                collect(track, "id", partnerIds);
                bool matches = false;
                // Type and ID must agree on the same element. Asking for youtube "7" does not
                // match a track that has youtube "8" and spotify "7".
                for (auto* partner : partnerIds)
                    matches = matches ||
                              (lowercased(xmlAttribute(partner, "type")) == type && asked.count(xmlAttribute(partner, "id")));
                if (!matches) continue;
                // The dump takes the track with its children and adds no indentation. The text
                // belongs to the buffer, so it is appended before the buffer is freed.
                xmlBufferPtr buffer = xmlBufferCreate();
                xmlNodeDump(buffer, tracks.get(), track, 0, 0);
                reply.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                             static_cast<std::size_t>(xmlBufferLength(buffer)));
                xmlBufferFree(buffer);
            }
        }
    }
    return reply + "</tracks></corvane>";
}

void PlayerMethodsHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    if (request.parameter("method") == "setPreferredMusicSource") {
        exchange.respond(200, kXmlContentType, asBytes(preferredMusicSourceReply(request.parameter("interface").value_or(""))));
        return;
    }
    // The limit is 1,048,576 bytes. Without a body, nothing further is sent from here.
    const auto body = readSmallBody(exchange, kMaxLookupBody, "PlayerMethodsHandler");
    if (!body) return;
    // A missing fixture is the server's own trouble and gives 500; IDs that match nothing give 200
    // with an empty track list.
    auto fixture = fixtures_.file("partner-tracks.xml");
    if (!fixture) {
        const std::string error = errorDocument(fixture.error().localizedDescription());
        exchange.respond(500, kXmlContentType, asBytes(error));
        return;
    }
    exchange.respond(200, kXmlContentType, asBytes(partnerTracksReply(*body, *fixture)));
}

} // namespace service
