#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

// What a queue row asks of its store button: whether it has something to sell, and the
// full-screen player it acts for.
class VQDBuyButtonViewProtocol {
public:
    virtual ~VQDBuyButtonViewProtocol() = default;
    virtual bool available() const = 0;
    virtual void setFullscreenPlayer(std::weak_ptr<platform::ViewController> player) = 0;
};
