#pragma once

#include "Classes/ui/PeravoInstalledService.h"

#include <functional>
#include <map>
#include <string>

// The signed call to the social network's API with the user's connected account. The social
// subsystem installs it; until then the relay answers status 0.
class VQDTwitterAPIClient : public PeravoInstalledService<VQDTwitterAPIClient> {
public:
    // status: the HTTP status, 0 when the call failed; body: the answer as UTF-8 text. The
    // completion may run on any thread.
    using Completion = std::function<void(long status, std::string body)>;

    virtual ~VQDTwitterAPIClient() = default;
    virtual void performRequest(const std::string& url, const std::string& method,
                                const std::map<std::string, std::string>& parameters, Completion completion) = 0;
};
