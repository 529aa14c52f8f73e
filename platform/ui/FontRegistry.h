#pragma once

#include "platform/ui/FontFace.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace platform {

// Design metrics of a face, in units of its em square (from the font file through HarfBuzz).
struct FaceMetrics {
    double unitsPerEm = 1000;
    double ascender = 0;
    double descender = 0; // negative below the baseline
    double lineGap = 0;
    double capHeight = 0;
    double xHeight = 0;
};

// The fonts that text is measured and drawn with: a private fontconfig configuration holding only
// the files of the face table (so user or extra system fonts never change a measurement), the Pango
// font map built on it, and the face metrics. The files are read on the first text measured or
// drawn (context(), fontMap() or metrics()), so a program that makes fonts but measures no text
// never reads them, or ahead of it with readInBackground(); hasFace() only looks for the file. Any
// thread may call it. Pango is not thread-safe: callers hold lock() while they use the context.
class FontRegistry {
public:
    static FontRegistry& shared();
    // Starts reading the font files on the global queue, for a caller that draws text soon (the
    // window as it opens), so that the first text measured does not wait for them.
    static void readInBackground();

    bool hasFace(const FontFace& face) const;
    const FaceMetrics& metrics(const FontFace& face);

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }
    PangoContext* context();
    PangoFontMap* fontMap();
    // Whether the font files have been read yet.
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }

    // The folder the face table's files are relative to (VARNELLO_FONT_DIR overrides it).
    static std::filesystem::path fontDirectory();

    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    static std::shared_ptr<FontRegistry> instance();
    FontRegistry();
    void load();

    std::mutex mutex_;
    std::once_flag loadOnce_;
    std::atomic<bool> loaded_ = false;
    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    std::vector<bool> available_;      // by index in fontFaces(): its file exists
    std::vector<FaceMetrics> metrics_; // likewise
};

} // namespace platform
