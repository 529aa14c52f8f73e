#pragma once

#include "Classes/pages/VQUDarkTableCell.h"

#include "platform/ui/Label.h"

class PeravoExternalLink;

// The row of a partner service's link: image, title, optional subtitle and item count, and a
// disclosure arrow. When no installed application opens the link, it shows the link's fallback
// texts. While its link request runs the row is pending: dimmed, with a spinner. Main thread.
class PremiumRowTableCell : public VQUDarkTableCell {
public:
    static constexpr const char* kClassName = "PremiumRowTableCell";

    explicit PremiumRowTableCell(std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }
    static std::shared_ptr<PremiumRowTableCell> make() { return create<PremiumRowTableCell>(); }

    double preferredHeight() const override;
    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }
    unsigned imageWidth() const override { return 0; }
    std::optional<std::string> imageRequestURLString() const override;

    const std::shared_ptr<PeravoExternalLink>& link() const { return link_; }
    void setLink(const std::shared_ptr<PeravoExternalLink>& link);
    bool isDisabled() const { return disabled_; }
    void setDisabled(bool disabled);
    void setIsInPendingState(bool pending);
    bool isInPendingState() const { return imageViewProgress()->isAnimating(); }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::Label>& subLabel() const { return subLabel_; }
    const std::shared_ptr<platform::Label>& numberLabel() const { return numberLabel_; }

    void doSubviewLayout() override;

protected:
    void setupSubviews() override;

private:
    std::shared_ptr<PeravoExternalLink> link_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> subLabel_;
    std::shared_ptr<platform::Label> numberLabel_;
    bool disabled_ = false;
};
