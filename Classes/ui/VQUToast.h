#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

// A small centred box of one line of text over its dimmed parent, which may hide itself after
// a moment. The text is drawn by the task progress row. Main thread only.
class VQUToast : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static constexpr double kWidth = 250;
    static constexpr double kHeight = 60;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kAutohideDelay = 1.5;
    static constexpr const char* kCellIdentifier = "ToastTableViewCellID";

    // The image is accepted and not shown.
    static std::shared_ptr<VQUToast> initWithText(std::optional<std::string> text,
                                                  std::shared_ptr<const platform::Image> image = nullptr);
    struct Private {};
    explicit VQUToast(Private) {}
    std::string className() const override { return "VQUToast"; }

    const std::optional<std::string>& text() const { return text_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    // Covers the parent, fades in, and with autohide fades out and leaves 1.5 s later.
    void showIn(platform::View& parent, bool autohide, double width = kWidth, double height = kHeight);

    long numberOfRowsInSection(platform::TableView&, long) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return kHeight; }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;

private:
    std::optional<std::string> text_;
    std::shared_ptr<platform::TableView> tableView_;
};
