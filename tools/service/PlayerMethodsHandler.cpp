#include "tools/service/PlayerMethodsHandler.h"

#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <set>

namespace service {

namespace {

// Partner-ID lookups are small; anything bigger is not a lookup.
constexpr std::size_t kMaxLookupBody = 1 << 20;

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

Document parse(const std::string& text) {
    // No network access and no entity expansion: the body comes from the client.
    return Document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                    &xmlFreeDoc);
}

std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool named(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Every element of the given name below the node, in document order.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (named(child, name)) out.push_back(child);
        collect(child, name, out);
    }
}

std::string lowercased(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool PlayerMethodsHandler::handles(const ServiceRequest& request) const {
    if (request.path != "/v2/" && request.path != "/v2") return false;
    const auto method = request.parameter("method");
    return (method == "setPreferredMusicSource" && request.method == "GET") ||
           (method == "getTracksFromPartnerIds" && request.method == "POST");
}

std::string PlayerMethodsHandler::preferredMusicSourceReply(const std::string& interface) {
    static const std::set<std::string> known{"preview", "library", "youtube", "query", "spotify", "applemusic"};
    const bool success = known.count(lowercased(interface)) > 0;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><connect_preferred_music_source success=\"") +
           (success ? "true" : "false") + "\"/>";
}

std::string PlayerMethodsHandler::partnerTracksReply(const std::string& requestBody, const std::string& fixture) {
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><tracks>";
    auto request = parse(requestBody);
    auto tracks = parse(fixture);
    if (request && tracks) {
        std::vector<xmlNode*> idLists;
        collect(reinterpret_cast<xmlNode*>(request.get()), "ids", idLists);
        if (!idLists.empty()) {
            const std::string type = lowercased(attribute(idLists.front(), "type"));
            std::set<std::string> asked;
            std::vector<xmlNode*> ids;
            collect(idLists.front(), "id", ids);
            for (auto* id : ids) asked.insert(attribute(id, "id"));
            std::vector<xmlNode*> candidates;
            collect(reinterpret_cast<xmlNode*>(tracks.get()), "track", candidates);
            for (auto* track : candidates) {
                std::vector<xmlNode*> partnerIds;
                collect(track, "id", partnerIds);
                bool matches = false;
                for (auto* partner : partnerIds)
                    matches =
                        matches || (lowercased(attribute(partner, "type")) == type && asked.count(attribute(partner, "id")));
                if (!matches) continue;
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
    std::string body;
    auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        if (body.size() + bytes.size() > kMaxLookupBody)
            return platform::Status(platform::Error{"PlayerMethodsHandler", 413, "Lookup body too large", {}});
        body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    });
    if (!read) {
        const std::string error = errorDocument(read.error().localizedDescription());
        exchange.respond(read.error().domain == kServiceErrorDomain ? statusForBodyError(read.error()) : 413, kXmlContentType,
                         asBytes(error));
        return;
    }
    auto fixture = fixtures_.file("partner-tracks.xml");
    if (!fixture) {
        const std::string error = errorDocument(fixture.error().localizedDescription());
        exchange.respond(500, kXmlContentType, asBytes(error));
        return;
    }
    exchange.respond(200, kXmlContentType, asBytes(partnerTracksReply(body, *fixture)));
}

} // namespace service
