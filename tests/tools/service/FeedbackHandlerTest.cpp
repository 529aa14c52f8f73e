/*
 * Feeds raw multipart bodies to the form parser and checks what it splits out and what it refuses.
 */
#include "tools/service/FeedbackHandler.h"

#include <gtest/gtest.h>

using service::FeedbackHandler;

TEST(FeedbackHandlerTest, ParsesFieldsAndFilesOfAMultipartBody) {
    // The message holds a near miss: "--Bx" begins like the delimiter but is text, so it stays in
    // the value with the line break before it. Only the break before the real "--B" is dropped.
    const std::string body = "--B\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nAnn\r\n"
                             "--B\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nline\r\n--Bx\r\n"
                             "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"ios_logs.txt\"\r\n\r\nok\r\n"
                             "--B--\r\n";
    auto form = FeedbackHandler::parseForm(body, "B");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->fields.at("name"), "Ann");
    EXPECT_EQ(form->fields.at("message"), "line\r\n--Bx");
    ASSERT_EQ(form->files.size(), 1u);
    EXPECT_EQ(form->files[0], std::make_pair(std::string("ios_logs.txt"), std::string("ok")));

    // A closing delimiter alone is a valid form without fields, not a failure.
    auto empty = FeedbackHandler::parseForm("--B--\r\n", "B");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->fields.empty());
}

TEST(FeedbackHandlerTest, RefusesWhatIsNoMultipartBody) {
    // In turn: nothing, no delimiter, another boundary, and a part that is never closed.
    for (const char* body :
         {"", "hello", "--C\r\n\r\n--C--\r\n", "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nno end"})
        EXPECT_FALSE(FeedbackHandler::parseForm(body, "B")) << body;
    EXPECT_FALSE(FeedbackHandler::parseForm("--B--\r\n", ""));
}
