#pragma once

// A home whose search history holds a given number of searches (found ones with a three-track
// result list, one in fifty pending with its recording), for the benchmarks that read it.
#include "Classes/Model/ModelItems.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "platform/foundation/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace seededhistory {

const platform::Data kPendingAudio(2048, 0x3c);

inline std::string seededSyncID(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%017.6f%04d", 700000000.0 + i * 60.0, i % 10000);
    return text;
}

// One home per store size for the whole run.
struct SeededHistory {
    platform::TestEnvironment env;
    std::filesystem::path storeFile;
    std::filesystem::path blobFolder;
    bool ready = false;

    explicit SeededHistory(int searches) {
        VQDSearchHistory::standardStackDidReset();
        auto stack = VQDSearchHistory::standardStack();
        if (!stack->setUpModel()) return;
        auto context = stack->modelMOC();
        auto root = VQDSearchHistory::insertInManagedObjectContext(*context);
        const auto list = std::shared_ptr<platform::Archivable>(trackList(3));
        for (int i = 0; i < searches; ++i) {
            auto entry = VQDQuery::insertInManagedObjectContext(*context);
            root->addSearchhistoryQueriesObject(entry);
            entry->setSyncID(seededSyncID(i));
            const bool pending = i % 50 == 7;
            entry->setQueryTypeValue(pending ? VQDQueryTypePending : VQDQueryTypeOMR);
            entry->setQueryPerformedDate(platform::Date(700000000.0 + i * 60.0));
            entry->setQueryLocationString(std::string("Lisbon"));
            if (pending ? !entry->setBlobItem(kPendingAudio, false) : !entry->setBlobItem(list, false)) return;
            // Saved in slices, so seeding itself stays small.
            if (i % 5000 == 4999) {
                if (!context->save()) return;
                context->reset();
                root = std::dynamic_pointer_cast<VQDSearchHistory>(context->objectWithID(root->objectID()));
            }
        }
        if (!context->save()) return;
        storeFile = stack->modelPSC()->persistentStores().front()->URL();
        blobFolder = *blobFolderURL(*stack->modelPSC());
        // The command opens the store as a new process would.
        stack->setDownModel();
        VQDSearchHistory::standardStackDidReset();
        ready = true;
    }
    ~SeededHistory() {
        VQDSearchHistory::standardStack()->setDownModel();
        VQDSearchHistory::standardStackDidReset();
    }
};

// One store at a time: each has its own home.
inline std::unique_ptr<SeededHistory>& seededHistorySlot() {
    static std::unique_ptr<SeededHistory> store;
    return store;
}

inline SeededHistory& seededHistory(int searches) {
    auto& store = seededHistorySlot();
    static int size = 0;
    if (!store || size != searches) {
        store.reset();
        store = std::make_unique<SeededHistory>(searches);
        size = searches;
        // A run filtered to a benchmark without the releasing teardown ends with the home still
        // here: it goes at exit before the statics this seeding made, which would be gone first.
        (void)std::atexit([] { seededHistorySlot().reset(); });
    }
    return *store;
}

// A benchmark's teardown: the home goes while the statics its stores use are alive (at exit
// they may be gone before it).
inline void releaseSeededHistory(const benchmark::State&) { seededHistorySlot().reset(); }

} // namespace seededhistory
