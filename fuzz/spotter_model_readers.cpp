// The spotter's model file readers: the first byte picks the reader, the rest is the file.

#include "library/PhraseSpotter/DbnFeatureComputer.h"
#include "library/PhraseSpotter/DbnFeatureDescription.h"
#include "library/PhraseSpotter/DbnModelDefinition.h"
#include "library/PhraseSpotter/MelDeltasNorm.h"
#include "library/PhraseSpotter/SenonePrior.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Built from pointer and length, so zero bytes inside the input stay part of the file. A
    // one-byte input gives an empty file.
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(file);
    // The remainder keeps the choice within the cases below; a first byte of 9, for example, gives
    // 2 and reads a SenonePrior in its default format.
    switch (data[0] % 7) {
    case 0: {
        DbnModelDefinition d;
        (void)d.deserialize(in); // binary, then text
        break;
    }
    case 1: {
        DbnModelDefinition d;
        (void)d.deserializeAscii(in);
        break;
    }
    case 2: {
        SenonePrior p;
        (void)p.deserialize(in);
        break;
    }
    case 3: {
        SenonePrior p;
        (void)p.deserializeAscii(in);
        break;
    }
    case 4: {
        MelDeltasNorm n;
        // Zero means success here, and only a model that was read completely is written out again.
        if (n.deserialize(in) == 0) {
            std::ostringstream out;
            (void)n.serialize(out);
        }
        break;
    }
    // Two of the seven values lead here, so this reader gets a double share of the inputs. It
    // takes the string itself, not the stream.
    case 5:
    case 6: {
        DbnFeatureDescription d(0);
        if (d.deserialize(file) == 0) {
            (void)d.featLen();
            std::string text;
            d.serialize(text);
            // Whatever sizes the text names, the computer either refuses them or computes.
            DbnFeatureComputer computer(d);
            // The count derives from the input, so it is bounded before it sizes a buffer: at most
            // 3 * 65536 floats.
            if (computer.iNumOutputFeatures > 0 && computer.iNumOutputFeatures <= (1 << 16)) {
                std::vector<float> frames(3 * 40, 0.5f), out(3 * static_cast<std::size_t>(computer.iNumOutputFeatures));
                // Three frames of 40 values lie back to back, and each pointer marks the start of
                // one.
                const float* inputs[3] = {frames.data(), frames.data() + 40, frames.data() + 80};
                float* outputs[3] = {out.data(), out.data() + computer.iNumOutputFeatures,
                                     out.data() + 2 * computer.iNumOutputFeatures};
                (void)computer.computeFeatures(inputs, 40, 3, outputs, false);
            }
        }
        break;
    }
    }
    return 0;
}
