/*
 * Declares a view that joins an activity indicator with two labels and the settings that drive
 * them. The labels themselves hold the texts, and the text getters read through the label
 * pointers, so both labels must exist before those getters run. Spinner style, position and tint
 * have getters but no setters here; the second constructor takes them.
 */
#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A declaration is enough for the shared_ptr members; code that calls the spinner needs its full
// type.
class VQUActivityIndicatorView;

// A spinner with a busy text and a secondary text below that can fade in, centred in the view;
// shown while something loads. Main thread only.
class VQUPlaceholderView : public platform::View {
public:
    // Brace initialisation fills top, left, bottom, right in that order: {5, 8} sets top and left
    // and leaves bottom and right at 10.
    struct EdgeInsets {
        double top = 10, left = 10, bottom = 10, right = 10;
    };
    static constexpr double kFadeInDuration = 0.5;

    explicit VQUPlaceholderView(const platform::Rect& frame);
    // Style 0: the small rotating indicator, else the medium one. Position 1: spinner above the text.
    VQUPlaceholderView(const platform::Rect& frame, unsigned long spinnerStyle, unsigned long spinnerPosition,
                       platform::ColorPtr spinnerTintColor);
    std::string className() const override { return "VQUPlaceholderView"; }

    // This getter and the next three hand out references to the view's own pointers; copy one to
    // keep the object beyond the view's life.
    const std::shared_ptr<platform::Label>& mainLabel() const { return mainLabel_; }
    const std::shared_ptr<platform::Label>& secondaryTextLabel() const { return secondaryTextLabel_; }
    const std::shared_ptr<VQUActivityIndicatorView>& spinner() const { return spinner_; }
    const platform::ViewPtr& containerView() const { return containerView_; }
    unsigned long spinnerStyle() const { return spinnerStyle_; }
    unsigned long spinnerPosition() const { return spinnerPosition_; }
    const platform::ColorPtr& spinnerTintColor() const { return spinnerTintColor_; }

    const EdgeInsets& insets() const { return insets_; }
    // Stores the insets only; it requests no layout.
    void setInsets(const EdgeInsets& insets) { insets_ = insets; }
    const std::string& mainText() const { return mainLabel_->text(); }
    void setMainText(const std::string& text);
    const std::string& secondaryText() const { return secondaryTextLabel_->text(); }
    void setSecondaryText(const std::string& text);
    bool isSpinning() const;
    void setSpin(bool spin);
    bool showSpinner() const { return showSpinner_; }
    void setShowSpinner(bool show);
    double mainLabelFadeInDelay() const { return mainLabelFadeInDelay_; }
    void setMainLabelFadeInDelay(double delay);
    double secondaryTextFadeInDelay() const { return secondaryTextFadeInDelay_; }
    void setSecondaryTextFadeInDelay(double delay);

    void updateMainLabel();
    void updateSecondaryLabel();
    void layoutSubviews() override;

private:
    // Static, so it reaches no instance member: the label and its delay must both be passed in.
    static void fadeIn(const std::shared_ptr<platform::Label>& label, double delay);

    std::shared_ptr<platform::Label> mainLabel_;
    std::shared_ptr<platform::Label> secondaryTextLabel_;
    std::shared_ptr<VQUActivityIndicatorView> spinner_;
    platform::ViewPtr containerView_;
    unsigned long spinnerStyle_ = 0;
    unsigned long spinnerPosition_ = 0;
    platform::ColorPtr spinnerTintColor_;
    EdgeInsets insets_;
    bool showSpinner_ = true;
    double mainLabelFadeInDelay_ = 0;
    double secondaryTextFadeInDelay_ = 0;
    platform::SequenceChecker sequence_;
};
