#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>

namespace platform {

class CachedImageSurface;

class KeyedArchiver;
class KeyedUnarchiver;

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A control with a title, an image and a background image for each state; a state without its
// own value shows the normal state's. Image and title sit side by side, where the content alignment puts them.
class Button : public Control {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::Custom);
    ~Button() override;
    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    std::string className() const override { return "UIButton"; }

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColor(ColorPtr color, unsigned state);
    ColorPtr titleColorForState(unsigned state) const;
    void setImage(std::shared_ptr<const Image> image, unsigned state);
    std::shared_ptr<const Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state);
    std::shared_ptr<const Image> backgroundImageForState(unsigned state) const;
    // Stretchable background images: the caps keep their size (zero: scaled to fill).
    EdgeInsets backgroundImageCapInsets() const { return backgroundCaps_; }
    void setBackgroundImageCapInsets(EdgeInsets caps) {
        backgroundCaps_ = caps;
        setNeedsDisplay();
    }

    // The button's own part of a keyed archive, for archivable subclasses: frame, tag, type,
    // enabled and selected, and the titles and title colours of the four plain states.
    void encodeButtonWithCoder(KeyedArchiver& coder) const;
    void initButtonWithCoder(KeyedUnarchiver& coder);

    std::string currentTitle() const;
    ColorPtr currentTitleColor() const;
    std::shared_ptr<const Image> currentImage() const;
    std::shared_ptr<const Image> currentBackgroundImage() const;

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(EdgeInsets insets) {
        contentEdgeInsets_ = insets;
        setNeedsLayout();
    }
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(EdgeInsets insets) {
        titleEdgeInsets_ = insets;
        setNeedsLayout();
    }
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(EdgeInsets insets) {
        imageEdgeInsets_ = insets;
        setNeedsLayout();
    }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    template <typename T>
    static const T* lookup(const std::map<unsigned, T>& values, unsigned state);
    void updateContent();
    Size titleSize() const;

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, ColorPtr> titleColors_;
    std::map<unsigned, std::shared_ptr<const Image>> images_;
    std::map<unsigned, std::shared_ptr<const Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentEdgeInsets_, titleEdgeInsets_, imageEdgeInsets_;
    EdgeInsets backgroundCaps_;
    mutable std::unique_ptr<CachedImageSurface> backgroundSurface_;
};

} // namespace platform
