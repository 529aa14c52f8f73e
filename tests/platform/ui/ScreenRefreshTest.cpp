/*
 * Checks which changes to views and layers make ScreenRefresh request a frame. Each table entry
 * gets a fresh scene, drops the requests made while building it, applies one change and compares
 * the flag with the expected answer. The scene is never put in a window, so the requests come from
 * the views and layers themselves.
 */
#include "platform/ui/ScreenRefresh.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The starting state matters to the table: the "same" entries set these very values again, so a
// value changed here must be changed there too.
struct RefreshScene {
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::shared_ptr<View> child = std::make_shared<View>(Rect{10, 10, 20, 20});
    std::shared_ptr<Label> label = std::make_shared<Label>(Rect{0, 40, 100, 20});
    std::shared_ptr<ShapeLayer> layer = std::make_shared<ShapeLayer>();
    RefreshScene() {
        // The child is added before the label and so lies behind it; otherwise bringing it to the
        // front would change nothing.
        root->addSubview(child);
        root->addSubview(label);
        label->setText("0:01");
        child->setBackgroundColor(Color::whiteColor());
        root->addSublayer(layer);
    }
};

struct RefreshChange {
    std::string what;
    std::function<void(RefreshScene&)> apply;
    // Whether the change must request a frame.
    bool asks;
};

} // namespace

// The display draws only when asked: every change of what a view shows asks for a frame, and
// setting what is there already (a clock's label to the time it shows, a frame to itself) does not.
TEST(ScreenRefreshTest, ChangesOfWhatIsShownAskForAFrameAndRepeatsDoNot) {
    const std::vector<RefreshChange> changes{
        {"moved",
         [](RefreshScene& s) {
             // Only x differs from the starting frame, 12 in place of 10; a move without a new
             // size is enough.
             s.child->setFrame({12, 10, 20, 20});
         },
         true},
        {"resized",
         [](RefreshScene& s) {
             s.child->setFrame({10, 10, 30, 20});
         },
         true},
        {"hidden", [](RefreshScene& s) { s.child->setHidden(true); }, true},
        {"faded", [](RefreshScene& s) { s.child->setAlpha(0.5); }, true},
        {"recoloured", [](RefreshScene& s) { s.child->setBackgroundColor(Color::blackColor()); }, true},
        {"turned", [](RefreshScene& s) { s.child->setTransform(AffineTransform::scale(2, 2)); }, true},
        {"removed", [](RefreshScene& s) { s.child->removeFromSuperview(); }, true},
        {"brought to front", [](RefreshScene& s) { s.root->bringSubviewToFront(s.child); }, true},
        {"new text", [](RefreshScene& s) { s.label->setText("0:02"); }, true},
        {"text colour", [](RefreshScene& s) { s.label->setTextColor(Color::whiteColor()); }, true},
        {"needs display", [](RefreshScene& s) { s.child->setNeedsDisplay(); }, true},
        {"needs layout", [](RefreshScene& s) { s.root->setNeedsLayout(); }, true},
        {"layer path",
         [](RefreshScene& s) {
             s.layer->setPath(BezierPath::pathWithRect({0, 0, 5, 5}));
         },
         true},
        {"layer opacity", [](RefreshScene& s) { s.layer->setOpacity(0.2); }, true},
        {"same frame",
         [](RefreshScene& s) {
             // Equal to the frame the child was built with, so this assignment changes nothing.
             s.child->setFrame({10, 10, 20, 20});
         },
         false},
        {"same alpha", [](RefreshScene& s) { s.child->setAlpha(1); }, false},
        {"same visibility", [](RefreshScene& s) { s.child->setHidden(false); }, false},
        {"same text", [](RefreshScene& s) { s.label->setText("0:01"); }, false},
        {"a tag", [](RefreshScene& s) { s.child->setTag(7); }, false},
    };
    // A new scene for each entry keeps one change, such as removing the child, from affecting the
    // next.
    for (const RefreshChange& change : changes) {
        TestEnvironment env;
        RefreshScene scene;
        (void)ScreenRefresh::take();
        // The flag has to be clear at this point. Building the scene sets text, colours and
        // subviews, and a request left over from that would make the entries that expect none
        // fail.
        change.apply(scene);
        // take() returns the flag and clears it in one step, so its result must be checked before
        // isRequested(), which can then only confirm that nothing is left.
        EXPECT_EQ(ScreenRefresh::take(), change.asks) << change.what;
        EXPECT_FALSE(ScreenRefresh::isRequested()) << change.what << ": the take clears it";
    }
}
