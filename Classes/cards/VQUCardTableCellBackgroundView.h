#pragma once

#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"
#include "platform/system/AttachedValues.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class VQFSharedResourceManager;
class VQUCardTableCell;

// The background of a card cell: the card's piece at the cell's position (a stretchable image
// shared with every cell that looks the same) and the separator line along the cell's top.
// It retains the images it shows in the cells' shared resource manager and releases them all
// when it goes. Main thread only.
class VQUCardTableCellBackgroundView : public platform::View, public platform::AttachedValues {
public:
    // An image with the cap insets that stretch it without distorting its corners and border.
    struct StretchableImage {
        std::shared_ptr<const platform::Image> image;
        platform::EdgeInsets capInsets;
    };

    static std::shared_ptr<VQUCardTableCellBackgroundView> initWithCardTableCell(const std::shared_ptr<VQUCardTableCell>& cell);
    struct Private {};
    VQUCardTableCellBackgroundView(Private, const std::shared_ptr<VQUCardTableCell>& cell);
    ~VQUCardTableCellBackgroundView() override;
    std::string className() const override { return "VQUCardTableCellBackgroundView"; }

    void layoutSubviews() override;
    // The image view on the border rectangle, the separator on its line.
    void adjustViewsInCorrectPosition();
    // Along the top of the cell, 1 point high, across the border rectangle less the insets.
    platform::Rect internalSeparatorRect() const;

    unsigned long cardCellSeparatorStyle() const { return cardCellSeparatorStyle_; }
    // 0 hides the separator, 1 shows it; other values are kept without changing it.
    void setCardCellSeparatorStyle(unsigned long style);
    const platform::EdgeInsets& cardCellSeparatorInset() const { return cardCellSeparatorInset_; }
    void setCardCellSeparatorInset(platform::EdgeInsets inset);
    const platform::ColorPtr& cardCellSeparatorColor() const { return separatorView_->backgroundColor(); }
    void setCardCellSeparatorColor(platform::ColorPtr color) { separatorView_->setBackgroundColor(std::move(color)); }

    // Shows the shared image for the cell's background, position, radius, corner flag and
    // border; with a metric change it also places the views again. Nothing without a descriptor.
    void updateBackgroundImageHasMetricChange(bool metricChange);

    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const platform::ViewPtr& separatorView() const { return separatorView_; }

    static platform::Rect borderRectWithCellSize(platform::Size size, unsigned long position,
                                                 const VQUCardAppearanceDescriptor& descriptor);
    static StretchableImage stretchableCellBackgroundImageWithCellPosition(unsigned long position,
                                                                           const VQUCardAppearanceDescriptor& descriptor,
                                                                           const VQUCardTableCellAppearanceOverride* override);
    // The shared-image key: everything the image is drawn from.
    static std::string backgroundImageKey(unsigned long position, const VQUCardAppearanceDescriptor& descriptor,
                                          const VQUCardTableCellAppearanceOverride* override);

private:
    std::weak_ptr<VQUCardTableCell> cell_;
    std::shared_ptr<platform::ImageView> imageView_;
    platform::ViewPtr separatorView_;
    unsigned long cardCellSeparatorStyle_ = 0;
    platform::EdgeInsets cardCellSeparatorInset_;
    // The manager the images were retained in, so they are released there.
    std::shared_ptr<VQFSharedResourceManager> manager_;
};
