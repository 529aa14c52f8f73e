#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

// One item of a collection view: a content view that fills it, and the reuse identifier under
// which the collection keeps it once it scrolls away. Subclasses add their views to the content
// view and change their look in setSelected / setHighlighted.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(Rect frame = {});
    std::string className() const override { return "UICollectionViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    // Made on first use, filling the cell.
    const ViewPtr& contentView();

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool value) {
        selected_ = value;
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool value) {
        highlighted_ = value;
        setNeedsDisplay();
    }

    // Called when the collection hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    std::string dumpState() const override;
    // A tap on the cell that nothing in it took selects it as a user's tap does.
    void touchesEnded(const std::vector<Touch>& touches) override;

private:
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

} // namespace platform
