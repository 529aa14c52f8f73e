#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <filesystem>
#include <memory>

namespace platform {

// An object that shows a file and wants to hear when another coordinator replaces or writes it.
class FilePresenter {
public:
    virtual ~FilePresenter() = default;

    virtual std::filesystem::path presentedItemURL() const = 0;
    // Where change notices are delivered.
    virtual std::shared_ptr<DispatchQueue> presentedItemOperationQueue() const = 0;
    virtual void presentedItemDidChange() {}
};

} // namespace platform
