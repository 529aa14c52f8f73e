/*
 * Creates colours and converts, compares and prints them. The factories reduce their input to
 * three components, an alpha and a colour space, which the getters then read. A grey made here
 * stores its level in all three components, so the RGB and hue conversions need no case for it. A
 * pattern has no components to convert, so those getters report false.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

Color::Color(Space space, double c0, double c1, double c2, double alpha, std::shared_ptr<const Image> image)
    : space_(space), c0_(c0), c1_(c1), c2_(c2), alpha_(alpha), image_(std::move(image)) {}

ColorPtr Color::colorWithRed(double red, double green, double blue, double alpha) {
    return std::make_shared<Color>(Space::RGB, red, green, blue, alpha);
}

ColorPtr Color::colorWithWhite(double white, double alpha) {
    return std::make_shared<Color>(Space::Monochrome, white, white, white, alpha);
}

ColorPtr Color::colorWithHue(double hue, double saturation, double brightness, double alpha) {
    // Saturation and brightness are clamped, a negative hue becomes 0, and a hue of 1 or more
    // wraps round, so 1 gives the same red as 0.
    double h = std::fmod(std::max(0.0, hue), 1.0) * 6, s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
    int sector = int(h);
    double f = h - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // The tables are indexed by the sixth of the colour wheel. Hue 0.25 at full saturation and
    // brightness gives h 1.5, sector 1 and f 0.5, hence red q = 0.5, green v = 1, blue p = 0.
    double r[] = {v, q, p, p, t, v}, g[] = {t, v, v, q, p, p}, b[] = {p, p, t, v, v, q};
    return colorWithRed(r[sector % 6], g[sector % 6], b[sector % 6], alpha);
}

ColorPtr Color::colorWithPatternImage(std::shared_ptr<const Image> image) {
    return std::make_shared<Color>(Space::Pattern, 0, 0, 0, 1, std::move(image));
}

ColorPtr Color::blackColor() { return colorWithWhite(0, 1); }
ColorPtr Color::darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
ColorPtr Color::grayColor() { return colorWithWhite(0.5, 1); }
ColorPtr Color::lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
ColorPtr Color::whiteColor() { return colorWithWhite(1, 1); }
// Black at alpha 0 in the grey space, so it does not equal a white at alpha 0.
ColorPtr Color::clearColor() { return colorWithWhite(0, 0); }
ColorPtr Color::lightTextColor() { return colorWithWhite(1, 0.6); }
ColorPtr Color::redColor() { return colorWithRed(1, 0, 0, 1); }
ColorPtr Color::greenColor() { return colorWithRed(0, 1, 0, 1); }
ColorPtr Color::blueColor() { return colorWithRed(0, 0, 1, 1); }
ColorPtr Color::yellowColor() { return colorWithRed(1, 1, 0, 1); }
ColorPtr Color::orangeColor() { return colorWithRed(1, 0.5, 0, 1); }

bool Color::getRed(double* red, double* green, double* blue, double* alpha) const {
    // On failure the caller's variables stay untouched. Null pointers are allowed for values the
    // caller does not want.
    if (space_ == Space::Pattern) return false;
    if (red) *red = c0_;
    if (green) *green = c1_;
    if (blue) *blue = c2_;
    if (alpha) *alpha = alpha_;
    return true;
}

bool Color::getWhite(double* white, double* alpha) const {
    if (space_ != Space::Monochrome) return false;
    if (white) *white = c0_;
    if (alpha) *alpha = alpha_;
    return true;
}

Color::RGBA Color::rgba() const {
    RGBA c;
    if (!getRed(&c.red, &c.green, &c.blue, &c.alpha)) return {};
    return c;
}

Color::HSBA Color::hsba() const {
    HSBA out;
    // The result needs no check: for a pattern nothing is written and the zeros of HSBA remain.
    getHue(&out.hue, &out.saturation, &out.brightness, &out.alpha);
    return out;
}

bool Color::getHue(double* hue, double* saturation, double* brightness, double* alpha) const {
    if (space_ == Space::Pattern) return false;
    double mx = std::max({c0_, c1_, c2_}), mn = std::min({c0_, c1_, c2_}), delta = mx - mn;
    double h = 0;
    // A grey has no spread between its components; it keeps hue 0 and avoids dividing by zero.
    if (delta > 0) {
        if (mx == c0_)
            h = std::fmod((c1_ - c2_) / delta, 6.0);
        else if (mx == c1_)
            h = (c2_ - c0_) / delta + 2;
        else
            h = (c0_ - c1_) / delta + 4;
        h /= 6;
        // Hues between magenta and red come out negative. Red 1, green 0, blue 0.5 gives -0.5,
        // then about -0.083, and ends as about 0.917.
        if (h < 0) h += 1;
    }
    if (hue) *hue = h;
    if (saturation) *saturation = mx > 0 ? delta / mx : 0;
    if (brightness) *brightness = mx;
    if (alpha) *alpha = alpha_;
    return true;
}

ColorPtr Color::colorWithAlphaComponent(double alpha) const {
    return std::make_shared<Color>(space_, c0_, c1_, c2_, alpha, image_);
}

bool Color::operator==(const Color& other) const {
    if (space_ != other.space_) return false;
    // Patterns compare by image pointer, so separate image objects with equal content make unequal
    // colours.
    if (space_ == Space::Pattern) return image_ == other.image_;
    return c0_ == other.c0_ && c1_ == other.c1_ && c2_ == other.c2_ && alpha_ == other.alpha_;
}

std::string Color::description() const {
    char buffer[64];
    // Clamps first, because components are stored as given and may lie outside 0 to 1; 0.5 becomes
    // 128, printed as 80.
    auto byte = [](double v) { return unsigned(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    switch (space_) {
    case Space::RGB:
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c0_), byte(c1_), byte(c2_), byte(alpha_));
        return buffer;
    case Space::Monochrome: std::snprintf(buffer, sizeof buffer, "white %.3g alpha %.3g", c0_, alpha_); return buffer;
    case Space::Pattern: return "pattern";
    }
    return {};
}

bool sameColor(const ColorPtr& a, const ColorPtr& b) {
    // Past this line both pointers are set, which the dereference below needs.
    if (!a || !b) return !a && !b;
    return a == b || *a == *b;
}

} // namespace platform
