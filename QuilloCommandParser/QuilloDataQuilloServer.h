/*
 * Keeps one response as typed members that the descriptor's table fills through the setters.
 * Enumeration codes and the count are unsigned 64-bit integers, timings are doubles, texts are
 * optionals, and nested records and lists are shared pointers. In a fresh object the numbers are
 * 0, the texts absent and the pointers null, so readers must test the pointers before following
 * them. The setters only store, with no checks across fields; status, error message and results
 * can therefore arrive in any order and combination.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

// Names suffice here because the members are shared pointers; the descriptor's source includes the
// full classes.
class QuilloDataBuildInfo;
class QuilloDataCommandResultArray;
class QuilloDataNumberArray;
class QuilloDataQuilloServerDisambiguation;
class QuilloDataQuilloServerDomainUsageArray;

// One response of the voice platform; its first command result is the answer.
class VQ_EXPORT QuilloDataQuilloServer : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    // Lets code that holds a base reference reach this class's field table; a subclass with more
    // fields needs its own override.
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    std::uint64_t format() const { return format_; }
    void setFormat(std::uint64_t value) { format_ = value; }
    std::uint64_t formatVersion() const { return formatVersion_; }
    void setFormatVersion(std::uint64_t value) { formatVersion_ = value; }
    std::uint64_t status() const { return status_; }
    // Stores the number as given, without testing that it is a known code of the linked
    // enumeration.
    void setStatus(std::uint64_t value) { status_ = value; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::optional<std::string> value) { errorMessage_ = std::move(value); }
    std::uint64_t numToReturn() const { return numToReturn_; }
    void setNumToReturn(std::uint64_t value) { numToReturn_ = value; }
    // Null until set, which differs from a list that is present but has no elements.
    const std::shared_ptr<QuilloDataCommandResultArray>& allResults() const { return allResults_; }
    void setAllResults(std::shared_ptr<QuilloDataCommandResultArray> value) { allResults_ = std::move(value); }
    const std::shared_ptr<QuilloDataQuilloServerDisambiguation>& disambiguation() const { return disambiguation_; }
    void setDisambiguation(std::shared_ptr<QuilloDataQuilloServerDisambiguation> value) { disambiguation_ = std::move(value); }
    // A list object rather than a single bool, with elements of kind Number; null means that no
    // list was set.
    const std::shared_ptr<QuilloDataNumberArray>& resultsAreFinal() const { return resultsAreFinal_; }
    void setResultsAreFinal(std::shared_ptr<QuilloDataNumberArray> value) { resultsAreFinal_ = std::move(value); }
    const std::shared_ptr<QuilloDataQuilloServerDomainUsageArray>& domainUsage() const { return domainUsage_; }
    void setDomainUsage(std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> value) { domainUsage_ = std::move(value); }
    const std::shared_ptr<QuilloDataBuildInfo>& buildInfo() const { return buildInfo_; }
    void setBuildInfo(std::shared_ptr<QuilloDataBuildInfo> value) { buildInfo_ = std::move(value); }
    const std::optional<std::string>& serverGeneratedId() const { return serverGeneratedId_; }
    void setServerGeneratedId(std::optional<std::string> value) { serverGeneratedId_ = std::move(value); }
    double audioLength() const { return audioLength_; }
    void setAudioLength(double value) { audioLength_ = value; }
    double realSpeechTime() const { return realSpeechTime_; }
    void setRealSpeechTime(double value) { realSpeechTime_ = value; }
    double cpuSpeechTime() const { return cpuSpeechTime_; }
    void setCpuSpeechTime(double value) { cpuSpeechTime_ = value; }
    double realTime() const { return realTime_; }
    void setRealTime(double value) { realTime_ = value; }
    double cpuTime() const { return cpuTime_; }
    void setCpuTime(double value) { cpuTime_ = value; }
    std::uint64_t localOrRemote() const { return localOrRemote_; }
    void setLocalOrRemote(std::uint64_t value) { localOrRemote_ = value; }
    const std::optional<std::string>& localOrRemoteReason() const { return localOrRemoteReason_; }
    void setLocalOrRemoteReason(std::optional<std::string> value) { localOrRemoteReason_ = std::move(value); }

private:
    std::uint64_t format_ = 0;
    std::uint64_t formatVersion_ = 0;
    std::uint64_t status_ = 0;
    std::optional<std::string> errorMessage_;
    std::uint64_t numToReturn_ = 0;
    std::shared_ptr<QuilloDataCommandResultArray> allResults_;
    std::shared_ptr<QuilloDataQuilloServerDisambiguation> disambiguation_;
    std::shared_ptr<QuilloDataNumberArray> resultsAreFinal_;
    std::shared_ptr<QuilloDataQuilloServerDomainUsageArray> domainUsage_;
    std::shared_ptr<QuilloDataBuildInfo> buildInfo_;
    std::optional<std::string> serverGeneratedId_;
    // Zero is also a value that can be stored, so a 0 in these timings does not prove that the
    // field was received.
    double audioLength_ = 0;
    double realSpeechTime_ = 0;
    double cpuSpeechTime_ = 0;
    double realTime_ = 0;
    double cpuTime_ = 0;
    std::uint64_t localOrRemote_ = 0;
    std::optional<std::string> localOrRemoteReason_;
};
