/*
 * Builds markers from an element's text attributes or from ready values; the first way converts
 * its texts and passes them to the second, which alone fills the fields.
 */
#include "Classes/map/PeravoMapMarker.h"

#include "Classes/Model/PeravoAttributes.h"

std::shared_ptr<PeravoMapMarker> PeravoMapMarker::initWithAttributes(const platform::Dictionary& attributes) {
    auto number = [&](const char* key) {
        // A missing attribute counts as 0, so an element without lat and lon lands at 0, 0 and
        // can't be told from a marker really placed there.
        auto value = attributeText(attributes, key);
        return value ? platform::stringDoubleValue(*value) : 0.0;
    };
    auto exact = attributeText(attributes, "exact");
    // Arguments go by position and neighbouring texts share one type, so a swapped pair would
    // still compile: the image comes before the audio preview here, while the class declares those
    // fields the other way round.
    return initWithMarkerID(attributeText(attributes, "marker_id"), attributeText(attributes, "track_id"),
                            attributeText(attributes, "title"), attributeText(attributes, "subtitle"),
                            Coordinate{number("lat"), number("lon")}, attributeText(attributes, "url"),
                            attributeText(attributes, "image"), attributeText(attributes, "audio_preview_url"),
                            exact && platform::stringBoolValue(*exact));
}

std::shared_ptr<PeravoMapMarker>
PeravoMapMarker::initWithMarkerID(std::optional<std::string> markerId, std::optional<std::string> trackId,
                                  std::optional<std::string> title, std::optional<std::string> subtitle, Coordinate coordinate,
                                  std::optional<std::string> URLString, std::optional<std::string> imageURLString,
                                  std::optional<std::string> audioPreviewURLString, bool exactLocation) {
    auto marker = std::make_shared<PeravoMapMarker>();
    marker->markerId_ = std::move(markerId);
    marker->trackId_ = std::move(trackId);
    marker->title_ = std::move(title);
    marker->subtitle_ = std::move(subtitle);
    marker->coordinate_ = coordinate;
    marker->urlStr_ = std::move(URLString);
    marker->imageUrlStr_ = std::move(imageURLString);
    marker->audioPreviewUrlStr_ = std::move(audioPreviewURLString);
    marker->isExact_ = exactLocation;
    return marker;
}
