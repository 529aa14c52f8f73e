#pragma once

#include "Classes/settings/PreferencesRowView.h"

#include "platform/ui/TextField.h"

// A settings row with a text field after its label; the row's text is the field's.
class PreferencesTextRowView : public PreferencesRowView {
public:
    explicit PreferencesTextRowView(platform::Rect frame = {});
    std::string className() const override { return "PreferencesTextRowView"; }

    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }
    std::string text() const;
    void setText(const std::string& text);

    void layoutSubviews() override;

protected:
    void attachOwnChildren() override { addSubview(textField_); }

private:
    std::shared_ptr<platform::TextField> textField_;
};
