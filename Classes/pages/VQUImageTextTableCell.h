#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

// A row with an inset image, one bold text and a disclosure arrow; the image-and-text rows of
// the item pages derive from it. Without an image it shows a dark-tinted background. Main thread.
class VQUImageTextTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUImageTextTableCell";

    explicit VQUImageTextTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }

    std::shared_ptr<ScalableImage> defaultImage() const override { return nullptr; }
    std::optional<std::string> imageRequestURLString() const override { return imageUrl_; }

    // Requests the image only when the address changed.
    void setText(const std::string& text, const std::optional<std::string>& imageUrl);
    void setText(const std::string& text, std::shared_ptr<const platform::Image> image);
    void setCellImage(std::shared_ptr<const platform::Image> image) override;
    void doSubviewLayout() override;

protected:
    void setupSubviews() override;

private:
    std::optional<std::string> imageUrl_;
};
