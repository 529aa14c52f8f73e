#include "tools/service/TextSearchSuggestionsHandler.h"

#include "tools/service/ServiceRouter.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace service {

namespace {

std::string lowerCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool TextSearchSuggestionsHandler::handles(const ServiceRequest& request) const {
    return (request.path == "/v2/" || request.path == "/v2") && request.method == "GET" &&
           request.parameter("method") == "getTextSearchSuggestions";
}

std::string TextSearchSuggestionsHandler::suggestionsReply(const std::string& term, const std::string& fixture) {
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><search_terms>";
    const std::string wanted = lowerCase(term);
    const bool blank = std::all_of(wanted.begin(), wanted.end(), [](unsigned char c) { return std::isspace(c); });
    std::istringstream lines(fixture);
    std::string line;
    std::size_t count = 0;
    while (!blank && count < kMaxSuggestions && std::getline(lines, line)) {
        if (line.empty() || lowerCase(line).find(wanted) == std::string::npos) continue;
        reply += "<search_term text=\"" + escapeAttribute(line) + "\"/>";
        ++count;
    }
    return reply + "</search_terms></corvane>";
}

void TextSearchSuggestionsHandler::handle(ServiceExchange& exchange) {
    auto fixture = fixtures_.file("text-search-suggestions.txt");
    if (!fixture) {
        exchange.respond(500, kXmlContentType, asBytes(errorDocument(fixture.error().localizedDescription())));
        return;
    }
    const std::string term = exchange.request().parameter("term").value_or("");
    exchange.respond(200, kXmlContentType, asBytes(suggestionsReply(term, *fixture)));
}

} // namespace service
