#pragma once

#include <memory>
#include <string>

namespace platform {

class Image;
class Color;
using ColorPtr = std::shared_ptr<const Color>;

// An immutable colour: device RGB with alpha, a grey level with alpha, or a pattern of an image.
class Color {
public:
    enum class Space { Monochrome, RGB, Pattern };

    struct RGBA {
        double red = 0, green = 0, blue = 0, alpha = 0;
    };
    struct HSBA {
        double hue = 0, saturation = 0, brightness = 0, alpha = 0;
    };

    static ColorPtr colorWithRed(double red, double green, double blue, double alpha);
    static ColorPtr colorWithWhite(double white, double alpha);
    static ColorPtr colorWithHue(double hue, double saturation, double brightness, double alpha);
    static ColorPtr colorWithPatternImage(std::shared_ptr<const Image> image);

    static ColorPtr blackColor();
    static ColorPtr darkGrayColor();
    static ColorPtr grayColor();
    static ColorPtr lightGrayColor();
    static ColorPtr whiteColor();
    static ColorPtr clearColor();
    // Text on dark backgrounds: white at alpha 0.6.
    static ColorPtr lightTextColor();
    static ColorPtr redColor();
    static ColorPtr greenColor();
    static ColorPtr blueColor();
    static ColorPtr yellowColor();
    static ColorPtr orangeColor();

    Space space() const { return space_; }
    // Components as RGB (a grey gives white in every channel); false for a pattern.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    bool getWhite(double* white, double* alpha) const; // monochrome colours only
    bool getHue(double* hue, double* saturation, double* brightness, double* alpha) const;
    RGBA rgba() const; // zeros for a pattern
    HSBA hsba() const;
    double alpha() const { return alpha_; }
    double brightness() const { return hsba().brightness; }
    const std::shared_ptr<const Image>& patternImage() const { return image_; }

    ColorPtr colorWithAlphaComponent(double alpha) const;

    // The platform's equality: same colour space and same components (a grey and the RGB colour
    // of the same level are not equal).
    bool operator==(const Color& other) const;

    // "#RRGGBBAA" for RGB, "white 0.5 alpha 1" for grey, "pattern" for an image.
    std::string description() const;

    Color(Space space, double c0, double c1, double c2, double alpha, std::shared_ptr<const Image> image = {});

private:
    Space space_;
    double c0_, c1_, c2_; // red, green, blue; or white in c0_
    double alpha_;
    std::shared_ptr<const Image> image_;
};

// Equality through pointers, treating two absent colours as equal.
bool sameColor(const ColorPtr& a, const ColorPtr& b);

} // namespace platform
