#pragma once

#include "platform/foundation/SharedInstance.h"

#include <memory>

// The place where a subsystem built later installs its side of an interface the shell calls
// (CRTP: class Hook : public PeravoInstalledService<Hook>). Empty until installed.
template <typename Service>
class PeravoInstalledService {
public:
    static std::shared_ptr<Service> current() { return platform::SharedInstance<Service>::current(); }
    static void setCurrent(std::shared_ptr<Service> service) { platform::SharedInstance<Service>::set(std::move(service)); }
};
