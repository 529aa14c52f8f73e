#pragma once

#include "Classes/ui/VQUPickerSheetView.h"

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

// The tag of the row view inside a settings cell.
inline constexpr long kPreferencesRowTag = vqu_fourCharCode("duud");

// A settings row: a label with a sub-label under it, between optional views at both ends, all
// vertically centred. Main thread only.
class PreferencesRowView : public platform::View {
public:
    explicit PreferencesRowView(platform::Rect frame = {});
    std::string className() const override { return "PreferencesRowView"; }

    static std::string fontFamily() { return "HelveticaNeue"; }
    static std::string fontFamilyBold() { return "HelveticaNeue-Bold"; }
    static std::string fontFamilyLight() { return "HelveticaNeue"; }
    static platform::FontPtr labelFont() { return platform::Font::fontWithName(fontFamily(), 16); }
    static platform::FontPtr subLabelFont() { return platform::Font::fontWithName(fontFamilyLight(), 12); }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::Label>& subLabel() const { return subLabel_; }
    const platform::ViewPtr& leftView() const { return leftView_; }
    void setLeftView(platform::ViewPtr view);
    const platform::ViewPtr& rightView() const { return rightView_; }
    void setRightView(platform::ViewPtr view);

    bool isLabelBold() const;
    void setIsLabelBold(bool bold);
    // The label turns white or dark grey; nothing else changes.
    virtual void setIsEnabled(bool enabled);

    void layoutSubviews() override;
    void willMoveToSuperview(platform::View* newSuperview) override { attachChildren(); }

protected:
    // Children join the row once it is owned (a view being constructed cannot be a parent yet):
    // when it moves into a superview or is first laid out.
    void attachChildren();
    virtual void attachOwnChildren() {}
    // The width left for the label and sub-label.
    double availableTextWidth() const;

private:
    void replaceEndView(platform::ViewPtr& slot, platform::ViewPtr view, unsigned margins);

    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> subLabel_;
    platform::ViewPtr leftView_;
    platform::ViewPtr rightView_;
    bool attached_ = false;
};
