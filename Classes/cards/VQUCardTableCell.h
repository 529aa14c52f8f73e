#pragma once

#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardCellPosition.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class VQFSharedResourceManager;
class VQUCardTableCellBackgroundView;
class VQUCardTableCellHighlightView;

// A table cell that hosts one card row and draws the card around it: the card's background,
// border and rounded corners for the row's position in its card, the separator above the row
// and the tint of a selected row. Main thread only.
class VQUCardTableCell : public platform::TableViewCell {
public:
    static std::shared_ptr<VQUCardTableCell> initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier);
    struct Private {};
    VQUCardTableCell(Private, platform::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VQUCardTableCell"; }

    // The one manager through which all card cells share their background images; made with
    // the first cell.
    static std::shared_ptr<VQFSharedResourceManager> sharedBackgroundImageManager();

    const std::shared_ptr<VQUCardRow>& cardRow() const { return cardRow_; }
    // The row fills the content view (flexible) and is placed on internalContentRect at layout.
    void setCardRow(std::shared_ptr<VQUCardRow> row);

    const VQUCardAppearanceDescriptorPtr& cardAppearanceDescriptor() const { return cardAppearanceDescriptor_; }
    const VQUCardTableCellAppearanceOverridePtr& appearanceOverride() const { return appearanceOverride_; }
    void setCardAppearanceDescriptor(VQUCardAppearanceDescriptorPtr descriptor) {
        setCardAppearanceDescriptor(std::move(descriptor), nullptr);
    }
    // Holds both (when either is another object), then redraws the background and lays it out.
    void setCardAppearanceDescriptor(VQUCardAppearanceDescriptorPtr descriptor,
                                     VQUCardTableCellAppearanceOverridePtr cellSpecificAppearanceOverride);

    unsigned long cardCellPosition() const { return cardCellPosition_; }
    void setCardCellPosition(unsigned long position);

    unsigned long cardCellSeparatorStyle() const;
    void setCardCellSeparatorStyle(unsigned long style);
    platform::EdgeInsets cardCellSeparatorInset() const;
    void setCardCellSeparatorInset(platform::EdgeInsets inset);
    platform::ColorPtr cardCellSeparatorColor() const;
    void setCardCellSeparatorColor(platform::ColorPtr color);

    using platform::TableViewCell::setHighlighted;
    using platform::TableViewCell::setSelected;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

    platform::EdgeInsets internalHighlightedBackgroundContentInsets() const;
    // Where the row goes: inside the gaps and the border, below the separator and the corners.
    platform::Rect internalContentRect() const;

    void setFrame(const platform::Rect& frame) override;
    void layoutSubviews() override;

    const std::shared_ptr<VQUCardTableCellBackgroundView>& cardCellBackgroundView() const { return cardCellBackgroundView_; }
    const std::shared_ptr<VQUCardTableCellHighlightView>& highlightView() const { return highlightView_; }

    // Red, green and blue halved, opaque; none for no colour or one without RGB components.
    static platform::ColorPtr colorByDarkeningColor(const platform::ColorPtr& color);
    // The cell height that leaves content height for the row at that position.
    static double requiredHeightForContentWithHeight(double contentHeight, unsigned long position, unsigned long separatorStyle,
                                                     const VQUCardAppearanceDescriptor& descriptor);
    static double requiredCardRowWidthWithCellWidth(double cellWidth, const VQUCardAppearanceDescriptor& descriptor);

private:
    void configureHighlightView();
    double separatorHeight() const { return cardCellSeparatorStyle() == 1 ? 1 : 0; }

    std::shared_ptr<VQUCardRow> cardRow_;
    VQUCardAppearanceDescriptorPtr cardAppearanceDescriptor_;
    unsigned long cardCellPosition_ = VQUCardCellPositionMiddle;
    VQUCardTableCellAppearanceOverridePtr appearanceOverride_;
    std::shared_ptr<VQUCardTableCellBackgroundView> cardCellBackgroundView_;
    std::shared_ptr<VQUCardTableCellHighlightView> highlightView_;
};
