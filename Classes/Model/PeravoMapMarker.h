#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoMapMarkerDelegate.h"
#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MapAnnotation.h"

#include <memory>
#include <optional>
#include <string>

class VQDRequestBookkeeper;
namespace platform {
class DispatchQueue;
class Image;
} // namespace platform

// A marker of the music map: one identified song where it was identified, an item of the
// catalogue (type 17) and an annotation the map draws. It prepares its own pin: the cover art
// fetched at the pin's pixel size and composited into a frame off the main thread.
// Made on any thread; used on the main thread.
class PeravoMapMarker : public PeravoItem, public platform::MapAnnotation, public VQDImageCacheRequestDelegate {
public:
    static constexpr const char* kClassName = "PeravoMapMarker";
    using Coordinate = platform::LocationCoordinate2D;
    using ImagePtr = std::shared_ptr<const platform::Image>;

    PeravoMapMarker() = default;
    ~PeravoMapMarker() override;

    // From a "map_marker" element; reads no children.
    static std::shared_ptr<PeravoMapMarker> initWithAttributes(const platform::Dictionary& attributes);
    // Every text but the track id is trimmed, and empty after trimming is absent.
    static std::shared_ptr<PeravoMapMarker>
    initWithMarkerID(std::optional<std::string> markerId, std::optional<std::string> trackId, std::optional<std::string> title,
                     std::optional<std::string> subtitle, Coordinate coordinate, std::optional<std::string> URLString,
                     std::optional<std::string> imageURLString, std::optional<std::string> audioPreviewURLString,
                     bool exactLocation);

    // As a catalogue item the marker is known by its marker id.
    std::optional<std::string> itemId() const override { return markerId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeMapMarker; }
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override { return std::string(); }
    const std::optional<std::string>& originalTrackId() const { return trackId_; }

    const std::optional<std::string>& markerId() const { return markerId_; }
    std::optional<std::string> title() const override { return title_; }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    platform::LocationCoordinate2D coordinate() const override { return coordinate_; }
    const std::optional<std::string>& urlStr() const { return urlStr_; }
    const std::optional<std::string>& imageUrlStr() const { return imageUrlStr_; }
    const std::optional<std::string>& audioPreviewUrlStr() const { return audioPreviewUrlStr_; }
    void setAudioPreviewUrlStr(std::optional<std::string> v) { audioPreviewUrlStr_ = std::move(v); }
    const std::optional<std::string>& trackId() const { return trackId_; }
    void setTrackId(std::optional<std::string> v) { trackId_ = std::move(v); }
    bool isExact() const { return isExact_; }
    bool showExact() const { return showExact_; }
    void setShowExact(bool v) { showExact_ = v; }
    std::shared_ptr<PeravoMapMarkerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PeravoMapMarkerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Main thread from here on.
    // The frame, fixed at its first read by showExact at that moment.
    ImagePtr placeholderImage();
    // The composite, else (starting the art fetch) nothing.
    ImagePtr compositedImage();
    ImagePtr compositedImageNoBorder();
    void setCompositedImage(ImagePtr image) { compositedImage_ = std::move(image); }
    void setCompositedImageNoBorder(ImagePtr image) { compositedImageNoBorder_ = std::move(image); }
    // With art: the composite, else the placeholder; without: the pin or dot by showExact.
    ImagePtr annotationImage();
    ImagePtr annotationImageNoBorder();
    // The largest size the annotation image may take, exact or not, before its view is made.
    platform::Size largestAnnotationImageSize() const;
    // Markers with the same art share views.
    std::string annotationReuseIdentifier() const;
    // Where the art sits in the frame, by the device's idiom (empty on others).
    static platform::Rect insetImageRectWithBorder(bool border);
    // Outstanding art requests (over the installed image cache; none without one).
    VQDRequestBookkeeper* imageBookkeeper();

    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;
    std::string description() const;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The one low-priority queue every marker composites on.
    static std::shared_ptr<platform::DispatchQueue> compositingQueue();

private:
    void compositeInBackground(ImagePtr art);
    std::string pinImageName() const { return showExact_ ? "vq-map-pin" : "vq-map-dot"; }

    std::optional<std::string> markerId_;
    std::optional<std::string> trackId_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> urlStr_;
    std::optional<std::string> audioPreviewUrlStr_;
    std::optional<std::string> imageUrlStr_;
    Coordinate coordinate_;
    bool isExact_ = false;
    bool showExact_ = false;
    std::weak_ptr<PeravoMapMarkerDelegate> delegate_;
    ImagePtr placeholderImage_;
    ImagePtr compositedImage_;
    ImagePtr compositedImageNoBorder_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
};
