#include "Classes/app/VQSearchListing.h"

#include "Classes/Model/PeravoQuery.h"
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

} // namespace

void VQSearchListing::print(const std::vector<std::shared_ptr<PeravoQuery>>& queries, std::ostream& out) {
    for (const auto& query : queries) {
        const bool pending = query->numResults() < 0;
        out << utcText(query->when()) << "  " << (pending ? "pending" : "found  ") << "  ";
        if (pending) {
            out << query->pendingSearchTypeName();
            if (!VQPendingSearches::hasReadableRecording(*query)) out << " (recording unreadable)";
        } else if (query->isBlobUnreadable()) {
            out << "(result unreadable)";
        } else {
            const auto& top = query->topResults();
            for (std::size_t i = 0; top && i < top->size(); ++i) out << (i ? "; " : "") << platform::terminalText((*top)[i]);
        }
        if (const auto& place = query->locationString(); place && !place->empty())
            out << "  @ " << platform::terminalText(*place);
        if (query->syncID()) out << "  [" << platform::terminalText(*query->syncID()) << ']';
        out << '\n';
    }
}
