#pragma once

#include "platform/ui/View.h"

#include <memory>

class VQUActivityIndicatorView;

// The card table's footer while the item page fetches its server page: a centred spinner.
class VQUItemPageViewControllerLoadActivityView : public platform::View {
public:
    explicit VQUItemPageViewControllerLoadActivityView(platform::Rect frame = {});
    std::string className() const override { return "VQUItemPageViewControllerLoadActivityView"; }

    // None when the spinner's image is missing.
    const std::shared_ptr<VQUActivityIndicatorView>& pageLoadActivityIndicator() const { return indicator_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<VQUActivityIndicatorView> indicator_;
};
