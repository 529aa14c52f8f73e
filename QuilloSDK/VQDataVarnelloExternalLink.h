#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT VQDataVarnelloExternalLink : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> value) { title_ = std::move(value); }
    const std::optional<std::string>& altTitle() const { return altTitle_; }
    void setAltTitle(std::optional<std::string> value) { altTitle_ = std::move(value); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> value) { subtitle_ = std::move(value); }
    const std::optional<std::string>& altSubtitle() const { return altSubtitle_; }
    void setAltSubtitle(std::optional<std::string> value) { altSubtitle_ = std::move(value); }
    const std::optional<platform::URL>& image() const { return image_; }
    void setImage(std::optional<platform::URL> value) { image_ = std::move(value); }
    const std::optional<platform::URL>& altImage() const { return altImage_; }
    void setAltImage(std::optional<platform::URL> value) { altImage_ = std::move(value); }
    const std::optional<platform::URL>& url() const { return url_; }
    void setUrl(std::optional<platform::URL> value) { url_ = std::move(value); }
    const std::optional<platform::URL>& altUrl() const { return altUrl_; }
    void setAltUrl(std::optional<platform::URL> value) { altUrl_ = std::move(value); }
    const std::optional<std::string>& urlBrowser() const { return urlBrowser_; }
    void setUrlBrowser(std::optional<std::string> value) { urlBrowser_ = std::move(value); }
    const std::optional<std::string>& altUrlBrowser() const { return altUrlBrowser_; }
    void setAltUrlBrowser(std::optional<std::string> value) { altUrlBrowser_ = std::move(value); }
    std::uint64_t section() const { return section_; }
    void setSection(std::uint64_t value) { section_ = value; }
    std::uint64_t itemCount() const { return itemCount_; }
    void setItemCount(std::uint64_t value) { itemCount_ = value; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> altTitle_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> altSubtitle_;
    std::optional<platform::URL> image_;
    std::optional<platform::URL> altImage_;
    std::optional<platform::URL> url_;
    std::optional<platform::URL> altUrl_;
    std::optional<std::string> urlBrowser_;
    std::optional<std::string> altUrlBrowser_;
    std::uint64_t section_ = 0;
    std::uint64_t itemCount_ = 0;
};
