/*
 * Declares a row that keeps a count together with the button showing it and the constraint that
 * sizes the button. Rows come from initWithItemListHost, whose create call runs setupSubviews, and
 * counts are set after that.
 */
#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"

#include <cstdint>
#include <memory>

// The one row that stands for several unsent searches, their number in a badge at the right.
// The list that shows it sets its text. Main thread.
class VQUGroupPendingSearchesTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUGroupPendingSearchesTableCell";
    static constexpr double kRowHeight = 50;
    static constexpr double kBadgeMinimumWidth = 20;
    // Holds until the first count arrives; from then on the width is at least kBadgeMinimumWidth.
    static constexpr double kBadgeInitialWidth = 10;

    explicit VQUGroupPendingSearchesTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUGroupPendingSearchesTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host = {}) {
        return create<VQUGroupPendingSearchesTableCell>(std::move(host));
    }

    double preferredHeight() const override { return kRowHeight; }
    std::int64_t numberOfPendingSearchesInGroup() const { return numberOfPendingSearchesInGroup_; }
    // Uses the badge and its width constraint without checking them, so setupSubviews must have
    // run.
    void setNumberOfPendingSearchesInGroup(std::int64_t count);
    const std::shared_ptr<platform::Button>& numberOfPendingSearchesButton() const { return numberOfPendingSearchesButton_; }
    const std::shared_ptr<platform::LayoutConstraint>& buttonWidthConstraint() const { return buttonWidthConstraint_; }
    void layoutSubviews() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    std::int64_t numberOfPendingSearchesInGroup_ = 0;
    std::shared_ptr<platform::Button> numberOfPendingSearchesButton_;
    // Kept so that a new count can change the width in place instead of adding a second
    // constraint.
    std::shared_ptr<platform::LayoutConstraint> buttonWidthConstraint_;
};
