#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

namespace service {

// The update check "/v2/?method=checkForUpdate": answers the session document
// "session-document.xml" of the service's resources.
class SessionDocumentHandler : public ServiceHandler {
public:
    explicit SessionDocumentHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

private:
    ResultFixtures fixtures_;
};

} // namespace service
