#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// "getTextSearchSuggestions" (GET on "/v2/", "term"): answers, as a result list of search
// terms, the lines of "text-search-suggestions.txt" that contain the term, ignoring case, at
// most ten, in the file's order; a blank term gets an empty list.
class TextSearchSuggestionsHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaxSuggestions = 10;

    explicit TextSearchSuggestionsHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    static std::string suggestionsReply(const std::string& term, const std::string& fixture);

private:
    ResultFixtures fixtures_;
};

} // namespace service
