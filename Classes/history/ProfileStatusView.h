#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class ImageView;
class Label;
class Timer;
} // namespace platform

// A one-line strip in a window of its own over the status bar, with a light sweeping across
// its text; once shown it stays at least 0.7 s. Main thread.
class ProfileStatusView : public platform::Window {
public:
    static constexpr double kMinShowTime = 0.7;
    static constexpr double kFadeTime = 0.3;

    static std::shared_ptr<ProfileStatusView> initWithFrame(platform::Rect frame);
    explicit ProfileStatusView(platform::Rect frame);
    ~ProfileStatusView() override;
    std::string className() const override { return "ProfileStatusView"; }

    std::string title() const;
    void setTitle(const std::string& title);
    void show();
    void hide();
    const std::optional<platform::Date>& showDate() const { return showDate_; }
    bool isHidePending() const { return hideTimer_ != nullptr; }
    bool isSweeping() const { return sweeping_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    void layoutSubviews() override;

private:
    void setUp();
    void place();
    void doHide();

    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::ImageView> mask_;
    std::optional<platform::Date> showDate_;
    std::shared_ptr<platform::Timer> hideTimer_;
    bool sweeping_ = false;
    platform::ScopedObserver statusBarObserver_;
};
