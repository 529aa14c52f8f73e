#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <optional>
#include <vector>

class PeravoExternalLink;
class VQFString;
class VQFTag;

// The content of the external text tip card: the lines, how many show while collapsed, a tag
// and the link under the lines. Its own fields are not archived.
class VQFExternalTipContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFExternalTipContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<VQFTag>& tag() const { return tag_; }
    const std::optional<long>& visibleItems() const { return visibleItems_; }
    const std::optional<std::vector<std::shared_ptr<VQFString>>>& labels() const { return labels_; }

private:
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<VQFTag> tag_;
    std::optional<long> visibleItems_;
    std::optional<std::vector<std::shared_ptr<VQFString>>> labels_;
};
