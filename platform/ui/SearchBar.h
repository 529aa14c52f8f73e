#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

// A search field on a bar: style 0 default or 1 black, a placeholder, and the field's Return
// told as the search button. Without a background only the field shows. Main thread.
class SearchBar : public View, public TextFieldDelegate {
public:
    static constexpr double kFieldInset = 8;
    static constexpr double kFieldHeight = 28;
    static constexpr double kTextInset = 8;

    // The field's delegate is the bar, and it joins the bar once shared.
    static std::shared_ptr<SearchBar> make(Rect frame = {});
    explicit SearchBar(Rect frame = {});
    ~SearchBar() override;
    std::string className() const override { return "UISearchBar"; }

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    int barStyle() const { return barStyle_; }
    // The black style's field is dark too, for the light text a black bar is given.
    void setBarStyle(int style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool value) {
        translucent_ = value;
        setNeedsDisplay();
    }
    bool showsBackground() const { return showsBackground_; }
    // False: only the field shows (an empty background image).
    void setShowsBackground(bool value) {
        showsBackground_ = value;
        setNeedsDisplay();
    }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string text) { field_->setPlaceholder(std::move(text)); }
    const std::string& text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    const std::shared_ptr<TextField>& textField() const { return field_; }

    void textFieldDidBeginEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;
    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<TextField> field_;
    int barStyle_ = 0;
    bool translucent_ = false;
    bool showsBackground_ = true;
};

} // namespace platform
