/*
 * Recognizes PNG, JPEG and GIF data in memory and decodes it to tightly packed RGBA rows through
 * libpng, libjpeg and giflib. sniff() tells which decoder fits; each decoder then reads the
 * header, checks the claimed size with acceptableSize() and only then allocates the full bitmap.
 * Failures reported by the libraries come back as an Error, which for JPEG means a long jump out
 * of the library. No state is kept between calls.
 */
#include "platform/ui/ImageDecoders.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace platform::imagecodec {

namespace {

constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26; // 64 megapixels, 256 MB of RGBA
constexpr std::uint64_t kMaxBlankGIFScreenPixels = std::uint64_t(1) << 20;

// The base must stay the first member: libjpeg hands back a pointer to it, and jpegFail casts that
// to the whole struct to reach the jump buffer.
struct JPEGErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return, and its default one ends the process;
// jumping back to decodeJPEG turns the failure into an error result.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1); }

// Replaces the default handler, which prints messages to stderr.
void jpegQuiet(j_common_ptr) {}

struct GIFSource {
    const std::uint8_t* bytes;
    std::size_t count;
    std::size_t offset = 0;
};

// Hands out at most what is left, so offset never passes count and the subtraction cannot wrap. At
// the end of the data it returns fewer bytes than wanted, which giflib takes as a read error.
int gifRead(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<GIFSource*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(std::size_t(wanted), source->count - source->offset);
    std::memcpy(out, source->bytes + source->offset, n);
    source->offset += n;
    return int(n);
}

// Closes the file on each way out of decodeGIF; the pointer is null when opening failed.
struct GIFCloser {
    GifFileType* gif;
    ~GIFCloser() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

} // namespace

Error notAnImage() { return Error("ImageErrorDomain", 1, "The data is not an image"); }

Error damaged(const char* format) { return Error("ImageErrorDomain", 2, std::string("The ") + format + " image is damaged"); }

// Each side is bounded before multiplying, so the product cannot overflow and both sides fit an
// int. 8192 x 8192 is exactly the limit and passes; 8193 x 8192 does not.
bool acceptableSize(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

// The length is tested before each comparison, so data shorter than a signature is never read past
// its end.
Format sniff(const std::uint8_t* bytes, std::size_t count) {
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (count >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0) return Format::PNG;
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::JPEG;
    if (count >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) return Format::GIF;
    return Format::Unknown;
}

Result<Bitmap> decodePNG(const std::uint8_t* bytes, std::size_t count) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, count)) return damaged("PNG");
    if (!acceptableSize(image.width, image.height)) {
        png_image_free(&image);
        return damaged("PNG");
    }
    // Set after the header is read, since that call fills in the file's own format. libpng then
    // converts palette, grey or 16-bit pixels to 8-bit RGBA, and PNG_IMAGE_SIZE below depends on
    // this choice.
    image.format = PNG_FORMAT_RGBA;
    Bitmap out{int(image.width), int(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return damaged("PNG");
    }
    return out;
}

// Reads the header only, so a PNG with damaged pixel data still gives a size here and fails later
// in decodePNG. The size limit is the same in both.
std::optional<std::pair<int, int>> pngSize(const std::uint8_t* bytes, std::size_t count) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, count)) return std::nullopt;
    // Frees libpng's internal state only; width and height in the struct can still be read.
    png_image_free(&image);
    if (!acceptableSize(image.width, image.height)) return std::nullopt;
    return std::pair{int(image.width), int(image.height)};
}

Result<Bitmap> decodeJPEG(const std::uint8_t* bytes, std::size_t count) {
    // Everything with a destructor lives outside the setjmp scope.
    Bitmap out;
    std::vector<std::uint8_t> cmykRow;
    jpeg_decompress_struct info{};
    JPEGErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    // These replace defaults that jpeg_std_error has just filled in, so they have to come after
    // it.
    errors.base.error_exit = jpegFail;
    errors.base.output_message = jpegQuiet;
    // Returns 0 when first called; a failure in a libjpeg call below lands here again with 1. It
    // must be set before jpeg_create_decompress, which can already fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return damaged("JPEG");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(count));
    jpeg_read_header(&info, TRUE);
    if (!acceptableSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return damaged("JPEG");
    }
    // libjpeg does not convert CMYK to RGB, so such files are read as CMYK and converted row by
    // row below; others are written straight into the bitmap with alpha filled in.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    if (cmyk) cmykRow.resize(std::size_t(out.width) * 4);
    while (info.output_scanline < info.output_height) {
        // Worked out before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint8_t* row = out.rgba.data() + std::size_t(info.output_scanline) * std::size_t(out.width) * 4;
        JSAMPROW target = cmyk ? cmykRow.data() : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (!cmyk) continue;
        // Adobe writes CMYK inverted; with a plain CMYK file the same product is the usual approximation.
        const bool inverted = info.saw_Adobe_marker;
        for (int x = 0; x < out.width; ++x) {
            unsigned c = cmykRow[x * 4], m = cmykRow[x * 4 + 1], y = cmykRow[x * 4 + 2], k = cmykRow[x * 4 + 3];
            // After this, 255 means no ink in both cases, so colour times black gives the light
            // left: c = 200 and k = 128 give 200 * 128 / 255 = 100 for red.
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            row[x * 4] = std::uint8_t(c * k / 255);
            row[x * 4 + 1] = std::uint8_t(m * k / 255);
            row[x * 4 + 2] = std::uint8_t(y * k / 255);
            row[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

Result<Bitmap> decodeGIF(const std::uint8_t* bytes, std::size_t count) {
    GIFSource source{bytes, count};
    int error = 0;
    GIFCloser file{DGifOpen(&source, gifRead, &error)};
    GifFileType* gif = file.gif;
    if (!gif) return damaged("GIF");
    // A screen side of 0 counts as 1 here so that it passes; its real extent is settled once the
    // frame is known.
    if (!acceptableSize(std::uint64_t(std::max(gif->SWidth, 1)), std::uint64_t(std::max(gif->SHeight, 1)))) return damaged("GIF");

    // The initial value is -1, which matches no palette index, so a frame without a graphics
    // control block is fully opaque.
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (true) {
        // Reaching the terminator before the first frame means there is no picture to return.
        if (DGifGetRecordType(gif, &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE) return damaged("GIF");
        if (record == IMAGE_DESC_RECORD_TYPE) break;
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return damaged("GIF");
        // The first byte of a block is its length, and the control data takes four bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
        }
        // The remaining sub-blocks must be read through until block is null, or the next record
        // would be looked for in the middle of this extension.
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return damaged("GIF");
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) return damaged("GIF");
    const GifImageDesc& frame = gif->Image;
    // A frame's own palette goes before the one shared by the file.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || frame.Width <= 0 || frame.Height <= 0 || !acceptableSize(frame.Width, frame.Height)) return damaged("GIF");

    // Rows are decoded before the canvas exists: a few bytes may claim a frame of many megapixels, and
    // cut-short data must fail before anything of that size is allocated and cleared.
    const std::size_t width = std::size_t(frame.Width);
    std::vector<GifPixelType> indices;
    std::vector<GifPixelType> line(width);
    for (int y = 0; y < frame.Height; ++y) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return damaged("GIF");
        indices.insert(indices.end(), line.begin(), line.end());
    }

    // A screen of 0 x 0 is taken as the frame's own extent.
    Bitmap out;
    out.width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
    out.height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
    if (!acceptableSize(out.width, out.height)) return damaged("GIF");
    // A few bytes may also claim a huge screen around a small frame: past a megapixel of empty
    // screen the bitmap is the frame alone, so memory follows what the file carries.
    int left = frame.Left, top = frame.Top;
    // For example, a 10 x 10 frame on a 10000 x 6000 screen: 60,000,000 exceeds 100 + 1,048,576,
    // so the bitmap becomes 10 x 10 with the frame at its origin.
    const std::uint64_t framePixels = std::uint64_t(frame.Width) * std::uint64_t(frame.Height);
    if (std::uint64_t(out.width) * std::uint64_t(out.height) > framePixels + kMaxBlankGIFScreenPixels) {
        out.width = frame.Width, out.height = frame.Height;
        left = top = 0;
    }
    // Cleared to transparent, so whatever putRow leaves out stays see-through.
    out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);

    // Clips the frame to the bitmap, as a frame may reach beyond its screen, and skips indices
    // that are transparent or outside the palette.
    auto putRow = [&](int y, const GifPixelType* row) {
        int screenY = top + y;
        if (screenY < 0 || screenY >= out.height) return;
        for (int x = 0; x < frame.Width; ++x) {
            int screenX = left + x;
            int index = row[std::size_t(x)];
            if (screenX < 0 || screenX >= out.width || index == transparent || index >= colours->ColorCount) continue;
            std::uint8_t* px = out.rgba.data() + (std::size_t(screenY) * std::size_t(out.width) + std::size_t(screenX)) * 4;
            const GifColorType& c = colours->Colors[index];
            px[0] = c.Red, px[1] = c.Green, px[2] = c.Blue, px[3] = 255;
        }
    };
    // Interlaced frames store their rows in four passes.
    int stored = 0;
    if (frame.Interlace) {
        // Rows lie in the data in pass order: for a height of 8 they belong at 0, 4, 2, 6, 1, 3,
        // 5, 7. stored counts through the data while y gives the place on the canvas.
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < frame.Height; y += step[pass])
                putRow(y, indices.data() + std::size_t(stored++) * width);
    } else {
        for (int y = 0; y < frame.Height; ++y) putRow(y, indices.data() + std::size_t(y) * width);
    }
    return out;
}

} // namespace platform::imagecodec
