/*
 * Opens and closes one local database. Set-up loads the model, builds a coordinator over the store
 * files and puts a context on top; set-down announces itself, empties the context, removes the
 * stores and lets go of all three. The stored coordinator marks the stack as set up. Model,
 * coordinator and context pointers are guarded by one mutex, which set-up and set-down hold just
 * for the assignments, not while stores open or while they wait for the context's queue.
 */
#include "Classes/Model/VQDCoreDataStack.h"

#include "Classes/Model/VQDFormat3Model.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"

#include <sstream>

namespace {

// Set-down waits this long for the sync pusher's batch work.
constexpr double kSetDownGateTimeout = 2.0;

// Numbers other than 1 and 2 fall to confinement, including the 0 that a default-constructed stack
// starts with.
platform::ManagedObjectContext::ConcurrencyType contextType(unsigned concurrencyType) {
    using Type = platform::ManagedObjectContext::ConcurrencyType;
    switch (concurrencyType) {
    case VQDCoreDataStack::kPrivateQueueConcurrencyType: return Type::PrivateQueue;
    case VQDCoreDataStack::kMainQueueConcurrencyType: return Type::MainQueue;
    default: return Type::Confinement;
    }
}

} // namespace

VQDCoreDataStack::VQDCoreDataStack(std::string MOMName, std::vector<std::string> storeTypes,
                                   std::vector<std::string> storeFileNames, unsigned concurrencyType)
    : MOMName_(std::move(MOMName)), storeTypes_(std::move(storeTypes)), storeFileNames_(std::move(storeFileNames)),
      concurrencyType_(concurrencyType) {}

// The folders come first because the store files are opened inside them; without a base URL the
// file names resolve against the standard folder.
platform::Status VQDCoreDataStack::setUpModel() {
    VQDFormat3Model::ensureModel3Exists();
    return setUpModelWithBaseURL(std::nullopt);
}

platform::Status VQDCoreDataStack::setUpModelWithBaseURL(const std::optional<std::filesystem::path>& baseURL) {
    if (modelPSC()) return platform::Status::success();
    auto model = modelMOM();
    if (!model) return platform::Error(platform::NSCocoaErrorDomain, platform::NSCoreDataError, "No model named " + MOMName_);
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(model);
    {
        std::lock_guard lock(mutex_);
        modelPSC_ = coordinator;
    }
    for (std::size_t i = 0; i < storeFileNames_.size(); ++i) {
        // Names and types are matched by position, so both lists given to the constructor must be
        // in the same order.
        const std::string& type = i < storeTypes_.size() ? storeTypes_[i] : std::string();
        const auto urls = modelStoreURLsForFileName(storeFileNames_[i], type, baseURL);
        platform::Dictionary options;
        if (type == NSSQLiteStoreType) {
            // A small page cache, and a journal truncated rather than deleted after each transaction.
            options[platform::PersistentStore::kSQLitePragmasOption] = platform::Value(
                platform::Dictionary{{"cache_size", platform::Value("1000")}, {"journal_mode", platform::Value("TRUNCATE")}});
        }
        // The first URL is the store itself; the journal path that follows it for SQLite is not
        // opened as a store.
        const std::filesystem::path url = urls.empty() ? std::filesystem::path() : urls.front();
        if (rebuildsDamagedStores_ && type == NSSQLiteStoreType)
            options[platform::PersistentStore::kSQLiteCheckOption] = platform::Value(true);
        auto store = coordinator->addPersistentStore(type, url, options);
        // Corruption is the one error that leads to a second try. With any other error, or when
        // the file cannot be renamed, the first error is returned and the file stays where it was.
        if (!store && rebuildsDamagedStores_ && type == NSSQLiteStoreType &&
            store.error().code == platform::NSFileReadCorruptFileError && setAsideDamagedStore(urls)) {
            // Raised before the retry, so the loss of the old content is reported even if the new
            // store fails to open.
            damagedStoreSetAside_ = true;
            store = coordinator->addPersistentStore(type, url, options);
        }
        if (!store) return store.error();
    }
    auto context = platform::ManagedObjectContext::create(contextType(concurrencyType_));
    {
        std::lock_guard lock(mutex_);
        modelMOC_ = context;
    }
    // The coordinator is attached on the context's own queue, and waiting for the block means the
    // context is ready for use when set-up returns.
    context->performAndWait([&] {
        if (!context->persistentStoreCoordinator()) context->setPersistentStoreCoordinator(coordinator);
        (void)context->save();
    });
    return platform::Status::success();
}

// The damaged file keeps its bytes under another name; its journal and logs go with it, as
// they belong to the old file only.
bool VQDCoreDataStack::setAsideDamagedStore(const std::vector<std::filesystem::path>& urls) {
    if (urls.empty()) return false;
    std::error_code error;
    // The rename comes before the removals: if it fails, the journal and logs are still beside the
    // file they belong to. A missing side file does no harm, as the removal results are not looked
    // at.
    std::filesystem::rename(urls.front(), urls.front().string() + ".damaged", error);
    if (error) return false;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(urls.front().string() + suffix, error);
    return true;
}

// A stack that is not set up returns at once and posts nothing. Otherwise the stack must be owned
// by a shared_ptr, or shared_from_this throws.
void VQDCoreDataStack::setDownModel() {
    auto coordinator = modelPSC();
    if (!coordinator) return;
    // An observer may drop the last outside reference during the notifications; this one keeps the
    // stack alive until the function ends.
    auto keepAlive = shared_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observers still find the coordinator here, and the context too if there is one; by the
    // second notification both are gone.
    center.post(kVQDCoreDataStackWillSetDown, this);

    if (auto context = modelMOC()) {
        context->performAndWait([&] {
            auto& gate = setDownGate();
            const bool acquired = gate.wait(kSetDownGateTimeout);
            // Runs whether or not the gate was taken in time. A reset discards unsaved changes and
            // nothing is saved here, so changes worth keeping must be saved before this point.
            context->reset();
            {
                std::lock_guard lock(mutex_);
                modelMOC_.reset();
            }
            // Only a gate this set-down took is given back: releasing one it never held would
            // let the pusher and a later set-down run at once.
            if (acquired) gate.signal();
        });
    }
    for (const auto& store : coordinator->persistentStores()) (void)coordinator->removePersistentStore(store);
    {
        // The coordinator is cleared after its stores are removed, so isModelSetUp() stays true
        // until then. A later set-up starts afresh and loads the model again.
        std::lock_guard lock(mutex_);
        modelMOM_.reset();
        modelPSC_.reset();
    }
    center.post(kVQDCoreDataStackDidSetDown, this);
}

// A function-local static, created once on first use even with several threads calling, and shared
// by all stacks in the process.
platform::DispatchSemaphore& VQDCoreDataStack::setDownGate() {
    static platform::DispatchSemaphore gate{1};
    return gate;
}

bool VQDCoreDataStack::isModelSetUp() const { return modelPSC() != nullptr; }

// Loads the model on first use. A failed load leaves the pointer null, so the next call tries
// again.
std::shared_ptr<platform::ManagedObjectModel> VQDCoreDataStack::modelMOM() {
    std::lock_guard lock(mutex_);
    if (!modelMOM_) modelMOM_ = momWithName(MOMName_);
    return modelMOM_;
}

std::shared_ptr<platform::ManagedObjectModel> VQDCoreDataStack::momWithName(const std::string& name) {
    return platform::ManagedObjectModel::modelNamed(name);
}

std::shared_ptr<platform::PersistentStoreCoordinator> VQDCoreDataStack::modelPSC() const {
    std::lock_guard lock(mutex_);
    return modelPSC_;
}

std::shared_ptr<platform::ManagedObjectContext> VQDCoreDataStack::modelMOC() const {
    std::lock_guard lock(mutex_);
    return modelMOC_;
}

// Reads the members directly: calling modelMOM() or modelPSC() here would lock the same
// non-recursive mutex twice, and modelMOM() would also load a model just to describe it.
std::string VQDCoreDataStack::description() const {
    std::ostringstream out;
    out << "<VQDCoreDataStack: " << static_cast<const void*>(this) << ">";
    std::lock_guard lock(mutex_);
    out << "\nPSC: " << static_cast<const void*>(modelPSC_.get());
    out << "\nMOC: " << static_cast<const void*>(modelMOC_.get());
    out << "\nMOM entities: (";
    if (modelMOM_) {
        for (std::size_t i = 0; i < modelMOM_->entities().size(); ++i) out << (i ? ", " : "") << modelMOM_->entities()[i]->name();
    }
    out << ")\nPSC stores: (";
    if (modelPSC_) {
        const auto stores = modelPSC_->persistentStores();
        for (std::size_t i = 0; i < stores.size(); ++i) out << (i ? ", " : "") << stores[i]->URL().string();
    }
    out << ")";
    return out.str();
}

// Callers rely on the store file being first in the list. A SQLite store "a" gives "a.SQLStore"
// and "a.SQLStore-journal", a binary one gives just "a.BINStore", and another type gives an empty
// list.
std::vector<std::filesystem::path>
VQDCoreDataStack::modelStoreURLsForFileName(const std::string& fileName, const std::string& storeType,
                                            const std::optional<std::filesystem::path>& baseURL) {
    const std::filesystem::path base = baseURL ? *baseURL : VQDFormat3Model::standardBaseURL();
    if (storeType == NSSQLiteStoreType) return {base / (fileName + ".SQLStore"), base / (fileName + ".SQLStore-journal")};
    if (storeType == NSBinaryStoreType) return {base / (fileName + ".BINStore")};
    return {};
}

// Returns main store files without their journals. Pairs are read up to the end of the shorter
// list, and a type with no known file is left out, so positions need not match the input.
std::vector<std::filesystem::path> VQDCoreDataStack::standardModelStoreURLsForFilenames(const std::vector<std::string>& fileNames,
                                                                                        const std::vector<std::string>& types) {
    std::vector<std::filesystem::path> urls;
    for (std::size_t i = 0; i < fileNames.size() && i < types.size(); ++i) {
        auto files = modelStoreURLsForFileName(fileNames[i], types[i], std::nullopt);
        if (!files.empty()) urls.push_back(files.front());
    }
    return urls;
}

// Works on paths alone and does not look at any open stack. Removal results are ignored, so files
// that do not exist are passed over; for SQLite four paths are tried per name.
void VQDCoreDataStack::deleteStoreFilesWithNames(const std::vector<std::string>& fileNames, const std::vector<std::string>& types,
                                                 const std::optional<std::filesystem::path>& baseURL) {
    for (std::size_t i = 0; i < fileNames.size() && i < types.size(); ++i) {
        std::vector<std::filesystem::path> files = modelStoreURLsForFileName(fileNames[i], types[i], baseURL);
        // A store last opened with the write-ahead log leaves these beside it.
        if (types[i] == NSSQLiteStoreType) {
            files.push_back(files.front().string() + "-wal");
            files.push_back(files.front().string() + "-shm");
        }
        for (const auto& file : files) (void)platform::FileManager::removeItem(file);
    }
}
