/*
 * Supplies the common base of the dark rows: a main image with a spinner, an optional disclosure
 * arrow, image loading and a layout that runs when the size changes. Setup has two stages, the
 * constructor and then initialize, since the subviews are made by a virtual method. An image
 * request shows the default picture first, and the completion call replaces it. A bookkeeper
 * tracks the requests so that they can be cancelled when the row is reused or destroyed. The three
 * list rows for showing all, loading more and waiting are also built here.
 */
#include "Classes/pages/VQUDarkTableCell.h"

#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"

#include <cmath>

using namespace platform;

namespace {

// Null when no provider is set; the provider is asked anew at each call.
std::shared_ptr<VQDImageCache> darkCellImageCache() {
    const auto& provider = VQUInfoScreenHooks::current().imageCache;
    return provider ? provider() : nullptr;
}

// Builds a row with one centred white text, used for both the "load more" and the "loading" row;
// only the latter loses its selection style.
std::shared_ptr<VQUDarkTableCell> darkCellTextRow(const char* identifier, const std::string& text, bool selectable) {
    auto row = VQUDarkTableCell::create<VQUDarkTableCell>(TableViewCellStyle::Default, identifier);
    const auto& label = row->textLabel();
    label->setText(text);
    label->setFont(Font::boldSystemFontOfSize(15));
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clearColor());
    if (!selectable) row->setSelectionStyle(TableViewCellSelectionStyle::None);
    return row;
}

} // namespace

// The level runs from 0 to 255: grey(204) gives 204 / 255 = 0.8 for red, green and blue.
ColorPtr VQUDarkTableCell::grey(double level, double alpha) {
    return Color::colorWithRed(level / 255, level / 255, level / 255, alpha);
}

VQUDarkTableCell::VQUDarkTableCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(VQUDarkTableCell::grey(34));
    // Decided once, at construction: a row made without a cache never gets a bookkeeper and shows
    // its default image. The other methods therefore test the pointer before use.
    if (auto cache = darkCellImageCache()) imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(cache);
}

VQUDarkTableCell::~VQUDarkTableCell() {
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
}

// Kept out of the constructor because a virtual call made there would not reach a subclass's
// setupSubviews. It has to run before the image methods, which use the views without a null test.
void VQUDarkTableCell::initialize() {
    setup();
    setupSubviews();
    setNeedsSubviewLayout();
}

std::shared_ptr<ScalableImage> VQUDarkTableCell::defaultImage() const {
    static const std::shared_ptr<ScalableImage> image =
        ScalableImage::initWithCGImage(Image::imageNamed("ios7_no-album-art-cardalbum"));
    return image;
}

void VQUDarkTableCell::setupSubviews() {
    mainImageView_ = std::make_shared<ImageView>();
    // Hidden until setCellImage is given a picture.
    mainImageView_->setHidden(true);
    contentView()->insertSubview(mainImageView_, 1);
    // Nothing else shows that an image is on its way: a small white spinner over the image.
    imageViewProgress_ = std::make_shared<VQUBusyStateView::Spinner>();
    imageViewProgress_->setHidden(true);
    contentView()->addSubview(imageViewProgress_);
}

// Made on first demand, so calling this getter adds a view to the row. The new arrow takes over
// the hidden and editing states set before it existed.
std::shared_ptr<ImageView> VQUDarkTableCell::disclosureImageView() {
    if (!disclosureImageView_) {
        disclosureImageView_ = std::make_shared<ImageView>(Image::imageNamed("disclosureDefault"));
        disclosureImageView_->setHidden(wasDisclosureHidden_ || isEditingRow_);
        contentView()->addSubview(disclosureImageView_);
    }
    return disclosureImageView_;
}

void VQUDarkTableCell::setIsDisclosureImageHidden(bool hidden) {
    // An unchanged state is skipped, except when the arrow should show but has not been made yet.
    if (hidden == wasDisclosureHidden_ && (disclosureImageView_ || hidden)) return;
    wasDisclosureHidden_ = hidden;
    disclosureImageView()->setHidden(hidden || isEditingRow_);
    doSubviewLayout();
}

void VQUDarkTableCell::setEditing(bool editing, bool) {
    isEditingRow_ = editing;
    // Editing hides the arrow without changing wasDisclosureHidden_, so leaving the editing mode
    // brings back the earlier state.
    if (disclosureImageView_) disclosureImageView_->setHidden(editing || wasDisclosureHidden_);
    if (editing && backgroundView()) {
        // Only the left edge is moved to 0; the size and vertical place stay as they were.
        Rect frame = backgroundView()->frame();
        backgroundView()->setFrame({0, frame.y(), frame.width(), frame.height()});
    }
}

// A null image clears the picture and hides the view, so no empty frame is left showing.
void VQUDarkTableCell::setCellImage(std::shared_ptr<const Image> image) {
    shownImage_ = image ? ScalableImage::initWithCGImage(image) : nullptr;
    mainImageView_->setImage(image);
    mainImageView_->setHidden(!image);
}

void VQUDarkTableCell::setCellImageToDefault() {
    auto image = defaultImage();
    setCellImage(image ? image->CGImage() : nullptr);
    // setCellImage has just wrapped the picture in a new object; this puts the default's own
    // object back, so cellImage() returns the one that defaultImage() gave.
    shownImage_ = image;
}

std::shared_ptr<ScalableImage> VQUDarkTableCell::cellImage() const { return shownImage_; }

void VQUDarkTableCell::startImageProgress() {
    imageViewProgress_->startAnimating();
    imageViewProgress_->setHidden(false);
}

void VQUDarkTableCell::stopImageProgress() {
    imageViewProgress_->stopAnimating();
    imageViewProgress_->setHidden(true);
}

// Shows an image the request already has at once; otherwise shows the default and submits the
// request. A missing or non-web address, a missing cache or a request that cannot be made ends
// with the default image.
void VQUDarkTableCell::requestImage() {
    sequenceChecker_.checkCalledOnValidSequence();
    const auto url = imageRequestURLString();
    auto cache = darkCellImageCache();
    // Row images come from the servers' addresses only, never from files or other schemes.
    const bool web = url && (url->rfind("http://", 0) == 0 || url->rfind("https://", 0) == 0);
    if (!web || !cache || !imageBookkeeper_) return setCellImageToDefault();
    auto made = VQDImageCacheRequest::requestWithURLString(cache, url, imageWidth());
    if (!made) return setCellImageToDefault();
    auto request = *made;
    if (auto image = request->image()) return setCellImage(image);
    // Requests for an earlier address are dropped first, so that their pictures are not awaited
    // along with the new one.
    imageBookkeeper_->cancelAll();
    stopImageProgress();
    setCellImageToDefault();
    if (supportsImageProgress()) {
        startImageProgress();
        // Gives the spinner its frame now, without waiting for the next layout pass.
        doSubviewLayout();
    }
    // Needs the row to be owned by a shared_ptr, as rows made by create are handed out.
    auto self = std::static_pointer_cast<VQUDarkTableCell>(shared_from_this());
    // The pointer shares ownership with the row but points at its delegate part. It is set before
    // the request is submitted, so the completion has a receiver.
    request->setDelegate(std::shared_ptr<VQDImageCacheRequestDelegate>(self, this));
    imageBookkeeper_->submitRequest(request);
}

void VQUDarkTableCell::cancelImageRequests() {
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
}

// Ends the wait in both cases: the spinner stops, and a request without an image leaves the
// default picture.
void VQUDarkTableCell::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    stopImageProgress();
    if (auto image = request.image())
        setCellImage(image);
    else
        setCellImageToDefault();
    if (imageBookkeeper_) imageBookkeeper_->markAsFinished(request.shared_from_this());
}

void VQUDarkTableCell::setNeedsSubviewLayout() {
    // Clearing the remembered size makes layoutSubviews call doSubviewLayout even if the row keeps
    // its size.
    lastLaidOutSize_ = {};
    setNeedsLayout();
}

// The image takes a square at the left as high as the row, with the spinner centred in it. At a
// height of 61 the spinner's offset is floor(41 / 2) = 20. Subclasses call this first and then
// move what they need elsewhere.
void VQUDarkTableCell::doSubviewLayout() {
    const Rect content = contentView()->bounds();
    const double h = content.height();
    mainImageView_->setFrame({0, 0, h, h});
    imageViewProgress_->setFrame({std::floor((h - 20) / 2), std::floor((h - 20) / 2), 20, 20});
    if (disclosureImageView_) {
        // An arrow without a picture gets an empty frame.
        const Size size = disclosureImageView_->image() ? disclosureImageView_->image()->size() : Size{};
        disclosureImageView_->setFrame(
            {content.width() - size.width - kDisclosureRightMargin, std::floor((h - size.height) / 2), size.width, size.height});
        // The flexible left margin keeps the arrow at the right edge when the content view changes
        // width between layouts.
        disclosureImageView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin |
                                                  AutoresizingFlexibleBottomMargin);
    }
}

void VQUDarkTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Size size = contentView()->bounds().size;
    // Repeated passes at one size do no work; after a change of content alone, call
    // setNeedsSubviewLayout.
    if (size == lastLaidOutSize_) return;
    lastLaidOutSize_ = size;
    doSubviewLayout();
}

void VQUDarkTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A request from the row's former use must not fill in a picture for its next item. The old
    // picture itself is not cleared here.
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
    stopImageProgress();
}

// A reusable row from the table comes first; otherwise one of the three special rows is built. Any
// other identifier gives null, and the caller has to make the row itself.
TableViewCellPtr VQUDarkTableCell::reusableTableCellWithIdentifier(const std::string& identifier, TableView& table) {
    if (auto cell = table.dequeueReusableCellWithIdentifier(identifier)) return cell;
    if (identifier == kShowMoreCellIdentifier) return showMoreTableCell();
    if (identifier == kLoadMoreCellIdentifier) return loadMoreTableCell();
    if (identifier == kLoadingCellIdentifier) return loadingTableCell();
    return nullptr;
}

std::shared_ptr<VQUDarkTableCell> VQUDarkTableCell::showMoreTableCell() {
    auto row = create<VQUDarkTableCell>(TableViewCellStyle::Default, kShowMoreCellIdentifier);
    row->setBackgroundColor(VQUDarkTableCell::grey(38, 0.8));
    auto label = std::make_shared<Label>();
    const std::string text = VQULocalizedString::cardItemsViewAll();
    label->setText(text);
    label->setAccessibilityLabel(text);
    label->setTextColor(VQUDarkTableCell::grey(204));
    label->setFont(Font::fontWithName("HelveticaNeue-Light", 17));
    label->setBackgroundColor(Color::clearColor());
    const Size fitted = label->sizeThatFits({1000, 100});
    // Centres the text in a height of 43: a label 20 high starts at 11.5.
    label->setFrame({11, (43 - fitted.height) / 2, fitted.width, fitted.height});
    row->contentView()->addSubview(label);
    // The line along the top, inset 9 points on both sides.
    auto separatorContainer = std::make_shared<View>(Rect{9, 0, std::max(0.0, row->bounds().width() - 18), 1});
    separatorContainer->setAutoresizingMask(AutoresizingFlexibleWidth);
    // The line below is drawn 1000 long and cut to the container, which widens with the row, so
    // its path need not be rebuilt.
    separatorContainer->setClipsToBounds(true);
    auto line = std::make_shared<ShapeLayer>();
    BezierPath path;
    path.moveTo({0, 0});
    path.addLineTo({1000, 0});
    line->setPath(path);
    line->setLineWidth(1);
    line->setStrokeColor(VQUDarkTableCell::grey(64));
    separatorContainer->addSublayer(line);
    row->contentView()->addSubview(separatorContainer);
    auto selected = std::make_shared<View>(row->bounds());
    selected->setBackgroundColor(VQUDarkTableCell::grey(64));
    row->setSelectedBackgroundView(selected);
    return row;
}

std::shared_ptr<VQUDarkTableCell> VQUDarkTableCell::loadMoreTableCell() {
    return darkCellTextRow(kLoadMoreCellIdentifier, VQULocalizedString::generalMoreLabelStringKey(), true);
}

std::shared_ptr<VQUDarkTableCell> VQUDarkTableCell::loadingTableCell() {
    return darkCellTextRow(kLoadingCellIdentifier, VQULocalizedString::generalBusyLoadingLabelStringKey(), false);
}
