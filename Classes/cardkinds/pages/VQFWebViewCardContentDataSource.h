#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>

class PeravoBrowserContent;

// The content of a web view card: its fixed height and the page it shows (an address, HTML or both).
class VQFWebViewCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFWebViewCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    std::string className() const override { return kClassName; }
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    std::int64_t height() const { return height_; }
    const std::shared_ptr<PeravoBrowserContent>& content() const { return content_; }

private:
    std::int64_t height_ = 0;
    std::shared_ptr<PeravoBrowserContent> content_;
};
