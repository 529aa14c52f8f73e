/*
 * Converts a feature description between its comma-separated key=value text and its switches, and
 * derives sizes from them. deserialize fills the fields and checks that exactly one feature type
 * is chosen; serialize writes the fields back. The length and context methods tell the feature
 * computer how long a vector is and the feature calculator how many neighbouring frames to hold.
 */
#include "library/PhraseSpotter/DbnFeatureDescription.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

// These spellings are the text format itself: deserialize compares them exactly, including case
// and spaces, and serialize writes them. Changing one makes existing descriptions unreadable.
const std::string DbnFeatureDescription::sFftEnergy = "fftEnergy";
const std::string DbnFeatureDescription::sMelFb = "melFb";
const std::string DbnFeatureDescription::sDeltas = "deltas";
const std::string DbnFeatureDescription::sWinLeft = "winL";
const std::string DbnFeatureDescription::sWinRight = "winR";
const std::string DbnFeatureDescription::sLineKernelWindow = "lineKwin";
const std::string DbnFeatureDescription::sLineKernelPooling = "lineKpool";
const std::string DbnFeatureDescription::sMelSubSamp = "melSubSamp";
const std::string DbnFeatureDescription::sMelSubSampDiffs = "melSubSampDiffs";

// Type 1 selects FFT energy and type 2 mel filterbank with deltas; another value selects neither,
// which gives a basic length of 0.
DbnFeatureDescription::DbnFeatureDescription(int featureType) {
    bFftEnergy = featureType == 1;
    bMelFb = bMelFbDeltas = featureType == 2;
}

// Returns 0 on success and 1 on error. Fields are not reset first, so keys absent from the text
// keep their earlier values, and pieces read before an error stay applied. Window sizes are not
// range-checked here; DbnFeatureComputer does that.
int DbnFeatureDescription::deserialize(const std::string& text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(pos, comma - pos);
        pos = comma + 1;
        // Tolerates doubled and trailing commas.
        if (piece.empty()) continue;

        const std::size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            std::cerr << "ERROR: DbnFeatureDescription::deserialize: could not find '=' here: '" << piece
                      << "' in this feature desc: '" << text << "'\n";
            return 1;
        }
        const std::string key = piece.substr(0, equals);
        const std::string valueText = piece.substr(equals + 1);
        // strtol's reading, narrowed to 32 bits as the format keeps it.
        const int v = static_cast<int>(std::strtol(valueText.c_str(), nullptr, 10));

        if (key == sFftEnergy) {
            bFftEnergy = v > 0;
        } else if (key == sMelFb) {
            bMelFb = v > 0;
        } else if (key == sDeltas) {
            // Sets both switches, so deltas=1 selects mel input even without a melFb piece.
            bMelFb = v > 0;
            bMelFbDeltas = v > 0;
        } else if (key == sWinLeft) {
            winL = v;
        } else if (key == sWinRight) {
            winR = v;
        } else if (key == sLineKernelWindow) {
            bLineKernels = v > 0;
            // The text gives one side of the window including the centre, the field the full
            // width: 1 becomes 1 and 5 becomes 9. Widening before doubling keeps a large value
            // from overflowing.
            lineKernelWindow = 2 * static_cast<std::int64_t>(v) - 1;
        } else if (key == sLineKernelPooling) {
            bLineFeatMaxPool = v > 0;
        } else if (key == sMelSubSamp) {
            bMelSubSamp = v > 0;
        } else if (key == sMelSubSampDiffs) {
            bMelSubSampDiffs = v > 0;
        } else {
            std::cerr << "ERROR: DbnFeatureDescription::deserialize: unknown parameter: " << key << "\n";
            return 1;
        }
    }

    // The checks wait until all pieces are read, because the pieces may come in varying order.
    if (bMelFb) {
        if (bFftEnergy) {
            std::cerr << "ERROR: DbnFeatureDescription::deserialize: can only specify on of MelFb or FftEnergy\n";
            return 1;
        }
        return 0;
    }
    if (bFftEnergy) {
        if (bMelFbDeltas || bLineKernels || bLineFeatMaxPool || bMelSubSamp || bMelSubSampDiffs) {
            std::cerr << "ERROR: DbnFeatureDescription::deserialize: with FftEnergy can only specify Window Size\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "ERROR: DbnFeatureDescription::deserialize: need to specify one of MelFb or FftEnergy for feature type\n";
    return 1;
}

void DbnFeatureDescription::serialize(std::string& out) const {
    std::ostringstream text;
    if (bFftEnergy) {
        text << sFftEnergy << "=1," << sWinLeft << "=" << winL << "," << sWinRight << "=" << winR;
    } else if (bMelFb) {
        // Undoes the doubling in deserialize: a width of 9 is written as 5. Without line kernels
        // it writes 0, which reads back as switched off.
        const std::int64_t w = bLineKernels ? (lineKernelWindow - 1) / 2 + 1 : 0;
        text << sMelFb << "=1," << sDeltas << "=" << int(bMelFbDeltas) << "," << sWinLeft << "=" << winL << "," << sWinRight
             << "=" << winR << "," << sLineKernelWindow << "=" << w << "," << sLineKernelPooling << "=" << int(bLineFeatMaxPool)
             << "," << sMelSubSamp << "=" << int(bMelSubSamp) << "," << sMelSubSampDiffs << "=" << int(bMelSubSampDiffs);
    }
    // With neither feature type selected the result is an empty string.
    out = text.str();
}

std::int64_t DbnFeatureDescription::basicFeatLen() const {
    // The frames in the window: the centre plus both sides. The sum is made in 64 bits so that
    // large window sizes from the text cannot overflow.
    const std::int64_t n = static_cast<std::int64_t>(winL) + winR + 1;
    if (bFftEnergy) {
        SPOTTER_CHECK(!(bFftEnergy && bMelFb));
        SPOTTER_CHECK(!bLineKernels && !bLineFeatMaxPool);
        SPOTTER_CHECK(!bMelSubSamp && !bMelFbDeltas && !bMelSubSampDiffs);
        return 257 * n;
    }
    if (bMelFb) {
        // The group sizes must match those DbnFeatureComputer writes, or it refuses to compute.
        // With winL = winR = 10, n is 21, so deltas give 2520; sub-sampling with its differences
        // adds 210 + 945, the same as 55 per frame there.
        std::int64_t length = 0;
        if (bMelFbDeltas) length += 120 * n;
        if (bLineKernels) length += 108 * lineKernelWindow;
        if (bMelSubSamp) length += 10 * n;
        if (bMelSubSampDiffs) length += 45 * n;
        if (bLineFeatMaxPool) length += 51 * lineKernelWindow;
        return length;
    }
    return 0;
}

// Half the window plus the two rows that a five-row kernel reaches beyond its centre: a width of 9
// needs 4 + 2 = 6 frames. The switch bLineKernels is not consulted, so a small margin remains even
// without line kernels.
std::int64_t DbnFeatureDescription::marginFromLineKernels() const { return (lineKernelWindow - 1) / 2 + 2; }

// The larger of the two reaches decides: winL = 10 with a kernel margin of 6 gives 10, while winL
// = 4 gives 6.
std::int64_t DbnFeatureDescription::pastFramesNeeded() const { return std::max<std::int64_t>(winL, marginFromLineKernels()); }

std::int64_t DbnFeatureDescription::futureFramesNeeded() const { return std::max<std::int64_t>(winR, marginFromLineKernels()); }

void DbnFeatureDescription::debug_str(std::ostream& out) const {
    out << "DbnFeatureDescription: ";
    if (bMelFb) {
        out << "MelFb " << bMelFb << " Deltas " << bMelFbDeltas << " Window " << winL << " " << winR << " LineKernels "
            << bLineKernels << " LineKernelWindow " << lineKernelWindow << " "
            << " LineKernelPooling " << bLineFeatMaxPool << " MelSubSamp " << bMelSubSamp << " MelSubSampDiffs "
            << bMelSubSampDiffs;
    } else if (bFftEnergy) {
        out << "FftEnergy 1 Window " << winL << " " << winR;
    } else {
        out << "(error)";
    }
}

// Prints the keys from the same constants the parser uses, so renamed keys show up here by
// themselves.
void DbnFeatureDescription::helpText(std::ostream& out) {
    out << "DbnFeatureDescription assumes 40 bin Mel Filterbank input\n";
    out << "  " << sFftEnergy << ": if true (non-zero) then use FFT energy as only feature (plus windowing)\n";
    out << "  " << sMelFb << ": if true (non-zero) then use mel filterbank\n";
    out << "  " << sDeltas << ": if true (non-zero) then compute deltas and double-deltas of mel fb\n";
    out << "  " << sWinLeft << ": window size to the left (in the past) for mel fb and deltas\n";
    out << "  " << sWinRight << ": window size to the right (in the future) for mel fb and deltas\n";
    out << "  " << sLineKernelWindow
        << ": set to 1 for line kernels, if > 1, then this describes 1+ the window width in both directions\n";
    out << "  " << sLineKernelPooling << ": set to true for max pooling of line kernel features\n";
    out << "  " << sMelSubSamp << ": mel subsampling (must be used with " << sMelSubSampDiffs << ")\n";
    out << "  " << sMelSubSampDiffs << ": diffs btwn mel subsample bins (must be used with " << sMelSubSamp << ")\n";
}
