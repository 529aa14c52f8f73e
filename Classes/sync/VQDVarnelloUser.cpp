/*
 * Defines the model, the stack and the defaults of the record that holds the sync statistics. The
 * model is registered under its name during static initialisation, and the one shared stack, built
 * on first use, refers to it by that name. The controller's user() sets the stack up and fetches
 * the record; a new record gets its starting values in awakeFromInsert.
 */
#include "Classes/sync/VQDVarnelloUser.h"

#include "Classes/Model/VQDStandardStack.h"
#include "platform/foundation/ResetRegistry.h"

using platform::AttributeType;

namespace {

// The stack belongs to one data root; resets with the other shared state.
[[maybe_unused]] const bool userStackResetRegistered = platform::ResetRegistry::add(&VQDVarnelloUser::removeStandardStack);

// The constant exists for its initialiser, which runs the registration before the stack is asked
// for.
const bool userModelRegistered = [] {
    platform::ManagedObjectModel::registerModel(VQDVarnelloUser::kModelName, &VQDVarnelloUser::makeModel);
    return true;
}();

VQDStandardStack& userStackSlot() {
    (void)userModelRegistered;
    static VQDStandardStack stack(VQDVarnelloUser::kModelName, VQDVarnelloUser::kStoreFileName, NSBinaryStoreType);
    return stack;
}

} // namespace

std::shared_ptr<platform::ManagedObjectModel> VQDVarnelloUser::makeModel() {
    // The factory at the end makes instances of this class rather than plain managed objects,
    // which the controller's dynamic_pointer_cast relies on.
    auto user = std::make_shared<platform::EntityDescription>(kEntityName,
                                                              std::vector<platform::AttributeDescription>{
                                                                  {kFailedSyncCount, AttributeType::Integer32},
                                                                  {kSuccessfulSyncCount, AttributeType::Integer32},
                                                                  {kLastSuccessfulSyncDate, AttributeType::Date},
                                                                  {kLastSyncAttemptDate, AttributeType::Date},
                                                              },
                                                              std::vector<platform::RelationshipDescription>{},
                                                              [] { return std::make_shared<VQDVarnelloUser>(); });
    return std::make_shared<platform::ManagedObjectModel>(std::vector<std::shared_ptr<const platform::EntityDescription>>{user});
}

std::shared_ptr<VQDCoreDataStack> VQDVarnelloUser::standardStack() { return userStackSlot().stack(); }

void VQDVarnelloUser::removeStandardStack() { userStackSlot().stackDidReset(); }

// Runs when a record is first inserted, not when it is fetched, so stored statistics survive a
// restart. The primitive setters write the values without change notifications.
void VQDVarnelloUser::awakeFromInsert() {
    setPrimitiveValueForKey(platform::Value(0), kFailedSyncCount);
    setPrimitiveValueForKey(platform::Value(0), kSuccessfulSyncCount);
    setPrimitiveValueForKey(platform::Value(platform::Date::distantPast()), kLastSuccessfulSyncDate);
    setPrimitiveValueForKey(platform::Value(platform::Date::distantPast()), kLastSyncAttemptDate);
}

// A record without this date reads as distantPast, the same as one that never synced.
platform::Date VQDVarnelloUser::varnellouserLastSuccessfulSyncDate() {
    return valueForKey(kLastSuccessfulSyncDate).dateValue().value_or(platform::Date::distantPast());
}

platform::Date VQDVarnelloUser::varnellouserLastSyncAttemptDate() {
    return valueForKey(kLastSyncAttemptDate).dateValue().value_or(platform::Date::distantPast());
}
