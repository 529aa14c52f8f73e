#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

class VQRecognitionRun;
class VQDAudioLevelMeter;

// The music search's screen, over the page the listen tap came from: "Listening…" with a ring
// that breathes and swells with the level heard, "Searching…" once the recording has ended, and
// what went wrong when the microphone cannot be used or gave nothing, or the search service
// cannot be reached.
// The answer closes it the moment the answer's page opens. Its close button and the back key
// stop a search still under way; after a failure they only close it (the search is kept to send
// again). Made and used on the main thread.
class VQUOMRListeningViewController : public platform::ViewController {
public:
    enum class State { Listening, Searching, NoMicrophone, Unreachable };
    // How often the ring and the state follow the search.
    static constexpr double kTick = 1.0 / 20;

    // The run is watched, not started; the meter (none for a screen with nothing to hear) is read
    // for the ring.
    VQUOMRListeningViewController(std::shared_ptr<VQRecognitionRun> run, std::shared_ptr<VQDAudioLevelMeter> meter);
    ~VQUOMRListeningViewController() override;
    std::string className() const override { return "VQUOMRListeningViewController"; }

    State state() const { return state_; }
    // Shows a state that the search cannot tell by itself (no microphone), or forces one.
    void showState(State state);
    // Runs once the user closed the screen (its button or the back key).
    void setClosedHandler(std::function<void(State closedIn)> handler) { closedHandler_ = std::move(handler); }
    // Closes it without a word, as an answer does.
    void closeForAnswer();

    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitle_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return close_; }
    // The ring's scale now: 1 at rest, more with the level heard.
    double ringScale() const { return ringScale_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // One step of the ring and the state; the screen's timer calls it.
    void tick();

private:
    void closeTapped();
    void userClosed();

    std::shared_ptr<VQRecognitionRun> run_;
    std::shared_ptr<VQDAudioLevelMeter> meter_;
    std::shared_ptr<platform::Label> title_, subtitle_;
    std::shared_ptr<platform::Button> close_;
    platform::ViewPtr ring_;
    std::shared_ptr<platform::ImageView> core_;
    std::shared_ptr<platform::Timer> ticker_;
    std::function<void(State)> closedHandler_;
    State state_ = State::Listening;
    double level_ = 0; // 0..1, eased
    double phase_ = 0;
    double ringScale_ = 1;
    bool closing_ = false;
    platform::SequenceChecker sequence_;
};
