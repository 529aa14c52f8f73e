#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

// One row of the map kind list: its title centred, an optional indicator just left of it.
class VQUMapKindChooserTableCell : public platform::TableViewCell {
public:
    static constexpr double kIndicatorGap = 5;

    // The label joins once the cell is shared.
    static std::shared_ptr<VQUMapKindChooserTableCell> make(const std::string& reuseIdentifier);
    explicit VQUMapKindChooserTableCell(const std::string& reuseIdentifier);
    ~VQUMapKindChooserTableCell() override;
    std::string className() const override { return "VQUMapKindChooserTableCell"; }

    const std::shared_ptr<platform::Label>& listTextLabel() const { return listTextLabel_; }
    const platform::ViewPtr& selectionIndicatorView() const { return selectionIndicatorView_; }
    // Replaces the indicator shown (none: no indicator).
    void setSelectionIndicatorView(platform::ViewPtr view);

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> listTextLabel_;
    platform::ViewPtr selectionIndicatorView_;
};
