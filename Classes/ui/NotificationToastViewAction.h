#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NotificationToastView;

// A button of a notification banner: its title (shown upper-cased) and what a tap does. The
// banner does not go by itself: the handler decides.
class NotificationToastViewAction {
public:
    using Handler = std::function<void(NotificationToastView&, NotificationToastViewAction&)>;

    NotificationToastViewAction(std::optional<std::string> text, Handler handler)
        : text_(std::move(text)), handler_(std::move(handler)) {}

    const std::optional<std::string>& text() const { return text_; }
    const Handler& handler() const { return handler_; }

private:
    std::optional<std::string> text_;
    Handler handler_;
};

using NotificationToastViewActions = std::vector<std::shared_ptr<NotificationToastViewAction>>;
