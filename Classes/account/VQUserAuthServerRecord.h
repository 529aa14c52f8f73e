#pragma once

#include "Classes/net/VQDDataElement.h"

#include <memory>
#include <string>
#include <vector>

// How an account may sign in, from the "auth_type" elements of a user record.
struct VQUserAuthServerRecord {
    bool isPasswordAuthorized = false;
    bool isFacebookAuthorized = false;

    static VQUserAuthServerRecord initWithArray(const std::vector<std::shared_ptr<VQDDataElement>>& elements);
    std::string description() const;
};
