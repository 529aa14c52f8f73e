/*
 * A button that keeps titles, colours and images in maps keyed by control state and shows the ones
 * that suit its present state. Setters and state changes end in updateContent, which copies the
 * chosen values into a label and an image view and asks for layout; layoutSubviews then places the
 * two side by side. The background image takes another way: it is looked up and drawn directly in
 * drawRect. The last part writes the button to a keyed archive and reads it back through the
 * ordinary setters.
 */
#include "platform/ui/Button.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/ArchivedColor.h"
#include "platform/ui/CachedImageSurface.h"
#include "platform/ui/ImageDrawing.h"

#include <cmath>

namespace platform {

// The label and image view are made here but join the view tree only when layoutSubviews finds
// something for them to show.
Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFontOfSize(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setContentMode(ContentMode::Center);
}

Button::~Button() = default;

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(Rect{}, type); }

template <typename T>
const T* Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
    // An exact match wins, so a value set for a combination such as selected and highlighted is
    // used before its parts.
    if (auto it = values.find(state); it != values.end()) return &it->second;
    // A combined state falls back to its parts, then to the normal state.
    for (unsigned part : {ControlStateDisabled, ControlStateSelected, ControlStateHighlighted})
        if ((state & part) && state != part)
            if (auto it = values.find(part); it != values.end()) return &it->second;
    if (auto it = values.find(ControlStateNormal); it != values.end()) return &it->second;
    return nullptr;
}

template <typename T>
static void store(std::map<unsigned, T>& values, unsigned state, std::optional<T> value) {
    // Erasing, rather than storing an empty value, lets lookup fall back to the normal state
    // again.
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    store(titles_, state, std::move(title));
    updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    const std::string* title = lookup(titles_, state);
    return title ? std::optional<std::string>(*title) : std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    store(attributedTitles_, state, std::move(title));
    updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    const AttributedString* title = lookup(attributedTitles_, state);
    return title ? std::optional<AttributedString>(*title) : std::nullopt;
}

void Button::setTitleColor(ColorPtr color, unsigned state) {
    // A null colour removes the entry, so lookup never hands back a null pointer for a title
    // colour.
    store(titleColors_, state, color ? std::optional<ColorPtr>(std::move(color)) : std::nullopt);
    updateContent();
}

// A colour that was set wins, including the normal one by fallback, so the built-in dimming below
// applies only when neither this state nor the normal state has a colour.
ColorPtr Button::titleColorForState(unsigned state) const {
    if (const ColorPtr* color = lookup(titleColors_, state)) return *color;
    if (type_ == ButtonType::Custom) return Color::whiteColor();
    ColorPtr tint = tintColor();
    if (state & ControlStateDisabled) return Color::colorWithWhite(0.5, 0.5);
    return (state & ControlStateHighlighted) ? tint->colorWithAlphaComponent(0.2) : tint;
}

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
    store(images_, state, image ? std::optional(std::move(image)) : std::nullopt);
    updateContent();
}

std::shared_ptr<const Image> Button::imageForState(unsigned state) const {
    auto image = lookup(images_, state);
    return image ? *image : nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
    store(backgroundImages_, state, image ? std::optional(std::move(image)) : std::nullopt);
    // The background takes no part in layout, so a redraw is enough.
    setNeedsDisplay();
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned state) const {
    auto image = lookup(backgroundImages_, state);
    return image ? *image : nullptr;
}

std::string Button::currentTitle() const {
    // An attributed title found by any fallback hides the plain title, even one set for exactly
    // this state.
    if (auto attributed = attributedTitleForState(state())) return attributed->string();
    return titleForState(state()).value_or("");
}
ColorPtr Button::currentTitleColor() const { return titleColorForState(state()); }
std::shared_ptr<const Image> Button::currentImage() const { return imageForState(state()); }
std::shared_ptr<const Image> Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

void Button::setEnabled(bool enabled) {
    // The base class goes first, because updateContent chooses its values by state(), which must
    // already hold the change.
    Control::setEnabled(enabled);
    updateContent();
}
void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    updateContent();
}
void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    updateContent();
}

// The single place where stored values reach the subviews; a new setter for titles, title colours
// or images has to end here, or the old content stays on show.
void Button::updateContent() {
    if (auto attributed = attributedTitleForState(state()))
        titleLabel_->setAttributedText(*attributed);
    else
        titleLabel_->setText(titleForState(state()).value_or(""));
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
    setNeedsLayout();
}

Size Button::titleSize() const {
    // An empty title takes no room at all, not even the height of a line.
    if (titleLabel_->text().empty()) return {};
    return titleLabel_->sizeThatFits({0, 0});
}

// The offered size is ignored. Image and title are added across and the taller one sets the
// height; the title and image insets do not count, as they only shift things in layout.
Size Button::sizeThatFits(Size) const {
    Size title = titleSize(), image = imageSize(currentImage().get());
    const EdgeInsets& c = contentEdgeInsets_;
    return {title.width + image.width + c.left + c.right, std::max(title.height, image.height) + c.top + c.bottom};
}

// Centres image and title as one block, the image first. In a content width of 100 with an image
// of 20 and a title of 50, x starts at (100 - 70) / 2 = 15 and the title at 35.
void Button::layoutSubviews() {
    Rect content = bounds().insetBy(contentEdgeInsets_);
    Size image = imageSize(currentImage().get());
    Size title = titleSize();
    // The image keeps its full width and the title gets the rest, never less than 0.
    const double room = std::max(0.0, content.width() - image.width);
    // A title of several lines wraps within the room the button has.
    if (title.width > room && titleLabel_->numberOfLines() != 1) title = titleLabel_->sizeThatFits({room, 0});
    // A single-line title, or a wrapped one that is still too wide, is cut to the room, so it
    // cannot push the block past the content.
    title.width = std::min(title.width, room);
    double x = content.x() + (content.width() - image.width - title.width) / 2;
    if (contentHorizontalAlignment() == ControlContentHorizontalAlignment::Left) x = content.x();
    if (contentHorizontalAlignment() == ControlContentHorizontalAlignment::Right)
        x = content.x() + content.width() - image.width - title.width;
    // Captures x by reference and moves it on after each visible view, so the order of the two
    // calls below decides which stands on the left.
    auto place = [&](const ViewPtr& view, Size size, const EdgeInsets& insets, bool show) {
        if (!show) {
            view->removeFromSuperview();
            return;
        }
        if (view->superview().get() != this) addSubview(view);
        Rect frame(x, content.y() + (content.height() - size.height) / 2, size.width, size.height);
        // The insets move the view without resizing it: 10 on the left and 0 on the right shifts
        // it 10 points to the right. x does not take the shift, so the next view stays where it
        // was.
        view->setFrame(frame.offsetBy(insets.left - insets.right, insets.top - insets.bottom));
        x += size.width;
    };
    place(imageView_, image, imageEdgeInsets_, currentImage() != nullptr);
    place(titleLabel_, title, titleEdgeInsets_, !titleLabel_->text().empty());
}

void Button::drawRect(cairo_t* cr, const Rect& rect) {
    auto background = currentBackgroundImage();
    if (!background) return;
    if (backgroundCaps_ == EdgeInsets{}) return drawImage(cr, *background, bounds(), ContentMode::ScaleToFill);
    // The surface is kept between draws and built again only when the image or the caps differ
    // from those it was made for.
    if (!backgroundSurface_ || !backgroundSurface_->isFor(background.get(), backgroundCaps_))
        backgroundSurface_ = std::make_unique<CachedImageSurface>(background, backgroundCaps_);
    backgroundSurface_->drawStretched(cr, bounds());
}

std::string Button::dumpState() const {
    std::string out = Control::dumpState();
    std::string title = currentTitle();
    if (!title.empty()) out += " title='" + title + "'";
    if (auto image = currentImage()) out += " image=" + describeImage(*image);
    return out;
}

} // namespace platform

namespace platform {

namespace {
// Encoding and decoding share this list and the key builder, so their keys agree; values set for
// combined states are not archived.
constexpr unsigned kArchivedStates[] = {ControlStateNormal, ControlStateHighlighted, ControlStateDisabled, ControlStateSelected};
std::string stateKey(const char* name, unsigned state) { return name + std::to_string(state); }
} // namespace

void Button::encodeButtonWithCoder(KeyedArchiver& coder) const {
    const Rect f = frame();
    coder.encodeDouble(f.x(), "UIFrameX");
    coder.encodeDouble(f.y(), "UIFrameY");
    coder.encodeDouble(f.width(), "UIFrameWidth");
    coder.encodeDouble(f.height(), "UIFrameHeight");
    coder.encodeInteger(tag(), "UITag");
    coder.encodeInteger(static_cast<int>(type_), "UIButtonType");
    coder.encodeBool(isEnabled(), "UIEnabled");
    coder.encodeBool(isSelected(), "UISelected");
    for (unsigned state : kArchivedStates) {
        // Searches the map directly instead of using titleForState, so a fallback is not written
        // out as if it had been set for that state.
        if (auto title = titles_.find(state); title != titles_.end())
            coder.encodeString(title->second, stateKey("UITitle", state));
        if (auto color = titleColors_.find(state); color != titleColors_.end() && color->second)
            coder.encodeObject(std::make_shared<ArchivedColor>(color->second), stateKey("UITitleColor", state));
    }
}

void Button::initButtonWithCoder(KeyedUnarchiver& coder) {
    setFrame({coder.decodeDouble("UIFrameX"), coder.decodeDouble("UIFrameY"), coder.decodeDouble("UIFrameWidth"),
              coder.decodeDouble("UIFrameHeight")});
    setTag(static_cast<long>(coder.decodeInteger("UITag")));
    const auto type = coder.decodeInteger("UIButtonType");
    // A number outside the known types leaves the button's present type as it was.
    if (type >= 0 && type <= static_cast<int>(ButtonType::ContactAdd)) type_ = static_cast<ButtonType>(type);
    // An archive without this key gives an enabled button; simply decoding a missing boolean would
    // give false.
    setEnabled(!coder.containsValueForKey("UIEnabled") || coder.decodeBool("UIEnabled"));
    setSelected(coder.decodeBool("UISelected"));
    for (unsigned state : kArchivedStates) {
        // States missing from the archive are skipped, so values the button already has for them
        // remain.
        if (auto title = coder.decodeString(stateKey("UITitle", state))) setTitle(*title, state);
        if (auto color = coder.decodeObjectOfClass<ArchivedColor>(stateKey("UITitleColor", state)))
            setTitleColor(color->color(), state);
    }
}

} // namespace platform
