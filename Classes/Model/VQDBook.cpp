/*
 * Describes the bookmark data model in code and gives access to the one stack that stores it. The
 * model is registered under a name during static initialization, and the stack is made on first
 * use with that same name. The static methods all forward to this shared stack.
 */
#include "Classes/Model/VQDBook.h"

#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDStandardStack.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ResetRegistry.h"

using platform::AttributeType;

namespace {

// The stack belongs to one data root; resets with the other shared state.
[[maybe_unused]] const bool resetRegistered = platform::ResetRegistry::add(&VQDBook::standardStackDidReset);

// The name must match the one given to the stack in slot().
const bool modelRegistered = [] {
    platform::ManagedObjectModel::registerModel("book", &VQDBook::makeModel);
    return true;
}();

// A local static, so the stack object is made at the first call and every static method works on
// the same one.
VQDStandardStack& slot() {
    (void)modelRegistered;
    static VQDStandardStack stack("book", "BookModel");
    return stack;
}

} // namespace

// The two entities refer to each other by name: each relationship names the other entity and the
// relationship that leads back. Renaming one side means changing both. The lambdas decide which
// C++ class a stored row becomes.
std::shared_ptr<platform::ManagedObjectModel> VQDBook::makeModel() {
    auto book = std::make_shared<platform::EntityDescription>(
        "BookEntity", std::vector<platform::AttributeDescription>{{"bookUUID", AttributeType::String}},
        std::vector<platform::RelationshipDescription>{{"bookBookContents", "BookContentEntity", "bookcontentBook", true}},
        [] { return std::make_shared<VQDBook>(); });
    auto content = std::make_shared<platform::EntityDescription>(
        "BookContentEntity",
        std::vector<platform::AttributeDescription>{
            {"bookcontentCreatedDate", AttributeType::Date},
            {"itemID", AttributeType::String, true},
            {"itemType", AttributeType::Integer32},
            {"itemTypeDisplayOrder", AttributeType::Integer32},
            {"syncAppNumber", AttributeType::String},
            {"syncAppVersion", AttributeType::String},
            {"syncCreatedTimeZone", AttributeType::Integer32},
            {"syncDeviceName", AttributeType::String},
            {"syncID", AttributeType::String, true},
            {"syncOSVersion", AttributeType::String},
            {"syncOnServer", AttributeType::Boolean},
        },
        std::vector<platform::RelationshipDescription>{{"bookcontentBook", "BookEntity", "bookBookContents", false}},
        [] { return std::make_shared<VQDBookContent>(); });
    return std::make_shared<platform::ManagedObjectModel>(
        std::vector<std::shared_ptr<const platform::EntityDescription>>{book, content});
}

std::string VQDBook::standardModelMOMFilename() { return slot().MOMFilename(); }
std::vector<std::string> VQDBook::standardModelStoreFilenames() { return slot().storeFilenames(); }
std::vector<std::string> VQDBook::standardModelStoreTypes() { return slot().storeTypes(); }
std::vector<std::filesystem::path> VQDBook::standardModelStoreURLs() { return slot().storeURLs(); }
std::shared_ptr<VQDCoreDataStack> VQDBook::standardStack() { return slot().stack(); }
// Resets the shared object in place, so slot() goes on returning the same one.
void VQDBook::standardStackDidReset() { slot().stackDidReset(); }

void VQDBook::awakeFromInsert() {
    _VQDBook::awakeFromInsert();
    // Runs on insertion and not when a book is fetched, so a stored book keeps its UUID. The
    // primitive setter writes without sending change notifications.
    setPrimitiveValueForKey(platform::Value(stringWithUUID_vqf()), "bookUUID");
}
