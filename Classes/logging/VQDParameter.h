#pragma once

#include "platform/data/ManagedObject.h"

#include <string>

// One parameter of a stored event, its value as a logging string.
class VQDParameter : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "ParameterEntity";

    std::string parameterKey() { return valueForKey("parameterKey").string(); }
    std::string parameterValue() { return valueForKey("parameterValue").string(); }
};
