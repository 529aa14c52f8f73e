#pragma once

#include "platform/data/ManagedObject.h"

#include <string>

// The levels one group of events is logged at in one session ("a,b").
class VQDGroup : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "GroupEntity";

    std::string groupName() { return valueForKey("groupName").string(); }
    std::string groupLevels() { return valueForKey("groupLevels").string(); }
};
