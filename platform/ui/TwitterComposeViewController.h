#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The second social network's compose sheet: the text and link it was given, presented like any
// controller. The user's post or cancel is a call (tests and the driver make it, and in the
// window the sheet's Cancel and Post buttons): the sheet leaves the screen, then reports once.
// Main thread.
class TwitterComposeViewController : public ViewController {
public:
    enum class Result { Cancelled = 0, Done = 1 };

    // The sheet on screen in the key window's chain of presented controllers, if any.
    static std::shared_ptr<TwitterComposeViewController> shownInKeyWindow();

    std::string className() const override { return "TwitterComposeViewController"; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    void setURL(std::optional<std::string> url) { url_ = std::move(url); }
    const std::optional<std::string>& url() const { return url_; }
    void setCompletion(std::function<void(Result)> completion) { completion_ = std::move(completion); }

    void finish(Result result);

protected:
    void loadView() override;

private:
    std::string text_;
    std::optional<std::string> url_;
    std::function<void(Result)> completion_;
};

} // namespace platform
