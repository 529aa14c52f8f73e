#include "platform/foundation/FileManager.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

Data fixture(const std::string& name) {
    auto bytes = FileManager::contentsOfFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes ? *bytes : Data{};
}

std::array<int, 4> pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = image.rgba().data() + (std::size_t(y) * std::size_t(image.pixelWidth()) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool near(std::array<int, 4> a, std::array<int, 4> b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

} // namespace

TEST(ImageDecodingTest, DecodesEachFormatToStraightRGBA) {
    struct Case {
        const char* file;
        int width, height;
        int x, y;
        std::array<int, 4> colour;
        int tolerance; // JPEG is lossy
    };
    const Case cases[] = {
        {"red-4x3.png", 4, 3, 1, 1, {255, 0, 0, 128}, 0},
        {"red-4x3.png", 4, 3, 0, 0, {0, 0, 255, 255}, 0},
        {"blue-8x6.jpg", 8, 6, 3, 3, {0, 0, 255, 255}, 4},
        {"yellow-cmyk-8x6.jpg", 8, 6, 3, 3, {255, 255, 0, 255}, 4},
        // The first frame only; it is interlaced, so rows come back in picture order.
        {"two-frames-5x4.gif", 5, 4, 4, 1, {0, 255, 0, 255}, 0},
        {"two-frames-5x4.gif", 5, 4, 4, 2, {0, 0, 0, 0}, 0},
        {"two-frames-5x4.gif", 5, 4, 0, 3, {0, 255, 0, 255}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        auto image = Image::imageWithData(fixture(c.file), 2);
        ASSERT_TRUE(image);
        EXPECT_EQ((*image)->pixelWidth(), c.width);
        EXPECT_EQ((*image)->pixelHeight(), c.height);
        EXPECT_EQ((*image)->scale(), 2);
        EXPECT_EQ((*image)->size(), (Size{c.width / 2.0, c.height / 2.0}));
        EXPECT_TRUE(near(pixel(**image, c.x, c.y), c.colour, c.tolerance));
    }
}

TEST(ImageDecodingTest, DamagedOrForeignBytesAreErrorsNotCrashes) {
    Data png = fixture("red-4x3.png"), jpeg = fixture("blue-8x6.jpg"), gif = fixture("two-frames-5x4.gif");
    auto cut = [](const Data& d, std::size_t n) { return Data(d.begin(), d.begin() + std::ptrdiff_t(n)); };
    Data flipped = jpeg;
    for (std::size_t i = 20; i < flipped.size() - 2; i += 3) flipped[i] ^= 0x5A;
    // A GIF whose logical screen claims 65535 x 65535 pixels.
    Data huge = gif;
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    // Screen and frame of 8000 x 8000 pixels with the picture data cut after its first block: it
    // must fail on the missing rows, before a canvas of that size is made.
    Data claimsMuch = cut(gif, 0x33);
    for (std::size_t at : {std::size_t(6), std::size_t(8), std::size_t(0x26), std::size_t(0x28)})
        claimsMuch[at] = 0x40, claimsMuch[at + 1] = 0x1F;
    const std::pair<const char*, Data> cases[] = {
        {"empty", {}},
        {"text", Data{'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", cut(png, 8)},
        {"png cut short", cut(png, png.size() / 2)},
        {"jpeg markers only", cut(jpeg, 3)},
        {"jpeg cut short", cut(jpeg, jpeg.size() / 2)},
        {"jpeg scrambled", flipped},
        {"gif header only", cut(gif, 6)},
        {"gif cut short", cut(gif, gif.size() / 2)},
        {"gif too large", huge},
        {"gif of many megapixels cut short", claimsMuch},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto image = Image::imageWithData(bytes);
        // A scrambled JPEG may still decode to noise; it must never come back malformed.
        if (image) {
            EXPECT_EQ((*image)->rgba().size(), std::size_t((*image)->pixelWidth()) * (*image)->pixelHeight() * 4);
            continue;
        }
        EXPECT_EQ(image.error().domain, "ImageErrorDomain");
    }
    EXPECT_FALSE(Image::imageWithData(cut(gif, gif.size() / 2)));
    EXPECT_FALSE(Image::imageWithData(huge));
    EXPECT_FALSE(Image::imageWithData(claimsMuch));
    EXPECT_FALSE(Image::imageWithBytes(nullptr, 10));
}

TEST(ImageDecodingTest, AGIFScreenFarLargerThanItsFrameDecodesTheFrameAlone) {
    const Data gif = fixture("two-frames-5x4.gif");
    Data wideScreen = gif; // 8000 x 8000 screen (a quarter of a gigabyte of RGBA) around the 5 x 4 frame
    wideScreen[6] = wideScreen[8] = 0x40, wideScreen[7] = wideScreen[9] = 0x1F;
    auto original = Image::imageWithData(gif);
    auto image = Image::imageWithData(wideScreen);
    ASSERT_TRUE(original);
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)->pixelWidth(), 5);
    EXPECT_EQ((*image)->pixelHeight(), 4);
    EXPECT_EQ((*image)->rgba(), (*original)->rgba());
}

// A bundle image decodes when its pixels are first read, to what the file gives read at once,
// however many threads read it first together.
TEST(ImageDecodingTest, ANamedImageReadsAsItsFileDoes) {
    for (const char* name : {"notificationDot", "CardSystemButtonChevron"}) {
        SCOPED_TRACE(name);
        const auto file = Bundle::mainBundle()->resourcePath() / (std::string(name) + "@2x.png");
        auto whole = Image::imageWithContentsOfFile(file);
        ASSERT_TRUE(whole);
        auto named = Image::imageNamed(name);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->name(), name);
        EXPECT_EQ(named->scale(), 2);
        EXPECT_EQ(named->size(), whole->size());
        std::vector<std::thread> readers;
        std::vector<char> same(4); // one byte each: the threads write apart
        for (std::size_t i = 0; i < same.size(); ++i) readers.emplace_back([&, i] { same[i] = named->rgba() == whole->rgba(); });
        for (auto& reader : readers) reader.join();
        EXPECT_EQ(same, std::vector<char>(4, 1));
        EXPECT_EQ(Image::imageNamed(name), named) << "one object serves every caller";
    }
}
