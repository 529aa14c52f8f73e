#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PeravoMapMarker;

// A source of map markers for a region, loaded in the background.
class VQDAsyncMapDataSourceProtocol {
public:
    using Completion = std::function<void(bool found, std::optional<platform::Error> error)>;

    virtual ~VQDAsyncMapDataSourceProtocol() = default;
    virtual bool isLoading() const = 0;
    // False when no load was started; the completion then says why.
    virtual bool requestMapDataWithRequestObject(const std::optional<platform::Dictionary>& request, Completion completion) = 0;
    // None while loading or before the first load.
    virtual std::optional<std::vector<std::shared_ptr<PeravoMapMarker>>> mapData() const = 0;
};
