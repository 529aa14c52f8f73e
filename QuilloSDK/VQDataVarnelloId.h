#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT VQDataVarnelloId : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> value) { type_ = std::move(value); }
    const std::optional<std::string>& id() const { return id_; }
    void setId(std::optional<std::string> value) { id_ = std::move(value); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> value) { name_ = std::move(value); }

private:
    std::optional<std::string> type_;
    std::optional<std::string> id_;
    std::optional<std::string> name_;
};
