#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

class VQUTableViewCellProvider;

// Answers the view controller a cell provider works for.
class VQUTableViewCellProviderDelegate {
public:
    virtual ~VQUTableViewCellProviderDelegate() = default;
    virtual std::shared_ptr<platform::ViewController> viewControllerForCellProvider(VQUTableViewCellProvider&) = 0;
};
