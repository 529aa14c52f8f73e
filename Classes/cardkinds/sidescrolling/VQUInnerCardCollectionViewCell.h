#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <memory>

class VQUSideScrollingCollectionViewDefaultPresenter;

// A tile of a side-scrolling strip: a card-like background with a soft shadow under rounded
// bottom corners, and a content view inset 1 point at the sides and top and 5 at the bottom.
// The two background images are made once per process and shared by every tile.
class VQUInnerCardCollectionViewCell : public platform::CollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUInnerCardCollectionViewCell";
    // The tile around content of this size.
    static platform::Size cellSizeWithCellContentSize(platform::Size contentSize) {
        return {contentSize.width + 2, contentSize.height + 5};
    }
    // A background image with the insets that stretch it without distorting its corners.
    struct BackImage {
        std::shared_ptr<const platform::Image> image;
        platform::EdgeInsets capInsets;
    };
    static const BackImage& backImage();
    // Fixed by the first tile that asks, with its selection colour.
    const BackImage& backSelectedImage() const;

    explicit VQUInnerCardCollectionViewCell(platform::Rect frame);
    std::string className() const override { return kClassName; }

    virtual platform::ColorPtr selectionColor() const;
    std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter() const { return presenter_.lock(); }
    void setPresenter(std::weak_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter) {
        presenter_ = std::move(presenter);
    }
    const platform::ViewPtr& cellContentView();
    const std::shared_ptr<platform::ImageView>& imageView();

    void setSelected(bool value) override;
    void setHighlighted(bool value) override;
    void layoutSubviews() override;

private:
    void buildIfNeeded();
    void showSelected(bool on);

    std::weak_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter_;
    platform::ViewPtr cellContentView_;
    std::shared_ptr<platform::ImageView> imageView_;
};
