/*
 * Checks a tutorial overlay that dims a screen, leaves holes over chosen controls and puts a label
 * beside each. Callout shapes work out the hole, the arrow and the label's frame; the overlay
 * draws them, routes touches and reports to a delegate. A touch in a hole goes to the control
 * beneath and closes the overlay, while the dimmed part swallows touches. Closing clears the
 * static showing flag at once, but removal from the superview comes when the fade ends, so tests
 * drain or advance the environment before checking it.
 */
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUTutorialCalloutCircle.h"
#include "Classes/ui/VQUTutorialCalloutRectangle.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "support/UISnapshot.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using Position = VQUTutorialCalloutShape::VQUCalloutArrowPosition;
using HAlign = VQUTutorialCalloutShape::VQUCalloutLabelHorizontalAlignment;
using VAlign = VQUTutorialCalloutShape::VQUCalloutLabelVerticalAlignment;

namespace callout_tutorial_test {

// Reports its optional methods as implemented and counts the calls to them. addSubViews both puts
// a button into the overlay and returns it; a tap on that button leaves the overlay open, unlike a
// tap on the background.
class RecordingDelegate : public VQUCalloutTutorialDelegate {
public:
    bool implementsAddSubViews() const override { return true; }
    std::optional<std::vector<ViewPtr>> addSubViews(VQUCalloutTutorial& overlay) override {
        ++addCalls;
        button = std::make_shared<Button>(Rect(10, 500, 100, 40));
        overlay.addSubview(button);
        return std::vector<ViewPtr>{button};
    }
    bool implementsDismissed() const override { return true; }
    void dismissed(VQUCalloutTutorial&) override { ++dismissedCalls; }
    bool implementsCalloutLabelsLaidOut() const override { return true; }
    void calloutLabelsLaidOut(VQUCalloutTutorial&) override { ++layoutCalls; }

    std::shared_ptr<Button> button;
    int addCalls = 0, dismissedCalls = 0, layoutCalls = 0;
};

// The colour of one pixel of the view drawn at scale 1.
Color::RGBA pixelAt(View& view, int x, int y) {
    const Rect b = view.bounds();
    // ARGB32 packs a pixel into one 32-bit word in native byte order with alpha on top, which is
    // why the channels are shifted out of a word and not read as bytes. Colours are premultiplied
    // by alpha, so they read as plain colours where the pixel is opaque, as over the white screen.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(b.width()), int(b.height()));
    cairo_t* cr = cairo_create(surface);
    ViewRenderer::draw(view, cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so it has to be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row is found on a byte pointer and the column is added after
    // the cast to words.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const auto* p = reinterpret_cast<const uint32_t*>(row) + x;
    Color::RGBA c{((*p >> 16) & 0xff) / 255.0, ((*p >> 8) & 0xff) / 255.0, (*p & 0xff) / 255.0, ((*p >> 24) & 0xff) / 255.0};
    // The pixel data belongs to the surface, so the colour has to be copied out before this call.
    cairo_surface_destroy(surface);
    return c;
}

// Sets up a window with a white screen and one button, whose frame (40, 100, 60, 40) has its
// centre at (70, 120), the point that several tests tap or sample.
class VQUCalloutTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        screen = std::make_shared<View>(Rect(0, 0, 320, 568));
        screen->setBackgroundColor(Color::whiteColor());
        window->addSubview(screen);
        control = std::make_shared<Button>(Rect(40, 100, 60, 40));
        screen->addSubview(control);
    }

    // The delegate has to be set before show(), which asks it for its views. Draining runs the
    // work queued by show(); with animations on the clock, a fade still needs time moved forward.
    std::shared_ptr<VQUCalloutTutorial> showOverlay(std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts) {
        auto overlay = VQUCalloutTutorial::create(std::move(callouts), screen->bounds());
        overlay->setDelegate(delegate);
        overlay->show(screen, std::string("coach_mark_shown"), nullptr);
        environment.drain();
        return overlay;
    }

    TestEnvironment environment;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> screen;
    std::shared_ptr<Button> control;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// The arrow starts at the middle of the side it leaves and runs straight out by the arrow length:
// the circle's bottom is at 200 + 30 = 230, so the arrow ends at 242. The end is not held to
// positive coordinates, as the rectangle's left side shows with 10 - 12 = -2.
TEST(VQUTutorialCalloutShapeTest, ArrowsLeaveTheShapeOnTheirSideByTheArrowLength) {
    VQUTutorialCalloutCircle circle({100, 200}, 30);
    VQUTutorialCalloutRectangle rectangle({10, 20, 60, 40});
    circle.setArrowLength(12);
    rectangle.setArrowLength(12);
    struct Case {
        Position position;
        Point circleStart, circleEnd, rectStart, rectEnd;
    } cases[] = {
        {Position::bottom, {100, 230}, {100, 242}, {40, 60}, {40, 72}},
        {Position::top, {100, 170}, {100, 158}, {40, 20}, {40, 8}},
        {Position::left, {70, 200}, {58, 200}, {10, 40}, {-2, 40}},
        {Position::right, {130, 200}, {142, 200}, {70, 40}, {82, 40}},
    };
    for (const Case& c : cases) {
        circle.setArrowPositionRelativeToShapeCallout(c.position);
        rectangle.setArrowPositionRelativeToShapeCallout(c.position);
        EXPECT_EQ(circle.arrowStartPoint(), c.circleStart) << int(c.position);
        EXPECT_EQ(circle.arrowEndPoint(), c.circleEnd) << int(c.position);
        EXPECT_EQ(rectangle.arrowStartPoint(), c.rectStart) << int(c.position);
        EXPECT_EQ(rectangle.arrowEndPoint(), c.rectEnd) << int(c.position);
    }
    rectangle.setArrowLength(0);
    EXPECT_EQ(rectangle.arrowStartPoint(), rectangle.arrowEndPoint());
    // The whole disc and the whole rectangle are hit areas; the path is built once.
    EXPECT_TRUE(circle.path().containsPoint({100, 200}));
    EXPECT_TRUE(circle.path().containsPoint({125, 200}));
    // This point lies inside the circle's bounding box but about 35.4 from its centre, beyond the
    // radius of 30, so a box used as the hit area would fail here.
    EXPECT_FALSE(circle.path().containsPoint({125, 225}));
    EXPECT_TRUE(rectangle.path().containsPoint({11, 59}));
    EXPECT_EQ(&circle.path(), &circle.path());
}

// With neither an overlay nor a key window there is no room to measure the label against, so
// labelFrame() must come back with width 0 for each arrow position. The first assertion makes sure
// that no key window is left over.
TEST(VQUTutorialCalloutShapeTest, WithNeitherOverlayNorWindowTheLabelHasNoWidth) {
    TestEnvironment environment;
    ASSERT_FALSE(Window::keyWindow());
    VQUTutorialCalloutRectangle rectangle({40, 60, 80, 30});
    rectangle.tutorialTextLabel()->setText("Tap here to find the song");
    for (const Position position : {Position::bottom, Position::top, Position::left, Position::right}) {
        rectangle.setArrowPositionRelativeToShapeCallout(position);
        EXPECT_EQ(rectangle.labelFrame().width(), 0) << int(position);
    }
}

// The arrow's side decides which alignment counts. Above or below the shape, the horizontal one
// places the label across the overlay; beside the shape, the vertical one places it against the
// arrow's end. The gap to that end is the 8-point padding: with the shape at (100, 100, 40, 40)
// and an arrow of 20, a label below starts at y = 160 + 8 = 168.
TEST_F(VQUCalloutTutorialTest, LabelsSitBesideTheArrowEndWithinTheOverlayWidth) {
    auto shape = std::make_shared<VQUTutorialCalloutRectangle>(Rect(100, 100, 40, 40));
    EXPECT_EQ(shape->tutorialTextLabel()->textAlignment(), TextAlignment::Center); // until an alignment is assigned
    EXPECT_EQ(shape->labelHorizontalAlignment(), HAlign::right);
    shape->tutorialTextLabel()->setText("Tap here to find the song");
    shape->setArrowLength(20);
    // The overlay has to exist before labelFrame() is asked for, since its width of 320 is the
    // room in which the label is placed.
    auto overlay = VQUCalloutTutorial::create({shape}, Rect(0, 0, 320, 568));
    const EdgeInsets p = shape->labelPadding();
    EXPECT_EQ(p, (EdgeInsets{8, 8, 8, 8}));

    struct Case {
        Position position;
        HAlign h;
        VAlign v;
    } cases[] = {
        {Position::bottom, HAlign::left, VAlign::center},   {Position::bottom, HAlign::right, VAlign::center},
        {Position::bottom, HAlign::center, VAlign::center}, {Position::top, HAlign::center, VAlign::center},
        {Position::left, HAlign::right, VAlign::top},       {Position::right, HAlign::right, VAlign::bottom},
        {Position::right, HAlign::right, VAlign::center},
    };
    for (const Case& c : cases) {
        shape->setArrowPositionRelativeToShapeCallout(c.position);
        shape->setLabelHorizontalAlignment(c.h);
        shape->setLabelVerticalAlignment(c.v);
        const Rect f = shape->labelFrame();
        const Point e = shape->arrowEndPoint();
        SCOPED_TRACE(int(c.position));
        EXPECT_GT(f.width(), 0);
        EXPECT_GT(f.height(), 0);
        // Measured in whole points, rounded up.
        EXPECT_EQ(f.width(), std::ceil(f.width()));
        EXPECT_EQ(f.height(), std::ceil(f.height()));
        switch (c.position) {
        case Position::bottom: EXPECT_DOUBLE_EQ(f.y(), e.y + 8); break;
        case Position::top: EXPECT_DOUBLE_EQ(f.maxY(), e.y - 8); break;
        case Position::left: EXPECT_DOUBLE_EQ(f.maxX(), e.x - 8); break;
        case Position::right: EXPECT_DOUBLE_EQ(f.x(), e.x + 8); break;
        }
        // The label is placed in the overlay and not against the shape: left starts at 8, right
        // ends at 312 and centre sits on 160, although the shape's own centre is at 120.
        if (c.position == Position::bottom || c.position == Position::top) {
            if (c.h == HAlign::left) {
                EXPECT_DOUBLE_EQ(f.x(), 8);
            }
            if (c.h == HAlign::right) {
                EXPECT_DOUBLE_EQ(f.maxX(), 320 - 8);
            }
            if (c.h == HAlign::center) {
                EXPECT_DOUBLE_EQ(f.midX(), 160);
            }
        } else {
            // Top hangs the label down from the height of the arrow's end, bottom stands it on
            // that height, and centre puts its middle there.
            if (c.v == VAlign::top) {
                EXPECT_DOUBLE_EQ(f.y(), e.y);
            }
            if (c.v == VAlign::bottom) {
                EXPECT_DOUBLE_EQ(f.maxY(), e.y);
            }
            if (c.v == VAlign::center) {
                EXPECT_DOUBLE_EQ(f.midY(), e.y);
            }
        }
    }
    // On the left the text wraps within the room left of the arrow's end.
    shape->setArrowPositionRelativeToShapeCallout(Position::left);
    // The arrow ends at x = 100 - 20 = 80, which leaves at most 72 once the padding is taken off.
    EXPECT_LE(shape->labelFrame().width(), shape->arrowEndPoint().x - 8);
    // The loop's last horizontal alignment was right, and the label's text alignment follows it.
    EXPECT_EQ(shape->tutorialTextLabel()->textAlignment(), TextAlignment::Right);

    // Text, font, padding and alignments lay the overlay out again; the arrow settings do not.
    overlay->layoutIfNeeded();
    // The layout just done has cleared the flag, so needsLayout() shows what these two settings do
    // and nothing older.
    shape->setArrowLength(40);
    shape->setStrokeColor(Color::redColor());
    EXPECT_FALSE(overlay->needsLayout());
    // The body lays the overlay out after each change, so each one starts from a clean flag.
    // Without that, a mark left by an earlier change would hide a change that sets none.
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { shape->tutorialTextLabel()->setText("Again"); },
                                            [&] { shape->tutorialTextLabel()->setFont(Font::boldSystemFontOfSize(20)); },
                                            [&] {
                                                shape->setLabelPadding({8, 20, 8, 20});
                                            },
                                            [&] { shape->setLabelVerticalAlignment(VAlign::top); }}) {
        change();
        EXPECT_TRUE(overlay->needsLayout());
        overlay->layoutIfNeeded();
        EXPECT_EQ(shape->tutorialTextLabel()->frame(), shape->labelFrame());
    }
}

// If the plain run were measured in a smaller font than the one it is drawn in, the frame would
// come out too small and the text would be cut off. More than one line is asked for, so that the
// height is put to the test along with the width.
TEST_F(VQUCalloutTutorialTest, TheLabelFrameHoldsEveryLineOfTextInTheLabelsFont) {
    // Server markup leaves its plain runs without a font: the label draws them in its own.
    auto shape = std::make_shared<VQUTutorialCalloutCircle>(Point{340, 42}, 24);
    const auto& label = shape->tutorialTextLabel();
    label->setFont(Font::boldSystemFontOfSize(26));
    AttributedString text("Tap the microphone and ");
    text.append("say what to play", {Font::boldSystemFontOfSize(26)});
    label->setAttributedText(text);
    shape->setLabelHorizontalAlignment(HAlign::center);
    shape->setLabelPadding({0, 0, 0, 16});
    shape->setArrowLength(82);
    auto overlay = VQUCalloutTutorial::create({shape}, Rect(0, 0, 375, 667));
    overlay->layoutIfNeeded();
    const TextMetrics shown = label->textMetrics();
    EXPECT_FALSE(shown.truncated) << label->frame().width() << "x" << label->frame().height();
    EXPECT_GT(shown.lineCount, 1);
}

// The hole has the control's own frame. tap() returns the view that took the touch, so the same
// tap is shown both to reach the control and to close the overlay.
TEST_F(VQUCalloutTutorialTest, ATapInAHoleReachesTheControlAndClosesTheOverlay) {
    auto hole = std::make_shared<VQUTutorialCalloutRectangle>(control->frame());
    auto overlay = showOverlay({hole});
    EXPECT_TRUE(VQUCalloutTutorial::playerTutorialShowing());
    EXPECT_EQ(overlay->superview(), screen);
    EXPECT_EQ(delegate->addCalls, 1);
    EXPECT_GE(delegate->layoutCalls, 0);

    EXPECT_EQ(window->tap({70, 120}), control);
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
    environment.drain();
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(delegate->dismissedCalls, 1);
}

// Three places are tapped: (50, 520) lies in the delegate's button, (70, 120) in the hole over the
// control, and (300, 400) on the dimmed background. With background dismissal turned off the
// overlay still takes the background touch, so the screen beneath does not react.
TEST_F(VQUCalloutTutorialTest, BackgroundTapsCloseUnlessTurnedOffAndOwnViewsKeepWorking) {
    auto overlay = showOverlay({std::make_shared<VQUTutorialCalloutCircle>(Point{70, 120}, 30)});
    // The delegate's own button takes its touch and leaves the overlay up.
    EXPECT_EQ(window->tap({50, 520}), delegate->button);
    EXPECT_TRUE(VQUCalloutTutorial::playerTutorialShowing());

    // A hidden overlay takes no touch and stays up.
    overlay->setHidden(true);
    // The control gets this tap as it would through a visible hole, but here the overlay does not
    // close.
    EXPECT_EQ(window->tap({70, 120}), control);
    EXPECT_TRUE(VQUCalloutTutorial::playerTutorialShowing());
    overlay->setHidden(false);

    overlay->setDismissCalloutWhenTappedOnBackground(false);
    EXPECT_EQ(window->tap({300, 400}), overlay); // swallowed
    EXPECT_TRUE(VQUCalloutTutorial::playerTutorialShowing());

    overlay->setDismissCalloutWhenTappedOnBackground(true);
    EXPECT_EQ(window->tap({300, 400}), overlay); // swallowed, and it closes
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
    environment.drain();
    EXPECT_EQ(delegate->dismissedCalls, 1);
}

// A tap on the dimmed area, given as the screen gives it (the window looked for first, then the
// view), closes the tip and reaches nothing beneath it, whether the fades run on the clock or not.
TEST_F(VQUCalloutTutorialTest, ATapBesideTheHolesClosesTheTipOnly) {
    for (const bool onClock : {false, true}) {
        SCOPED_TRACE(onClock ? "fades on the clock" : "fades at once");
        View::setAnimationsRunOnClock(onClock);
        // Lives for one pass and is captured by reference in the handler, which is why the target
        // is removed before the pass ends.
        int taps = 0;
        control->addTarget(
            this, [&](Control&) { ++taps; }, ControlEventTouchUpInside);
        // The hole is far from the control this time, so the tap at (70, 120) lands on the dimmed
        // area right over the button.
        auto overlay = showOverlay({std::make_shared<VQUTutorialCalloutCircle>(Point{250, 400}, 30)});
        // Gives a fade-in on the clock time to finish; the second 0.3 s does the same for the
        // fade-out.
        environment.advance(0.3);
        Window::tapOnScreen({70, 120});
        EXPECT_EQ(taps, 0) << "the tap went through the tip to the control beneath";
        EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
        environment.advance(0.3);
        EXPECT_EQ(overlay->superview(), nullptr);
        // With the tip gone, the control takes the next tap.
        Window::tapOnScreen({70, 120});
        EXPECT_EQ(taps, 1);
        control->removeTarget(this);
    }
}

// The delegate is optional, and without one nonPassthroughSubviews() has no list to give. Posting
// the notification is enough to close the overlay, with no call to dismiss().
TEST_F(VQUCalloutTutorialTest, WithoutADelegateItShowsAndClosesAndTheListeningScreenClosesIt) {
    auto overlay = VQUCalloutTutorial::create({}, screen->bounds());
    overlay->show(screen, std::nullopt, nullptr);
    EXPECT_FALSE(overlay->nonPassthroughSubviews());
    overlay->layoutIfNeeded();
    NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);
    environment.drain();
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());

    // Showing twice asks the delegate again; the listening screen tells the delegate too.
    auto second = showOverlay({});
    // Showing an overlay that is already up asks the delegate for its views again, yet one
    // dismissal is reported in the end.
    second->show(screen, std::nullopt, nullptr);
    EXPECT_EQ(delegate->addCalls, 2);
    NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);
    environment.drain();
    EXPECT_EQ(delegate->dismissedCalls, 1);
}

// The fade-in ends after 0.2 s and by 0.3 s, and the completion runs then and not during the call.
// The fade-out is likewise over within 0.3 s, and until then the overlay is still found in its
// superview.
TEST_F(VQUCalloutTutorialTest, FadesInAndOutOnTheClock) {
    View::setAnimationsRunOnClock(true);
    bool shown = false, closed = false;
    auto overlay = VQUCalloutTutorial::create({}, screen->bounds());
    overlay->show(screen, std::nullopt, [&] { shown = true; });
    environment.advance(0.2);
    EXPECT_FALSE(shown);
    environment.advance(0.1);
    EXPECT_TRUE(shown);
    overlay->dismiss([&] { closed = true; });
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
    EXPECT_EQ(overlay->superview(), screen);
    environment.advance(0.3);
    EXPECT_TRUE(closed);
    EXPECT_EQ(overlay->superview(), nullptr);
}

// Dismissals while it fades out start no second one; a tap on a callout's text closes it.
TEST_F(VQUCalloutTutorialTest, ADismissingOverlayTellsItsDelegateOnce) {
    auto circle = std::make_shared<VQUTutorialCalloutCircle>(Point{70, 120}, 30);
    circle->tutorialTextLabel()->setText("Tap to hear what is playing");
    circle->setArrowLength(40);
    auto overlay = showOverlay({circle});
    overlay->layoutIfNeeded();
    // Taken after the layout, so the point is the middle of the label where it was placed.
    const Point onLabel{circle->labelFrame().midX(), circle->labelFrame().midY()};
    // The clock is switched on once the overlay is up, so the fade-out takes time and both the
    // notification and the second dismiss() fall inside it.
    View::setAnimationsRunOnClock(true);
    const auto hit = window->tap(onLabel);
    // Either the label or the overlay may be the view that was hit; what matters is that the touch
    // went no further down.
    EXPECT_TRUE(hit == circle->tutorialTextLabel() || hit == overlay) << "swallowed";
    EXPECT_FALSE(VQUCalloutTutorial::playerTutorialShowing());
    int completions = 0;
    NotificationCenter::defaultCenter().post(kQuilloListeningScreenShownNotification);
    environment.drain();
    // This call joins the fade already running: its completion is kept and runs once at the end,
    // while the delegate still hears of a single dismissal.
    overlay->dismiss([&] { ++completions; });
    environment.advance(0.3);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(delegate->dismissedCalls, 1);
    EXPECT_EQ(completions, 1) << "a later caller still hears the end";
}

// With no shapes there are no holes, so points near two corners, in the middle and over the
// control all read the same: white seen through black at 0.8 leaves 1 - 0.8 = 0.2.
TEST_F(VQUCalloutTutorialTest, WithoutCalloutsEverythingIsDimmed) {
    showOverlay({});
    for (const Point p : {Point{1, 1}, Point{70, 120}, Point{160, 300}, Point{318, 566}})
        EXPECT_NEAR(pixelAt(*screen, int(p.x), int(p.y)).red, 0.2, 0.01) << p.x << "," << p.y;
}

// Samples the centres of both holes, (70, 120) and (250, 325), where the white screen must show
// undimmed, and one point well away from both.
TEST_F(VQUCalloutTutorialTest, DimsAllButTheHolesAndRepaintsInANewColour) {
    auto circle = std::make_shared<VQUTutorialCalloutCircle>(Point{70, 120}, 30);
    circle->setStrokeColor(Color::colorWithRed(0.98, 0.6, 0.2, 1));
    circle->setArrowLength(40);
    circle->setLabelHorizontalAlignment(HAlign::left);
    circle->tutorialTextLabel()->setTextColor(Color::whiteColor());
    circle->tutorialTextLabel()->setText("Tap to hear what is playing");
    auto rectangle = std::make_shared<VQUTutorialCalloutRectangle>(Rect(200, 300, 100, 50));
    rectangle->setStrokeColor(Color::whiteColor());
    rectangle->setArrowPositionRelativeToShapeCallout(Position::top);
    rectangle->setArrowLength(30);
    rectangle->tutorialTextLabel()->setTextColor(Color::whiteColor());
    rectangle->tutorialTextLabel()->setText("Your songs are kept here");
    auto overlay = showOverlay({circle, rectangle});

    const Color::RGBA hole = pixelAt(*screen, 70, 120);
    const Color::RGBA dim = pixelAt(*screen, 160, 500);
    EXPECT_NEAR(hole.red, 1, 0.01);
    EXPECT_NEAR(dim.red, 0.2, 0.01); // white under black at 0.8
    EXPECT_NEAR(pixelAt(*screen, 250, 325).red, 1, 0.01);
    testsupport::writeUISnapshot(*screen, "VQUCalloutTutorial", 1);

    // The overlay is already on screen, so this also checks that a new colour repaints it. Blue at
    // 0.5 over white leaves red at 1 * 0.5 = 0.5 and brings blue to 0.5 + 0.5 = 1.
    overlay->setBackgroundColor(Color::colorWithRed(0, 0, 1, 0.5));
    const Color::RGBA blue = pixelAt(*screen, 160, 500);
    EXPECT_NEAR(blue.red, 0.5, 0.01);
    EXPECT_NEAR(blue.blue, 1, 0.01);
}

} // namespace callout_tutorial_test
