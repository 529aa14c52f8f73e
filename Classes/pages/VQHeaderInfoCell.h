/*
 * Declares a row that shares ownership of one header view, fixed when the row is constructed.
 */
#pragma once

#include "Classes/pages/InfoHeaderView.h"

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// A table row that carries an info header, filling the row. Main thread.
class VQHeaderInfoCell : public platform::TableViewCell {
public:
    explicit VQHeaderInfoCell(std::shared_ptr<InfoHeaderView> header);
    static std::shared_ptr<VQHeaderInfoCell> initWithInfoHeaderView(std::shared_ptr<InfoHeaderView> header) {
        return std::make_shared<VQHeaderInfoCell>(std::move(header));
    }
    std::string className() const override { return "VQHeaderInfoCell"; }
    static const std::string& reuseIdentifier();

    const std::shared_ptr<InfoHeaderView>& infoHeaderView() const { return infoHeaderView_; }
    void layoutSubviews() override;

private:
    // Set only by the constructor, so a reused row keeps its first header; it may be null.
    std::shared_ptr<InfoHeaderView> infoHeaderView_;
};
