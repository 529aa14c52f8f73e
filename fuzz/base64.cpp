// Feeds arbitrary text to both Base64 readers, and arbitrary bytes through the writers: what is
// written must read back to the same bytes.
#include "library/VQFoundation/NSData+Base64.h"
#include "library/VQFoundation/VQFBase64Codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    (void)dataFromBase64String(text);
    auto codec = VQFBase64Codec::codec();
    (void)codec->base64Decode(text);

    const std::span<const std::uint8_t> raw(bytes, size);
    auto back = dataFromBase64String(base64EncodedString(raw));
    if (!back || *back != platform::Data(bytes, bytes + size)) std::abort();
    const std::string encoded = codec->base64EncodeBytes(raw);
    if (encoded != base64EncodedString(raw)) std::abort();
    return 0;
}
