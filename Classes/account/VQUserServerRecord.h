#pragma once

#include "Classes/account/VQUserAuthServerRecord.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/net/VQDDataElement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The user record of an account reply ("vq_user"): texts trimmed and absent when empty.
struct VQUserServerRecord {
    std::optional<std::string> userID;
    std::optional<std::string> emailAddress;
    std::optional<std::string> facebookName;
    std::optional<std::string> name;
    std::optional<std::string> gender;
    std::optional<std::string> birthyear;
    std::optional<std::string> postalCode;
    std::optional<VQUserAuthServerRecord> authRecord;
    // Absent, never empty, when no child gave a record.
    std::optional<std::vector<std::shared_ptr<VQUserConnectedServiceRecord>>> connectedServices;
    std::optional<std::string> preferredMusicSource; // unfiltered: empty text stays
    bool gdprConsentStatus = false;
    bool emailConsentStatus = false;

    static std::shared_ptr<VQUserServerRecord> initWithDataElement(const VQDDataElement& element);
    // For debugging; holds no credential.
    std::string description() const;
};
