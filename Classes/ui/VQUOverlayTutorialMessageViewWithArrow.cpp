/*
 * Places a tinted arrow beside a target point and a message label at the arrow's other end. The
 * setters only store a value and ask for layout; layoutSubviews does the work in a fixed order:
 * correct the alignment, place the arrow, measure the text, then place the label against the arrow
 * and shift it to keep a margin from the window's edges. The label's background serves as the
 * message box, and its colour also tints the arrow.
 */
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageDrawing.h"
#include "platform/ui/Window.h"

#include <cairo.h>

using namespace platform;

namespace {

// One source shared by all these views; a function-local static is built on first use, whatever
// the order of static initialisation.
VQUOverlayTutorialMessageViewWithArrow::WindowViewSource& windowViewSource() {
    static VQUOverlayTutorialMessageViewWithArrow::WindowViewSource source;
    return source;
}

ViewPtr currentWindowView() {
    // An installed source has the last word: if it answers null, the key window is not tried.
    if (windowViewSource()) return windowViewSource()();
    return Window::keyWindow();
}

std::shared_ptr<const Image> arrowImage(long direction) {
    switch (direction) {
    case 0: return Image::imageNamed("ic_arrow_head_top");
    case 1: return Image::imageNamed("ic_arrow_head_left");
    case 2: return Image::imageNamed("ic_arrow_head_bottom");
    case 3: return Image::imageNamed("ic_arrow_head_right");
    default: return nullptr;
    }
}

} // namespace

void VQUOverlayTutorialMessageViewWithArrow::setWindowViewSource(WindowViewSource source) {
    windowViewSource() = std::move(source);
}

void VQUOverlayTutorialMessageViewWithArrow::ArrowImageView::drawRect(cairo_t* cr, const Rect& rect) {
    const auto& image = currentImage();
    ColorPtr tint = tintColor();
    if (!image || image->pixelWidth() == 0 || !tint) return;
    // The image's shape, stretched over the bounds, filled with the tint.
    cairo_surface_t* surface = createImageSurface(*image);
    cairo_save(cr);
    // Maps image pixels to the bounds: an image 20 pixels wide in 10-point bounds is scaled by
    // 0.5.
    cairo_scale(cr, bounds().width() / image->pixelWidth(), bounds().height() / image->pixelHeight());
    Color::RGBA c = tint->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    // Only the image's alpha counts here; its own colours are replaced by the tint.
    cairo_mask_surface(cr, surface, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

std::shared_ptr<VQUOverlayTutorialMessageViewWithArrow> VQUOverlayTutorialMessageViewWithArrow::create(Rect frame) {
    auto view = std::make_shared<VQUOverlayTutorialMessageViewWithArrow>(Private{}, frame);
    view->addSubview(view->arrowImgView_);
    view->addSubview(view->messageText_);
    return view;
}

VQUOverlayTutorialMessageViewWithArrow::VQUOverlayTutorialMessageViewWithArrow(Private, Rect frame) : View(frame) {
    // Up and down arrows measure against the window view found here, at creation; left and right
    // arrows look it up anew at each layout.
    windowView_ = currentWindowView();
    arrowImgView_ = std::make_shared<ArrowImageView>();
    messageText_ = std::make_shared<MessageLabel>();
    messageText_->setTextAlignment(TextAlignment::Center);
    messageText_->setNumberOfLines(0);
    attachToLabel();
}

VQUOverlayTutorialMessageViewWithArrow::~VQUOverlayTutorialMessageViewWithArrow() {
    // Both handlers capture this, and the label is shared, so it may outlive the view. Clearing
    // them keeps a later colour or text change from calling into a destroyed object.
    messageText_->backgroundColorDidChange = nullptr;
    messageText_->setTextDidChangeHandler({});
}

void VQUOverlayTutorialMessageViewWithArrow::attachToLabel() {
    // A new box colour recolours the arrow at once; new text needs a new layout.
    messageText_->backgroundColorDidChange = [this] { arrowImgView_->setTintColor(messageText_->backgroundColor()); };
    messageText_->setTextDidChangeHandler([this] { setNeedsLayout(); });
}

void VQUOverlayTutorialMessageViewWithArrow::setArrowDirection(long direction) {
    if (direction == arrowDirection_) return;
    arrowDirection_ = direction;
    setNeedsLayout();
}

void VQUOverlayTutorialMessageViewWithArrow::setArrowPointsTo(Point point) {
    if (point == arrowPointsTo_) return;
    arrowPointsTo_ = point;
    setNeedsLayout();
}

void VQUOverlayTutorialMessageViewWithArrow::setArrowLength(double length) {
    if (length == arrowLength_) return;
    arrowLength_ = length;
    setNeedsLayout();
}

void VQUOverlayTutorialMessageViewWithArrow::setMessageTextOffsetFromArrow(double offset) {
    if (offset == offset_) return;
    offset_ = offset;
    setNeedsLayout();
}

void VQUOverlayTutorialMessageViewWithArrow::setIgnoreScreenPadding(bool ignore) {
    if (ignore == ignoreScreenPadding_) return;
    ignoreScreenPadding_ = ignore;
    setNeedsLayout();
}

// Overwrites the stored alignment, so turning the arrow back does not restore it: AlignBottom
// under an Up arrow becomes AlignLeft, and with a Left arrow after that AlignTop. AlignCentre
// suits both axes and stays.
void VQUOverlayTutorialMessageViewWithArrow::verifyArrowMessageBoxAlignmentValues() {
    const bool vertical = arrowDirection_ == Up || arrowDirection_ == Down;
    const bool horizontal = arrowDirection_ == Left || arrowDirection_ == Right;
    if (vertical && (alignment_ == AlignTop || alignment_ == AlignBottom)) alignment_ = AlignLeft;
    if (horizontal && (alignment_ == AlignLeft || alignment_ == AlignRight)) alignment_ = AlignTop;
}

void VQUOverlayTutorialMessageViewWithArrow::layoutSubviews() {
    verifyArrowMessageBoxAlignmentValues();
    // The image comes first because its size sets the arrow's thickness below.
    arrowImgView_->setImage(arrowImage(arrowDirection_));
    arrowImgView_->setTintColor(messageText_->backgroundColor());
    const Size image = imageSize(arrowImgView_->image().get());
    const Point P = arrowPointsTo_;
    const double L = arrowLength_;
    Rect arrow;
    // The arrow starts 1 point away from the target, is L long and keeps the image's natural size
    // across. For Up with P = (100, 200), L = 40 and a 12-point wide image the frame is {94, 201,
    // 12, 40}; Down gives y = 159.
    switch (arrowDirection_) {
    case Up: arrow = {P.x - image.width / 2, P.y + 1, image.width, L}; break;
    case Down: arrow = {P.x - image.width / 2, P.y - 1 - L, image.width, L}; break;
    case Left: arrow = {P.x + 1, P.y - image.height / 2, L, image.height}; break;
    case Right: arrow = {P.x - 1 - L, P.y - image.height / 2, L, image.height}; break;
    default: break;
    }
    arrowImgView_->setFrame(arrow);

    double x = 0, y = 0, bw = 0, th = 0;
    if (arrowDirection_ == Up || arrowDirection_ == Down) {
        ViewPtr window = windowView_.lock();
        const double W = window ? window->bounds().width() : 0;
        // 40 is the 15-point margin on both sides plus the 10 points added to the box width below,
        // so text of full width just fits between the margins.
        const Size text = messageText_->sizeThatFits({W - 40, 0});
        bw = text.width + 10;
        th = text.height;
        const double c = arrow.midX();
        switch (alignment_) {
        // The box begins half a point before the arrow's centre line and runs to the right;
        // AlignRight mirrors this.
        case AlignLeft: x = c - 0.5; break;
        case AlignRight: x = c + 0.5 - bw; break;
        case AlignCentre: x = c - bw / 2; break;
        default: x = c; break;
        }
        x += offset_;
        if (!ignoreScreenPadding_ && x <= 15) x = 15;
        // Runs last, so the right margin wins over the left one and over the offset, and
        // ignoreScreenPadding_ does not switch it off. With W = 320, bw = 120 and x = 250, the box
        // would end at 370, past 305, so x becomes 185.
        if (x + bw > W - 15) x = W - 15 - bw;
        y = arrowDirection_ == Up ? arrow.y() + arrow.height() : arrow.y() - th;
    } else if (arrowDirection_ == Left || arrowDirection_ == Right) {
        ViewPtr window = currentWindowView();
        const double W = window ? window->bounds().width() : 0, H = window ? window->bounds().height() : 0;
        // The room between the arrow's far end and the window's edge, less the 15-point margin and
        // the box's 10 extra points. A Right arrow at x = 200 leaves 175 for text, so the box is
        // at most 185 wide and starts no further left than 15.
        const double space = arrowDirection_ == Right ? arrow.x() - 25 : W - arrow.x() - L - 25;
        const Size text = messageText_->sizeThatFits({space, 0});
        bw = text.width + 10;
        th = text.height;
        x = arrowDirection_ == Left ? arrow.x() + L : arrow.x() - bw;
        const double c = arrow.midY();
        switch (alignment_) {
        case AlignTop: y = c - 0.5; break;
        case AlignBottom: y = c + 0.5 - th; break;
        case AlignCentre: y = c - th / 2; break;
        default: y = c; break;
        }
        y += offset_;
        // The vertical limits hold whatever ignoreScreenPadding_ says. The bottom one comes
        // second, so a box too tall for the window keeps its bottom margin and runs over the top
        // one.
        y = std::max(y, 15.0);
        if (y + th > H - 15) y = H - 15 - th;
    }
    messageText_->setFrame({x, y, bw, th});
}

void VQUOverlayTutorialMessageViewWithArrow::applyTutorialLook() {
    messageText_->setTextColor(VQUIAppearanceFactory::tutorialTextColor());
    messageText_->setFont(VQUIAppearanceFactory::homePageTutorialTextFont());
    // Recolours the arrow too, through the handler set in attachToLabel.
    messageText_->setBackgroundColor(VQUIAppearanceFactory::tutorialTextBackgroundColor());
}
