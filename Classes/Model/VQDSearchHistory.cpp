/*
 * Defines the search history's data model in code and gives access to the one stack that opens it.
 * The model factory is registered during static initialisation under the name that the stack is
 * also given, and the static methods forward to that shared stack. A reset reaches the same stack
 * through the registered callback.
 */
#include "Classes/Model/VQDSearchHistory.h"

#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDStandardStack.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ResetRegistry.h"

using platform::AttributeType;

namespace {

// The stack belongs to one data root; resets with the other shared state.
[[maybe_unused]] const bool resetRegistered = platform::ResetRegistry::add(&VQDSearchHistory::standardStackDidReset);

// The constant exists for its initialiser: running the lambda registers the factory without any
// call from outside.
const bool modelRegistered = [] {
    platform::ManagedObjectModel::registerModel("searchhistory", &VQDSearchHistory::makeModel);
    return true;
}();

VQDStandardStack& slot() {
    (void)modelRegistered;
    // Built on the first call and shared by all the forwarding methods below, so they all speak of
    // the same store.
    static VQDStandardStack stack("searchhistory", "SearchHistoryModel");
    return stack;
}

} // namespace

std::shared_ptr<platform::ManagedObjectModel> VQDSearchHistory::makeModel() {
    // The relationship names its inverse, and the query entity names this one back. One history
    // holds many queries, and each query belongs to one history; a rename has to be made on both
    // sides.
    auto history = std::make_shared<platform::EntityDescription>(
        "SearchHistoryEntity", std::vector<platform::AttributeDescription>{{"searchhistoryUUID", AttributeType::String}},
        std::vector<platform::RelationshipDescription>{{"searchhistoryQueries", "QueryEntity", "querySearchHistory", true}},
        [] { return std::make_shared<VQDSearchHistory>(); });
    // VQDQuery passes several of these attribute names as plain strings to its primitive setters,
    // so a name changed only here would still compile but no longer match.
    auto query = std::make_shared<platform::EntityDescription>(
        "QueryEntity",
        std::vector<platform::AttributeDescription>{
            {"listSearchID", AttributeType::String},
            {"queryLocationLat", AttributeType::Double},
            {"queryLocationLong", AttributeType::Double},
            {"queryLocationString", AttributeType::String},
            {"queryPerformedDate", AttributeType::Date, true}, // the listing's order
            {"queryPerformedDateDisplayGroup", AttributeType::Date, true},
            {"queryPrebufferDuration", AttributeType::Float},
            {"querySearchToken", AttributeType::String},
            {"queryType", AttributeType::Integer32},
            {"syncAppNumber", AttributeType::String},
            {"syncAppVersion", AttributeType::String},
            {"syncCreatedTimeZone", AttributeType::Integer32},
            {"syncDeviceName", AttributeType::String},
            {"syncID", AttributeType::String, true},
            {"syncOSVersion", AttributeType::String},
            {"syncOnServer", AttributeType::Boolean},
        },
        std::vector<platform::RelationshipDescription>{
            {"querySearchHistory", "SearchHistoryEntity", "searchhistoryQueries", false}},
        [] { return std::make_shared<VQDQuery>(); });
    // The History page's order: its rows are read a screen at a time from the top of it.
    query->addCompoundIndex({"queryPerformedDateDisplayGroup", "queryPerformedDate"});
    // Its days and the number of searches are counted without reading the searches.
    query->setCountedAttribute("queryPerformedDateDisplayGroup");
    // Both entities go into one model because their relationships refer to each other by entity
    // name.
    return std::make_shared<platform::ManagedObjectModel>(
        std::vector<std::shared_ptr<const platform::EntityDescription>>{history, query});
}

std::string VQDSearchHistory::standardModelMOMFilename() { return slot().MOMFilename(); }
std::vector<std::string> VQDSearchHistory::standardModelStoreFilenames() { return slot().storeFilenames(); }
std::vector<std::string> VQDSearchHistory::standardModelStoreTypes() { return slot().storeTypes(); }
std::vector<std::filesystem::path> VQDSearchHistory::standardModelStoreURLs() { return slot().storeURLs(); }
std::shared_ptr<VQDCoreDataStack> VQDSearchHistory::standardStack() { return slot().stack(); }
// Registered above as the reset callback, so it has to stay callable without an object or
// arguments.
void VQDSearchHistory::standardStackDidReset() { slot().stackDidReset(); }

void VQDSearchHistory::awakeFromInsert() {
    _VQDSearchHistory::awakeFromInsert();
    // Set after the base class has done its part, and once per inserted object, so each new
    // history gets its own identifier.
    setPrimitiveValueForKey(platform::Value(stringWithUUID_vqf()), "searchhistoryUUID");
}
