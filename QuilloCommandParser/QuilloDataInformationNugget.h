/*
 * Stores the contents of one nugget behind plain getters and setters. Texts are optionals, nested
 * objects are shared pointers and the two enumeration values are 64-bit integers, so a fresh
 * object has absent texts, null pointers and zeros. The descriptor's table calls the setters
 * through member pointers, so changing a setter's argument type also changes the kind and width
 * under which that field is bound. No setter looks at another field, so they can run in any order.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

// Forward declarations are enough for shared pointers that are only stored and moved; code that
// looks inside a nested object must include its header.
class QuilloDataHints;
class QuilloDataPreview;
class QuilloDataTemplate;

// An item of a result's additional information.
class VQ_EXPORT QuilloDataInformationNugget : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    // Reports the class of the object itself to a caller that holds only a base reference; the
    // static classDescriptor needs no object.
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& spokenResponse() const { return spokenResponse_; }
    // Taking the value by copy and moving it in lets a caller hand over a temporary without
    // copying the text. Passing std::nullopt clears the field, which differs from storing an empty
    // text.
    void setSpokenResponse(std::optional<std::string> value) { spokenResponse_ = std::move(value); }
    const std::optional<std::string>& spokenResponseLong() const { return spokenResponseLong_; }
    void setSpokenResponseLong(std::optional<std::string> value) { spokenResponseLong_ = std::move(value); }
    const std::optional<std::string>& writtenResponse() const { return writtenResponse_; }
    void setWrittenResponse(std::optional<std::string> value) { writtenResponse_ = std::move(value); }
    const std::optional<std::string>& writtenResponseLong() const { return writtenResponseLong_; }
    void setWrittenResponseLong(std::optional<std::string> value) { writtenResponseLong_ = std::move(value); }
    const std::optional<std::string>& spokenResponseSSML() const { return spokenResponseSSML_; }
    void setSpokenResponseSSML(std::optional<std::string> value) { spokenResponseSSML_ = std::move(value); }
    const std::optional<std::string>& spokenResponseSSMLLong() const { return spokenResponseSSMLLong_; }
    void setSpokenResponseSSMLLong(std::optional<std::string> value) { spokenResponseSSMLLong_ = std::move(value); }
    // The reference shows the member itself, so a later setTemplateData changes what it refers to;
    // copy the pointer to keep the object alive.
    const std::shared_ptr<QuilloDataTemplate>& templateData() const { return templateData_; }
    void setTemplateData(std::shared_ptr<QuilloDataTemplate> value) { templateData_ = std::move(value); }
    const std::shared_ptr<QuilloDataTemplate>& combiningTemplateData() const { return combiningTemplateData_; }
    void setCombiningTemplateData(std::shared_ptr<QuilloDataTemplate> value) { combiningTemplateData_ = std::move(value); }
    const std::shared_ptr<QuilloDataPreview>& preview() const { return preview_; }
    void setPreview(std::shared_ptr<QuilloDataPreview> value) { preview_ = std::move(value); }
    const std::optional<std::string>& smallScreenHTML() const { return smallScreenHTML_; }
    void setSmallScreenHTML(std::optional<std::string> value) { smallScreenHTML_ = std::move(value); }
    const std::optional<std::string>& largeScreenHTML() const { return largeScreenHTML_; }
    void setLargeScreenHTML(std::optional<std::string> value) { largeScreenHTML_ = std::move(value); }
    const std::shared_ptr<QuilloDataHints>& hints() const { return hints_; }
    void setHints(std::shared_ptr<QuilloDataHints> value) { hints_ = std::move(value); }
    std::uint64_t emotion() const { return emotion_; }
    void setEmotion(std::uint64_t value) { emotion_ = value; }
    std::uint64_t icon() const { return icon_; }
    void setIcon(std::uint64_t value) { icon_ = value; }
    const std::optional<std::string>& nuggetKind() const { return nuggetKind_; }
    void setNuggetKind(std::optional<std::string> value) { nuggetKind_ = std::move(value); }

private:
    std::optional<std::string> spokenResponse_;
    std::optional<std::string> spokenResponseLong_;
    std::optional<std::string> writtenResponse_;
    std::optional<std::string> writtenResponseLong_;
    std::optional<std::string> spokenResponseSSML_;
    std::optional<std::string> spokenResponseSSMLLong_;
    std::shared_ptr<QuilloDataTemplate> templateData_;
    std::shared_ptr<QuilloDataTemplate> combiningTemplateData_;
    std::shared_ptr<QuilloDataPreview> preview_;
    std::optional<std::string> smallScreenHTML_;
    std::optional<std::string> largeScreenHTML_;
    std::shared_ptr<QuilloDataHints> hints_;
    // Zero doubles as the unset value, so a reader cannot tell an explicit 0 from a field that was
    // not filled.
    std::uint64_t emotion_ = 0;
    std::uint64_t icon_ = 0;
    std::optional<std::string> nuggetKind_;
};
