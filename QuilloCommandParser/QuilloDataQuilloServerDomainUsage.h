/*
 * Holds two optional texts and a double amount; either text may be absent without affecting the
 * other.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataQuilloServerDomainUsage : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& domain() const { return domain_; }
    void setDomain(std::optional<std::string> value) { domain_ = std::move(value); }
    const std::optional<std::string>& domainUniqueID() const { return domainUniqueID_; }
    void setDomainUniqueID(std::optional<std::string> value) { domainUniqueID_ = std::move(value); }
    /* Being a double, the amount can hold fractions such as 0.5; 0 is also what an unfilled record
       returns. */
    double creditsUsed() const { return creditsUsed_; }
    void setCreditsUsed(double value) { creditsUsed_ = value; }

private:
    std::optional<std::string> domain_;
    std::optional<std::string> domainUniqueID_;
    double creditsUsed_ = 0;
};
