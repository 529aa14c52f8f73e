#include "Classes/app/VQSearchListing.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/app/VQCommandIO.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "platform/foundation/TerminalText.h"

#include <cmath>
#include <ctime>

namespace {

std::string utcText(platform::Date date) {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The server's ID of a found search, kept in its stored results.
std::optional<std::string> serverSearchID(PeravoQuery& query) {
    if (query.numResults() < 0) return query.pendingSearchSearchId();
    auto results = query.results() ? query.results() : query.readResults();
    return results ? results->searchId() : std::nullopt;
}

} // namespace

void VQSearchListing::print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out) {
    for (const auto& query : queries) printLine(*query, out);
}

void VQSearchListing::printLine(PeravoQuery& query, std::ostream& out) {
    const bool pending = query.numResults() < 0;
    out << utcText(query.when()) << "  " << (pending ? "pending" : "found  ") << "  ";
    if (pending) {
        out << query.pendingSearchTypeName();
        if (!VQPendingSearches::hasReadableRecording(query)) out << " (recording unreadable)";
    } else if (query.isBlobUnreadable()) {
        out << "(result unreadable)";
    } else {
        const auto& top = query.topResults();
        for (std::size_t i = 0; top && i < top->size(); ++i) out << (i ? "; " : "") << platform::terminalText((*top)[i]);
    }
    if (const auto& place = query.locationString(); place && !place->empty()) out << "  @ " << platform::terminalText(*place);
    if (query.syncID()) out << "  [" << platform::terminalText(*query.syncID()) << ']';
    out << '\n';
}

platform::Value VQSearchListing::json(PeravoQuery& query) {
    const bool pending = query.numResults() < 0;
    platform::Array top;
    if (!pending && !query.isBlobUnreadable() && query.topResults())
        for (const std::string& line : *query.topResults()) top.push_back(platform::Value(line));
    platform::Dictionary object{{"id", VQCommandIO::jsonText(query.syncID())},
                                {"date", platform::Value(utcText(query.when()))},
                                {"kind", platform::Value(pending ? "pending" : "found")},
                                {"results", platform::Value(std::move(top))},
                                {"place", VQCommandIO::jsonText(query.locationString())},
                                {"serverSearchId", VQCommandIO::jsonText(serverSearchID(query))}};
    if (pending) {
        object["searchType"] = platform::Value(query.pendingSearchTypeName());
        object["recordingReadable"] = platform::Value(VQPendingSearches::hasReadableRecording(query));
    } else {
        object["resultReadable"] = platform::Value(!query.isBlobUnreadable());
    }
    return platform::Value(std::move(object));
}

std::shared_ptr<PeravoQuery> VQSearchListing::find(const std::vector<std::shared_ptr<PeravoQuery>>& queries,
                                                   const std::string& id) {
    for (const auto& query : queries)
        if (query->syncID() == id) return query;
    for (const auto& query : queries)
        if (serverSearchID(*query) == id) return query;
    return nullptr;
}
