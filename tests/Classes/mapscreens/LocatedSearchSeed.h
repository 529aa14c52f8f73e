#pragma once

// Found searches at the given places, newest first a minute apart, each with one track.

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/Date.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The search history's stack holding them; none when the store could not take them.
inline std::shared_ptr<VQDCoreDataStack> seedLocatedSearches(const std::vector<std::pair<double, double>>& places) {
    auto stack = VQDSearchHistory::standardStack();
    if (!stack->setUpModel()) return nullptr;
    auto context = stack->modelMOC();
    auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
    int n = 0;
    for (const auto& [lat, lon] : places) {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        entry->setQueryTypeValue(1);
        entry->setQueryLocationLatValue(lat);
        entry->setQueryLocationLongValue(lon);
        entry->setQueryPerformedDate(platform::Date(platform::Date::now().timeIntervalSinceReferenceDate() - 60.0 * n));
        entry->setSyncID("S" + std::to_string(++n));
        auto track = PeravoTrack::initWithTrackId("T" + std::to_string(n), "Song", "Artist", {}, {}, {}, {});
        if (!entry->setBlobItem(std::shared_ptr<platform::Archivable>(PeravoItemList::initWithArray({track})), false))
            return nullptr;
    }
    return context->save() ? stack : nullptr;
}
