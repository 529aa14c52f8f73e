/*
 * Builds the immutable genre filters and hands out one shared filter for "all".
 */
#include "Classes/map/VQDMapFilter.h"

#include "Classes/ui/VQULocalizedString.h"

VQDMapFilter::VQDMapFilter(std::string name, std::string localizedName, std::optional<std::string> imageURLString)
    : name_(std::move(name)), localizedName_(std::move(localizedName)), imageURLString_(std::move(imageURLString)) {}

std::shared_ptr<VQDMapFilter> VQDMapFilter::mapFilterWithName(std::string name, std::string localizedName,
                                                              std::optional<std::string> imageURLString) {
    return std::make_shared<VQDMapFilter>(std::move(name), std::move(localizedName), std::move(imageURLString));
}

// The label is looked up on the first call and kept, and later calls return the same pointer.
std::shared_ptr<VQDMapFilter> VQDMapFilter::allFilter() {
    // Never destroyed: lists may hold it while the program ends.
    static auto* all = new std::shared_ptr<VQDMapFilter>(
        mapFilterWithName("all", VQULocalizedString::localizedStringForKey("mapFilterNameAllStringKey")));
    return *all;
}

// A filter rock labelled Rock with no image reads "VQDMapFilter rock: Rock" inside angle brackets;
// an image address would follow after a comma.
std::string VQDMapFilter::description() const {
    return "<VQDMapFilter " + name_ + ": " + localizedName_ + (imageURLString_ ? ", " + *imageURLString_ : "") + ">";
}
