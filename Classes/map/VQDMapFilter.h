#pragma once

#include <memory>
#include <optional>
#include <string>

// A genre filter of the world map: the name sent with marker requests and the label shown.
// Never changes, so a copy is the same object.
class VQDMapFilter {
public:
    VQDMapFilter(std::string name, std::string localizedName, std::optional<std::string> imageURLString);
    static std::shared_ptr<VQDMapFilter> mapFilterWithName(std::string name, std::string localizedName,
                                                           std::optional<std::string> imageURLString = std::nullopt);
    // The one "all" filter, labelled from "mapFilterNameAllStringKey".
    static std::shared_ptr<VQDMapFilter> allFilter();

    const std::string& name() const { return name_; }
    const std::string& localizedName() const { return localizedName_; }
    const std::optional<std::string>& imageURLString() const { return imageURLString_; }
    std::string description() const;

private:
    const std::string name_;
    const std::string localizedName_;
    const std::optional<std::string> imageURLString_;
};
