#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <string>

namespace service {

// "/web/<name>.html" (GET): the test pages of the in-app browser from "web/", with "{service}"
// replaced by the host the client reached. Names are lower-case letters, digits and hyphens only.
class WebTestPagesHandler : public ServiceHandler {
public:
    explicit WebTestPagesHandler(ResultFixtures fixtures = ResultFixtures()) : fixtures_(std::move(fixtures)) {}

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    static bool isPageName(const std::string& name);

private:
    ResultFixtures fixtures_;
};

} // namespace service
