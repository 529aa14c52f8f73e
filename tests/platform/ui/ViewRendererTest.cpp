#include "platform/ui/ViewRenderer.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"
#include "support/UISnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

const std::string kLongText = "Songs you identify appear here with their lyrics, videos and the albums they come from, "
                              "so you can listen again whenever you like.";

// Decodes a rendering and counts the pixels in a rectangle that are darker than mid grey.
int darkPixels(const Image& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1 && y < image.pixelHeight(); ++y)
        for (int x = x0; x < x1 && x < image.pixelWidth(); ++x) {
            const std::uint8_t* p = &image.rgba()[(std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4];
            if (p[3] > 128 && p[0] < 128 && p[1] < 128 && p[2] < 128) ++count;
        }
    return count;
}

// The tree drawn at one pixel per point, decoded back.
std::shared_ptr<const Image> renderAtOnePixelPerPoint(View& root) {
    Result<Data> data = ViewRenderer::renderToPNGData(root, 1);
    if (!data) return nullptr;
    auto image = Image::imageWithData(*data);
    return image ? *image : nullptr;
}

std::array<int, 3> rgbAt(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba()[(std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(ViewRendererTest, LongLabelWrapsAndItsRenderingShowsTheText) {
    auto container = std::make_shared<View>(Rect(0, 0, 220, 200));
    container->setBackgroundColor(Color::whiteColor());
    auto label = std::make_shared<Label>(Rect(10, 10, 200, 180));
    label->setNumberOfLines(0);
    label->setFont(Font::fontWithName("HelveticaNeue", 16));
    label->setText(kLongText);
    container->addSubview(label);

    TextMetrics metrics = label->textMetrics();
    EXPECT_GE(metrics.lineCount, 4);
    EXPECT_FALSE(metrics.truncated);
    EXPECT_LE(label->sizeThatFits({200, 0}).width, 200);

    testsupport::UISnapshot snapshot = testsupport::writeUISnapshot(*container, "UILongLabel", 1);
    auto png = Image::imageWithContentsOfFile(snapshot.png);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelWidth(), 220);
    // Ink lies on every text line and nowhere outside the label.
    const double top = 10 + (180 - metrics.size.height) / 2;
    const double lineHeight = metrics.size.height / metrics.lineCount;
    for (int line = 0; line < metrics.lineCount; ++line) {
        int y = int(top + line * lineHeight);
        EXPECT_GT(darkPixels(*png, 10, y, 210, int(y + lineHeight)), 50) << "line " << line;
    }
    EXPECT_EQ(darkPixels(*png, 0, 0, 220, 9), 0);
    EXPECT_EQ(darkPixels(*png, 211, 0, 220, 200), 0);
    EXPECT_NE(snapshot.dump.find("UILabel frame={{10, 10}, {200, 180}}"), std::string::npos) << snapshot.dump;
    EXPECT_NE(snapshot.dump.find("lines=" + std::to_string(metrics.lineCount)), std::string::npos);
}

TEST(ViewRendererTest, BackgroundsCornersBordersAlphaAndImages) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::colorWithRed(0, 0, 1, 1));
    auto card = std::make_shared<View>(Rect(10, 10, 80, 80));
    card->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
    card->setCornerRadius(20);
    card->setBorderWidth(2);
    card->setBorderColor(Color::colorWithRed(0, 1, 0, 1));
    root->addSubview(card);
    auto faded = std::make_shared<View>(Rect(0, 90, 100, 10));
    faded->setBackgroundColor(Color::whiteColor());
    faded->setAlpha(0.5);
    root->addSubview(faded);
    auto picture = std::make_shared<ImageView>(Image::filled({10, 10}, 1, 255, 255, 0));
    picture->setCenter({50, 50});
    root->addSubview(picture);

    auto image = renderAtOnePixelPerPoint(*root);
    ASSERT_TRUE(image);
    auto pixel = [&](int x, int y) { return rgbAt(*image, x, y); };
    EXPECT_EQ(pixel(12, 12), (std::array<int, 3>{0, 0, 255}));   // outside the rounded corner
    EXPECT_EQ(pixel(30, 40), (std::array<int, 3>{255, 0, 0}));   // the card
    EXPECT_EQ(pixel(50, 10), (std::array<int, 3>{0, 255, 0}));   // its border
    EXPECT_EQ(pixel(50, 50), (std::array<int, 3>{255, 255, 0})); // the image
    auto half = pixel(50, 95);                                   // white at half over blue
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_NEAR(half[2], 255, 1);
}

// A disabled switch is dimmed within its rounded track: the corners of its bounds stay the
// background, never a grey square.
TEST(ViewRendererTest, ADisabledSwitchIsDimmedWithinItsTrack) {
    auto root = std::make_shared<View>(Rect(0, 0, 60, 40));
    root->setBackgroundColor(Color::colorWithWhite(0.1, 1));
    auto toggle = std::make_shared<Switch>(Rect(0, 0, 0, 0));
    toggle->setEnabled(false);
    root->addSubview(toggle);

    auto image = renderAtOnePixelPerPoint(*root);
    ASSERT_TRUE(image);
    EXPECT_NEAR(rgbAt(*image, 1, 1)[0], 26, 2);    // the bounds' corner: the background
    EXPECT_NEAR(rgbAt(*image, 15, 15)[0], 140, 3); // the off thumb: white at half over it
}

TEST(ViewRendererTest, ATranslucentViewShowsSubviewsPlacedPastItsBounds) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::blackColor());
    // A translucent plain view without a background whose subviews lie outside it: one scaled,
    // one masked to a circle.
    auto holder = std::make_shared<View>(Rect(40, 40, 20, 20));
    holder->setAlpha(0.5);
    root->addSubview(holder);
    auto wide = std::make_shared<View>(Rect(-30, 0, 10, 10));
    wide->setBackgroundColor(Color::whiteColor());
    wide->setTransform(AffineTransform::scale(2, 1));
    holder->addSubview(wide);
    auto round = std::make_shared<View>(Rect(30, 0, 20, 20));
    round->setBackgroundColor(Color::whiteColor());
    auto mask = std::make_shared<ShapeLayer>();
    mask->setPath(BezierPath::pathWithOvalInRect({0, 0, 20, 20}));
    round->setMaskLayer(mask);
    holder->addSubview(round);

    Result<Data> data = ViewRenderer::renderToPNGData(*root, 1);
    ASSERT_TRUE(data);
    auto image = Image::imageWithData(*data);
    ASSERT_TRUE(image);
    auto red = [&](int x, int y) { return (*image)->rgba()[(std::size_t(y) * 100 + std::size_t(x)) * 4]; };
    EXPECT_NEAR(red(8, 45), 128, 2) << "the scaled view, left of its holder";
    EXPECT_NEAR(red(80, 50), 128, 2) << "the circle, right of its holder";
    EXPECT_EQ(red(71, 41), 0) << "outside the circle";
    EXPECT_EQ(red(50, 50), 0) << "the holder draws nothing itself";
}

// Masks go two ways: a plain colour is filled through the path, other content is drawn
// offscreen and masked once. Either way only the path shows, and only under the clip.
TEST(ViewRendererTest, AMaskShowsOnlyWhatItsPathFillsWhateverTheViewDraws) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::blackColor());
    auto holder = std::make_shared<View>(Rect(0, 0, 60, 100));
    holder->setClipsToBounds(true);
    root->addSubview(holder);
    // A red image scaled by 3/4 about its centre to (20, 20, 60, 60), masked to an even-odd ring
    // of radii 30 and 15 around (50, 50); the holder cuts it at x = 60.
    std::vector<std::uint8_t> red(8 * 8 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto image = std::make_shared<ImageView>(Rect(10, 10, 80, 80));
    image->setImage(std::make_shared<const Image>(8, 8, 0.1, red));
    image->setContentMode(ContentMode::ScaleToFill);
    image->setTransform(AffineTransform::scale(0.75, 0.75));
    auto ring = std::make_shared<ShapeLayer>();
    BezierPath path = BezierPath::pathWithOvalInRect({0, 0, 80, 80});
    path.appendPath(BezierPath::pathWithOvalInRect({20, 20, 40, 40}));
    ring->setPath(path);
    ring->setFillRule(ShapeLayer::FillRule::EvenOdd);
    image->setMaskLayer(ring);
    holder->addSubview(image);
    // Half-faded white in a circle; the mask leaves the bounds' corners bare.
    auto faded = std::make_shared<View>(Rect(0, 80, 20, 20));
    faded->setBackgroundColor(Color::whiteColor());
    faded->setAlpha(0.5);
    auto circle = std::make_shared<ShapeLayer>();
    circle->setPath(BezierPath::pathWithOvalInRect({0, 0, 20, 20}));
    faded->setMaskLayer(circle);
    root->addSubview(faded);
    // Rounded corners still cut a colour whose mask reaches past its bounds.
    auto rounded = std::make_shared<View>(Rect(60, 0, 40, 40));
    rounded->setBackgroundColor(Color::whiteColor());
    rounded->setCornerRadius(10);
    rounded->setClipsToBounds(true);
    auto wide = std::make_shared<ShapeLayer>();
    wide->setPath(BezierPath::pathWithOvalInRect({-10, -10, 60, 60}));
    rounded->setMaskLayer(wide);
    root->addSubview(rounded);

    auto rendered = renderAtOnePixelPerPoint(*root);
    ASSERT_TRUE(rendered);
    using P = std::array<int, 3>;
    const struct {
        int x, y;
        P colour;
        const char* where;
    } cases[] = {
        {50, 28, {255, 0, 0}, "in the ring"},
        {30, 50, {255, 0, 0}, "in the ring, left"},
        {50, 50, {0, 0, 0}, "the ring's hole"},
        {22, 22, {0, 0, 0}, "the scaled bounds' corner, outside the ring"},
        {70, 50, {0, 0, 0}, "the ring past the holder's clip"},
        {10, 90, {128, 128, 128}, "the faded circle"},
        {1, 81, {0, 0, 0}, "the faded view's corner"},
        {80, 2, {255, 255, 255}, "the rounded view's edge, inside the wide mask"},
        {61, 1, {0, 0, 0}, "the rounded view's corner"},
    };
    for (const auto& c : cases) {
        const P got = rgbAt(*rendered, c.x, c.y);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.colour[i], 2) << c.where;
    }
}

TEST(ViewRendererTest, AGradientViewShadesItsBoundsAlongItsLineUnderItsSubviews) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::whiteColor());
    auto shade = std::make_shared<GradientView>(Rect(0, 0, 100, 100));
    // Black over the top fifth, clear from the middle down.
    shade->setGradient({Color::colorWithWhite(0, 1), Color::colorWithWhite(0, 1), Color::colorWithWhite(0, 0)}, {0, 0.2, 0.5},
                       {0.5, 0}, {0.5, 1});
    root->addSubview(shade);
    auto inside = std::make_shared<View>(Rect(0, 0, 10, 10));
    inside->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
    shade->addSubview(inside);

    Result<Data> data = ViewRenderer::renderToPNGData(*root, 1);
    ASSERT_TRUE(data);
    auto image = Image::imageWithData(*data);
    ASSERT_TRUE(image);
    auto grey = [&](int y) { return int((*image)->rgba()[(std::size_t(y) * 100 + 50) * 4]); };
    EXPECT_EQ(grey(10), 0);
    EXPECT_NEAR(grey(35), 128, 10) << "half way between the dark and the clear stop";
    EXPECT_EQ(grey(80), 255);
    EXPECT_EQ((*image)->rgba()[(5 * 100 + 5) * 4], 255) << "subviews are drawn over the shade";
    EXPECT_EQ(shade->gradientLayer().locations(), (std::vector<double>{0, 0.2, 0.5}));
}

TEST(ViewRendererTest, DumpShowsClassFrameAndState) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto label = std::make_shared<Label>(Rect(0, 0, 100, 20));
    label->setText("Hello");
    label->setTag(3);
    auto hidden = std::make_shared<View>(Rect(1, 2, 3, 4));
    hidden->setHidden(true);
    root->addSubview(label);
    root->addSubview(hidden);
    EXPECT_EQ(ViewDump::dump(*root), "UIView frame={{0, 0}, {100, 100}}\n"
                                     "  UILabel frame={{0, 0}, {100, 20}} tag=3 text='Hello' font=HelveticaNeue 17\n"
                                     "  UIView frame={{1, 2}, {3, 4}} hidden\n");
}

TEST(ViewRendererTest, StretchedImagesKeepTheirCapsAndRedrawWhatIsShownNow) {
    // 3x3 pixels: a red frame around a translucent white middle.
    std::vector<std::uint8_t> rgba(3 * 3 * 4);
    for (int i = 0; i < 9; ++i) {
        std::uint8_t* p = &rgba[std::size_t(i) * 4];
        if (i == 4)
            p[0] = p[1] = p[2] = 255, p[3] = 128;
        else
            p[0] = 255, p[3] = 255;
    }
    auto framed = std::make_shared<const Image>(3, 3, 1, rgba);
    auto root = std::make_shared<View>(Rect(0, 0, 40, 20));
    root->setBackgroundColor(Color::blackColor());
    auto view = std::make_shared<ImageView>(Rect(0, 0, 40, 20));
    view->setImage(framed);
    view->setCapInsets({1, 1, 1, 1});
    root->addSubview(view);

    auto render = [&] {
        Result<Data> data = ViewRenderer::renderToPNGData(*root, 1);
        EXPECT_TRUE(data);
        return *Image::imageWithData(*data);
    };
    auto pixel = [](const Image& image, int x, int y) {
        const std::uint8_t* p = &image.rgba()[(std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    using P = std::array<int, 3>;
    for (int pass = 0; pass < 2; ++pass) { // the second draw comes from the kept pieces
        auto image = render();
        EXPECT_EQ(pixel(*image, 0, 0), (P{255, 0, 0})) << pass;
        EXPECT_EQ(pixel(*image, 39, 10), (P{255, 0, 0})) << "the right edge, stretched down";
        EXPECT_EQ(pixel(*image, 20, 19), (P{255, 0, 0})) << "the bottom edge, stretched across";
        const P middle = pixel(*image, 20, 10);
        EXPECT_NEAR(middle[0], 128, 2) << "half white over black";
        EXPECT_NEAR(middle[1], 128, 2);
    }
    // Another image or other caps are drawn, not the pieces of the last draw.
    view->setImage(Image::filled({3, 3}, 1, 0, 0, 255));
    EXPECT_EQ(pixel(*render(), 0, 0), (P{0, 0, 255}));
    view->setImage(framed);
    view->setCapInsets({});
    const P scaledWhole = pixel(*render(), 5, 10);
    EXPECT_GT(scaledWhole[0], 220) << "scaled whole, the frame's side grows into where the middle was";
    EXPECT_LT(scaledWhole[1], 30);
}

TEST(ViewRendererTest, OneLineLabelShrinksItsFontsToFitItsWidth) {
    auto container = std::make_shared<View>(Rect(0, 0, 220, 40));
    container->setBackgroundColor(Color::whiteColor());
    auto label = std::make_shared<Label>(Rect(10, 10, 200, 20));
    label->setFont(Font::fontWithName("HelveticaNeue", 16));
    AttributedString text("26 History  |  ");
    TextAttributes bold;
    bold.font = Font::boldSystemFontOfSize(16);
    text.append("25", bold);
    text.append(" Favorites and a long tail of words");
    label->setAttributedText(text);
    container->addSubview(label);
    EXPECT_TRUE(label->textMetrics().truncated); // cut without shrinking

    label->setAdjustsFontSizeToFitWidth(true);
    EXPECT_LT(label->fontScale(), 1);
    EXPECT_GE(label->fontScale(), label->minimumScaleFactor());
    EXPECT_FALSE(label->textMetrics().truncated);
    EXPECT_LE(label->textMetrics().size.width, 200.5);
    auto data = ViewRenderer::renderToPNGData(*container);
    ASSERT_TRUE(data);
    auto png = Image::imageWithData(*data);
    ASSERT_TRUE(png);
    EXPECT_GT(darkPixels(**png, 150, 10, 210, 30), 10); // the tail is drawn, not cut

    // A text that fits keeps its size; one far too long stops at the minimum scale and is cut.
    label->setText("26 History");
    EXPECT_EQ(label->fontScale(), 1);
    label->setText(kLongText);
    EXPECT_EQ(label->fontScale(), label->minimumScaleFactor());
    EXPECT_TRUE(label->textMetrics().truncated);
}

TEST(ViewRendererTest, ParagraphSpacingMovesTheNextParagraphsInkDown) {
    const FontPtr font = Font::fontWithName("HelveticaNeue", 12);
    // The first dark row below the first line of a label that shows the text from its top.
    auto secondLineTop = [&](const AttributedString& text) {
        auto root = std::make_shared<View>(Rect(0, 0, 120, 100));
        root->setBackgroundColor(Color::whiteColor());
        auto label = std::make_shared<Label>(Rect(0, 0, 120, 100));
        label->setNumberOfLines(0);
        label->setFont(font);
        label->setAttributedText(text);
        label->setFrame({0, 0, 120, label->sizeThatFits({120, 0}).height});
        root->addSubview(label);
        Result<Data> data = ViewRenderer::renderToPNGData(*root, 1);
        if (!data) return -1;
        auto image = Image::imageWithData(*data);
        if (!image) return -1;
        for (int y = int(font->lineHeight()); y < 100; ++y)
            if (darkPixels(**image, 0, y, 120, y + 1) > 0) return y;
        return -1;
    };
    TextAttributes spaced;
    spaced.paragraphSpacing = 18;
    const int plain = secondLineTop(AttributedString("One\nTwo"));
    ASSERT_GT(plain, 0);
    EXPECT_NEAR(secondLineTop(AttributedString("One\nTwo", spaced)), plain + 18, 1);
}

TEST(ViewRendererTest, ASnapshotViewShowsTheTreeAsItIsAtTheScreensScale) {
    auto root = std::make_shared<View>(Rect(30, 40, 20, 10));
    root->setBackgroundColor(Color::colorWithRed(1, 0, 0, 1));
    auto right = std::make_shared<View>(Rect(10, 0, 10, 10));
    right->setBackgroundColor(Color::colorWithRed(0, 0, 1, 1));
    root->addSubview(right);
    auto snapshot = std::dynamic_pointer_cast<ImageView>(ViewRenderer::snapshotView(*root));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->frame(), Rect(0, 0, 20, 10));
    const auto& image = snapshot->image();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 40);
    auto red = [&](int x, int y) { return image->rgba()[(std::size_t(y) * 40 + std::size_t(x)) * 4]; };
    EXPECT_EQ(red(5, 5), 255);
    EXPECT_EQ(red(35, 5), 0);
    // Nothing to draw gives none.
    EXPECT_FALSE(ViewRenderer::snapshotView(*std::make_shared<View>()));
}

// A small image scaled up over a wide view (a card row's background) covers its frame exactly:
// nothing fades out past its sides, nothing fades in inside them.
TEST(ViewRendererTest, ScaledUpImageStaysSharpWithinItsFrame) {
    auto root = std::make_shared<View>(Rect(0, 0, 120, 40));
    auto view = std::make_shared<ImageView>(Rect(10, 5, 100, 30));
    view->setImage(Image::filled({5, 5}, 2, 34, 34, 34, 255));
    view->setContentMode(ContentMode::ScaleToFill);
    root->addSubview(view);
    auto image = renderAtOnePixelPerPoint(*root);
    ASSERT_TRUE(image);
    auto alphaAt = [&](int x, int y) {
        return image->rgba()[(std::size_t(y) * std::size_t(image->pixelWidth()) + std::size_t(x)) * 4 + 3];
    };
    for (int x : {0, 5, 9, 110, 115, 119}) EXPECT_EQ(alphaAt(x, 20), 0) << "outside, at x " << x;
    for (int x : {10, 11, 60, 108, 109}) EXPECT_EQ(alphaAt(x, 20), 255) << "inside, at x " << x;
    EXPECT_EQ(alphaAt(60, 4), 0);
    EXPECT_EQ(alphaAt(60, 5), 255);
    EXPECT_EQ(alphaAt(60, 34), 255);
    EXPECT_EQ(alphaAt(60, 35), 0);
}

// A window lies on the black screen: where nothing of it draws, its picture is opaque black.
TEST(ViewRendererTest, WindowIsDrawnOnTheBlackScreen) {
    auto window = std::make_shared<Window>(Rect(0, 0, 20, 20));
    auto image = renderAtOnePixelPerPoint(*window);
    ASSERT_TRUE(image);
    const std::uint8_t* p = &image->rgba()[(10 * 20 + 10) * 4];
    EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{0, 0, 0, 255}));
}

namespace {

// An image view that counts its draws, by its tag.
class CountingImageView : public ImageView {
public:
    CountingImageView(Rect frame, std::vector<long>& drawn) : ImageView(frame), drawn_(drawn) {}
    void drawRect(cairo_t* cr, const Rect& rect) override {
        drawn_.push_back(tag());
        ImageView::drawRect(cr, rect);
    }

private:
    std::vector<long>& drawn_;
};

// A view of a class the renderer knows nothing of, which may draw anywhere: it counts its draws.
class UnknownView : public View {
public:
    using View::View;
    void drawRect(cairo_t*, const Rect&) override { ++draws; }
    int draws = 0;
};

} // namespace

// A long page scrolled down: the rows out of sight are skipped, those in sight drawn; what may
// reach into sight from out of it is drawn still: a row's subview placed past the row, a layer,
// a class that may draw past its bounds.
TEST(ViewRendererTest, AScrolledPageDrawsOnlyTheRowsInSightAndWhatMayReachIntoIt) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->setBackgroundColor(Color::blackColor());
    root->setClipsToBounds(true);
    auto page = std::make_shared<View>(Rect(0, 0, 100, 1000));
    page->setBounds({0, 400, 100, 1000}); // scrolled by 400 points
    root->addSubview(page);
    std::vector<long> drawn;
    const auto white = Image::filled({1, 1}, 1, 255, 255, 255);
    for (int i = 0; i < 100; ++i) {
        auto row = std::make_shared<CountingImageView>(Rect(20, i * 10 + 1, 80, 8), drawn);
        row->setTag(i);
        row->setImage(white);
        page->addSubview(row);
    }
    // Far above sight: a cell holding a view placed in sight, and a view whose layer reaches
    // into it; right of sight, a view that may draw anywhere.
    auto cell = std::make_shared<View>(Rect(0, 200, 100, 10));
    auto placedInSight = std::make_shared<View>(Rect(0, 290, 10, 10)); // at y 490 of the page
    placedInSight->setBackgroundColor(Color::whiteColor());
    cell->addSubview(placedInSight);
    page->addSubview(cell);
    auto layered = std::make_shared<View>(Rect(0, 100, 10, 10));
    auto shape = std::make_shared<ShapeLayer>();
    shape->setFrame({0, 340, 10, 10}); // at y 440 of the page
    shape->setPath(BezierPath::pathWithRect({0, 0, 10, 10}));
    shape->setFillColor(Color::whiteColor());
    layered->addSublayer(shape);
    page->addSubview(layered);
    auto unknown = std::make_shared<UnknownView>(Rect(110, 450, 10, 10));
    page->addSubview(unknown);

    auto image = renderAtOnePixelPerPoint(*root);
    ASSERT_TRUE(image);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<long>{40, 41, 42, 43, 44, 45, 46, 47, 48, 49}));
    auto red = [&](int x, int y) { return rgbAt(*image, x, y)[0]; };
    EXPECT_EQ(red(50, 5), 255) << "row 40";
    EXPECT_EQ(red(50, 0), 0) << "between rows 39 and 40";
    EXPECT_EQ(red(5, 95), 255) << "the subview placed in sight";
    EXPECT_EQ(red(5, 45), 255) << "the layer reaching into sight";
    EXPECT_EQ(unknown->draws, 1);
}
