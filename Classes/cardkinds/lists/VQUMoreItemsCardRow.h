#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "platform/ui/Label.h"

class VQUActivityIndicatorView;

// The last row of a list card that has more items on the server: "load more" while idle, an
// indicator and "loading" while fetching.
class VQUMoreItemsCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUMoreItemsCardRow";
    static double estimatedHeight() { return 44.0; }
    enum State : unsigned long { StateIdle = 0, StateLoading = 1 };

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    unsigned long state() const { return state_; }
    void setState(unsigned long state);
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<platform::Label>& moreItemsLabel() const { return moreItemsLabel_; }

    void layoutSubviews() override;

protected:
    void setUp() override;

private:
    unsigned long state_ = StateIdle;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
    std::shared_ptr<platform::Label> moreItemsLabel_;
};
