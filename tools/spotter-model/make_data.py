#!/usr/bin/python3
"""Makes the spotter's training and held-out audio: streams of synthesised speech over noise,
music or silence, with a class per 10 ms frame (0 other speech and sounds, 1 "OK", 2 "Quil",
3 "lo" of the wake phrase) from the synthesiser's phone timings (espeak-ng's phoneme events,
flite's and festival's Segment relation), all through phrase_parts.

Usage: make_data.py OUT_DIR [--streams N] [--world-streams N] [--flite-streams N] [--festival-streams N]
                    [--heldout-streams N] [--other-streams N] [--other-synth-share F]
                    [--tune-share F] [--seconds S] [--jobs J] [--first I] [--sets train,heldout,tune,loso]
Writes OUT_DIR/{train,tune,heldout,loso}/NAME.raw (16 kHz mono int16) and NAME.json (frame
classes, the phrase times, the near misses' frames and those where they differ from the phrase,
and the synthesiser). Held-out streams use only voices and variants
that training never hears; espeak-ng's tuning streams are made like them in variants of their
own, so that the output biases are chosen on voices as new to the network as the held-out ones.
Training streams are changed by augment.py into other speakers, rooms and microphones. The
"loso" streams speak in the training voices, to measure a model trained without their
synthesiser.
"""
import argparse
import itertools
import json
import os
import random
import sys
import tempfile
import wave
from multiprocessing import Pool

import numpy as np

import augment
import speech
from phones import differing_spans, phone_name

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RATE = 16000
FRAME_STEP, FRAME_LENGTH = 160, 410

TRAIN_VOICES = ["en", "en-us", "en-gb-scotland", "en-gb-x-gbclan", "en-gb-x-rp", "en-us-nyc"]
HELDOUT_VOICES = ["en-029", "en-gb-x-gbcwmd"]
TRAIN_VARIANTS = ["", "m1", "m2", "m3", "m4", "m6", "f1", "f2", "f3", "klatt", "klatt3", "klatt4",
                  "croak", "whisper", "adam", "Alex", "Andy", "aunty", "belinda", "benjamin", "david", "ed",
                  "edward", "iven", "john", "linda", "max", "michel", "paul", "rob", "robert", "steph",
                  "travis", "victor", "zac", "grandma", "grandpa", "norbert", "quincy", "Alicia", "Andrea",
                  "AnxiousAndy", "Denis", "Diogo", "Gene", "Gene2", "Henrique", "Hugo", "Jacky", "Lee", "Marco",
                  "Mario", "Michael", "Mike", "Nguyen", "RicishayMax", "Storm", "Tweaky", "anika", "announcer",
                  "antonio", "boris", "caleb", "edward2", "fast", "gustave", "iven3", "kaukovalta",
                  "klatt5", "klatt6", "marcelo", "miguel", "pablo", "pedro", "sandro", "whisperf", "Demonic",
                  "Mr serious", "RicishayMax2", "RicishayMax3", "UniRobot", "anikaRobot", "robosoft", "robosoft2",
                  "robosoft3", "robosoft4", "robosoft5", "robosoft6", "robosoft7", "robosoft8"]
HELDOUT_VARIANTS = ["m5", "f4", "klatt2", "m8", "Annie", "shelby", "steph3", "iven2"]
# espeak-ng has no English accent left over (its others need mbrola), so the tuning voices are
# the training accents in ordinary variants kept out of training: the biases chosen on robotic
# and echoing variants did not carry over to the ordinary held-out ones.
TUNE_VOICES = TRAIN_VOICES
TUNE_VARIANTS = ["m7", "f5", "steph2", "iven4"]
# espeak-ng's other languages saying the phrase in the training variants: speakers with accents of
# their own (those without Latin letters read it as English in their own voice).
WORLD_VOICES = ["af", "am", "an", "ar", "as", "az", "ba", "be", "bg", "bn", "bpy", "bs", "ca", "cmn",
                "cmn-latn-pinyin", "cs", "cv", "cy", "da", "de", "el", "eo", "es", "es-419", "et", "eu",
                "fa", "fa-latn", "fi", "fr-be", "fr-ch", "fr", "ga", "gd", "gn", "grc", "gu", "hak", "haw",
                "he", "hi", "hr", "ht", "hu", "hy", "hyw", "ia", "id", "io", "is", "it", "ja", "jbo", "ka", "kk",
                "kl", "kn", "ko", "kok", "ku", "ky", "la", "lb", "lfn", "lt", "ltg", "lv", "mi", "mk", "ml", "mr",
                "ms", "mt", "my", "nb", "nci", "ne", "nl", "nog", "om", "or", "pa", "pap", "piqd", "pl", "pt",
                "pt-br", "py", "qdb", "qu", "quc", "qya", "ro", "ru", "ru-lv", "sd", "shn", "si", "sjn", "sk", "sl",
                "smj", "sq", "sr", "sv", "sw", "ta", "te", "th", "tk", "tn", "tr", "tt", "ug", "uk", "ur", "uz",
                "vi", "vi-vn-x-central", "vi-vn-x-south", "yue"]

PHRASES = ["OK Quillo", "Okay Quillo", "OK, Quillo", "OK Quillo!"]
# The phrase whose phones a near miss is compared with.
REFERENCE_PHRASE = "OK Quillo"
QUESTIONS = ["what's the weather in Paris", "play something by the Beatles", "who sings this song",
             "what time is it in Tokyo", "find a coffee shop near me", "how tall is the Eiffel tower",
             "set a timer for ten minutes", "what is this song", "call my mother",
             "tell me a joke", "navigate to the nearest gas station", "how far is the moon"]
NEAR_MISSES = ["okay", "OK fine", "OK then", "okay, sure", "quill", "pillow", "OK pillow", "okay willow",
               "Camillo", "Murillo", "Castillo", "Trujillo", "Carrillo", "armadillo", "OK Camillo",
               "OK Murillo", "a quill and a pillow", "kilo", "okay, hello", "OK Bill", "OK Willow",
               "quilt", "Cabrillo", "OK, kill low", "piccolo", "OK, Castillo", "Quinn", "OK, Priscilla",
               "Coolio", "OK, cello", "hello", "OK, quit", "Okay Guillermo", "cigarillo", "Amarillo",
               "OK, Brillo", "vanilla", "gorilla", "OK kilo", "tranquillo", "OK, follow", "OK, hollow",
               "OK, below", "okay Lola", "OK Quinn", "OK, fellow", "Aquila", "OK, billow", "okay, Milo",
               "quiet, Lo", "OK, Cleo", "OK, Kyle", "OK, Philo", "Okay, Trillo", "OK, chillo"]
WORDS = ("the of and to in is you that it he was for on are as with his they at be this have from or one "
         "had by word but not what all were we when your can said there use an each which she do how their "
         "if will up other about out many then them these so some her would make like him into time has look "
         "two more write go see number no way could people my than first water been call who oil its now find "
         "long down day did get come made may part over new sound take only little work know place year live "
         "me back give most very after thing our just name good sentence man think say great where help "
         "through much before line right too mean old any same tell boy follow came want show also around "
         "form three small set put end does another well large must big even such because turn here why ask "
         "went men read need land different home us move try kind hand picture again change off play spell "
         "air away animal house point page letter mother answer found study still learn should America world "
         "music radio song album artist weather tomorrow morning evening kitchen window quickly quietly "
         "pillow yellow follow hollow little kill quick quite quiet below yellow mellow okay").split()
SENTENCES = ["I think we should leave a little earlier tomorrow.", "The train was late again this morning.",
             "Could you pass me the salt, please?", "She plays the piano every evening.",
             "We watched a film about the ocean.", "My brother lives in a small town by the lake.",
             "The meeting has been moved to Thursday afternoon.", "Turn left at the second traffic light.",
             "It will probably rain later today.", "He bought a new pair of shoes.",
             "The children are playing in the garden.", "Please remember to lock the door.",
             "This song reminds me of summer.", "Our neighbours have a very loud dog.",
             "I forgot my umbrella at the office.", "The soup needs a little more pepper.",
             "Let's meet at the station at eight.", "The museum is closed on Mondays.",
             "They painted the kitchen yellow.", "The quiet library was full of students.",
             "Put the pillow on the bed.", "Billy will follow the yellow road.",
             "Okay, let me think about it.", "Quickly, before the shop closes!",
             "The guitar solo in this track is amazing.", "Can you turn the volume down a bit?"]


# The accents and variants of espeak-ng's "train", "heldout" and "tune" streams.
VOICE_SETS = {"train": (TRAIN_VOICES, TRAIN_VARIANTS), "heldout": (HELDOUT_VOICES, HELDOUT_VARIANTS),
              "tune": (TUNE_VOICES, TUNE_VARIANTS), "world": (WORLD_VOICES, TRAIN_VARIANTS)}
# flite's and festival's voices. Their Kal voices and festival's voices of other languages (an
# accent is a voice too) are trained on; the held-out ones are only ever heard by the held-out set.
# festival's two Czech voices added last (a child and a man) are kept for tuning, so that its
# stop and biases are chosen on voices the network never heard; flite has no voice to spare, so
# its tuning streams speak in its training voices. festival's Hindi, Marathi and Telugu voices
# read no Latin letters and its Russian one spells "Quillo" out.
OTHER_VOICES = {
    ("flite", "train"): ["kal", "kal16"],
    ("flite", "heldout"): ["awb", "rms", "slt"],
    ("festival", "train"): ["kal_diphone", "lp_diphone", "pc_diphone", "upc_ca_ona_hts", "czech_dita",
                            "czech_machac", "suo_fi_lj_diphone", "hy_fi_mv_diphone"],
    ("festival", "tune"): ["czech_krb", "czech_ph"],
    ("festival", "heldout"): ["ked_diphone", "cmu_us_slt_arctic_hts"],
}
SYNTHS = ["espeak", "flite", "festival"]


def split_kind(kind):
    """(synthesiser, voice set) of a stream kind: "train", "world", "heldout", "tune" are
    espeak-ng's, "train:flite", "loso:espeak" and the like name the synthesiser."""
    role, _, synth = kind.partition(":")
    return synth or "espeak", role


def voice_list(kind):
    synth, role = split_kind(kind)
    # The left-out sets ("loso") speak in the training voices, for a model that never heard them;
    # a synthesiser without tuning voices of its own tunes in its training ones.
    if synth != "espeak":
        if (synth, role) not in OTHER_VOICES:
            role = "train"
        return OTHER_VOICES[(synth, role)]
    voices, variants = VOICE_SETS["train" if role == "loso" else role]
    return [v + ("+" + x if x else "") for v in voices for x in variants]


def load_music():
    with wave.open(os.path.join(ROOT, "resources", "samples", "melody.wav")) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), np.int16).astype(np.float64)
        rate = w.getframerate()
    return speech.resample(data, rate, RATE) / 32768.0


def synth_music(n, rng):
    """Notes of a few harmonics each, changing every 150-500 ms."""
    out = np.zeros(n)
    at = 0
    while at < n:
        length = min(n - at, int(rng.uniform(0.15, 0.5) * RATE))
        t = np.arange(length) / RATE
        envelope = np.minimum(1, t * 40) * np.exp(-t * rng.uniform(1, 6))
        for _ in range(rng.randint(1, 3)):
            f0 = 110 * 2 ** (rng.randint(0, 36) / 12)
            for h in range(1, 6):
                if f0 * h < 7000:
                    out[at:at + length] += envelope * np.sin(2 * np.pi * f0 * h * t + rng.random()) / h
        at += length
    return out


def noise(n, kind, rng):
    white = np.random.default_rng(rng.randrange(1 << 30)).standard_normal(n)
    if kind == "white":
        return white
    spectrum = np.fft.rfft(white)
    f = np.maximum(np.fft.rfftfreq(n, 1 / RATE), 20)
    spectrum /= np.sqrt(f) if kind == "pink" else f
    return np.fft.irfft(spectrum, n)


def bed(n, kind, rng, music):
    if kind in ("white", "pink", "brown"):
        return noise(n, kind, rng)
    if kind == "melody":
        start = rng.randrange(len(music))
        reps = n // len(music) + 2
        return np.tile(music, reps)[start:start + n]
    if kind == "music":
        return synth_music(n, rng)
    return np.zeros(n)


VOWELS = set("aeiouAEIOU@")


def phrase_parts(segments, ok_word, quillo_word):
    """Time spans (s) of the phrase's three parts from the synthesiser's segments (name, start,
    end, word), or None when the timings are not as expected."""
    ok = [s for s in segments if s[3] == ok_word]
    quillo = [s for s in segments if s[3] == quillo_word]
    if not ok or not quillo:
        return None
    vowel = next((i for i, s in enumerate(quillo) if s[0][0] in VOWELS), None)
    if vowel is None:
        return None
    # An accent that reads "Qu" as a vowel of its own ("ku-illo") has the "i" after it.
    while vowel + 1 < len(quillo) and quillo[vowel + 1][0][0] in VOWELS:
        vowel += 1
    if vowel + 1 >= len(quillo):
        return None
    # "Quil" ends halfway into the "l" after the vowel (all of a doubled one), or into whatever
    # consonant an accent puts there.
    follow = quillo[vowel + 1:]
    run = list(itertools.takewhile(lambda s: s[0][0] in "lL", follow)) or follow[:1]
    if run[0][0][0] in VOWELS:
        return None
    mid_l = (run[0][1] + run[-1][2]) / 2
    # "OK" runs to the start of "Quillo"; "lo" runs a little into the pause after it.
    return [(ok[0][1], quillo[0][1]), (quillo[0][1], mid_l), (mid_l, quillo[-1][2] + 0.06)]


def random_sentence(rng):
    if rng.random() < 0.5:
        return rng.choice(SENTENCES)
    words = [rng.choice(WORDS) for _ in range(rng.randint(2, 9))]
    return " ".join(words).capitalize() + rng.choice([".", "?", "!"])


def utterance(synth, rng, kind, voices, phrase_phones):
    """(16 kHz float samples, parts or None, differing spans or None) for one utterance of the kind;
    phrase_phones(voice) gives the phrase's phones in a voice."""
    voice = rng.choice(voices)
    speed = rng.choice([120, 140, 160, 175, 190, 210, 240])
    pitch = rng.randint(20, 80)
    pitch_range = rng.randint(20, 80)
    if kind == "phrase" or kind == "phrase+question":
        phrase = rng.choice(PHRASES)
        prefix = rng.choice(["", "", "", "Hey, ", "Um, "]) if kind == "phrase" else ""
        text = prefix + phrase
        if kind == "phrase+question":
            text += ", " + rng.choice(QUESTIONS) + "?"
        quillo_at = text.index("Quillo") + 1
        ok_at = len(prefix) + 1
        audio, events = synth.say(text, voice, speed, pitch, pitch_range)
        parts = phrase_parts(speech.espeak_segments(events), ok_at, quillo_at)
        if parts is None:
            return None
        differs = None
    else:
        text = rng.choice(NEAR_MISSES) if kind == "near" else random_sentence(rng)
        audio, events = synth.say(text, voice, speed, pitch, pitch_range)
        parts = None
        differs = differing_spans(speech.espeak_segments(events), phrase_phones(voice)) if kind == "near" else None
    samples = speech.resample(audio, synth.rate, RATE) / 32768.0
    return samples, parts, differs


def utterance_text(rng, kind):
    """(text, the phrase's two words or None) for flite and festival, whose segments name their
    tokens."""
    if kind in ("phrase", "phrase+question"):
        phrase = rng.choice(PHRASES)
        prefix = rng.choice(["", "", "", "Hey, ", "Um, "]) if kind == "phrase" else ""
        text = prefix + phrase
        if kind == "phrase+question":
            text += ", " + rng.choice(QUESTIONS) + "?"
        return text, (phrase.split()[0].strip(","), "Quillo")
    return (rng.choice(NEAR_MISSES) if kind == "near" else random_sentence(rng)), None


def other_utterances(synth, engine, rng, kinds, voices, folder, phrase_phones):
    """[(kind, 16 kHz float samples, parts or None, differing spans or None)] for the kinds, by flite
    or festival; phrase_phones maps a voice to the phrase's phones in it, and gains the voices of
    this batch's near misses."""
    plans = []
    for kind in kinds:
        text, words = utterance_text(rng, kind)
        plans.append((kind, text, words, rng.choice(voices), rng.uniform(0.75, 1.35), rng.uniform(0.8, 1.25)))
    # The phrase said once in every new voice of a near miss, for its phones.
    new_voices = sorted({voice for kind, _, _, voice, _, _ in plans if kind == "near"} - phrase_phones.keys())
    requests = [(text, voice, stretch, pitch) for _, text, _, voice, stretch, pitch in plans]
    requests += [(REFERENCE_PHRASE, voice, 1.0, 1.0) for voice in new_voices]
    if engine == "flite":
        made = [synth.say(*request) for request in requests]
    else:
        made = synth.say_many([request[:3] for request in requests], folder)
    for voice, one in zip(new_voices, made[len(plans):]):
        # A voice that cannot say the phrase has no phones to agree with: its near misses differ whole.
        phrase_phones[voice] = [phone_name(s) for s in one[1]] if one else []
    result = []
    for (kind, _, words, voice, _, _), one in zip(plans, made):
        if one is None:
            continue
        samples, segments = one
        parts = phrase_parts(segments, *words) if words else None
        if words and parts is None:
            continue
        differs = differing_spans(segments, phrase_phones[voice]) if kind == "near" else None
        result.append((kind, samples, parts, differs))
    return result


def frames_of(at, span):
    """The first and last frames whose centres fall in a span (s) of an utterance placed at sample at."""
    start, end = span
    first = max(0, int(np.ceil((at + start * RATE - FRAME_LENGTH / 2) / FRAME_STEP)))
    return first, int((at + end * RATE - FRAME_LENGTH / 2) / FRAME_STEP)


def make_stream(job):
    name, seconds, voice_kind, mix, beds, seed, out_dir = job
    engine, role = split_kind(voice_kind)
    # Training streams are changed into speakers, rooms and microphones of their own.
    augmenting = role in ("train", "world")
    rng = random.Random(seed)
    voices = voice_list(voice_kind)
    music = load_music()
    n = int(seconds * RATE)
    clean = np.zeros(n)
    labels = np.zeros(n // FRAME_STEP + 1, np.int8)
    phrases = []
    # Frames of near misses, and those where a near miss differs from the phrase, which training
    # weighs up against false wakes.
    near, near_differs = [], []
    # The phrase's phones in each voice a near miss was said in.
    phrase_phones = {}
    at = int(rng.uniform(0.5, 1.0) * RATE)
    kinds, weights = zip(*mix.items())
    speech_power = []
    if engine == "espeak":
        synth = speech.Synth()

        def espeak_phrase_phones(voice):
            if voice not in phrase_phones:
                _, events = synth.say(REFERENCE_PHRASE, voice, 175, 50)
                phrase_phones[voice] = [phone_name(s) for s in speech.espeak_segments(events)]
            return phrase_phones[voice]

        def next_utterances():
            kind = rng.choices(kinds, weights)[0]
            made = utterance(synth, rng, kind, voices, espeak_phrase_phones)
            return [(kind, *made)] if made else []
    else:
        synth = speech.Flite() if engine == "flite" else speech.Festival()
        scratch = tempfile.TemporaryDirectory()

        def next_utterances():
            made = other_utterances(synth, engine, rng, rng.choices(kinds, weights, k=24), voices, scratch.name,
                                    phrase_phones)
            # A synthesiser that says nothing of a whole batch is missing or broken: stop, not spin.
            if not made:
                raise RuntimeError(f"{engine} said none of 24 utterances")
            return made
    full = False
    while not full:
        for kind, samples, parts, differs in next_utterances():
            if augmenting:
                samples, ratio = augment.speaker(samples, rng)
                parts = [(a * ratio, b * ratio) for a, b in parts] if parts else parts
                differs = [(a * ratio, b * ratio) for a, b in differs] if differs else differs
            if at + len(samples) + RATE // 2 >= n:
                full = True
                break
            gain = 10 ** (rng.uniform(-6, 0) / 20)
            clean[at:at + len(samples)] += samples * gain
            active = samples[np.abs(samples) > 0.01] * gain
            if len(active):
                speech_power.append(np.mean(active ** 2))
            if parts:
                for cls, span in enumerate(parts, 1):
                    first, last = frames_of(at, span)
                    labels[first:last + 1] = cls
                phrases.append([(at / RATE) + parts[0][0], (at / RATE) + parts[2][1]])
            elif kind == "near":
                near.append([at // FRAME_STEP, (at + len(samples)) // FRAME_STEP])
                near_differs += [list(frames_of(at, span)) for span in differs]
            at += len(samples) + int(rng.uniform(0.4, 2.0) * RATE)
    if engine != "espeak":
        scratch.cleanup()
    if augmenting:
        if rng.random() < 0.4:
            clean = augment.room(clean, rng)
        if rng.random() < 0.5:
            clean = augment.band(clean, rng)
    background, snr = rng.choice(BEDS[beds])
    level = np.mean(speech_power) if speech_power else 1e-3
    b = bed(n, background, rng, music)
    if snr is not None and np.mean(b ** 2) > 0:
        b *= np.sqrt(level / 10 ** (snr / 10) / np.mean(b ** 2))
    mixed = clean + b
    # Overall level from quiet to loud, with a little dither as a real input has.
    mixed *= 10 ** (rng.uniform(-24, -3) / 20) / max(np.max(np.abs(mixed)), 1e-6)
    if augmenting and rng.random() < 0.1:
        mixed = augment.clip(mixed, rng) * 10 ** (rng.uniform(-6, 0) / 20) / 10 ** (-3 / 20)
    mixed += np.random.default_rng(seed).standard_normal(n) * rng.choice([0, 1, 4]) / 32768
    pcm = np.clip(np.round(mixed * 32767), -32768, 32767).astype("<i2")
    pcm.tofile(os.path.join(out_dir, name + ".raw"))
    with open(os.path.join(out_dir, name + ".json"), "w") as f:
        json.dump({"labels": labels.tolist(), "phrases": phrases, "near": near, "near_differs": near_differs,
                   "background": background, "snr": snr, "synth": engine}, f)
    return name, len(phrases)


# Background beds: (kind, SNR in dB against the speech, None for the bed as made).
BEDS = {
    "train": [("silence", None)] * 3 + [(k, s) for k in ("white", "pink", "brown", "melody", "music")
                                         for s in (0, 5, 10, 15, 20, 30)],
    "clean": [("silence", None)],
    "noisy": [(k, s) for k in ("white", "pink", "melody", "music") for s in (10, 12, 15)],
    "other": [("silence", None)] + [(k, s) for k in ("white", "pink", "melody", "music") for s in (5, 10, 20)],
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--streams", type=int, default=100)
    # Training streams by flite's and festival's training voices.
    parser.add_argument("--flite-streams", type=int, default=50)
    parser.add_argument("--festival-streams", type=int, default=75)
    # Training streams by espeak-ng's other languages.
    parser.add_argument("--world-streams", type=int, default=0)
    parser.add_argument("--heldout-streams", type=int, default=20)
    # Other speech and music, a minute a stream: enough hours to tell a false wake an hour from none.
    parser.add_argument("--other-streams", type=int, default=480)
    # flite's and festival's held-out, tuning and left-out sets are this share of espeak-ng's.
    parser.add_argument("--other-synth-share", type=float, default=0.5)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--jobs", type=int, default=4)
    # The tuning set is this share of the held-out set's size.
    parser.add_argument("--tune-share", type=float, default=1.0)
    # Training streams are numbered from here, so a second set can join an earlier one.
    parser.add_argument("--first", type=int, default=0)
    # Only the streams of these sets are made, so that one set can be made larger on its own.
    sets = ["train", "heldout", "tune", "loso"]
    parser.add_argument("--sets", type=lambda text: text.split(","), default=sets)
    args = parser.parse_args()
    if set(args.sets) - set(sets):
        parser.error(f"--sets takes names of {', '.join(sets)}")
    jobs = []
    train_mix = {"phrase": 4, "phrase+question": 2, "near": 5, "sentence": 4}
    for folder in ("train", "heldout", "tune", "loso"):
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
    train = os.path.join(args.out, "train")
    for i in range(args.first, args.first + args.streams):
        jobs.append((f"train{i:04d}", args.seconds, "train", train_mix, "train", 1000 + i, train))
    for i in range(args.first, args.first + args.world_streams):
        jobs.append((f"train-world{i:04d}", args.seconds, "world", train_mix, "train", 800000 + i, train))
    for s, (synth, count) in enumerate((("flite", args.flite_streams), ("festival", args.festival_streams)), 1):
        for i in range(args.first, args.first + count):
            jobs.append((f"train-{synth}{i:04d}", args.seconds, "train:" + synth, train_mix, "train",
                         500000 + 100000 * s + i, train))
    # Held-out: phrases alone (clean, and at 10-15 dB SNR) and phrase-free speech, near misses
    # and music.
    # Their seeds do not depend on how many training streams there are. The tuning streams are
    # alike in voices of their own: the output biases are chosen on them, never on held-out ones.
    groups = (("clean", {"phrase": 1}, args.heldout_streams), ("noisy", {"phrase": 1}, args.heldout_streams),
              ("other", {"near": 1, "sentence": 2}, args.other_streams))
    for folder, seed, share in (("heldout", 90000, 1), ("tune", 70000, args.tune_share)):
        for group, (beds, mix, count) in enumerate(groups):
            for i in range(int(count * share)):
                jobs.append((f"{beds}{i:04d}", args.seconds, folder, mix, beds, seed + 1000 * group + i,
                             os.path.join(args.out, folder)))
    # flite's and festival's held-out voices, their training voices for tuning, and every
    # synthesiser's training voices in streams of their own, for a model trained without that
    # synthesiser ("loso").
    sets = [(synth, folder) for synth in ("flite", "festival") for folder in ("heldout", "tune", "loso")]
    sets.append(("espeak", "loso"))
    for index, (synth, folder) in enumerate(sets):
        share = args.other_synth_share
        kind = f"{folder}:{synth}"
        for group, (beds, mix, count) in enumerate(groups):
            for i in range(int(count * share * (args.tune_share if folder == "tune" else 1))):
                jobs.append((f"{beds}-{synth}{i:04d}", args.seconds, kind, mix, beds,
                             2000000 + 10000 * index + 1000 * group + i, os.path.join(args.out, folder)))
    jobs = [job for job in jobs if os.path.basename(job[6]) in args.sets]
    with Pool(args.jobs) as pool:
        for name, count in pool.imap_unordered(make_stream, jobs):
            print(name, count, flush=True)


if __name__ == "__main__":
    sys.exit(main())
