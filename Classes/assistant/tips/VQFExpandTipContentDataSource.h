#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFString;
class VQFTag;

// The content of the expand tip card: the lines, how many show while collapsed, a tag and the
// row's image. Its own fields are not archived.
class VQFExpandTipContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFExpandTipContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::optional<std::vector<std::shared_ptr<VQFString>>>& labels() const { return labels_; }
    const std::shared_ptr<VQFTag>& tag() const { return tag_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    const std::optional<long>& visibleItems() const { return visibleItems_; }

private:
    std::optional<std::vector<std::shared_ptr<VQFString>>> labels_;
    std::shared_ptr<VQFTag> tag_;
    std::optional<std::string> imageURL_;
    std::optional<long> visibleItems_;
};
