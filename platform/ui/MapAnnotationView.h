#pragma once

#include "platform/ui/MapAnnotation.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class CachedImageSurface;

class Image;

// The picture of one annotation on a map: its image centred on the annotation's point, and,
// while selected with a callout, a bubble above it with the title, subtitle and two accessories.
class MapAnnotationView : public View {
public:
    MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::optional<std::string> reuseIdentifier);
    std::string className() const override { return "MKAnnotationView"; }

    const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<const Image>& image() const { return image_; }
    // The view takes the image's size.
    virtual void setImage(std::shared_ptr<const Image> image);
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool value) { canShowCallout_ = value; }
    const ViewPtr& leftCalloutAccessoryView() const { return left_; }
    void setLeftCalloutAccessoryView(ViewPtr view) { left_ = std::move(view); }
    const ViewPtr& rightCalloutAccessoryView() const { return right_; }
    void setRightCalloutAccessoryView(ViewPtr view) { right_ = std::move(view); }
    bool isSelected() const { return selected_; }
    // Shows or hides the callout bubble (a subview above the view's top edge).
    void setSelected(bool selected);
    // The bubble while shown, else none.
    const ViewPtr& calloutView() const { return callout_; }

    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    std::shared_ptr<MapAnnotation> annotation_;
    std::optional<std::string> reuseIdentifier_;
    std::shared_ptr<const Image> image_;
    // The image's pixels as cairo takes them, converted once rather than at every draw.
    mutable std::shared_ptr<CachedImageSurface> surface_;
    bool canShowCallout_ = false;
    bool selected_ = false;
    ViewPtr left_;
    ViewPtr right_;
    ViewPtr callout_;
};

} // namespace platform
