#pragma once

#include "Classes/cards/VQUCardRow.h"

#include <optional>
#include <string>

namespace platform {
class WebView;
}

// The row of a web view card: one web view over the whole row, transparent, not scrolling.
// An address loads when it changes; HTML loads every time it is set.
class VQUWebViewCardRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "VQUWebViewCardRow";
    static double estimatedHeight() { return 40.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }

    explicit VQUWebViewCardRow(std::string reuseIdentifier);
    std::string className() const override { return kClassName; }

    const std::shared_ptr<platform::WebView>& webview() const { return webview_; }
    const std::optional<std::string>& urlStr() const { return urlStr_; }
    void setUrlStr(const std::optional<std::string>& url);
    const std::optional<std::string>& html() const { return html_; }
    void setHtml(const std::optional<std::string>& html);

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::WebView> webview_;
    std::optional<std::string> urlStr_;
    std::optional<std::string> html_;
};
