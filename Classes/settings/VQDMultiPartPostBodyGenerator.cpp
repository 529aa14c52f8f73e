/*
 * Collects parts in memory and joins them into one form body, in the order they were added. Header
 * values are stored raw and encoded only when the header line is written, so the body and the
 * boundary check see the same text. The boundary is fixed at construction, so the check belongs
 * after the last part is added and before the body is used.
 */
#include "Classes/settings/VQDMultiPartPostBodyGenerator.h"

#include "platform/system/TextFile.h"

namespace {

// For example, a"b becomes a%22b; other bytes, UTF-8 sequences included, pass through unchanged.
std::string multipartParameterValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string VQDMultiPartPostBodyGenerator::VQDPostBodyPart::contentDispositionHeader() const {
    std::string line = "Content-Disposition: form-data";
    for (const auto& [key, value] : attributes)
        line += "; " + multipartParameterValue(key) + "=\"" + multipartParameterValue(value) + "\"";
    return line;
}

// Note the argument order: ("email", "x", "name") gives a part headed name="email" with the body
// x.
void VQDMultiPartPostBodyGenerator::addFieldPart(const std::string& attributeValue, const std::string& content,
                                                 const std::string& attributeKey) {
    VQDPostBodyPart part;
    part.attributes.emplace_back(attributeKey, attributeValue);
    part.bodyData = content;
    bodyParts_.push_back(std::move(part));
}

void VQDMultiPartPostBodyGenerator::addFilePart(const std::filesystem::path& file, const std::optional<std::string>& fileName) {
    auto contents = platform::TextFile::stringWithContentsOfFile(file);
    if (!contents || contents->text.empty()) return;
    VQDPostBodyPart part;
    part.attributes.emplace_back("name", "file");
    part.attributes.emplace_back("filename", fileName ? *fileName : file.filename().string());
    part.bodyData = std::move(contents->text);
    bodyParts_.push_back(std::move(part));
}

platform::Data VQDMultiPartPostBodyGenerator::generateBody() const {
    std::string body;
    // Only a reservation: the closing line needs the boundary plus 6 bytes, and 128 per part
    // allows for its header and separators. A longer header just makes the string grow.
    std::size_t size = boundaryString_.size() + 8;
    for (const auto& part : bodyParts_) size += boundaryString_.size() + 128 + (part.bodyData ? part.bodyData->size() : 0);
    body.reserve(size);
    for (const auto& part : bodyParts_) {
        body += "--" + boundaryString_ + "\r\n";
        body += part.contentDispositionHeader();
        body += "\r\n\r\n";
        if (part.bodyData) body += *part.bodyData;
        body += "\r\n";
    }
    body += "--" + boundaryString_ + "--\r\n";
    return platform::Data(body.begin(), body.end());
}

// Matches the boundary anywhere, not only at the start of a line, so it may report a clash that a
// parser would not see.
bool VQDMultiPartPostBodyGenerator::boundaryOccursInParts() const {
    const std::string line = "--" + boundaryString_;
    for (const auto& part : bodyParts_)
        if ((part.bodyData && part.bodyData->find(line) != std::string::npos) ||
            part.contentDispositionHeader().find(line) != std::string::npos)
            return true;
    return false;
}
