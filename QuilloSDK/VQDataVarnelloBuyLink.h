#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT VQDataVarnelloBuyLink : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> value) { status_ = std::move(value); }
    const std::optional<std::string>& store() const { return store_; }
    void setStore(std::optional<std::string> value) { store_ = std::move(value); }
    const std::optional<std::string>& storeName() const { return storeName_; }
    void setStoreName(std::optional<std::string> value) { storeName_ = std::move(value); }
    const std::optional<platform::URL>& url() const { return url_; }
    void setUrl(std::optional<platform::URL> value) { url_ = std::move(value); }
    const std::optional<std::string>& urlTitle() const { return urlTitle_; }
    void setUrlTitle(std::optional<std::string> value) { urlTitle_ = std::move(value); }

private:
    std::optional<std::string> status_;
    std::optional<std::string> store_;
    std::optional<std::string> storeName_;
    std::optional<platform::URL> url_;
    std::optional<std::string> urlTitle_;
};
