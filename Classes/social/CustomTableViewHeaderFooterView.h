#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/TableViewHeaderFooterView.h"

namespace platform {
class Label;
}

// The share sheet's section header: its title, centred, on the sheet's dark ground.
class CustomTableViewHeaderFooterView : public platform::TableViewHeaderFooterView {
public:
    static constexpr const char* kReuseIdentifier = "tableViewHeaderIdentifier";

    CustomTableViewHeaderFooterView();
    std::string className() const override { return "CustomTableViewHeaderFooterView"; }
    // Sets the title from the string table, each time the view is dequeued.
    void refreshTitle();
    void layoutSubviews() override;

    std::shared_ptr<platform::Label> titleLabel;
    platform::ColorPtr headerBackgroundColor;
};
