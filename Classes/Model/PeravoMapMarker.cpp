/*
 * Holds the text and position of a map marker and builds its pin image from a frame and fetched
 * art. The annotation image methods answer at once with what is at hand: a stock pin when there is
 * no image URL, the bare frame while art is pending, or the finished composite. Asking is also
 * what starts the work: compositedImage goes to the image cache, and the art it yields passes to
 * compositeInBackground, which draws on a shared queue. The results are stored back on the main
 * queue and the delegate is told, so that it can ask again. The image fields have no lock and
 * belong to the main thread.
 */
#include "Classes/Model/PeravoMapMarker.h"

#include "Classes/Model/CLLocation+VQF.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQDMapHooks.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "Classes/ui/UIImage+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/system/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The variable is never read; it exists so that its initialiser registers the class for
// unarchiving by name.
[[maybe_unused]] const bool kPeravoMapMarkerRegistered =
    platform::ArchivableRegistry::registerClass<PeravoMapMarker>(PeravoMapMarker::kClassName);

std::optional<std::string> trimmedMarkerText(const std::optional<std::string>& text) {
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}

} // namespace

std::shared_ptr<PeravoMapMarker> PeravoMapMarker::initWithAttributes(const platform::Dictionary& attributes) {
    // A missing number reads as 0.0, so "lat" of "59.3" without "lon" gives the coordinate {59.3,
    // 0.0}.
    auto number = [&](const char* key) {
        const std::string* value = attributeString(attributes, key);
        return value ? platform::stringDoubleValue(*value) : 0.0;
    };
    return initWithMarkerID(
        attributeText(attributes, "marker_id"), attributeText(attributes, "track_id"), attributeText(attributes, "title"),
        attributeText(attributes, "subtitle"), Coordinate{number("lat"), number("lon")}, attributeText(attributes, "url"),
        attributeText(attributes, "image"), attributeText(attributes, "audio_preview_url"), attributeBool(attributes, "exact"));
}

std::shared_ptr<PeravoMapMarker>
PeravoMapMarker::initWithMarkerID(std::optional<std::string> markerId, std::optional<std::string> trackId,
                                  std::optional<std::string> title, std::optional<std::string> subtitle, Coordinate coordinate,
                                  std::optional<std::string> URLString, std::optional<std::string> imageURLString,
                                  std::optional<std::string> audioPreviewURLString, bool exactLocation) {
    // Blank text becomes absent here, which matters most for the image URL: its mere presence
    // decides later between a stock pin and framed art.
    auto marker = std::make_shared<PeravoMapMarker>();
    marker->markerId_ = trimmedMarkerText(markerId);
    marker->title_ = trimmedMarkerText(title);
    marker->subtitle_ = trimmedMarkerText(subtitle);
    marker->urlStr_ = trimmedMarkerText(URLString);
    marker->imageUrlStr_ = trimmedMarkerText(imageURLString);
    marker->audioPreviewUrlStr_ = trimmedMarkerText(audioPreviewURLString);
    marker->coordinate_ = coordinate;
    marker->isExact_ = exactLocation;
    // The track ID goes through its setter, unlike the fields above, which are trimmed and
    // assigned directly.
    marker->setTrackId(std::move(trackId));
    // Called for its side effect: the first marker creates the shared queue.
    compositingQueue();
    return marker;
}

PeravoMapMarker::~PeravoMapMarker() {
    // Cancels what is still outstanding, as its result would have no marker to go to. A marker
    // that never asked for art has no bookkeeper.
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
    trackId_.reset();
}

std::shared_ptr<platform::DispatchQueue> PeravoMapMarker::compositingQueue() {
    // The pointer is deliberately never deleted, so the queue outlives the destruction of statics
    // at exit. The language guarantees a single initialisation even with concurrent first calls.
    static auto* queue = new std::shared_ptr<platform::DispatchQueue>(
        platform::DispatchQueue::create("com.varnello.varnello.map_pin_compositing"));
    return *queue;
}

// Gives the place of the art inside the frame image. Without a border the art is larger: on a
// phone it spans 10 to 54 instead of 12 to 52. Other idioms get a default rectangle.
platform::Rect PeravoMapMarker::insetImageRectWithBorder(bool border) {
    switch (platform::Device::userInterfaceIdiom()) {
    case platform::UserInterfaceIdiom::Phone: return border ? platform::Rect{12, 12, 40, 40} : platform::Rect{10, 10, 44, 44};
    case platform::UserInterfaceIdiom::Pad: return border ? platform::Rect{24, 24, 80, 80} : platform::Rect{22, 22, 88, 88};
    default: return {};
    }
}

PeravoMapMarker::ImagePtr PeravoMapMarker::placeholderImage() {
    // The frame is chosen by showExact_ when first needed, then returned from the cache without
    // looking at the flag again. The composite is drawn over this same image.
    if (!placeholderImage_)
        placeholderImage_ = platform::Image::imageNamed(showExact_ ? "map-pin-art-border" : "ios7_map-art-border");
    return placeholderImage_;
}

// Made on first use because the cache comes from a hook that may not be set yet. A null result is
// not remembered, so a later call tries again; callers must handle null.
VQDRequestBookkeeper* PeravoMapMarker::imageBookkeeper() {
    if (!imageBookkeeper_) {
        const auto& provider = VQDMapHooks::current().imageCache;
        auto cache = provider ? provider() : nullptr;
        if (!cache) return nullptr;
        imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(cache);
    }
    return imageBookkeeper_.get();
}

// Null means "not available now". Besides returning a finished composite, a call starts the work
// that produces one.
PeravoMapMarker::ImagePtr PeravoMapMarker::compositedImage() {
    if (compositedImage_) return compositedImage_;
    // Art from a server is fetched only from the web.
    if (!imageUrlStr_ || !isWebLinkString(*imageUrlStr_)) return nullptr;
    const auto& provider = VQDMapHooks::current().imageCache;
    auto cache = provider ? provider() : nullptr;
    if (!cache || !imageBookkeeper()) return nullptr;
    // The art at the pin's own pixel size, plus 2.
    const auto width = static_cast<unsigned>(platform::Screen::scale() * insetImageRectWithBorder(true).width() + 2);
    // On a phone at scale 2 the width is 2 * 40 + 2 = 82 pixels; the extra 2 allow for the border
    // that compositeInBackground has cropped off.
    auto made = VQDImageCacheRequest::requestWithURLString(cache, imageUrlStr_, width);
    if (!made) return nullptr;
    auto request = *made;
    // Even art already in the cache is composited in the background, so this call still returns
    // null and the image arrives through the delegate.
    if (auto image = request->image()) {
        compositeInBackground(image);
        return nullptr;
    }
    // The delegate is set before the request is submitted, so even one that completes at once
    // reaches the marker. shared_from_this needs the marker to be owned by a shared_ptr.
    request->setDelegate(std::static_pointer_cast<PeravoMapMarker>(shared_from_this()));
    imageBookkeeper()->submitRequest(request);
    return nullptr;
}

PeravoMapMarker::ImagePtr PeravoMapMarker::compositedImageNoBorder() {
    if (compositedImageNoBorder_) return compositedImageNoBorder_;
    // The result is ignored on purpose: the call starts the one job that makes both the bordered
    // and the borderless image.
    if (imageUrlStr_) compositedImage();
    return nullptr;
}

PeravoMapMarker::ImagePtr PeravoMapMarker::annotationImage() {
    if (!imageUrlStr_) return platform::Image::imageNamed(pinImageName());
    if (auto composite = compositedImage()) return composite;
    // This remains the marker's image for good if the URL is not a web link, since no fetch is
    // then started.
    return placeholderImage();
}

PeravoMapMarker::ImagePtr PeravoMapMarker::annotationImageNoBorder() {
    if (!imageUrlStr_) return platform::Image::imageNamed(pinImageName());
    if (auto composite = compositedImageNoBorder()) return composite;
    return placeholderImage();
}

platform::Size PeravoMapMarker::largestAnnotationImageSize() const {
    platform::Size largest;
    // Both candidates are measured whatever showExact_ says, so the size covers either look. Width
    // and height are maximised separately: 40 by 60 and 50 by 30 give 50 by 60.
    const auto names = imageUrlStr_ ? std::array<const char*, 2>{"map-pin-art-border", "ios7_map-art-border"}
                                    : std::array<const char*, 2>{"vq-map-pin", "vq-map-dot"};
    for (const char* name : names)
        if (auto image = platform::Image::imageNamed(name))
            largest = {std::max(largest.width, image->size().width), std::max(largest.height, image->size().height)};
    return largest;
}

// Markers with the same art share an identifier, as do those with the same stock pin, so a reused
// view already fits the image.
std::string PeravoMapMarker::annotationReuseIdentifier() const { return imageUrlStr_ ? *imageUrlStr_ : pinImageName(); }

void PeravoMapMarker::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    if (auto image = request.image()) compositeInBackground(image);
    // Done even when no image came, so a failed request does not stay listed as pending. The
    // composite is then still unset, and the next compositedImage call tries again.
    if (imageBookkeeper_) imageBookkeeper_->markAsFinished(request.shared_from_this());
}

void PeravoMapMarker::compositeInBackground(ImagePtr art) {
    // The frame is read here, on the main thread, so the queue never touches the marker.
    ImagePtr frame = placeholderImage();
    const platform::Rect withBorder = insetImageRectWithBorder(true);
    const platform::Rect withoutBorder = insetImageRectWithBorder(false);
    // A weak reference keeps a queued job from prolonging the marker's life; if the marker is gone
    // by the end, the images are dropped.
    std::weak_ptr<PeravoMapMarker> weak = std::static_pointer_cast<PeravoMapMarker>(shared_from_this());
    compositingQueue()->async([weak, art, frame, withBorder, withoutBorder] {
        // The art is cropped once and the square serves both composites.
        ImagePtr square = croppedSquareImageRemovingPixelBorderThickness(art, 1);
        ImagePtr bordered = compositeOverWithImage(frame, square, withBorder);
        ImagePtr borderless = compositeOverWithImage(frame, square, withoutBorder);
        // Back to the main queue, because the getters read these fields there without a lock.
        platform::DispatchQueue::main()->async([weak, bordered, borderless] {
            auto self = weak.lock();
            if (!self) return;
            // Both images are stored before the delegate is called, so a delegate that asks for
            // either one in its callback gets the new composite.
            self->compositedImage_ = bordered;
            self->compositedImageNoBorder_ = borderless;
            if (auto delegate = self->delegate()) delegate->peravoMapMarkerUpdatedAnnotationImage(*self);
        });
    });
}

std::string PeravoMapMarker::description() const {
    char head[96];
    std::snprintf(head, sizeof head, "<PeravoMapMarker: %p>", static_cast<const void*>(this));
    std::string out = head;
    auto line = [&](const char* name, const std::optional<std::string>& value) {
        // An absent value prints as (null), which tells it apart from an empty one.
        out += std::string("\n    ") + name + ": " + value.value_or("(null)");
    };
    line("markerId", markerId_);
    line("title", title_);
    line("subtitle", subtitle_);
    line("urlStr", urlStr_);
    line("imageUrlStr", imageUrlStr_);
    line("audioPreviewUrlStr", audioPreviewUrlStr_);
    line("trackId", trackId_);
    char place[96];
    // With six decimals, 59.3 and 18 print as "59.300000, 18.000000"; snprintf cuts longer text to
    // fit the buffer.
    std::snprintf(place, sizeof place, "\n    coordinate: %f, %f", coordinate_.latitude, coordinate_.longitude);
    out += place;
    out += std::string("\n    exact: ") + (isExact_ ? "YES" : "NO");
    out += std::string("\n    showExact: ") + (showExact_ ? "YES" : "NO");
    return out;
}

// The images and showExact_ are not archived, so a restored marker composites its art afresh from
// the URL. The keys must match those in initWithCoder.
void PeravoMapMarker::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(title_, "title");
    coder.encodeString(subtitle_, "subtitle");
    coder.encodeString(markerId_, "markerId");
    coder.encodeString(urlStr_, "urlStr");
    coder.encodeString(audioPreviewUrlStr_, "audioPreviewUrlStr");
    coder.encodeString(imageUrlStr_, "imageUrlStr");
    coder.encodeString(trackId_, "trackId");
    coder.encodeDouble(coordinate_.latitude, "coordLat");
    coder.encodeDouble(coordinate_.longitude, "coordLon");
    coder.encodeBool(isExact_, "exact");
}

void PeravoMapMarker::initWithCoder(platform::KeyedUnarchiver& coder) {
    title_ = coder.decodeString("title");
    subtitle_ = coder.decodeString("subtitle");
    markerId_ = coder.decodeString("markerId");
    urlStr_ = coder.decodeString("urlStr");
    audioPreviewUrlStr_ = coder.decodeString("audioPreviewUrlStr");
    imageUrlStr_ = coder.decodeString("imageUrlStr");
    // Assigned directly, without the setter that initWithMarkerID uses.
    trackId_ = coder.decodeString("trackId");
    coordinate_ = {coder.decodeDouble("coordLat"), coder.decodeDouble("coordLon")};
    isExact_ = coder.decodeBool("exact");
    compositingQueue();
}
