#pragma once

#include "platform/ui/BarButtonItem.h"

#include <memory>
#include <string>

// Plain bar button items whose titles fit a phone's bar.
class UIBarButtonItem_VQ {
public:
    // None for an empty title; on a phone a title over 10 characters keeps 10 and an ellipsis.
    static std::shared_ptr<platform::BarButtonItem> buttonWithTitle(const std::string& title);
};
