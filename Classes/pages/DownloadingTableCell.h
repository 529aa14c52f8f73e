#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class VQUActivityIndicatorView;

// A busy row: a spinner and a text. Main thread.
class DownloadingTableCell : public platform::TableViewCell {
public:
    DownloadingTableCell();
    ~DownloadingTableCell() override;
    std::string className() const override { return "DownloadingTableCell"; }
    static const std::string& reuseIdentifier();
    static double preferredHeight() { return 61; }

    void setTitle(const std::string& title) { label_->setText(title); }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<VQUActivityIndicatorView>& spinner() const { return spinner_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<VQUActivityIndicatorView> spinner_;
};

// A one-line message row.
class SimpleTableCell : public platform::TableViewCell {
public:
    SimpleTableCell();
    std::string className() const override { return "SimpleTableCell"; }
    static const std::string& reuseIdentifier();
    static double preferredHeight() { return 48; }
};
