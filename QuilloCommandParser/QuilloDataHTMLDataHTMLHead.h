#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataHTMLDataHTMLHead : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& CSS() const { return CSS_; }
    void setCSS(std::optional<std::string> value) { CSS_ = std::move(value); }
    const std::optional<std::string>& JS() const { return JS_; }
    void setJS(std::optional<std::string> value) { JS_ = std::move(value); }

private:
    std::optional<std::string> CSS_;
    std::optional<std::string> JS_;
};
