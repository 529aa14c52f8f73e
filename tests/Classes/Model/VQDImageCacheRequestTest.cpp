/*
 * Checks how an image URL is rewritten for a pixel width, and how the image cache then keeps,
 * expires or reads the picture. Requests are built by requestWithURLString and share a cache,
 * which files an image under a path worked out from the request. The test environment supplies the
 * clock that decides when an image has outlived its lifetime, and it runs the queued work of
 * submitted requests. Their outcome arrives through a delegate, so the last test waits for that
 * call before it looks at the image.
 */
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/ui/NSString+VQImageURL.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using platform::Data;
using platform::FileManager;

namespace {

const std::string kFixtures = std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/";

// Counts the calls as well as keeping the image, because a request that ends without an image also
// reports completion, and a null image alone would not show that it had finished.
class Told : public VQDImageCacheRequestDelegate {
public:
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override {
        ++calls;
        image = request.image();
    }
    int calls = 0;
    std::shared_ptr<const platform::Image> image;
};

} // namespace

TEST(VQImageURL, RewritingForAPixelWidth) {
    // On the two hosts a number before the first underscore of the file name is replaced, so
    // 200_a_b.jpg at 640 becomes 640_a_b.jpg, and a name without one gets the width in front. The
    // static host also goes from https to http. A path under /images/, a URL with no file name,
    // another host (even with a known host in its query) and a width of zero or less leave the URL
    // as it was.
    struct Case {
        const char* url;
        int width;
        const char* rewritten;
    } cases[] = {
        {"https://static.varnello.com/art/200_abc.jpg", 750, "http://static.varnello.com/art/750_abc.jpg"},
        {"https://images.varnello.com/art/200_abc.jpg", 750, "https://images.varnello.com/art/750_abc.jpg"},
        {"http://images.varnello.com/art/x/name.jpg", 640, "http://images.varnello.com/art/x/640_name.jpg"},
        {"http://images.varnello.com/art/200_a_b.jpg", 640, "http://images.varnello.com/art/640_a_b.jpg"},
        {"http://images.varnello.com/images/200_a.jpg", 640, "http://images.varnello.com/images/200_a.jpg"},
        {"http://images.varnello.com/", 640, "http://images.varnello.com/"},
        {"http://example.org/art/200_a.jpg", 640, "http://example.org/art/200_a.jpg"},
        {"http://example.org/?u=static.varnello.com/200_a.jpg", 640, "http://example.org/?u=static.varnello.com/200_a.jpg"},
        {"http://images.varnello.com/art/200_a.jpg", 0, "http://images.varnello.com/art/200_a.jpg"},
        {"http://images.varnello.com/art/200_a.jpg", -5, "http://images.varnello.com/art/200_a.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(vqf_imageURLForPixelWidth(c.url, c.width), c.rewritten) << c.url << " " << c.width;

    // The shorter side is used, so the result does not depend on how the screen is turned. Points
    // times scale give pixels: 320 by 568 at scale 2 would give 640.
    auto bounds = platform::Screen::bounds();
    int screen = static_cast<int>(std::min(bounds.size.width, bounds.size.height) * platform::Screen::scale());
    EXPECT_EQ(vqf_hiResImageURLFromLowRes("http://images.varnello.com/a/1_x.png"),
              "http://images.varnello.com/a/" + std::to_string(screen) + "_x.png");
}

TEST(VQDImageCacheRequest, ConstructionRewritesForTheScreenAndRefusesAnAbsentURL) {
    platform::TestEnvironment env;
    auto cache = std::make_shared<VQDImageCache>();
    // A missing URL comes back as an error result that names the absent argument, so callers must
    // check ok() before using the request.
    auto absent = VQDImageCacheRequest::requestWithURLString(cache, std::nullopt, 10);
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().domain, "NSInvalidArgumentException");
    EXPECT_EQ(absent.error().description, "Required args are missing: urlStr: 0x0");

    auto elsewhere = VQDImageCacheRequest::requestWithURLString(cache, "http://example.org/200_a.jpg", 300);
    ASSERT_TRUE(elsewhere.ok());
    // Width 0 marks a URL that was not rewritten; the 300 asked for is not kept for a foreign
    // host.
    EXPECT_EQ((*elsewhere)->width(), 0u);
    EXPECT_EQ((*elsewhere)->URLString(), "http://example.org/200_a.jpg");

    auto onHost = VQDImageCacheRequest::requestWithURLString(cache, "http://images.varnello.com/a/200_a.jpg", 300);
    ASSERT_TRUE(onHost.ok());
    EXPECT_EQ((*onHost)->width(), 300u);
    // The 300 is kept as width(), but the URL carries the screen's pixel width instead. The two
    // numbers are independent and should not be taken for each other.
    EXPECT_EQ((*onHost)->URLString(), vqf_hiResImageURLFromLowRes("http://images.varnello.com/a/200_a.jpg"));
    EXPECT_EQ((*onHost)->cacheURLString(), (*onHost)->URLString());
    EXPECT_EQ((*onHost)->lifetime(), VQDImageCacheRequest::kInfiniteLifetime);
    EXPECT_EQ((*onHost)->options(), 0u);
    EXPECT_NE((*onHost)->description().find("lifetime: Infinite"), std::string::npos);
}

TEST(VQDImageCacheRequest, ImagesLeaveMemoryAfterTheirLifetime) {
    platform::TestEnvironment env;
    auto cache = std::make_shared<VQDImageCache>();
    auto request = *VQDImageCacheRequest::requestWithURLString(cache, "http://example.org/a.png");
    // The memory cache is looked up by this path, so two requests for the same URL share one
    // entry.
    auto path = cache->cachePathForRequest(*request);
    auto image = platform::Image::filled({2, 2}, 1, 9, 9, 9);

    // The lifetime is set before the image, as the image goes into the cache when it is set. With
    // 5 s it is still there at 4.5 and gone at 5.5.
    request->setLifetime(5);
    request->setImage(image);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), image);
    EXPECT_EQ(request->image(), image); // read through the cache
    env.advance(4.5);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), image);
    env.advance(1);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), nullptr);

    // A new request for the same URL has the default infinite lifetime, so the same path now holds
    // its image even after a million seconds.
    auto forever = *VQDImageCacheRequest::requestWithURLString(cache, "http://example.org/a.png");
    forever->setImage(image);
    env.advance(1e6);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(path), image);

    auto unkept = *VQDImageCacheRequest::requestWithURLString(cache, "http://example.org/b.png");
    // This too has to come before setImage(), which is the call that would put the image in
    // memory.
    unkept->setOptions(VQDImageCacheRequest::SkipMemoryCache);
    unkept->setImage(image);
    EXPECT_EQ(cache->imageFromRAMCacheAtPath(cache->cachePathForRequest(*unkept)), nullptr);
}

TEST(VQDImageCacheRequest, OptionsSkipTheFileAndTheDownload) {
    platform::TestEnvironment env;
    auto cache = std::make_shared<VQDImageCache>();
    auto fixture = *FileManager::contentsOfFile(kFixtures + "blue-8x6.jpg");
    struct Case {
        const char* name;
        std::uint32_t options;
        bool fileThere;
        bool image;
    } cases[] = {
        {"the file is read", VQDImageCacheRequest::SkipDownload, true, true},
        {"no file read, no download", VQDImageCacheRequest::SkipDownload | VQDImageCacheRequest::SkipFileRead, true, false},
        {"no file and no download", VQDImageCacheRequest::SkipDownload, false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The running index gives each case its own URL and so its own path; otherwise a later
        // case could find the file or image of an earlier one.
        auto request =
            *VQDImageCacheRequest::requestWithURLString(cache, "http://example.org/" + std::to_string(index++) + ".jpg");
        request->setOptions(c.options);
        // Puts the fixture where the cache would look for this request. The temporary stream is
        // closed at the end of the statement, so the file is complete before the request is
        // submitted.
        if (c.fileThere)
            std::ofstream(cache->cachePathForRequest(*request), std::ios::binary)
                .write(reinterpret_cast<const char*>(fixture.data()), std::streamsize(fixture.size()));
        auto told = std::make_shared<Told>();
        request->setDelegate(told);
        cache->submitRequest(request);
        // Completion is reported in all three cases, including the two that end without an image.
        ASSERT_TRUE(env.runUntil([&] { return told->calls == 1; }));
        EXPECT_EQ(told->image != nullptr, c.image);
        if (c.image) {
            // The fixture is 8 pixels wide, which ties the image to the file just written.
            EXPECT_EQ(told->image->pixelWidth(), 8);
        }
    }
    // Lets the remaining work finish first; a completed request must not stay registered with the
    // cache.
    env.drain();
    EXPECT_EQ(cache->registeredRequestCount(), 0u);
}
