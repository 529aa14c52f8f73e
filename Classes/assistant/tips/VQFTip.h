#pragma once

#include "platform/ui/AttributedString.h"

#include <memory>
#include <optional>

class PeravoExternalLink;

// One voice tip: a title line, the phrase to say and a view-more link.
class VQFTip {
public:
    VQFTip(std::shared_ptr<PeravoExternalLink> header, std::shared_ptr<PeravoExternalLink> body,
           std::shared_ptr<PeravoExternalLink> footer)
        : header_(std::move(header)), body_(std::move(body)), footer_(std::move(footer)) {}

    const std::shared_ptr<PeravoExternalLink>& header() const { return header_; }
    const std::shared_ptr<PeravoExternalLink>& body() const { return body_; }
    const std::shared_ptr<PeravoExternalLink>& footer() const { return footer_; }
    // The body as styled for display; the tip card's controller fills it.
    const std::optional<platform::AttributedString>& bodyTitleAttributedString() const { return bodyTitle_; }
    void setBodyTitleAttributedString(std::optional<platform::AttributedString> text) { bodyTitle_ = std::move(text); }

private:
    std::shared_ptr<PeravoExternalLink> header_;
    std::shared_ptr<PeravoExternalLink> body_;
    std::shared_ptr<PeravoExternalLink> footer_;
    std::optional<platform::AttributedString> bodyTitle_;
};
