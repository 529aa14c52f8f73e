#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A dark section header for tables; weekday titles are abbreviated ("Monday" shows "MON").
class VQUTableSectionHeaderView : public platform::View {
public:
    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUTableSectionHeaderView> create(platform::Rect frame);
    struct Private {};
    VQUTableSectionHeaderView(Private, platform::Rect frame);
    std::string className() const override { return "VQUTableSectionHeaderView"; }

    static double preferredHeight() { return 32; }

    std::string title() const { return label_->text(); }
    void setTitle(const std::string& title);
    const platform::FontPtr& titleFont() const { return titleFont_; }
    void setTitleFont(platform::FontPtr font);

    static bool canAbbreviateHeaderTitle(const std::string& title);
    static std::string shortenWord(const std::string& word);
    static platform::AttributedString shortenTitle(const std::string& title);

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::View>& backgroundView() const { return background_; }
    void layoutSubviews() override;

private:
    void addBackground();

    platform::FontPtr titleFont_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::View> background_;
};
