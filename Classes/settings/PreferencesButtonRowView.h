#pragma once

#include "Classes/settings/PreferencesRowView.h"

#include "platform/ui/Button.h"

// A settings row with a value button flush right; the title shows " ▾" after it while the
// action triangle is on.
class PreferencesButtonRowView : public PreferencesRowView {
public:
    explicit PreferencesButtonRowView(platform::Rect frame = {});
    std::string className() const override { return "PreferencesButtonRowView"; }

    static platform::FontPtr font() { return platform::Font::fontWithName(fontFamily(), 18); }

    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::string& buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(std::string title);
    bool showActionTriangle() const { return showActionTriangle_; }
    void setShowActionTriangle(bool show);

    void layoutSubviews() override;

protected:
    void attachOwnChildren() override { addSubview(button_); }

private:
    void updateTitle();

    std::shared_ptr<platform::Button> button_;
    std::string buttonTitle_;
    bool showActionTriangle_ = true;
};
