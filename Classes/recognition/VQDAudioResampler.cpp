/*
 * Converts 16-bit samples from one rate to another, or hands the bytes on untouched while there is
 * no converter. The rates take effect when the stream begins; after that, input goes straight to
 * the converter or waits in pending_ until a whole block is there. The finish flushes what is held
 * before it is passed on.
 */
#include "Classes/recognition/VQDAudioResampler.h"

#include <cstring>

void VQDAudioResampler::configure() {
    if (inputSampleRate_ == 0 || outputSampleRate_ == 0 || inputSampleRate_ == outputSampleRate_) {
        converter_.reset();
        return;
    }
    if (converter_) {
        (void)converter_->setRates(inputSampleRate_, outputSampleRate_);
        return;
    }
    auto converter = quillo::SpeexDspConverter::create(inputSampleRate_, outputSampleRate_);
    if (converter) {
        converter_ = std::move(converter).value();
    }
}

void VQDAudioResampler::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    if (sampleRate == inputSampleRate_) {
        return;
    }
    if (began_) {
        convert(true); // what came at the old rate goes out at the old rate
    }
    inputSampleRate_ = sampleRate;
    // Before the start the rate is only stored, and audioSourceWillBeginSending sets up the
    // converter from it.
    if (began_) {
        configure();
    }
}

void VQDAudioResampler::audioSourceWillBeginSending(VQDAudioSource* source) {
    if (began_) {
        return;
    }
    began_ = true;
    configure();
    // Without an output rate the stage passes the input on as it is.
    sendBegin(outputSampleRate_ ? outputSampleRate_ : inputSampleRate_);
}

void VQDAudioResampler::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    if (refuseIfCancelled(source) || length == 0) {
        return;
    }
    if (!converter_) {
        sendBytes(bytes, length);
        return;
    }
    if (pending_.empty() && blockSamples() == 0) {
        // Nothing held back and no block size: all of it goes through at once, without staging.
        if (!cancel_ && length >= 2) {
            convertBlock(bytes, length / 2);
        }
        // Half a sample waits for its other half: of 5 bytes, 4 are converted as two samples and
        // the fifth is kept. The next call then finds pending_ filled and takes the staged path,
        // where the byte is joined with the one that follows.
        if (length % 2 != 0) {
            pending_.push_back(bytes[length - 1]);
        }
        return;
    }
    pending_.insert(pending_.end(), bytes, bytes + length);
    convert(false);
}

// The fraction is cut off: 0.25 s at 22050 Hz gives 5512 samples, not 5512.5. A result of 0 means
// no fixed block size.
std::size_t VQDAudioResampler::blockSamples() const { return static_cast<std::size_t>(frameLengthInSec_ * inputSampleRate_); }

void VQDAudioResampler::convertBlock(const std::uint8_t* bytes, std::size_t count) {
    // The copy gives the converter properly aligned 16-bit samples, which a byte pointer does not
    // promise.
    samples_.resize(count);
    std::memcpy(samples_.data(), bytes, count * 2);
    output_.clear();
    converter_->process(samples_.data(), count, output_);
    sendBytes(reinterpret_cast<const std::uint8_t*>(output_.data()), output_.size() * 2);
}

void VQDAudioResampler::convert(bool final) {
    if (!converter_ || cancel_) {
        return;
    }
    const std::size_t blockSamples = this->blockSamples();
    std::size_t available = pending_.size() / 2;
    std::size_t offset = 0;
    // With blocks of 100 samples and 250 pending, two blocks go out and 50 samples stay; a final
    // call sends those 50 as a short block. The cancel flag is read again on each round because
    // the destination may give up while it receives a block.
    while (offset < available && !cancel_) {
        std::size_t count = available - offset;
        if (blockSamples > 0) {
            if (count < blockSamples && !final) {
                break;
            }
            count = std::min(count, blockSamples);
        }
        convertBlock(pending_.data() + offset * 2, count);
        offset += count;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset * 2));
    if (final) {
        pending_.clear(); // an odd trailing byte is not a sample
    }
}

void VQDAudioResampler::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    // The flush has to come first: sendFinish lets go of the destination, and bytes sent after it
    // would reach no one.
    convert(true);
    sendFinish(std::move(completion));
}
