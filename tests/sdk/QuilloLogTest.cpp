#include "QuilloSDK/Quillo.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QuilloLogTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

} // namespace

TEST_F(QuilloLogTest, LinesAreDroppedUntilTheDataTraceMakesTheFile) {
    Quillo::setLoggingOption(QuilloLoggingOptionEventTrace);
    Quillo::cacheLogContent("lost");
    EXPECT_FALSE(QuilloCommon::instance()->fileNameWithPath());
    EXPECT_FALSE(Quillo::writeCacheToFile());

    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    EXPECT_EQ(Quillo::loggingOptions(), QuilloLoggingOptionDataTrace);
    const auto path = QuilloCommon::instance()->fileNameWithPath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->parent_path().filename(), "Documents");
    const std::string name = path->filename().string();
    EXPECT_EQ(name.rfind("QuilloSDKLog-", 0), 0u);
    EXPECT_EQ(name.find(' '), std::string::npos);
    EXPECT_EQ(name.find('/'), std::string::npos);

    // The name is made once and kept when the bit is cleared and set again.
    Quillo::setLoggingOption(0);
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    EXPECT_EQ(QuilloCommon::instance()->fileNameWithPath(), path);
}

TEST_F(QuilloLogTest, WritesAppendInOrderWithOneByteOrderMark) {
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    Quillo::cacheLogContent("first");
    ASSERT_TRUE(Quillo::writeCacheToFile());
    Quillo::cacheLogContent("second");
    Quillo::cacheLogContent("third");
    ASSERT_TRUE(Quillo::writeCacheToFile());
    EXPECT_EQ(QuilloCommon::instance()->cachedLogs(), "");
    const auto path = *QuilloCommon::instance()->fileNameWithPath();
    EXPECT_EQ(contents(path), "\xff\xfe" + utf16("first\nsecond\nthird\n"));
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}

TEST_F(QuilloLogTest, TheFileStaysUnderItsCapKeepingTheNewestLines) {
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    const std::string line(999, 'x');
    const std::size_t perWrite = 200;
    for (int write = 0; write < 12; ++write) {
        for (std::size_t i = 0; i < perWrite; ++i) Quillo::cacheLogContent(write == 11 && i == perWrite - 1 ? "last" : line);
        ASSERT_TRUE(Quillo::writeCacheToFile());
    }
    const std::string text = contents(*QuilloCommon::instance()->fileNameWithPath());
    EXPECT_LE(text.size(), QuilloCommon::kMaxLogFileBytes);
    EXPECT_EQ(text.substr(0, 2), "\xff\xfe");
    EXPECT_EQ(text.substr(text.size() - 10), utf16("last\n"));
    EXPECT_EQ(text.size() % 2, 0u);
}
