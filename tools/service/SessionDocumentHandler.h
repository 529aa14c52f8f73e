#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"
#include "tools/service/SocialNetworkHandler.h"

#include <memory>

namespace service {

// The update check "/v2/?method=checkForUpdate": answers the session document
// "session-document.xml" of the service's resources, "{service}" in it replaced by the host the
// client reached (its help page is the service's own); with a social network consumer set, its
// "keys" element also hands the application that consumer, as the maker's server does.
class SessionDocumentHandler : public ServiceHandler {
public:
    explicit SessionDocumentHandler(ResultFixtures fixtures = ResultFixtures(),
                                    std::shared_ptr<const SocialNetworkHandler> socialNetwork = nullptr)
        : fixtures_(std::move(fixtures)), socialNetwork_(std::move(socialNetwork)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

private:
    ResultFixtures fixtures_;
    std::shared_ptr<const SocialNetworkHandler> socialNetwork_;
};

} // namespace service
