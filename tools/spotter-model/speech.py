"""Speech from espeak-ng, flite and festival with their phone timings: espeak-ng and flite
through ctypes, festival as a batch run of its own program.

Only the system's synthesisers are used; no module beyond the standard library and numpy.
"""
import ctypes
import ctypes.util
import os

import numpy as np

AUDIO_OUTPUT_SYNCHRONOUS = 2
INITIALIZE_PHONEME_EVENTS = 0x0001
EVENT_LIST_TERMINATED = 0
EVENT_WORD = 1
EVENT_PHONEME = 7
RATE, VOLUME, PITCH, RANGE = 1, 2, 3, 4
POS_CHARACTER = 1
CHARS_UTF8 = 1


class _Id(ctypes.Union):
    _fields_ = [("number", ctypes.c_int), ("name", ctypes.c_char_p), ("string", ctypes.c_char * 8)]


class _Event(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("unique_identifier", ctypes.c_uint),
        ("text_position", ctypes.c_int),
        ("length", ctypes.c_int),
        ("audio_position", ctypes.c_int),
        ("sample", ctypes.c_int),
        ("user_data", ctypes.c_void_p),
        ("id", _Id),
    ]


_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int, ctypes.POINTER(_Event))


class Synth:
    """One espeak-ng instance per process (the library keeps global state)."""

    def __init__(self):
        name = ctypes.util.find_library("espeak-ng") or "libespeak-ng.so.1"
        self.lib = ctypes.CDLL(name)
        self.rate = self.lib.espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, None, INITIALIZE_PHONEME_EVENTS)
        if self.rate <= 0:
            raise RuntimeError("espeak-ng did not initialise")
        self._chunks = []
        self._events = []
        self._cb = _CALLBACK(self._callback)
        self.lib.espeak_SetSynthCallback(self._cb)
        self.lib.espeak_SetVoiceByName.argtypes = [ctypes.c_char_p]
        self.lib.espeak_Synth.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint, ctypes.c_int,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p]

    def _callback(self, wav, count, events):
        if count > 0:
            self._chunks.append(np.ctypeslib.as_array(wav, shape=(count,)).copy())
        i = 0
        while events[i].type != EVENT_LIST_TERMINATED:
            e = events[i]
            if e.type == EVENT_PHONEME:
                self._events.append(("phoneme", e.audio_position, e.id.string.decode("utf-8", "replace")))
            elif e.type == EVENT_WORD:
                self._events.append(("word", e.audio_position, (e.text_position, e.length)))
            i += 1
        return 0

    def say(self, text, voice, speed, pitch, pitch_range=50):
        """Samples (int16 at self.rate) and events [(kind, ms, what)] for the text."""
        if self.lib.espeak_SetVoiceByName(voice.encode()) != 0:
            raise ValueError(f"no voice {voice}")
        self.lib.espeak_SetParameter(RATE, int(speed), 0)
        self.lib.espeak_SetParameter(PITCH, int(pitch), 0)
        self.lib.espeak_SetParameter(RANGE, int(pitch_range), 0)
        self._chunks, self._events = [], []
        data = text.encode("utf-8") + b"\0"
        self.lib.espeak_Synth(data, len(data), 0, POS_CHARACTER, 0, CHARS_UTF8, None, None)
        self.lib.espeak_Synchronize()
        audio = np.concatenate(self._chunks) if self._chunks else np.zeros(0, np.int16)
        return audio.astype(np.int16), list(self._events)


def resample(samples, rate_in, rate_out=16000):
    """Band-limited resampling by FFT (the clips are short)."""
    x = samples.astype(np.float64)
    n_out = int(round(len(x) * rate_out / rate_in))
    if n_out == 0:
        return np.zeros(0)
    spectrum = np.fft.rfft(x)
    keep = n_out // 2 + 1
    out = np.zeros(keep, complex)
    m = min(keep, len(spectrum))
    out[:m] = spectrum[:m]
    return np.fft.irfft(out, n_out) * (n_out / len(x))


# Segments are (name, start s, end s, word): the synthesiser's own phone timings, with the word
# each phone belongs to (espeak-ng: the word's text position; flite and festival: its token).
SILENCES = {"pau", "#", "_", "sil", "h#", "brth"}


def espeak_segments(events):
    """espeak-ng's phoneme events as segments: each phoneme ends where the next one starts."""
    times = [ms for kind, ms, _ in events if kind == "phoneme"]
    segments = []
    word = None
    at = 0
    for kind, ms, what in events:
        if kind == "word":
            word = what[0]
        elif kind == "phoneme":
            i = at
            while i + 1 < len(times) and times[i + 1] == ms:
                i += 1
            end = times[i + 1] if i + 1 < len(times) else ms + 80
            at += 1
            if not what.startswith("_"):
                segments.append((what, ms / 1000, end / 1000, word))
    return segments


class Flite:
    """flite's voices through libflite, with the segment end times of each utterance."""

    VOICES = {"kal": "cmu_us_kal", "kal16": "cmu_us_kal16", "awb": "cmu_us_awb", "rms": "cmu_us_rms",
              "slt": "cmu_us_slt"}

    class _Wave(ctypes.Structure):
        _fields_ = [("type", ctypes.c_char_p), ("sample_rate", ctypes.c_int), ("num_samples", ctypes.c_int),
                    ("num_channels", ctypes.c_int), ("samples", ctypes.POINTER(ctypes.c_short))]

    class _Voice(ctypes.Structure):
        _fields_ = [("name", ctypes.c_char_p), ("features", ctypes.c_void_p)]

    def __init__(self):
        lib = self.lib = ctypes.CDLL("libflite.so.1")
        lib.flite_init()
        for name, res, args in (("flite_synth_text", ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_void_p]),
                                ("utt_wave", ctypes.c_void_p, [ctypes.c_void_p]),
                                ("utt_relation", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
                                ("relation_head", ctypes.c_void_p, [ctypes.c_void_p]),
                                ("item_next", ctypes.c_void_p, [ctypes.c_void_p]),
                                ("item_feat_float", ctypes.c_float, [ctypes.c_void_p, ctypes.c_char_p]),
                                ("item_feat_string", ctypes.c_char_p, [ctypes.c_void_p, ctypes.c_char_p]),
                                ("ffeature_string", ctypes.c_char_p, [ctypes.c_void_p, ctypes.c_char_p]),
                                ("feat_set_float", None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_float]),
                                ("get_param_float", ctypes.c_float, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_float]),
                                ("delete_utterance", None, [ctypes.c_void_p])):
            getattr(lib, name).restype = res
            getattr(lib, name).argtypes = args
        self._voices = {}
        self._libs = []

    def _voice(self, name):
        if name not in self._voices:
            full = self.VOICES[name]
            vlib = ctypes.CDLL(f"libflite_{full}.so.1")
            register = getattr(vlib, "register_" + full)
            register.restype = ctypes.c_void_p
            register.argtypes = [ctypes.c_char_p]
            voice = register(None)
            if not voice:
                raise ValueError(f"no flite voice {name}")
            features = ctypes.cast(voice, ctypes.POINTER(self._Voice)).contents.features
            f0 = self.lib.get_param_float(features, b"int_f0_target_mean", 100.0)
            self._libs.append(vlib)
            self._voices[name] = (voice, features, f0)
        return self._voices[name]

    def say(self, text, voice, stretch, pitch_factor):
        """(16 kHz float samples, segments) for the text."""
        handle, features, f0 = self._voice(voice)
        self.lib.feat_set_float(features, b"duration_stretch", float(stretch))
        self.lib.feat_set_float(features, b"int_f0_target_mean", float(f0 * pitch_factor))
        utt = self.lib.flite_synth_text(text.encode(), handle)
        try:
            wave = ctypes.cast(self.lib.utt_wave(utt), ctypes.POINTER(self._Wave)).contents
            pcm = np.ctypeslib.as_array(wave.samples, shape=(wave.num_samples * wave.num_channels,))
            pcm = pcm[::wave.num_channels].astype(np.float64)
            rate = wave.sample_rate
            segments = []
            start = 0.0
            item = self.lib.relation_head(self.lib.utt_relation(utt, b"Segment"))
            while item:
                name = self.lib.item_feat_string(item, b"name").decode()
                end = float(self.lib.item_feat_float(item, b"end"))
                token = self.lib.ffeature_string(item, b"R:SylStructure.parent.parent.R:Token.parent.name")
                if name not in SILENCES:
                    segments.append((name, start, end, token.decode("utf-8", "replace")))
                start = end
                item = self.lib.item_next(item)
        finally:
            self.lib.delete_utterance(utt)
        return resample(pcm, rate) / 32768.0, segments


class Festival:
    """festival's voices, a batch of utterances a run of `festival -b`: each utterance is the one
    SayText synthesises, saved instead of played, with the end times of its Segment relation."""

    def say_many(self, requests, folder):
        """requests: [(text, voice, stretch)]; returns [(16 kHz float samples, segments)]."""
        import subprocess
        import wave as wavefile
        script = [";; written by speech.py"]
        for i, (text, voice, stretch) in enumerate(requests):
            quoted = text.replace("\\", "").replace('"', "")
            path = os.path.join(folder, f"utt{i}")
            # An utterance the voice cannot say is left out, not the batch after it.
            script.append(
                f"(unwind-protect (begin (voice_{voice})(Parameter.set 'Duration_Stretch {stretch:.3f})"
                f"(set! utt (utt.synth (eval (list 'Utterance 'Text \"{quoted}\"))))"
                f"(utt.save.wave utt \"{path}.wav\" 'riff)"
                f"(set! out (fopen \"{path}.seg\" \"w\"))"
                "(mapcar (lambda (s) (format out \"%s %f %s\\n\" (item.name s) (item.feat s \"end\") "
                "(item.feat s \"R:SylStructure.parent.parent.R:Token.parent.name\"))) "
                "(utt.relation.items utt 'Segment))(format out \"end\\n\")(fclose out)) nil)")
        path = os.path.join(folder, "batch.scm")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        subprocess.run(["festival", "-b", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        results = []
        for i in range(len(requests)):
            base = os.path.join(folder, f"utt{i}")
            try:
                with wavefile.open(base + ".wav") as w:
                    pcm = np.frombuffer(w.readframes(w.getnframes()), np.int16)
                    pcm = pcm[::w.getnchannels()].astype(np.float64)
                    rate = w.getframerate()
                with open(base + ".seg") as f:
                    rows = [line.split(None, 2) for line in f.read().splitlines()]
                # A file cut short by an error has no closing line.
                if rows[-1:] != [["end"]]:
                    raise ValueError(base)
                rows = rows[:-1]
            except (OSError, EOFError, ValueError, wavefile.Error):
                results.append(None)
                continue
            finally:
                # The next batch reuses the names: a file left over would pass for its utterance.
                for leftover in (base + ".wav", base + ".seg"):
                    if os.path.exists(leftover):
                        os.remove(leftover)
            segments = []
            start = 0.0
            for name, end, token in rows:
                if name not in SILENCES:
                    segments.append((name, start, float(end), token))
                start = float(end)
            results.append((resample(pcm, rate) / 32768.0, segments))
        return results
