#pragma once

#include "QuilloCommandParser/QuilloData.h"

class QuilloDataHTMLDataHTMLHead;

class VQ_EXPORT QuilloDataHTMLData : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::shared_ptr<QuilloDataHTMLDataHTMLHead>& HTMLHead() const { return HTMLHead_; }
    void setHTMLHead(std::shared_ptr<QuilloDataHTMLDataHTMLHead> value) { HTMLHead_ = std::move(value); }
    const std::optional<std::string>& smallScreenHTML() const { return smallScreenHTML_; }
    void setSmallScreenHTML(std::optional<std::string> value) { smallScreenHTML_ = std::move(value); }
    const std::optional<std::string>& largeScreenHTML() const { return largeScreenHTML_; }
    void setLargeScreenHTML(std::optional<std::string> value) { largeScreenHTML_ = std::move(value); }
    const std::optional<platform::URL>& smallScreenURL() const { return smallScreenURL_; }
    void setSmallScreenURL(std::optional<platform::URL> value) { smallScreenURL_ = std::move(value); }
    const std::optional<platform::URL>& largeScreenURL() const { return largeScreenURL_; }
    void setLargeScreenURL(std::optional<platform::URL> value) { largeScreenURL_ = std::move(value); }

private:
    std::shared_ptr<QuilloDataHTMLDataHTMLHead> HTMLHead_;
    std::optional<std::string> smallScreenHTML_;
    std::optional<std::string> largeScreenHTML_;
    std::optional<platform::URL> smallScreenURL_;
    std::optional<platform::URL> largeScreenURL_;
};
