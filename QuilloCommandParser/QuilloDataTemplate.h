/*
 * Holds one optional text, the template name, which is absent until set; an empty text still
 * counts as a value that was given.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataTemplate : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& templateName() const { return templateName_; }
    void setTemplateName(std::optional<std::string> value) { templateName_ = std::move(value); }

private:
    std::optional<std::string> templateName_;
};
