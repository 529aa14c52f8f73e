/*
 * Turns stored searches into terminal lines or JSON objects and finds one by ID. Both forms share
 * the UTC date text and branch on whether a search is pending, found or found with an unreadable
 * result.
 */
#include "Classes/app/VQSearchListing.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDListedSearch.h"
#include "Classes/app/VQCommandIO.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "platform/foundation/TerminalText.h"

#include <cmath>
#include <ctime>

namespace {

std::string utcText(platform::Date date) {
    // Rounds down, also before 1970: -0.5 becomes -1 and prints 1969-12-31 23:59:59, where a plain
    // cast would give 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace

void VQSearchListing::print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out) {
    for (const auto& query : queries) printLine(VQDListedSearch::of(*query), out);
}

void VQSearchListing::printLine(const VQDListedSearch& search, std::ostream& out) {
    // "found" is padded to the seven letters of "pending", so the next column lines up.
    out << utcText(search.when) << "  " << (search.pending ? "pending" : "found  ") << "  ";
    if (search.pending) {
        out << search.pendingTypeName;
        // The missing recording is tested first, as the optional may be dereferenced only when it
        // holds one.
        if (!search.recording || !VQPendingSearches::isReadableRecording(*search.recording)) out << " (recording unreadable)";
    } else if (search.resultUnreadable) {
        out << "(result unreadable)";
    } else {
        const auto& top = search.topResults;
        // Without top results the loop does not run; two results print as "A; B".
        for (std::size_t i = 0; top && i < top->size(); ++i) out << (i ? "; " : "") << platform::terminalText((*top)[i]);
    }
    if (const auto& place = search.locationString; place && !place->empty()) out << "  @ " << platform::terminalText(*place);
    if (search.syncID) out << "  [" << platform::terminalText(*search.syncID) << ']';
    out << '\n';
}

platform::Value VQSearchListing::json(const VQDListedSearch& search) {
    platform::Array top;
    // Pending and unreadable searches keep an empty array, so "results" is present in every
    // object.
    if (!search.pending && !search.resultUnreadable && search.topResults)
        for (const std::string& line : *search.topResults) top.push_back(platform::Value(line));
    platform::Dictionary object{{"id", VQCommandIO::jsonText(search.syncID)},
                                {"date", platform::Value(utcText(search.when))},
                                {"kind", platform::Value(search.pending ? "pending" : "found")},
                                {"results", platform::Value(std::move(top))},
                                {"place", VQCommandIO::jsonText(search.locationString)},
                                {"serverSearchId", VQCommandIO::jsonText(search.serverSearchId)}};
    // Readers must look at "kind" first: "recordingReadable" exists for pending searches,
    // "resultReadable" for found ones.
    if (search.pending) {
        object["searchType"] = platform::Value(search.pendingTypeName);
        object["recordingReadable"] =
            platform::Value(search.recording.has_value() && VQPendingSearches::isReadableRecording(*search.recording));
    } else {
        object["resultReadable"] = platform::Value(!search.resultUnreadable);
    }
    return platform::Value(std::move(object));
}

std::shared_ptr<PeravoQuery> VQSearchListing::find(const std::vector<std::shared_ptr<PeravoQuery>>& queries,
                                                   const std::string& id) {
    // Two passes, so a sync ID match late in the list wins over a server ID match earlier on.
    for (const auto& query : queries)
        if (query->syncID() == id) return query;
    for (const auto& query : queries)
        if (VQDListedSearch::serverSearchIdOf(*query) == id) return query;
    return nullptr;
}
