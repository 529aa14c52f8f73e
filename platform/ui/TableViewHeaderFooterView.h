#pragma once

#include "platform/ui/View.h"

#include <string>

namespace platform {

// A section's header or footer, reused by the table under its identifier like a cell.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier);
    std::string className() const override { return "UITableViewHeaderFooterView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const ViewPtr& contentView() const { return contentView_; }
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    std::string dumpState() const override { return "reuseIdentifier='" + reuseIdentifier_ + "'"; }

private:
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    ViewPtr backgroundView_;
};

} // namespace platform
