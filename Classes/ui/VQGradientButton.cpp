/*
 * Draws a button as a rounded outline filled with a vertical gradient and, when a stroke colour is
 * set, edged with a line. A preset row supplies one gradient for the normal look and one for the
 * highlighted look, and the preset also picks the title colours. The points of the outline all go
 * through one snapping rule, worked out from the button's size and stroke weight, so the drawn
 * shape and the reported outline bounds agree. Both gradients are written to and read from a keyed
 * archive, while decoding gives the stroke fixed values.
 */
#include "Classes/ui/VQGradientButton.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/ArchivedColor.h"

#include <cairo.h>

#include <cmath>

using platform::Color;
using platform::ColorPtr;

namespace {

// One gradient stop: colour components from 0 to 1 and the position, where 0 is the bottom of the
// button and 1 the top.
struct Stop {
    double r, g, b, a, at;
};
struct PresetTable {
    const char* name;
    std::vector<Stop> normal;
    std::vector<Stop> highlight;
};

Stop grey(double w, double at) { return {w, w, w, 1, at}; }

// Rows are picked by the numeric value of Preset, with no range check, so their order must match
// the enumeration; a row inserted in the middle shifts every later preset. Stops need not be
// sorted by position, because cairo orders them by offset: the first row lists 0, 1, 0.483 and is
// painted as 0, 0.483, 1.
const std::vector<PresetTable>& presetTables() {
    static const std::vector<PresetTable> tables = {
        {"useAlertStyle",
         {{0.283, 0.32, 0.414, 1, 0}, {0.82, 0.834, 0.87, 1, 1}, {0.186, 0.223, 0.326, 1, 0.483}},
         {{0, 0, 0, 1, 0}, {0.656, 0.683, 0.713, 1, 1}, {0.137, 0.155, 0.208, 1, 0.51}, {0.237, 0.257, 0.305, 1, 0.654}}},
        {"useRedDeleteStyle",
         {{0.667, 0.15, 0.152, 1, 0},
          {0.841, 0.566, 0.566, 1, 1},
          {0.75, 0.341, 0.345, 1, 0.582},
          {0.592, 0, 0, 1, 0.418},
          {0.592, 0, 0, 1, 0.346}},
         {{0.467, 0.009, 0.005, 1, 0},
          {0.754, 0.562, 0.562, 1, 1},
          {0.543, 0.212, 0.212, 1, 0.715},
          {0.5, 0.153, 0.152, 1, 0.513},
          {0.388, 0.004, 0, 1, 0.445}}},
        {"useWhiteStyle",
         {grey(0.864, 0), grey(0.995, 1), grey(0.995, 0.601)},
         {{0.692, 0.692, 0.691, 1, 0}, grey(0.995, 1), grey(0.83, 0.601)}},
        {"useBlackStyle",
         {grey(0.154, 0), grey(0.407, 1), grey(0.166, 0.548), grey(0.118, 0.462)},
         {grey(0.054, 0), grey(0.307, 1), grey(0.066, 0.548), grey(0.018, 0.462)}},
        {"useGrayStyle",
         {grey(0.25, 0), grey(0.5, 1), grey(0.35, 0.548), grey(0.3, 0.462)},
         {grey(0.2, 0), grey(0.307, 1), grey(0.25, 0.548), grey(0.15, 0.462)}},
        {"useLightGrayStyle",
         {grey(0.76, 0), grey(0.95, 1), grey(0.83, 0.548)},
         {grey(0.5, 0), grey(0.75, 1), grey(0.65, 0.548)}},
        {"useWhiteTransparentStyle",
         {{0.564, 0.564, 0.564, 0.1, 0},
          {0.995, 0.995, 0.995, 0.1, 1},
          {0.656, 0.656, 0.656, 0.4, 0.462},
          {0.756, 0.756, 0.756, 0.5, 0.548}},
         {{0.564, 0.564, 0.564, 0, 0},
          {0.995, 0.995, 0.995, 0, 1},
          {0.656, 0.656, 0.656, 0.2, 0.462},
          {0.756, 0.756, 0.756, 0.3, 0.548}}},
        {"useWhiteActionSheetStyle",
         {grey(0.864, 0), grey(0.995, 1), {0.956, 0.956, 0.955, 1, 0.601}},
         {{0.033, 0.251, 0.673, 1, 0},
          {0.66, 0.701, 0.88, 1, 1},
          {0.222, 0.308, 0.709, 1, 0.957},
          {0.145, 0.231, 0.683, 1, 0.574},
          {0, 0.124, 0.621, 1, 0.541},
          {0.011, 0.181, 0.647, 1, 0.185},
          {0.311, 0.383, 0.748, 1, 0.812}}},
        {"useBlackActionSheetStyle",
         {grey(0.1, 0), grey(0.48, 1), grey(0.12, 0.4)},
         {grey(0.054, 0), grey(0.307, 1), grey(0.066, 0.548), grey(0.018, 0.462)}},
        {"useOrangeStyle",
         {{0.953, 0.75, 0.055, 1, 1}, {0.953, 0.58, 0.035, 1, 0}, {0.953, 0.65, 0.035, 1, 0.498}},
         {{0.914, 0.409, 0, 1, 0}, {0.935, 0.6, 0, 1, 1}, {0.946, 0.541, 0.01, 1, 0.498}}},
        {"useSearchOrangeStyle",
         {{250 / 255.0, 162 / 255.0, 47 / 255.0, 1, 0},
          {255 / 255.0, 191 / 255.0, 64 / 255.0, 1, 1},
          {250 / 255.0, 181 / 255.0, 52 / 255.0, 1, 0.462},
          {250 / 255.0, 209 / 255.0, 129 / 255.0, 1, 0.548}},
         {{205 / 255.0, 130 / 255.0, 5 / 255.0, 1, 0},
          {205 / 255.0, 169 / 255.0, 100 / 255.0, 1, 1},
          {200 / 255.0, 141 / 255.0, 12 / 255.0, 1, 0.462},
          {200 / 255.0, 169 / 255.0, 99 / 255.0, 1, 0.548}}},
        {"useGreenConfirmStyle",
         {{0.15, 0.667, 0.152, 1, 0},
          {0.566, 0.841, 0.566, 1, 1},
          {0.341, 0.75, 0.345, 1, 0.582},
          {0, 0.592, 0, 1, 0.418},
          {0, 0.592, 0, 1, 0.346}},
         {{0.009, 0.467, 0.005, 1, 0},
          {0.562, 0.754, 0.562, 1, 1},
          {0.212, 0.543, 0.212, 1, 0.715},
          {0.153, 0.5, 0.152, 1, 0.513},
          {0.004, 0.388, 0, 1, 0.445}}},
        {"useBlueStyle",
         {{0.2, 0.25, 0.5, 1, 0}, {0.4, 0.5, 0.9, 1, 1}, {0.3, 0.4, 0.8, 0.7, 0.548}, {0.15, 0.22, 0.5, 1, 0.462}},
         {{0.05, 0.1, 0.2, 1, 0}, {0.15, 0.22, 0.5, 1, 1}}},
    };
    return tables;
}

// Fills both lists in step, so colour i belongs to location i, which is how drawRect pairs them.
VQGradientButton::Gradient gradientOf(const std::vector<Stop>& stops) {
    VQGradientButton::Gradient gradient;
    for (const Stop& s : stops) {
        gradient.colors.push_back(Color::colorWithRed(s.r, s.g, s.b, s.a));
        gradient.locations.push_back(static_cast<float>(s.at));
    }
    return gradient;
}

// Nearest whole number, halves away from zero.
double roundHalfAway(double v) { return std::round(v); }

} // namespace

VQGradientButton::VQGradientButton(platform::Rect frame) : Button(frame) {
    // The area outside the rounded corners is not painted by drawRect, so a clear background lets
    // what lies behind show there.
    setBackgroundColor(Color::clearColor());
    setButtonCornerRadius(10);
}

// The radius is kept twice: the member shapes the outline in drawRect, and the base class gets the
// same value for its own corners.
void VQGradientButton::setButtonCornerRadius(double radius) {
    cornerRadius_ = radius;
    setCornerRadius(radius);
}

const char* VQGradientButton::presetName(Preset preset) { return presetTables()[static_cast<std::size_t>(preset)].name; }

// Takes both gradients from the preset's row, then sets title colours for the states named in its
// case, and for some presets a border or shadow as well.
void VQGradientButton::usePreset(Preset preset) {
    const PresetTable& table = presetTables()[static_cast<std::size_t>(preset)];
    normal_ = gradientOf(table.normal);
    highlight_ = gradientOf(table.highlight);
    using platform::ControlStateDisabled;
    using platform::ControlStateHighlighted;
    using platform::ControlStateNormal;
    using platform::ControlStateSelected;
    auto white = Color::whiteColor();
    // This local hides the file's grey() helper for the rest of the function.
    auto grey = Color::grayColor();
    switch (preset) {
    case Preset::Alert:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(white, ControlStateHighlighted);
        setTitleColor(grey, ControlStateDisabled);
        break;
    case Preset::White:
        setTitleColor(Color::blackColor(), ControlStateNormal);
        setTitleColor(Color::darkGrayColor(), ControlStateHighlighted);
        break;
    case Preset::LightGray:
        setTitleColor(Color::colorWithWhite(0.25, 1), ControlStateNormal);
        setTitleColor(Color::colorWithWhite(0.65, 1), ControlStateDisabled);
        setBorderWidth(1);
        setBorderColor(Color::colorWithWhite(0.73, 1));
        // Puts the base's corner radius back in line with the one the outline uses, so border and
        // outline share their corners.
        setCornerRadius(cornerRadius_);
        layerShadow().shadowOffset = {0, 1};
        layerShadow().shadowColor = Color::colorWithRed(0.6, 0.4, 0.2, 1);
        layerShadow().shadowOpacity = 0.4;
        break;
    case Preset::WhiteTransparent:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(Color::lightGrayColor(), ControlStateHighlighted);
        setTitleColor(grey, ControlStateDisabled);
        break;
    case Preset::WhiteActionSheet:
        setTitleColor(Color::blackColor(), ControlStateNormal);
        setTitleColor(white, ControlStateHighlighted);
        setTitleColor(grey, ControlStateDisabled);
        break;
    case Preset::BlackActionSheet:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(grey, ControlStateDisabled);
        setBorderColor(Color::colorWithWhite(0.1, 1));
        setBorderWidth(3);
        break;
    case Preset::Orange:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(grey, ControlStateDisabled);
        setBorderColor(Color::colorWithRed(0.8, 0.5, 0.1, 1));
        setBorderWidth(2);
        break;
    case Preset::SearchOrange:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(grey, ControlStateDisabled);
        setTitleColor(Color::lightGrayColor(), ControlStateSelected);
        break;
    // Presets without a case of their own get a white title, grey when disabled, and leave border
    // and shadow alone.
    default:
        setTitleColor(white, ControlStateNormal);
        setTitleColor(grey, ControlStateDisabled);
        break;
    }
    setNeedsDisplay();
}

// The whole state is compared, so anything other than exactly highlighted, such as disabled, gets
// the normal gradient.
const VQGradientButton::Gradient& VQGradientButton::gradientForCurrentState() const {
    return state() == platform::ControlStateHighlighted ? highlight_ : normal_;
}

// Scales to stroke units, rounds with the offset added, then undoes both. For width 100 and stroke
// weight 1 the resolution is about 1.0025 and the offset 0.5, so 10 becomes 10.525, rounds to 11,
// drops to 10.5 and comes back as about 10.47.
double VQGradientButton::StrokeGeometry::snap(double v) const {
    return (roundHalfAway(v * resolution + offset) - offset) / resolution;
}

VQGradientButton::StrokeGeometry VQGradientButton::strokeGeometry() const {
    const double w = bounds().width(), h = bounds().height();
    StrokeGeometry g;
    // The outline is half a point narrower than the bounds, and the width term reflects that: 100
    // / 99.5 is about 1.005, which averaged with 1 gives 1.0025. The height term is 1, also for
    // height 0, where the division is skipped.
    g.resolution = (w / (w - 0.5) + (h > 0 ? h / h : 1)) / 2;
    float scaled = static_cast<float>(strokeWeight_ * g.resolution);
    // A thin line is rounded up so that it does not vanish: weight 0.3 becomes 1 unit, while 2.4
    // goes to the nearest, 2. Weight 0 stays 0, and drawRect then leaves the stroke out.
    scaled = scaled < 1 ? std::ceil(scaled) : std::round(scaled);
    g.width = scaled / g.resolution;
    // The fraction of half the stroke's width in units: 0.5 for a stroke of 1 unit, which puts the
    // line's centre between two whole units so that its edges fall on them.
    g.offset = std::fmod(0.5 * g.width * g.resolution, 1.0);
    return g;
}

// Uses the same extreme coordinates as the path in drawRect, 0 and the size less 0.5, and must
// change along with them. These are the bounds of the line's centre; the stroke itself reaches
// half its width further out.
platform::Rect VQGradientButton::snappedOutlineBounds() const {
    const StrokeGeometry g = strokeGeometry();
    const double w = bounds().width(), h = bounds().height();
    const double left = g.snap(0), top = g.snap(0), right = g.snap(w - 0.5), bottom = g.snap(h - 0.5);
    return {left, top, right - left, bottom - top};
}

void VQGradientButton::drawRect(cairo_t* cr, const platform::Rect&) {
    const bool highlighted = state() == platform::ControlStateHighlighted;
    std::optional<Gradient>& made = highlighted ? madeHighlight_ : madeNormal_;
    if (!made) made = highlighted ? highlight_ : normal_;
    const StrokeGeometry g = strokeGeometry();
    const double w = bounds().width(), h = bounds().height(), r = cornerRadius_;
    auto P = [&](double v) { return g.snap(v); };
    cairo_new_path(cr);
    // The path starts on the bottom edge, left of the right corner, and runs up the right side,
    // along the top, down the left side and back. Each corner is a curve with its control points
    // half a radius from the corner: with w 100 and r 10, the first goes from x 90 through 95 to
    // 99.5, before snapping.
    cairo_move_to(cr, P(w - r), P(h - 0.5));
    cairo_curve_to(cr, P(w - r / 2), P(h - 0.5), P(w - 0.5), P(h - r / 2), P(w - 0.5), P(h - r));
    cairo_line_to(cr, P(w - 0.5), P(r));
    cairo_curve_to(cr, P(w - 0.5), P(r / 2), P(w - r / 2), P(0), P(w - r), P(0));
    cairo_line_to(cr, P(r), P(0));
    cairo_curve_to(cr, P(r / 2), P(0), P(0), P(r / 2), P(0), P(r));
    cairo_line_to(cr, P(0), P(h - r));
    cairo_curve_to(cr, P(0), P(h - r / 2), P(r / 2), P(h - 0.5), P(r), P(h - 0.5));
    cairo_line_to(cr, P(w - r), P(h - 0.5));
    cairo_close_path(cr);
    // cairo_clip uses up the current path and cairo_restore does not bring it back, so the stroke
    // needs this copy. It is owned here and freed at the end.
    cairo_path_t* outline = cairo_copy_path(cr);
    // With no colours nothing is filled, but the outline can still be stroked.
    if (!made->colors.empty()) {
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // Location 0 at the bottom, 1 at the top, extended past both ends.
        cairo_pattern_t* pattern = cairo_pattern_create_linear(w / 2, h - 0.5, w / 2, 0);
        // Stops at the shorter list, since lists read from an archive may differ in length: three
        // locations with two colours give two stops.
        for (std::size_t i = 0; i < made->colors.size() && i < made->locations.size(); ++i) {
            const Color::RGBA c = made->colors[i]->rgba();
            cairo_pattern_add_color_stop_rgba(pattern, made->locations[i], c.red, c.green, c.blue, c.alpha);
        }
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        // The context keeps its own reference to the pattern while it is the source, so this only
        // gives up ours.
        cairo_pattern_destroy(pattern);
        // Lifts the clip as well. The stroke is centred on the outline, so with the clip still set
        // its outer half would be cut off.
        cairo_restore(cr);
    }
    if (strokeColor_ && g.width > 0) {
        const Color::RGBA c = strokeColor_->rgba();
        // When the fill was skipped the outline is still the current path; clearing it first keeps
        // the outline from being added twice.
        cairo_new_path(cr);
        cairo_append_path(cr, outline);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, g.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_stroke(cr);
    }
    cairo_path_destroy(outline);
}

// The look follows the button's state change once the touch has ended.
void VQGradientButton::touchesEnded(const std::vector<platform::Touch>& touches) {
    // The base class handles the touch first, so that the redraw requested next comes after its
    // state change.
    Button::touchesEnded(touches);
    setNeedsDisplay();
    std::weak_ptr<View> weak = weak_from_this();
    // A second redraw after 0.15 seconds picks up a state that changes only after the touch has
    // been handled. The weak pointer lets the button be destroyed in the meantime, and the block
    // then does nothing.
    platform::DispatchQueue::main()->after(0.15, [weak] {
        if (auto self = weak.lock()) self->setNeedsDisplay();
    });
}

namespace {

[[maybe_unused]] const bool kGradientButtonRegistered =
    platform::ArchivableRegistry::registerClass<VQGradientButton>("VQGradientButton");

// Encoding and decoding share these keys. Changing one makes archives written earlier lose that
// list on reading.
constexpr const char* kNormalColorsKey = "normalGradientColors";
constexpr const char* kNormalLocationsKey = "normalGradientLocations";
constexpr const char* kHighlightColorsKey = "highlightGradientColors";
constexpr const char* kHighlightLocationsKey = "highlightGradientLocations";

// Writes a gradient as two separate entries, the colours as archived objects and the locations as
// an array of doubles.
void encodeGradient(platform::KeyedArchiver& coder, const VQGradientButton::Gradient& gradient, const char* colorsKey,
                    const char* locationsKey) {
    std::vector<std::shared_ptr<platform::ArchivedColor>> colors;
    for (const auto& color : gradient.colors) colors.push_back(std::make_shared<platform::ArchivedColor>(color));
    coder.encodeObject(platform::ArchiveNode::fromObjects(colors), colorsKey);
    platform::Array locations;
    for (float location : gradient.locations) locations.emplace_back(static_cast<double>(location));
    coder.encodeValue(platform::Value(std::move(locations)), locationsKey);
}

// A missing entry leaves its list empty instead of failing; initWithCoder checks for that in the
// normal colours.
VQGradientButton::Gradient decodeGradient(platform::KeyedUnarchiver& coder, const char* colorsKey, const char* locationsKey) {
    VQGradientButton::Gradient gradient;
    if (auto colors = coder.decodeArrayOfObjectsOfClass<platform::ArchivedColor>(colorsKey))
        for (const auto& color : *colors)
            if (color && color->color()) gradient.colors.push_back(color->color());
    const platform::Value locations = coder.decodeValue(locationsKey);
    if (locations.isArray())
        for (const platform::Value& location : locations.array())
            gradient.locations.push_back(static_cast<float>(location.doubleValue()));
    return gradient;
}

} // namespace

// Adds the two gradients to what the base class writes. The stroke's colour and weight are not
// written here, so a decoded button has the fixed ones from initWithCoder, whatever it had before.
void VQGradientButton::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeButtonWithCoder(coder);
    encodeGradient(coder, normal_, kNormalColorsKey, kNormalLocationsKey);
    encodeGradient(coder, highlight_, kHighlightColorsKey, kHighlightLocationsKey);
}

void VQGradientButton::initWithCoder(platform::KeyedUnarchiver& coder) {
    initButtonWithCoder(coder);
    normal_ = decodeGradient(coder, kNormalColorsKey, kNormalLocationsKey);
    highlight_ = decodeGradient(coder, kHighlightColorsKey, kHighlightLocationsKey);
    strokeColor_ = Color::colorWithRed(0.076, 0.103, 0.195, 1);
    strokeWeight_ = 1;
    // Comes after both gradients are read, because the preset replaces the highlighted one and the
    // title colours too, not just the empty normal gradient.
    if (normal_.colors.empty()) usePreset(Preset::White);
    // Set after the base class has decoded, so a background restored from the archive gives way to
    // a fully transparent one and the corners stay see-through.
    setBackgroundColor(Color::colorWithWhite(1, 0));
}
