/*
 * Drives view controllers through a 320 by 480 window and checks the exact order of their
 * life-cycle calls, along with the parent, presenter and view links left behind. Controllers made
 * by the fixture write to one shared log, and a test empties it after its setup so that the next
 * comparison covers a single action. The tests go from root and child controllers to modal
 * presentation, navigation stacks, custom animated transitions and text editing that ends when its
 * screen leaves. Transitions finish either at once or when the test environment is advanced or
 * drained.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Records every life-cycle call of the controllers sharing one log.
struct RecordingController : ViewController {
    RecordingController(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    std::string name;
    // A reference, so entries from several controllers interleave in call order; the vector has to
    // outlive the controllers that write to it.
    std::vector<std::string>& log;
    void viewDidLoad() override { log.push_back(name + " load"); }
    // Of the four appearance calls, this is the one that records its flag, so an expected log
    // shows an animated transition by the suffix on willAppear alone.
    void viewWillAppear(bool animated) override { log.push_back(name + " willAppear" + (animated ? " animated" : "")); }
    void viewDidAppear(bool) override { log.push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log.push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back(name + " didDisappear"); }
    void didMoveToParentViewController(ViewController* parent) override {
        // A null parent means the controller has been removed, which gets its own wording in the
        // log.
        log.push_back(name + (parent ? " didMoveToParent" : " didMoveToNoParent"));
    }
};

struct ViewControllerTest : ::testing::Test {
    TestEnvironment env;
    std::vector<std::string> log;
    // Declared after the log and so destroyed before it: a controller released along with the
    // window can still write its last entries.
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    std::shared_ptr<RecordingController> make(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }
    // Returns the entries gathered since the last call and leaves the log empty, so calling it
    // without using the result discards the noise of a setup.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(ViewControllerTest, RootAppearsWhenTheWindowShowsAndViewLoadsOnce) {
    auto root = make("root");
    window->setRootViewController(root);
    EXPECT_EQ(take(), (Log{"root load"})); // a hidden window shows nothing yet
    EXPECT_EQ(root->view()->frame(), window->bounds());
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Log{"root willAppear", "root didAppear"}));
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(Window::keyWindow(), window);
    auto other = make("other");
    window->setRootViewController(other);
    // The two controllers' calls interleave: both "will" calls come before both "did" calls, and
    // in each pair the leaving controller goes first. The new view is loaded before any of them.
    EXPECT_EQ(take(), (Log{"other load", "root willDisappear", "other willAppear", "root didDisappear", "other didAppear"}));
    window->setHidden(true);
    EXPECT_EQ(take(), (Log{"other willDisappear", "other didDisappear"}));
}

TEST_F(ViewControllerTest, ChildrenAppearWithTheirParentOrWhenTheirViewIsAdded) {
    auto parent = make("parent");
    auto early = make("early");
    parent->addChildViewController(early);
    parent->view()->addSubview(early->view());
    early->didMoveToParentViewController(parent.get());
    window->setRootViewController(parent);
    // Drops the loads and the parent notice of the setup, so the next check sees appearance calls
    // alone.
    take();
    window->makeKeyAndVisible();
    // A child added before the window shows gets its calls right after the parent's in each phase,
    // not after the parent has finished both.
    EXPECT_EQ(take(), (Log{"parent willAppear", "early willAppear", "parent didAppear", "early didAppear"}));

    auto late = make("late");
    parent->addChildViewController(late);
    // The parent is already visible, so adding the view is what makes the child appear: view()
    // logs the load, addSubview both appearance calls, and the line after it logs the parent
    // notice by an explicit call.
    parent->view()->addSubview(late->view());
    late->didMoveToParentViewController(parent.get());
    EXPECT_EQ(take(), (Log{"late load", "late willAppear", "late didAppear", "late didMoveToParent"}));
    EXPECT_EQ(parent->childViewControllers(), (std::vector<ViewControllerPtr>{early, late}));
    EXPECT_EQ(late->parentViewController(), parent);

    // Removal mirrors the adding. Taking the view out logs the disappearance and leaving the
    // parent logs the notice with a null parent; this first call isn't recorded.
    late->willMoveToParentViewController(nullptr);
    late->view()->removeFromSuperview();
    late->removeFromParentViewController();
    EXPECT_EQ(take(), (Log{"late willDisappear", "late didDisappear", "late didMoveToNoParent"}));
    EXPECT_EQ(late->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, ModalPresentationCoversAndUncoversThePresenter) {
    auto navigation = NavigationController::withRootViewController(make("root"));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    take();
    auto child = navigation->topViewController();
    auto modal = make("modal");
    bool presented = false;
    // Called on the child inside the navigation controller, not on the navigation controller
    // itself, to show that the request is passed outwards. The completion has already run when the
    // call returns.
    ASSERT_TRUE(child->presentViewController(modal, true, [&] { presented = true; }));
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(),
              (Log{"modal load", "root willDisappear", "modal willAppear animated", "root didDisappear", "modal didAppear"}));
    // The outermost controller presents; its children see the presentation too.
    EXPECT_EQ(modal->presentingViewController(), navigation);
    EXPECT_EQ(child->presentedViewController(), modal);
    EXPECT_EQ(navigation->visibleViewController(), modal);
    EXPECT_EQ(modal->view()->window(), window.get());
    // A full-screen presentation takes the presenter's view out of the window; the dismissal below
    // puts it back.
    EXPECT_EQ(navigation->view()->window(), nullptr);
    // A second presentation while one is up fails.
    EXPECT_FALSE(navigation->presentViewController(make("second"), false));

    auto nested = make("nested");
    ASSERT_TRUE(modal->presentViewController(nested, false));
    take();
    bool dismissed = false;
    navigation->dismissViewControllerAnimated(false, [&] { dismissed = true; }); // takes both away
    EXPECT_TRUE(dismissed);
    // The modal in the middle has no entry: it disappeared when the nested one covered it, so just
    // the top controller leaves and the root returns.
    EXPECT_EQ(take(), (Log{"nested willDisappear", "root willAppear", "nested didDisappear", "root didAppear"}));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(navigation->view()->superview(), window);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    EXPECT_EQ(nested->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, PresentingFromOutsideAWindowFails) {
    auto loose = make("loose");
    // The controller's view is in no window, so there is nowhere to show the modal; the call
    // returns false and leaves no presented controller behind.
    EXPECT_FALSE(loose->presentViewController(make("modal"), false));
    EXPECT_EQ(loose->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, OverFullScreenKeepsThePresenterVisible) {
    auto root = make("root");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto overlay = make("overlay");
    overlay->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    take();
    root->presentViewController(overlay, false);
    // The root logs nothing here or at the dismissal, because it never stops being visible under
    // the overlay.
    EXPECT_EQ(take(), (Log{"overlay load", "overlay willAppear", "overlay didAppear"}));
    overlay->dismissViewControllerAnimated(false); // the presented one dismisses itself
    EXPECT_EQ(take(), (Log{"overlay willDisappear", "overlay didDisappear"}));
    EXPECT_TRUE(root->isVisible());
}

TEST_F(ViewControllerTest, NavigationPushPopAndBar) {
    auto first = make("first");
    first->setTitle("First");
    auto navigation = NavigationController::withRootViewController(first);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    take();

    auto second = make("second");
    second->setTitle("Second");
    navigation->pushViewController(second, true);
    // The parent notice comes last, after both controllers have finished their appearance calls.
    EXPECT_EQ(take(), (Log{"second load", "first willDisappear", "second willAppear animated", "first didDisappear",
                           "second didAppear", "second didMoveToParent"}));
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(second->navigationController(), navigation);
    EXPECT_EQ(navigation->navigationBar()->topItem()->title, "Second");
    EXPECT_EQ(navigation->navigationBar()->backItem()->title, "First");
    EXPECT_EQ(first->view()->superview(), nullptr); // only the top view is in the tree
    // The same controller is pushed twice; a second entry would make the stack 3 long instead of
    // 2.
    navigation->pushViewController(second, false);  // already on the stack: ignored
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // The title changes after the push, so the bar has to follow the controller and not keep the
    // text it was first given.
    second->setTitle("Renamed");
    EXPECT_EQ(navigation->navigationBar()->topItem()->title, "Renamed");

    auto third = make("third");
    navigation->pushViewController(third, false);
    take();
    auto popped = navigation->popToRootViewControllerAnimated(false);
    // The popped controllers come back in stack order, lowest first, not in the order a user would
    // leave them.
    EXPECT_EQ(popped, (std::vector<ViewControllerPtr>{second, third}));
    // The second controller was already covered by the third, so it gets no disappearance calls,
    // only the notice that it has no parent.
    EXPECT_EQ(take(), (Log{"third willDisappear", "first willAppear", "third didDisappear", "first didAppear",
                           "second didMoveToNoParent", "third didMoveToNoParent"}));
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr); // the root stays
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ViewControllerPtr>{first}));

    // Replaces the whole stack with two controllers popped earlier, which shows that popped ones
    // can be used again. The old root isn't in the new list and so loses its parent.
    navigation->setViewControllers({second, third}, false);
    EXPECT_EQ(navigation->topViewController(), third);
    EXPECT_EQ(first->parentViewController(), nullptr);
    EXPECT_TRUE(third->isVisible());
    EXPECT_FALSE(first->isVisible());
}

TEST_F(ViewControllerTest, NavigationBarStartsWithTheAppearance) {
    NavigationBar::appearance()->setBarStyle(BarStyle::Black);
    NavigationBar::appearance()->setBarTintColor(Color::redColor());
    auto navigation = NavigationController::withRootViewController(make("root"));
    EXPECT_EQ(navigation->navigationBar()->barStyle(), BarStyle::Black);
    EXPECT_TRUE(sameColor(navigation->navigationBar()->barTintColor(), Color::redColor()));
    // The appearance is shared by bars created later, so it's reset before the test ends. The
    // checks above don't stop the test on failure, so the reset is still reached.
    NavigationBar::resetForTesting();
    EXPECT_EQ(std::make_shared<NavigationBar>()->barStyle(), BarStyle::Default);
}

namespace {

// Slides the presented view up from below in `seconds`, and back down; completes as told.
struct SlideAnimator : ViewControllerTransitioningDelegate, ViewControllerAnimatedTransitioning {
    double seconds = 0.4;
    bool completes = true;
    std::vector<bool> animatedFlags;
    // Kept after the transition has ended, so that a test can check that the container has left
    // the window.
    std::shared_ptr<View> container;
    std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(ViewController&, ViewController&, ViewController&) override {
        // The empty deleter makes a pointer that doesn't own the object. The test's own shared
        // pointer has to stay alive through the transition, and without this deleter the object
        // would be deleted a second time.
        return std::shared_ptr<SlideAnimator>(this, [](SlideAnimator*) {});
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissedController(ViewController&) override {
        return std::shared_ptr<SlideAnimator>(this, [](SlideAnimator*) {});
    }
    double transitionDuration(const ViewControllerContextTransitioning*) const override { return seconds; }
    void animateTransition(ViewControllerContextTransitioning& context) override {
        animatedFlags.push_back(context.isAnimated());
        container = context.containerView();
        // On presentation the controller being shown is the "to" side; on dismissal it's the
        // "from" side. This flag picks the view that moves in either direction.
        const bool presenting = context.toViewController()->isBeingPresented();
        auto moving = presenting ? context.toViewController() : context.fromViewController();
        const Rect final = context.finalFrameForPresentedViewController();
        if (presenting) {
            container->addSubview(moving->view());
            // Starts the view one full height below its place: with a final frame at y 0 and 480
            // high it begins at y 480 and slides up to 0. A dismissal runs the same path
            // downwards.
            moving->view()->setFrame(final.offsetBy(0, final.height()));
        }
        // The completion may run after this method has returned, so it holds the context by shared
        // pointer and the outcome by value. A later change to the member doesn't affect a
        // transition already under way.
        auto done = context.shared_from_this();
        const bool complete = completes;
        View::animateWithDuration(
            context.isAnimated() ? seconds : 0,
            [&] { moving->view()->setFrame(presenting ? final : final.offsetBy(0, final.height())); },
            [done, complete](bool) { done->completeTransition(complete); });
    }
};

} // namespace

// The animator works in a container over the window; the completion waits for it to finish.
TEST_F(ViewControllerTest, ACustomPresentationRunsItsAnimatorInAContainerOnTheClock) {
    View::setAnimationsRunOnClock(true);
    auto root = make("root");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto animator = std::make_shared<SlideAnimator>();
    auto sheet = make("sheet");
    sheet->setModalPresentationStyle(ModalPresentationStyle::Custom);
    sheet->setTransitioningDelegate(animator);
    take();
    int presentedCalls = 0;
    ASSERT_TRUE(root->presentViewController(sheet, true, [&] { ++presentedCalls; }));
    EXPECT_TRUE(sheet->isBeingPresented());
    EXPECT_EQ(animator->animatedFlags, std::vector<bool>{true});
    ASSERT_TRUE(animator->container);
    EXPECT_EQ(animator->container->superview().get(), window.get());
    EXPECT_EQ(animator->container->frame(), window->bounds());
    EXPECT_EQ(sheet->view()->superview(), animator->container);
    EXPECT_EQ(root->view()->window(), window.get()) << "the custom style leaves the presenter on screen";
    // The appearance calls are all logged by the time the present call returns, while the slide is
    // still running; the completion is the part that waits.
    EXPECT_EQ(take(), (Log{"sheet load", "sheet willAppear animated", "sheet didAppear"}));
    // The slide lasts 0.4 seconds. At 0.39 it's still running and the completion hasn't been
    // called; the next step brings the clock to 0.41, past the end.
    env.advance(0.39);
    EXPECT_EQ(presentedCalls, 0);
    env.advance(0.02);
    EXPECT_EQ(presentedCalls, 1);
    EXPECT_FALSE(sheet->isBeingPresented());
    EXPECT_EQ(sheet->view()->frame(), window->bounds());

    int dismissedCalls = 0;
    sheet->dismissViewControllerAnimated(false, [&] { ++dismissedCalls; });
    EXPECT_EQ(animator->animatedFlags, (std::vector<bool>{true, false})) << "the animator runs unanimated too";
    env.drain();
    EXPECT_EQ(dismissedCalls, 1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(animator->container->superview()) << "the container goes with the presentation";
    EXPECT_EQ(take(), (Log{"sheet willDisappear", "sheet didDisappear"}));
}

TEST_F(ViewControllerTest, ACustomPresentationThatDoesNotCompleteIsTakenBack) {
    auto root = make("root");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto animator = std::make_shared<SlideAnimator>();
    // Makes the animator report to the context that its transition did not complete.
    animator->completes = false;
    auto sheet = make("sheet");
    sheet->setModalPresentationStyle(ModalPresentationStyle::Custom);
    sheet->setTransitioningDelegate(animator);
    bool completed = false;
    // Presenting returns true because the transition did start. Its failure shows up later, when
    // the completion isn't called and the sheet and container are out of the window again.
    ASSERT_TRUE(root->presentViewController(sheet, true, [&] { completed = true; }));
    env.drain();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(sheet->view()->window());
    EXPECT_FALSE(animator->container->superview());

    // Without an animator the custom style presents plainly.
    auto plain = make("plain");
    plain->setModalPresentationStyle(ModalPresentationStyle::Custom);
    ASSERT_TRUE(root->presentViewController(plain, true));
    // No transitioning delegate is set on this controller, so its view sits directly in the window
    // with no container between them.
    EXPECT_EQ(plain->view()->superview().get(), window.get());
}

TEST_F(ViewControllerTest, ADismissedControllerKnowsItIsBeingDismissedWhileItDisappears) {
    // Samples the flag inside both callbacks, since by the time the dismissal is over it has gone
    // back to false and a check from outside would miss it.
    struct Leaving : ViewController {
        std::vector<bool> seen;
        void viewWillDisappear(bool) override { seen.push_back(isBeingDismissed()); }
        void viewDidDisappear(bool) override { seen.push_back(isBeingDismissed()); }
    };
    auto root = make("root");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<Leaving>();
    ASSERT_TRUE(root->presentViewController(sheet, false));
    env.drain();
    root->dismissViewControllerAnimated(false);
    env.drain();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(sheet->seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(sheet->isBeingDismissed());
}

namespace {
struct EndCounter : TextFieldDelegate {
    std::vector<std::string> ended;
    // Stores the text as it stands when editing ends, so a test can check both how often that
    // happened and what the field held.
    void textFieldDidEndEditing(TextField& field) override { ended.push_back(field.text()); }
};
} // namespace

// A screen that goes while one of its fields is being edited ends the editing first, so the
// field's delegate keeps what was typed; a screen that stays keeps its field editing.
TEST_F(ViewControllerTest, AScreenThatGoesEndsTheEditingInIt) {
    auto root = make("root");
    auto navigation = NavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<EndCounter>();
    // Puts a field on the screen, makes it first responder and types through the window, so the
    // text reaches the field by way of the focus and isn't set on it directly.
    const auto editing = [&](const ViewControllerPtr& screen) {
        auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
        field->setDelegate(delegate);
        screen->view()->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        window->typeText("typed");
        return field;
    };

    // The first two ways act on the navigation stack, where the screen is on top, and ignore their
    // argument; the dismissal needs the screen itself.
    const struct {
        const char* way;
        std::function<void(const ViewControllerPtr&)> leave;
    } ways[] = {
        {"popped", [&](const ViewControllerPtr&) { navigation->popViewControllerAnimated(false); }},
        {"covered by a push", [&](const ViewControllerPtr&) { navigation->pushViewController(make("next"), false); }},
        {"dismissed", [&](const ViewControllerPtr& screen) { screen->dismissViewControllerAnimated(false); }},
    };
    for (const auto& way : ways) {
        // Clears what the round before left behind. After the covering push the stack holds root,
        // screen and "next", and this takes it back to the root; in the first round there is
        // nothing to pop.
        navigation->popToRootViewControllerAnimated(false);
        auto screen = make(way.way);
        if (std::string(way.way) == "dismissed")
            ASSERT_TRUE(navigation->presentViewController(screen, false));
        else
            navigation->pushViewController(screen, false);
        auto field = editing(screen);
        // The delegate is shared by all rounds, so it's emptied just before the screen leaves; the
        // check then allows exactly one end of editing, with the typed text.
        delegate->ended.clear();
        way.leave(screen);
        EXPECT_EQ(delegate->ended, std::vector<std::string>{"typed"}) << way.way;
        EXPECT_FALSE(field->isFirstResponder()) << way.way;
    }

    // A field of the screen that stays on top keeps editing while a cell-like view below it goes.
    auto field = editing(navigation->topViewController());
    delegate->ended.clear();
    auto passing = std::make_shared<View>(Rect(0, 40, 200, 30));
    navigation->topViewController()->view()->addSubview(passing);
    // The removed view is a sibling of the field and doesn't contain it, so its removal must not
    // take the focus away.
    passing->removeFromSuperview();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(delegate->ended.empty());
}
