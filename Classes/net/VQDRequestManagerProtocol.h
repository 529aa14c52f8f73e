#pragma once

#include "Classes/net/VQDRequestProtocol.h"

#include <memory>

// Runs requests handed to it and cancels them on demand.
class VQDRequestManagerProtocol {
public:
    virtual ~VQDRequestManagerProtocol() = default;
    virtual void submitRequest(const std::shared_ptr<VQDRequestProtocol>& request) = 0;
    virtual void cancelRequest(const std::shared_ptr<VQDRequestProtocol>& request) = 0;
};
