#pragma once

#include "platform/data/ManagedObjectContext.h"
#include "platform/data/ManagedObjectModel.h"
#include "platform/data/PersistentStoreCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Result.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kVQDCoreDataStackErrorDomain = "kVQDCoreDataStackErrorDomain";
inline constexpr long kVQDCoreDataStackErrorNoBlobFolder = 2;
// Posted on the thread that sets the stack down, with the stack as object.
inline constexpr const char* kVQDCoreDataStackWillSetDown = "kVQDCoreDataStackWillSetDown";
inline constexpr const char* kVQDCoreDataStackDidSetDown = "kVQDCoreDataStackDidSetDown";

inline constexpr const char* NSSQLiteStoreType = platform::PersistentStore::kSQLiteStoreType;
inline constexpr const char* NSBinaryStoreType = platform::PersistentStore::kBinaryStoreType;

// One local database: a model by name, a coordinator over a fixed list of store files under
// one folder, and one context. Created inert; set up and set down explicitly. Set-down is
// announced so that holders drop the stack and every object they fetched from it.
class VQDCoreDataStack : public std::enable_shared_from_this<VQDCoreDataStack> {
public:
    // Concurrency types of the context: 1 private queue, 2 main queue.
    static constexpr unsigned kPrivateQueueConcurrencyType = 1;
    static constexpr unsigned kMainQueueConcurrencyType = 2;

    VQDCoreDataStack() = default;
    VQDCoreDataStack(std::string MOMName, std::vector<std::string> storeTypes, std::vector<std::string> storeFileNames,
                     unsigned concurrencyType);
    VQDCoreDataStack(const VQDCoreDataStack&) = delete;
    VQDCoreDataStack& operator=(const VQDCoreDataStack&) = delete;

    // Makes sure the format-3 folders exist, then sets up in the default folder.
    [[nodiscard]] platform::Status setUpModel();
    // Does nothing when set up already (or half set up after a store failed to open).
    [[nodiscard]] platform::Status setUpModelWithBaseURL(const std::optional<std::filesystem::path>& baseURL);
    // Waits (2 s at most) for the set-down gate, so that no bulk addition writes meanwhile.
    void setDownModel();
    bool isModelSetUp() const;

    // The gate every store's set-down and the sync pusher's bulk additions take, one at a time:
    // created with a count of 1; take it with a time limit and give it back only after a
    // successful take. Any thread.
    static platform::DispatchSemaphore& setDownGate();

    std::shared_ptr<platform::ManagedObjectModel> modelMOM();
    static std::shared_ptr<platform::ManagedObjectModel> momWithName(const std::string& name);
    std::shared_ptr<platform::PersistentStoreCoordinator> modelPSC() const;
    std::shared_ptr<platform::ManagedObjectContext> modelMOC() const;

    const std::string& MOMName() const { return MOMName_; }
    const std::vector<std::string>& storeFileNames() const { return storeFileNames_; }
    const std::vector<std::string>& storeTypes() const { return storeTypes_; }
    unsigned concurrencyType() const { return concurrencyType_; }
    // For stores whose content can be made again (a sync queue): each SQLite store is checked
    // page by page when it opens, and a damaged one is set aside (".damaged") and made anew.
    // Call before the set-up.
    void setRebuildsDamagedStores(bool rebuilds) { rebuildsDamagedStores_ = rebuilds; }
    // Whether a damaged store was set aside since the last call; any thread.
    bool takeDamagedStoreSetAside() { return damagedStoreSetAside_.exchange(false); }
    std::string description() const;

    static std::vector<std::filesystem::path> modelStoreURLsForFileName(const std::string& fileName, const std::string& storeType,
                                                                        const std::optional<std::filesystem::path>& baseURL);
    static std::vector<std::filesystem::path> standardModelStoreURLsForFilenames(const std::vector<std::string>& fileNames,
                                                                                 const std::vector<std::string>& types);
    static void deleteStoreFilesWithNames(const std::vector<std::string>& fileNames, const std::vector<std::string>& types,
                                          const std::optional<std::filesystem::path>& baseURL);

private:
    // Renames the store file aside and removes its journal; false when it could not be moved.
    static bool setAsideDamagedStore(const std::vector<std::filesystem::path>& urls);

    std::string MOMName_;
    std::vector<std::string> storeTypes_;
    std::vector<std::string> storeFileNames_;
    unsigned concurrencyType_ = 0;
    bool rebuildsDamagedStores_ = false;
    std::atomic<bool> damagedStoreSetAside_ = false;

    mutable std::mutex mutex_; // the three parts below are read from other queues
    std::shared_ptr<platform::ManagedObjectModel> modelMOM_;
    std::shared_ptr<platform::PersistentStoreCoordinator> modelPSC_;
    std::shared_ptr<platform::ManagedObjectContext> modelMOC_;
};
