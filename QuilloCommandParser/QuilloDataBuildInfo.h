#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataBuildInfo : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& user() const { return user_; }
    void setUser(std::optional<std::string> value) { user_ = std::move(value); }
    const std::optional<platform::Date>& date() const { return date_; }
    void setDate(std::optional<platform::Date> value) { date_ = std::move(value); }
    const std::optional<std::string>& machine() const { return machine_; }
    void setMachine(std::optional<std::string> value) { machine_ = std::move(value); }
    const std::optional<std::string>& SVNRevision() const { return SVNRevision_; }
    void setSVNRevision(std::optional<std::string> value) { SVNRevision_ = std::move(value); }
    const std::optional<std::string>& SVNBranch() const { return SVNBranch_; }
    void setSVNBranch(std::optional<std::string> value) { SVNBranch_ = std::move(value); }
    const std::optional<std::string>& buildNumber() const { return buildNumber_; }
    void setBuildNumber(std::optional<std::string> value) { buildNumber_ = std::move(value); }
    const std::optional<std::string>& kind() const { return kind_; }
    void setKind(std::optional<std::string> value) { kind_ = std::move(value); }
    const std::optional<std::string>& variant() const { return variant_; }
    void setVariant(std::optional<std::string> value) { variant_ = std::move(value); }

private:
    std::optional<std::string> user_;
    std::optional<platform::Date> date_;
    std::optional<std::string> machine_;
    std::optional<std::string> SVNRevision_;
    std::optional<std::string> SVNBranch_;
    std::optional<std::string> buildNumber_;
    std::optional<std::string> kind_;
    std::optional<std::string> variant_;
};
