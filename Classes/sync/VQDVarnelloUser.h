#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectModel.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>

// The signed-in user's sync statistics: the one object of the "user" model, kept in the binary
// store "UserModel" beside the sync stores.
class VQDVarnelloUser : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "VarnelloUserEntity";
    static constexpr const char* kModelName = "user";
    static constexpr const char* kStoreFileName = "UserModel";

    static std::shared_ptr<platform::ManagedObjectModel> makeModel();
    // The process-wide stack of the model, made on first use and not set up here (its owner does
    // that); forgotten once it is set down, so that the next call makes a new one.
    static std::shared_ptr<VQDCoreDataStack> standardStack();
    static void removeStandardStack();

    void awakeFromInsert() override;

    std::int32_t varnellouserFailedSyncCountValue() {
        return static_cast<std::int32_t>(valueForKey(kFailedSyncCount).integerValue());
    }
    void setVarnellouserFailedSyncCountValue(std::int32_t count) { setValueForKey(platform::Value(count), kFailedSyncCount); }
    std::int32_t varnellouserSuccessfulSyncCountValue() {
        return static_cast<std::int32_t>(valueForKey(kSuccessfulSyncCount).integerValue());
    }
    void setVarnellouserSuccessfulSyncCountValue(std::int32_t count) {
        setValueForKey(platform::Value(count), kSuccessfulSyncCount);
    }
    platform::Date varnellouserLastSuccessfulSyncDate();
    void setVarnellouserLastSuccessfulSyncDate(platform::Date date) {
        setValueForKey(platform::Value(date), kLastSuccessfulSyncDate);
    }
    platform::Date varnellouserLastSyncAttemptDate();
    void setVarnellouserLastSyncAttemptDate(platform::Date date) { setValueForKey(platform::Value(date), kLastSyncAttemptDate); }

private:
    static constexpr const char* kFailedSyncCount = "varnellouserFailedSyncCount";
    static constexpr const char* kSuccessfulSyncCount = "varnellouserSuccessfulSyncCount";
    static constexpr const char* kLastSuccessfulSyncDate = "varnellouserLastSuccessfulSyncDate";
    static constexpr const char* kLastSyncAttemptDate = "varnellouserLastSyncAttemptDate";
};
