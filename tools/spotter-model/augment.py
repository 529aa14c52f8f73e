"""Changes to synthesised speech for speakers, rooms and microphones no synthesiser has: vocal-tract
length, pitch and formants per utterance (their timings scale with the length), room, band and
clipping per stream. All at 16 kHz, float samples, numpy and scipy only.
"""
import numpy as np
from scipy import signal

import speech

RATE = 16000


def resample_by(x, factor):
    """Played `factor` times faster: pitch and formants up by factor, length down by it."""
    return speech.resample(x, RATE * factor, RATE)


def formant_shift(x, alpha, n=512, hop=128, lifter=30):
    """Moves the spectral envelope (cepstrally smoothed) by alpha, leaving the harmonics."""
    if len(x) < n:
        return x
    _, _, z = signal.stft(x, nperseg=n, noverlap=n - hop)
    magnitude = np.abs(z) + 1e-9
    cepstrum = np.fft.irfft(np.log(magnitude), axis=0)
    cepstrum[lifter:-lifter + 1] = 0
    envelope = np.exp(np.fft.rfft(cepstrum, axis=0).real)
    bins = envelope.shape[0]
    source = np.clip(np.arange(bins) / alpha, 0, bins - 1)
    low = np.floor(source).astype(int)
    high = np.minimum(low + 1, bins - 1)
    frac = (source - low)[:, None]
    moved = envelope[low] * (1 - frac) + envelope[high] * frac
    _, y = signal.istft(z * (moved / envelope), nperseg=n, noverlap=n - hop)
    return y[:len(x)]


def speaker(x, rng):
    """A new speaker from the utterance: (samples, length ratio new/old). Pitch and tract length
    are drawn apart, as people differ in both: a child's tract with a low voice, a long tract
    with a high one."""
    choice = rng.random()
    if choice < 0.3:
        # Vocal-tract length by resampling: pitch, formants and tempo together.
        y = resample_by(x, rng.uniform(0.84, 1.2))
    elif choice < 0.9:
        # Pitch by resampling, then the formants moved to a tract length of their own.
        p = rng.uniform(0.75, 1.35)
        y = formant_shift(resample_by(x, p), rng.uniform(0.82, 1.22) / p)
    else:
        y = x
    return y, len(y) / max(len(x), 1)


def room(x, rng):
    """Reverberation of a small to large room: exponentially decaying noise after the direct path."""
    rt60 = rng.uniform(0.15, 0.8)
    length = int(rt60 * RATE)
    t = np.arange(length) / RATE
    tail = np.random.default_rng(rng.randrange(1 << 30)).standard_normal(length) * np.exp(-6.9 * t / rt60)
    response = tail * 10 ** (rng.uniform(-12, -3) / 20) / np.sqrt(np.sum(tail ** 2))
    response[0] = 1.0
    return signal.fftconvolve(x, response)[:len(x)]


def band(x, rng):
    """A telephone's band or a microphone's response: a high-pass, a low-pass and a bump."""
    if rng.random() < 0.3:
        sos = signal.butter(4, [rng.uniform(250, 350), rng.uniform(3200, 3600)], "bandpass", fs=RATE,
                            output="sos")
        return signal.sosfilt(sos, x)
    y = signal.sosfilt(signal.butter(2, rng.uniform(60, 250), "highpass", fs=RATE, output="sos"), x)
    y = signal.sosfilt(signal.butter(4, rng.uniform(4500, 7800), "lowpass", fs=RATE, output="sos"), y)
    # A resonance of the capsule or the case, up or down by a few dB.
    centre, gain = rng.uniform(800, 4000), 10 ** (rng.uniform(-6, 6) / 20)
    b, a = signal.iirpeak(centre, 2.0, fs=RATE)
    return y + (gain - 1) * signal.lfilter(b, a, y)


def clip(x, rng):
    """Driven into the converter's limits by 3 to 12 dB."""
    peak = np.max(np.abs(x))
    if peak <= 0:
        return x
    limit = peak * 10 ** (-rng.uniform(3, 12) / 20)
    return np.clip(x, -limit, limit)
