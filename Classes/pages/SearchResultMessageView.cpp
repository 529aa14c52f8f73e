/*
 * Builds and lays out the view of one server message. create makes the object and then runs build,
 * which adds a subview for each part the message has, so a member stays null when its part is
 * missing and later code tests it before use. layoutSubviews stacks those parts from the top down,
 * sets the view's own height from the result and posts a notification when that height changed.
 * Opening the text, by autoShow or by the info button, sets infoShown_, which the next layout
 * reads to give the web view its full height. Taps are passed on to the delegate, which is held
 * weakly and may be gone.
 */
#include "Classes/pages/SearchResultMessageView.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/Device.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

using namespace platform;

namespace {

// Used only to measure the text in webContentHeight; it sets no font in the web view itself.
constexpr double kMessageTextFontSize = 14;

bool messageViewOnPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

// The width of 100 is provisional, since layoutSubviews works out the real one. The height of 44
// stays: layout reads it back from the button's frame.
std::shared_ptr<Button> messageViewButton(const std::string& title, const ColorPtr& background) {
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(Color::whiteColor(), ControlStateNormal);
    button->setBackgroundColor(background);
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(15));
    button->titleLabel()->setLineBreakMode(LineBreakMode::ByTruncatingTail);
    button->setFrame({0, 0, 100, 44});
    return button;
}

} // namespace

// Stores its arguments and no more, because shared_from_this, which build relies on, does not work
// until a shared_ptr owns the object.
SearchResultMessageView::SearchResultMessageView(const Rect& frame, std::shared_ptr<VQDPeravoServerInlineMessage> message,
                                                 std::shared_ptr<PeravoQuery> query)
    : View(frame), message_(std::move(message)), query_(std::move(query)) {}

// An image request may still be running and the web view may be held elsewhere, so both are cut
// off before the members go.
SearchResultMessageView::~SearchResultMessageView() {
    if (imageRequest_) imageRequest_->cancel();
    if (infoWebView_) infoWebView_->setDelegate({});
}

std::shared_ptr<SearchResultMessageView> SearchResultMessageView::create(const Rect& frame,
                                                                         std::shared_ptr<VQDPeravoServerInlineMessage> message,
                                                                         std::shared_ptr<PeravoQuery> query) {
    // Without a message there is nothing to show, and build would dereference null. Callers must
    // be ready for a null view.
    if (!message) return nullptr;
    auto view = std::make_shared<SearchResultMessageView>(frame, std::move(message), std::move(query));
    view->build();
    return view;
}

void SearchResultMessageView::build() {
    setBackgroundColor(Color::clearColor());
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setUserInteractionEnabled(true);
    auto self = std::static_pointer_cast<SearchResultMessageView>(shared_from_this());
    // The view owns its buttons and the buttons own their handlers. A strong pointer in a handler
    // would close that circle and the view would never be freed.
    const std::weak_ptr<SearchResultMessageView> weak = self;
    const auto& message = *message_;
    if (message.title()) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setLineBreakMode(LineBreakMode::ByWordWrapping);
        titleLabel_->setBackgroundColor(Color::clearColor());
        titleLabel_->setTextAlignment(messageViewOnPad() ? TextAlignment::Center : TextAlignment::Left);
        titleLabel_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
        // A top message gets a coloured band behind its title. The band is added before the label
        // so that the label is drawn over it, and layoutSubviews tells the two styles apart by
        // whether the band exists.
        if (message.isTop()) {
            titleLabel_->setFont(VQUIAppearanceFactory::cardSystemFontCardFeedTitle());
            titleLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
            titleBackgroundView_ = std::make_shared<View>();
            titleBackgroundView_->setBackgroundColor(VQUIAppearanceFactory::navigationBarTintColor());
            addSubview(titleBackgroundView_);
        } else {
            titleLabel_->setFont(Font::boldSystemFontOfSize(17));
            titleLabel_->setTextColor(Color::colorWithWhite(0.8, 1));
        }
        titleLabel_->setText(*message.title());
        addSubview(titleLabel_);
    }
    if (message.text()) {
        // Text that shows itself at once needs no button to open it, so infoButton_ stays null and
        // the title may use the wider measure in layoutSubviews.
        if (!message.autoShow()) {
            infoButton_ = Button::buttonWithType(ButtonType::InfoLight);
            infoButton_->setFrame({0, 0, 40, 40});
            infoButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleBottomMargin);
            infoButton_->addTarget(
                this,
                [weak](Control&) {
                    if (auto view = weak.lock()) view->infoButtonPressed();
                },
                ControlEventTouchUpInside);
            addSubview(infoButton_);
        }
        infoWebView_ = std::make_shared<WebView>(Rect{0, 0, 10, 1});
        infoWebView_->setBackgroundColor(Color::clearColor());
        infoWebView_->setAutoresizingMask(AutoresizingFlexibleWidth);
        // This shared_ptr shares ownership with self but points at the view's WebViewDelegate
        // part.
        infoWebView_->setDelegate(std::shared_ptr<WebViewDelegate>(self, this));
        // With interaction off, a tap on the text goes to this view, where touchesEnded turns it
        // into a request to open the action URL.
        infoWebView_->setUserInteractionEnabled(false);
        infoWebView_->setAlpha(0.8);
        infoWebView_->setScrollEnabled(false);
        addSubview(infoWebView_);
    }
    if (message.imageUrlStr()) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::ScaleAspectFit);
        imageView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
        addSubview(imageView_);
        requestImage();
    }
    const auto format = message.buttonFormat();
    // Any format but NoButtons gets the listen-again button; two of them also get the save button.
    // PreSavedAndListenAgain starts with it disabled, so it shows the saved title from the outset.
    if (format != VQDPeravoServerInlineMessage::NoButtons) {
        if (format == VQDPeravoServerInlineMessage::SaveAndListenAgain ||
            format == VQDPeravoServerInlineMessage::PreSavedAndListenAgain) {
            saveButton_ = messageViewButton(VQULocalizedString::saveButtonTitleStringKey(), Color::blackColor());
            saveButton_->setTitle(VQULocalizedString::savedButtonTitleStringKey(), ControlStateDisabled);
            saveButton_->setTitleColor(Color::darkGrayColor(), ControlStateDisabled);
            saveButton_->setEnabled(format != VQDPeravoServerInlineMessage::PreSavedAndListenAgain);
            saveButton_->addTarget(
                this,
                [weak](Control&) {
                    if (auto view = weak.lock()) view->saveButtonPressed();
                },
                ControlEventTouchUpInside);
            addSubview(saveButton_);
        }
        retryButton_ = messageViewButton(VQULocalizedString::listenAgainButtonTitleStringKey(), Color::orangeColor());
        retryButton_->addTarget(
            this,
            [weak](Control&) {
                if (auto view = weak.lock()) view->retryButtonPressed();
            },
            ControlEventTouchUpInside);
        addSubview(retryButton_);
    }
    if (message.text() && message.autoShow()) {
        // Set before the first layout, so that the text is given its full height without a tap.
        infoShown_ = true;
        loadText();
    }
}

// Shows the image straight away when the new request already carries one, and submits nothing in
// that case. Otherwise the request is kept in imageRequest_ so that the destructor can cancel it.
// With no cache provider, no cache or no request, the image view stays empty.
void SearchResultMessageView::requestImage() {
    const auto& provider = VQUInfoScreenHooks::current().imageCache;
    auto cache = provider ? provider() : nullptr;
    if (!cache) return;
    auto made = VQDImageCacheRequest::requestWithURLString(cache, message_->imageUrlStr(), 0);
    if (!made) return;
    if (auto image = (*made)->image()) return imageView_->setImage(image);
    imageRequest_ = *made;
    // The delegate is in place before the request is submitted, so a quick completion still finds
    // its listener.
    imageRequest_->setDelegate(std::shared_ptr<VQDImageCacheRequestDelegate>(shared_from_this(), this));
    cache->submitRequest(imageRequest_);
}

void SearchResultMessageView::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    sequence_.checkCalledOnValidSequence();
    // The image is taken out before the reset below, which may release the last reference to the
    // request. On failure the image view stays empty, yet layout still reserves kImageHeight for
    // it.
    if (auto image = request.image()) imageView_->setImage(image);
    imageRequest_.reset();
}

void SearchResultMessageView::loadText() {
    if (infoWebView_ && message_->text()) infoWebView_->loadHTMLString(*message_->text(), std::nullopt);
}

bool SearchResultMessageView::webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url,
                                                                WebViewNavigationType) {
    // The server's text is shown alone: no frame, refresh or link leaves the page.
    return !url || *url == "about:blank";
}

// The notification names no object, so a listener can't tell which message finished and has to lay
// out each one it shows.
void SearchResultMessageView::webViewDidFinishLoad(WebView&) {
    NotificationCenter::defaultCenter().post(kSearchResultMessageViewWebViewRequestFinishedLoadingNotification);
}

// Measures each text block with a label at the web view's present width and adds up the heights.
// The frame's width must therefore be set before the call, as layoutSubviews does. The limit of
// 100000 leaves the height practically unbounded.
double SearchResultMessageView::webContentHeight() const {
    if (!infoWebView_) return 0;
    Label measure;
    measure.setFont(Font::systemFontOfSize(kMessageTextFontSize));
    measure.setNumberOfLines(0);
    double height = 0;
    for (const auto& block : infoWebView_->textBlocks()) {
        measure.setText(block);
        height += measure.sizeThatFits({infoWebView_->frame().width(), 100000}).height;
    }
    return height;
}

void SearchResultMessageView::layoutSubviews() {
    sequence_.checkCalledOnValidSequence();
    const double before = frame().height();
    const double w = bounds().width();
    double y = 0;
    double titleHeight = 0;
    if (titleLabel_ && !titleLabel_->text().empty()) {
        // With 320 points of width, an auto-shown message has 320 - 24 = 296 for its title, a
        // margin of 12 on each side. Otherwise it has 256, so the title ends at 268 and stays
        // clear of the info button, which starts at 280.
        const double width = w - (message_->autoShow() ? 24 : 64);
        const double height = titleLabel_->sizeThatFits({width, 100000}).height;
        titleLabel_->setFrame({12, 12, width, height});
        if (titleBackgroundView_) {
            // A title 20 points high gets a band of 44, 12 above and 12 below the text, and what
            // follows starts at 56.
            titleBackgroundView_->setFrame({0, 0, w, height + 24});
            y = titleBackgroundView_->frame().height() + 12;
        } else {
            y = height + 12;
        }
        titleHeight = titleBackgroundView_ ? titleBackgroundView_->frame().height() : height;
    }
    if (infoButton_) infoButton_->setFrame({w - 40, 0, 40, titleHeight});
    if (infoWebView_) {
        // Collapsed to one point; open, as high as its text at this width.
        infoWebView_->setFrame({12, titleHeight + 12, w - 24, 1});
        // The frame set just above gives webContentHeight the width it measures with. The minimum
        // of 1 keeps the view from vanishing while there are no text blocks yet.
        if (infoShown_) infoWebView_->setFrame({12, titleHeight + 12, w - 24, std::max(1.0, webContentHeight())});
        y = infoWebView_->frame().maxY();
    }
    if (imageView_) {
        imageView_->setFrame({0, y, w, kImageHeight});
        y += kImageHeight;
    }
    if (retryButton_) {
        const auto parent = superview();
        // The 45 is three margins of 15: left, middle and right. A parent 320 wide gives buttons
        // of 137.5, at x 15 and 167.5. A listen-again button without a save button keeps this
        // width and takes the left place.
        const double buttonWidth = ((parent ? parent->bounds().width() : w) - 45) * 0.5;
        const double buttonHeight = retryButton_->frame().height();
        const double below = infoWebView_ ? infoWebView_->frame().maxY() + kButtonMargin : y + kButtonMargin;
        double rowY = below;
        // Pinned above the bottom of the screen's content view while that keeps it below the text.
        if (auto content = parentContentView_.lock()) {
            // The content view's lower edge, less a margin, in this view's coordinates. With a
            // content height of 480, this view at its top and no scrolling, that is 465, so a 44
            // point row is pinned at 421. Text that pushes the row to 500 wins, and the row stays
            // at 500.
            const Point bottom = content->convertPointToView({0, content->bounds().height() - kButtonMargin}, this);
            const auto scroller = parent ? std::dynamic_pointer_cast<ScrollView>(parent->superview()) : nullptr;
            const double pinned = bottom.y + (scroller ? scroller->contentOffset().y : 0) - buttonHeight;
            if (pinned >= below) rowY = pinned;
        }
        double x = kButtonMargin;
        if (saveButton_) {
            saveButton_->setFrame({x, rowY, buttonWidth, buttonHeight});
            x += buttonWidth + kButtonMargin;
        }
        retryButton_->setFrame({x, rowY, buttonWidth, buttonHeight});
        y = rowY + kButtonMargin + buttonHeight;
    }
    Rect frame = this->frame();
    frame.size.height = y;
    setFrame(frame);
    // Posts only on a real change. The screen answers by installing the view again, which can lead
    // to another layout; an unchanged height ends that round.
    if (y != before) NotificationCenter::defaultCenter().post(kSearchResultMessageViewFrameDidChangeNotification, this);
}

void SearchResultMessageView::touchesEnded(const std::vector<Touch>& touches) {
    View::touchesEnded(touches);
    // A tap counts only when the message has an action URL and the first touch lies within the web
    // view, which is one point high while the text is closed.
    if (!infoWebView_ || !message_->actionUrlStr() || touches.empty()) return;
    if (!infoWebView_->frame().contains(touches.front().locationInView(*this))) return;
    if (auto listener = delegate()) listener->searchResultMessageViewActionURLNeedsOpening(*this);
}

void SearchResultMessageView::infoButtonPressed() {
    // The delegate hears of the tap even when there is no text to open, as the check for that
    // comes after.
    if (auto listener = delegate()) listener->searchResultMessageViewInfoButtonPressed(*this);
    if (!message_->text() || message_->text()->empty()) return;
    infoShown_ = !infoShown_;
    if (infoShown_) loadText();
    setNeedsLayout();
    // Lays out at once, so the new height and its notification are out before this method returns.
    layoutIfNeeded();
}

void SearchResultMessageView::saveButtonPressed() {
    // Disabled before the delegate is told, so a second tap can't ask for another save; the button
    // then shows its saved title.
    if (saveButton_) saveButton_->setEnabled(false);
    if (auto listener = delegate()) listener->searchResultMessageViewSaveButtonPressed(*this);
}

void SearchResultMessageView::retryButtonPressed() {
    if (auto listener = delegate()) listener->searchResultMessageViewRetryButtonPressed(*this);
}
