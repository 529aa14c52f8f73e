/*
 * Builds multipart form bodies with the fixed boundary B and compares them byte for byte with
 * strings written out in full. The tests write small files under the environment's data root, add
 * them and plain fields to a generator, and read the result back as one string. Between them they
 * pin the part layout, what empty or unreadable input leaves behind, the conversion of text files
 * and the escaping of field names.
 */
#include "Classes/settings/VQDMultiPartPostBodyGenerator.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string bodyText(const VQDMultiPartPostBodyGenerator& generator) {
    const auto body = generator.generateBody();
    return {body.begin(), body.end()};
}

std::filesystem::path writeFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before the path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class MultiPartBodyTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

} // namespace

TEST_F(MultiPartBodyTest, FieldAndFilePartsMakeTheDocumentedBytes) {
    VQDMultiPartPostBodyGenerator generator("B");
    generator.addFieldPart("name", "Ann", "name");
    generator.addFilePart(writeFile(env_.dataRoot(), "ios_logs.txt", "ok"));
    EXPECT_EQ(bodyText(generator), "--B\r\n"
                                   "Content-Disposition: form-data; name=\"name\"\r\n"
                                   "\r\n"
                                   "Ann\r\n"
                                   "--B\r\n"
                                   "Content-Disposition: form-data; name=\"file\"; filename=\"ios_logs.txt\"\r\n"
                                   "\r\n"
                                   "ok\r\n"
                                   "--B--\r\n");
    EXPECT_EQ(bodyText(generator), bodyText(generator)); // reading changes nothing
}

TEST_F(MultiPartBodyTest, EdgesOfTheFormat) {
    VQDMultiPartPostBodyGenerator empty("B");
    EXPECT_EQ(bodyText(empty), "--B--\r\n");

    VQDMultiPartPostBodyGenerator blank("B");
    // An empty value still makes a whole part: the header, the blank line and an empty line where
    // the value would be.
    blank.addFieldPart("message", "", "name");
    EXPECT_EQ(bodyText(blank), "--B\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n\r\n--B--\r\n");

    // A missing or empty file adds nothing; the rest is as if the call had not been made.
    VQDMultiPartPostBodyGenerator files("B");
    files.addFieldPart("email", "a@b.example", "name");
    const std::string before = bodyText(files);
    files.addFilePart(env_.dataRoot() / "missing.txt");
    files.addFilePart(writeFile(env_.dataRoot(), "empty.txt", ""));
    // C3 opens a two-byte UTF-8 sequence but 28 cannot continue it, so the text cannot be decoded
    // and the file is left out like the two before it.
    files.addFilePart(writeFile(env_.dataRoot(), "broken.txt", "\xC3\x28"));
    EXPECT_EQ(bodyText(files), before);
}

TEST_F(MultiPartBodyTest, TextFilesAreSentAsUTF8WhateverTheirEncoding) {
    // "Zoë\n" in UTF-16, little-endian with its byte-order mark.
    const std::string utf16("\xFF\xFEZ\0o\0\xEB\0\n\0", 10);
    VQDMultiPartPostBodyGenerator generator("B");
    generator.addFilePart(writeFile(env_.dataRoot() / "", "watch_logs.txt", utf16));
    // The name given here replaces bom.txt in the header, and the three-byte mark is gone from the
    // expected body.
    generator.addFilePart(writeFile(env_.dataRoot(), "bom.txt", "\xEF\xBB\xBFok"), std::string("given.txt"));
    EXPECT_EQ(bodyText(generator),
              "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"watch_logs.txt\"\r\n\r\nZo\xC3\xAB\n\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"given.txt\"\r\n\r\nok\r\n--B--\r\n");
}

TEST_F(MultiPartBodyTest, ParametersCannotBreakOutOfTheirHeader) {
    VQDMultiPartPostBodyGenerator generator("B");
    generator.addFieldPart("a\"b\r\nX-Evil: 1", "v", "name");
    // The quote becomes %22 and the line break %0D%0A, so the name stays inside its quotes on one
    // header line.
    EXPECT_EQ(generator.bodyParts().front().contentDispositionHeader(),
              "Content-Disposition: form-data; name=\"a%22b%0D%0AX-Evil: 1\"");
    EXPECT_FALSE(generator.boundaryOccursInParts());
    // The value now holds a line reading --B, which a reader of the body would take for the start
    // of another part.
    generator.addFieldPart("message", "text\r\n--B\r\nmore", "name");
    EXPECT_TRUE(generator.boundaryOccursInParts());
}
