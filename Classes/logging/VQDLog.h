#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/data/ManagedObjectModel.h"

#include <cstdint>
#include <memory>

class VQDSession;

// The one object of the log store: the counters and the current and oldest log session.
class VQDLog : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "LogEntity";
    static constexpr const char* kModelName = "log";
    static constexpr const char* kStoreFileName = "LogModel";

    // The model of the log store, five entities; registered under "log".
    static std::shared_ptr<platform::ManagedObjectModel> makeModel();
    static void registerModel();
    // The context's log object, inserted when there is none; nullptr when the store cannot be read.
    static std::shared_ptr<VQDLog> singletonLogInMoc(platform::ManagedObjectContext& context);

    std::int32_t logEventCountValue() { return int32("logEventCount"); }
    void setLogEventCountValue(std::int32_t v) { setValueForKey(v, "logEventCount"); }
    std::int32_t logEventIndexValue() { return int32("logEventIndex"); }
    void setLogEventIndexValue(std::int32_t v) { setValueForKey(v, "logEventIndex"); }
    std::int32_t logSessionIndexValue() { return int32("logSessionIndex"); }
    void setLogSessionIndexValue(std::int32_t v) { setValueForKey(v, "logSessionIndex"); }

    std::shared_ptr<VQDSession> logCurrentSession();
    void setLogCurrentSession(const std::shared_ptr<VQDSession>& session);
    std::shared_ptr<VQDSession> logOldestSession();
    void setLogOldestSession(const std::shared_ptr<VQDSession>& session);

private:
    std::int32_t int32(const char* key) { return static_cast<std::int32_t>(valueForKey(key).integerValue()); }
};
