#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace platform {
class Button;

class ImageView;
class Label;
class Timer;
} // namespace platform
class QuillonetStyle;
class QuilloGradientView;
class QuilloListeningStatusView;

class QuilloListeningStatusViewDelegate {
public:
    virtual ~QuilloListeningStatusViewDelegate() = default;
    virtual void listeningStatusViewDidCancel(QuilloListeningStatusView& statusView) = 0;
};

// The coloured panel at the bottom of the listening screen: title and subtitle (replaced by the
// hints after a pause), the partial transcription in a two-line window that scrolls up, the
// attribution badge, an optional help button and a cancel button. Main thread only.
class VQ_EXPORT QuilloListeningStatusView : public platform::View {
public:
    static constexpr double kHeight = 172;
    static constexpr double kHelpDelay = 1.5;

    // Width, and a style (none: blue with white text); 172 points high plus the bottom safe inset.
    static std::shared_ptr<QuilloListeningStatusView> create(double width, std::shared_ptr<QuillonetStyle> style);
    QuilloListeningStatusView(double width, std::shared_ptr<QuillonetStyle> style);
    ~QuilloListeningStatusView() override;
    std::string className() const override { return "QuilloListeningStatusView"; }

    void setDelegate(std::weak_ptr<QuilloListeningStatusViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<QuillonetStyle>& style() const { return style_; }
    double bottomInset() const { return bottomInset_; }
    bool showHelp() const { return showHelp_; }
    std::string transcription() const;
    const platform::Rect& transcriptionFrame() const { return transcriptionFrame_; }

    void presentWithDuration(double duration);
    void dismissWithDuration(double duration);
    // The hints come kHelpDelay seconds later, unless a transcription came first.
    void didPresent();
    void presentHelp();
    void addTranscription(const std::string& text) { addTranscription(text, true); }
    void addTranscription(const std::string& text, bool animated);
    void cancel();

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::Label>& transcriptionLabel() const { return transcriptionLabel_; }
    const std::shared_ptr<QuilloGradientView>& topTranscriptionGradientView() const { return topTranscriptionGradientView_; }
    const std::shared_ptr<platform::ImageView>& attributionImageView() const { return attributionImageView_; }
    const std::shared_ptr<platform::Button>& helpButton() const { return helpButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }

    platform::FontPtr fontWithSize(double size) const;
    void resetLayout();
    void updateSubtitleLayout();
    void resizeTranscription();
    void animateTitleWithType(int type, double duration);
    void animateTranscriptionWithType(int type, double duration);

private:
    void setUp();
    double textWidth() const;
    std::shared_ptr<platform::Button> makeButton(const std::string& imageName);

    std::weak_ptr<QuilloListeningStatusViewDelegate> delegate_;
    std::shared_ptr<QuillonetStyle> style_;
    double bottomInset_ = 0;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::shared_ptr<platform::Label> transcriptionLabel_;
    std::shared_ptr<QuilloGradientView> topTranscriptionGradientView_;
    std::shared_ptr<platform::ImageView> attributionImageView_;
    std::shared_ptr<platform::Button> helpButton_;
    std::shared_ptr<platform::Button> cancelButton_;
    platform::Point titleCenter_;
    platform::Point subtitleCenter_;
    platform::Rect transcriptionFrame_;
    double maximumTranscriptionHeight_ = 0;
    bool showHelp_ = false;
    std::shared_ptr<platform::Timer> helpTimer_;
};
