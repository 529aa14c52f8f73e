#!/usr/bin/python3
"""Trains the wake-phrase network on the output of make_data.py and writes the compiled-in model.

Usage: train.py DATA_DIR BUILD_DIR [--epochs N] [--minutes M] [--threads T] [--jobs J] [--epoch-frames F]
                [--init MODEL] [--lr RATE] [--near-weight W] [--near-frames whole|differing]
                [--run-dir DIR] [--reference MODEL]
       train.py DATA_DIR BUILD_DIR --calibrate TRAINED [--reference MODEL] [--run-dir DIR]
       (either with [--shifts S,S,...])

Features come from BUILD_DIR/spotter-features (the spotter's own front end with channel
normalisation on, delta tables from computeDeltasNorms over the training audio). The network is
2520 -> 150 -> 150 -> 150 -> 4 with logistic hidden layers and a softmax output, classes 0 other,
1 "OK", 2 "Quil", 3 "lo". After training, the output biases of classes 1 to 3 are shifted by
the amount the tuning streams (DATA_DIR/tune, voices neither trained nor held out) favour; with
--reference, the middle one of the shifts that spot at least as many tuning phrases as that model
and wake no more often there (where none does both, the one of those spotting as many that wakes
least). --calibrate does only this for a network a run trained (its trained.bin) and prints the
figures. Writes library/PhraseSpotter/spotter-model.bin (the tables, float32 little-endian, in
the order the assembler file names them) and tools/spotter-model/REPORT.md, whose held-out figures
come from the spotter itself (spotter-features spot) over the model file. With --run-dir the run
keeps its files, model and report in DIR instead, so that runs can go side by side and only a run
that beats the shipped model is copied into the tree.
Needs Debian's python3-torch and python3-numpy (not build dependencies), and libopenblas0: torch
does its matrix products through the system BLAS, and the reference one Debian falls back to is
some fifteen times slower (an epoch of a million frames took 12 min instead of under one).
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import torch

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODEL = os.path.join(ROOT, "library", "PhraseSpotter", "spotter-model.bin")
CONTEXT = 10
BLOCK = 120
SHAPES = [(150, 2520), (150, 150), (150, 150), (4, 150)]
# A spot belongs to a phrase when decided between the phrase's start and this long after its end.
SPOT_WINDOW = 1.5
FRAME_SECONDS = 0.01  # make_data.py's frame step
# The output biases are tuned for at most this many false wakes an hour of the tuning set's other
# speech and music (its near misses apart, which are counted on their own): the goal itself, which
# a tuning set of 8 h can tell from half of it.
FALSE_PER_HOUR = 1.0
SHIFTS = [-0.5, -0.25, 0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5]
# The stop score's prices, in points of tuning phrases spotted: of a false wake an hour of other
# speech and music, and of a near-miss wake a minute.
FALSE_COST = 5.0
NEAR_COST = 2.0
# The synthesisers whose tuning streams speak voices of their own, which the stop is chosen on
# (flite's speak its training voices: the score would reward fitting them).
STOP_SYNTHS = ["espeak", "festival"]
SYNTHS = ["espeak", "flite", "festival"]


def run(args, **kw):
    return subprocess.run(args, check=True, **kw)


def features(tool, norms, raws, jobs):
    def one(raw):
        out = run([tool, "frames", norms, raw], capture_output=True).stdout
        # Kept in half precision: the frames of a large set must fit beside other work.
        return np.frombuffer(out, np.float32).reshape(-1, BLOCK).astype(np.float16)
    with ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(one, raws))


def labels_of(raw, frames):
    with open(raw[:-4] + ".json") as f:
        meta = json.load(f)
    labels = np.array(meta["labels"][:frames], np.int64)
    return labels, meta


def weights_of(raw, frames, near_weight, near_frames="whole"):
    """Each frame's weight in the loss: near misses count near_weight times, whole or only their
    frames that differ from the phrase."""
    with open(raw[:-4] + ".json") as f:
        meta = json.load(f)
    if near_frames == "differing" and "near_differs" not in meta:
        raise ValueError(f"{raw} marks no frames where its near misses differ: made by an older make_data.py")
    weights = np.ones(frames, np.float32)
    for first, last in meta["near_differs"] if near_frames == "differing" else meta.get("near", []):
        weights[first:last + 1] = near_weight
    return weights


def stacked_set(feats, labels, weights):
    """One padded array of frame blocks, the index of every frame with its whole context, and
    the frames' classes and loss weights."""
    pieces, centres, classes, scales = [], [], [], []
    at = 0
    for f, l, w in zip(feats, labels, weights):
        pad = np.zeros((CONTEXT, BLOCK), np.float16)
        pieces += [pad, f]
        usable = len(f) - CONTEXT
        centres.append(at + CONTEXT + np.arange(usable))
        classes.append(l[:usable])
        scales.append(w[:usable])
        at += CONTEXT + len(f)
    pieces.append(np.zeros((CONTEXT, BLOCK), np.float16))
    return torch.from_numpy(np.concatenate(pieces)), torch.from_numpy(np.concatenate(centres)), \
        torch.from_numpy(np.concatenate(classes)), torch.from_numpy(np.concatenate(scales))


OFFSETS = torch.arange(-CONTEXT, CONTEXT + 1)


def batch(blocks, centres):
    return blocks[centres[:, None] + OFFSETS].reshape(len(centres), -1).float()


def network():
    layers = []
    for i, (rows, cols) in enumerate(SHAPES):
        layers.append(torch.nn.Linear(cols, rows))
        if i < len(SHAPES) - 1:
            layers.append(torch.nn.Sigmoid())
    return torch.nn.Sequential(*layers)


def frame_accuracy(net, blocks, centres, classes):
    net.eval()
    confusion = np.zeros((4, 4), np.int64)
    with torch.no_grad():
        for i in range(0, len(centres), 8192):
            c = centres[i:i + 8192]
            predicted = net(batch(blocks, c)).argmax(1).numpy()
            np.add.at(confusion, (classes[i:i + 8192].numpy(), predicted), 1)
    net.train()
    return confusion


def write_model(net, minima, norms, path):
    linears = [m for m in net if isinstance(m, torch.nn.Linear)]
    parts = []
    for m in linears:
        # Column-major R x K: for each input, its R weights to the outputs.
        parts.append(m.weight.detach().numpy().T.astype("<f4").ravel())
    for m in linears:
        parts.append(m.bias.detach().numpy().astype("<f4"))
    parts += [np.asarray(minima, "<f4"), np.asarray(norms, "<f4")]
    with open(path, "wb") as f:
        f.write(np.concatenate(parts).astype("<f4").tobytes())


def read_model(net, path):
    """Loads weights and biases written by write_model (to go on training from them); returns
    the file's delta minima and norms, the tables its network was trained with."""
    values = np.fromfile(path, "<f4")
    linears = [m for m in net if isinstance(m, torch.nn.Linear)]
    at = 0
    with torch.no_grad():
        for m, (rows, cols) in zip(linears, SHAPES):
            m.weight.copy_(torch.from_numpy(values[at:at + rows * cols].reshape(cols, rows).T.copy()))
            at += rows * cols
        for m, (rows, _) in zip(linears, SHAPES):
            m.bias.copy_(torch.from_numpy(values[at:at + rows].copy()))
            at += rows
    return values[at:at + BLOCK].tolist(), values[at + BLOCK:at + 2 * BLOCK].tolist()


def synth_of(raw):
    """The synthesiser that spoke a stream (streams made before flite and festival joined are
    espeak-ng's)."""
    with open(raw[:-4] + ".json") as f:
        return json.load(f).get("synth", "espeak")


def streams(data_dir, folder, keep=lambda synth: True):
    return [r for r in sorted(glob.glob(os.path.join(data_dir, folder, "*.raw"))) if keep(synth_of(r))]


def evaluate(tool, model, data_dir, jobs=4, folder="heldout", keep=lambda synth: True):
    """Held-out (or tuning, or left-out) figures from the spotter itself, over the streams of the
    synthesisers keep accepts."""
    raws = streams(data_dir, folder, keep)
    shares = [raws[i::jobs] for i in range(jobs) if raws[i::jobs]]
    with ThreadPoolExecutor(jobs) as pool:
        outs = pool.map(lambda share: run([tool, "spot", model] + share, capture_output=True, text=True).stdout, shares)
    spots = {}
    for line in "".join(outs).splitlines():
        name, *times = line.split()
        spots[name] = [float(t) for t in times]
    figures = {}
    for group in ("clean", "noisy", "other"):
        phrases = found = false = near = 0
        seconds = near_seconds = 0.0
        for raw in (r for r in raws if os.path.basename(r).startswith(group)):
            with open(raw[:-4] + ".json") as f:
                meta = json.load(f)
            seconds += os.path.getsize(raw) / 32000
            times = spots.get(raw, [])
            used = set()
            for start, end in meta["phrases"]:
                phrases += 1
                hit = [i for i, t in enumerate(times) if start <= t <= end + SPOT_WINDOW and i not in used]
                if hit:
                    found += 1
                    used.add(hit[0])
            false += len(times) - len(used)
            # A wake while a near miss is said, or as it ends, is the near miss's.
            spans = [(first * FRAME_SECONDS, last * FRAME_SECONDS) for first, last in meta.get("near", [])]
            near_seconds += sum(last - first for first, last in spans)
            near += sum(1 for i, t in enumerate(times)
                        if i not in used and any(first <= t <= last + SPOT_WINDOW for first, last in spans))
        figures[group] = {"phrases": phrases, "spotted": found, "false": false, "near": near, "seconds": seconds,
                          "near_seconds": near_seconds}
    return figures


def other_wakes(figures):
    """False wakes on other speech and music: every spot off a phrase but the near misses'."""
    return sum(g["false"] - g["near"] for g in figures.values())


def other_hours(figures):
    """Hours of other speech and music, the near misses apart."""
    return (figures["other"]["seconds"] - figures["other"]["near_seconds"]) / 3600


def other_wakes_per_hour(figures):
    return other_wakes(figures) / max(other_hours(figures), 1e-9)


def shift_phrase_biases(source, shift, path):
    """Writes the model file with the output biases of classes 1 to 3 raised by shift."""
    values = np.fromfile(source, "<f4")
    at = sum(rows * cols for rows, cols in SHAPES) + sum(rows for rows, _ in SHAPES[:-1])
    values[at + 1:at + 4] += shift
    values.tofile(path)


def near_per_minute(figures):
    """Wakes while near misses were said, a minute of them."""
    return figures["other"]["near"] / max(figures["other"]["near_seconds"] / 60, 1e-9)


def summary(figures):
    """One line of a model's figures on a set."""
    def rate(g):
        f = figures[g]
        return f"{100 * f['spotted'] / max(f['phrases'], 1):.1f} % of {f['phrases']}"
    return (f"clean {rate('clean')}, noisy {rate('noisy')}, {other_wakes_per_hour(figures):.2f} false wakes "
            f"an hour ({other_wakes(figures)} in {other_hours(figures):.2f} h), "
            f"{near_per_minute(figures):.2f} near-miss wakes a minute")


def measure(tool, model, data_dir, jobs, leave_out=None):
    """Per synthesiser: the held-out voices' figures, and the left-out training voices' ones (all
    synthesisers, or only the one a run left out)."""
    results = {}
    for synth in SYNTHS:
        results[("heldout", synth)] = evaluate(tool, model, data_dir, jobs, "heldout", lambda s, w=synth: s == w)
        if leave_out in (None, synth):
            results[("loso", synth)] = evaluate(tool, model, data_dir, jobs, "loso", lambda s, w=synth: s == w)
    for (folder, synth), figures in results.items():
        print(f"{folder} {synth}: {summary(figures)}", flush=True)
    return results


def checkpoint_score(tool, source, data_dir, work, jobs, shifts, keep):
    """How good a network is for stopping on: over the shifts tried, the mean of the tuning phrases
    spotted (per cent, each synthesiser of STOP_SYNTHS weighing the same) less FALSE_COST per
    false wake an hour of other speech and music and NEAR_COST per near-miss wake a minute (both
    over those synthesisers' streams together). Priced and averaged rather than cut at a limit, so
    that one wake more or less moves it a little instead of moving the shift it is read at.
    Returns the score and a line of its parts."""
    path = os.path.join(work, "checkpoint.bin")
    synths = [s for s in STOP_SYNTHS if keep(s)]
    values, parts = [], []
    for shift in shifts:
        shift_phrase_biases(source, shift, path)
        recalls, wakes, hours, near, near_minutes = [], 0, 0.0, 0, 0.0
        for synth in synths:
            f = evaluate(tool, path, data_dir, jobs, "tune", lambda s, w=synth: s == w)
            phrases = f["clean"]["phrases"] + f["noisy"]["phrases"]
            recalls.append(100 * (f["clean"]["spotted"] + f["noisy"]["spotted"]) / max(phrases, 1))
            wakes += other_wakes(f)
            hours += other_hours(f)
            near += f["other"]["near"]
            near_minutes += f["other"]["near_seconds"] / 60
        recall = sum(recalls) / len(recalls)
        per_hour = wakes / max(hours, 1e-9)
        per_minute = near / max(near_minutes, 1e-9)
        values.append(recall - FALSE_COST * per_hour - NEAR_COST * per_minute)
        parts.append(f"{shift:+.2f}: " + ", ".join(f"{s} {r:.1f} %" for s, r in zip(synths, recalls)) +
                     f", {per_hour:.2f} false wakes an hour, {per_minute:.2f} near-miss wakes a minute")
    return sum(values) / len(values), "; ".join(parts)


def tuning_figures(tool, model, data_dir, jobs, keep=lambda synth: True):
    """Tuning phrases spotted and false wakes per hour of the tuning set, and its figures."""
    f = evaluate(tool, model, data_dir, jobs, "tune", keep)
    spotted = f["clean"]["spotted"] + f["noisy"]["spotted"]
    return spotted, other_wakes_per_hour(f), f


def calibrate(tool, source, data_dir, work, jobs, shifts, reference=None, keep=lambda synth: True):
    """The output bias shift that spots the most tuning phrases while waking at most
    FALSE_PER_HOUR times an hour of the tuning set's other speech and music (else the fewest wakes); with
    a reference model, the middle one (the lower of two) of the shifts that spot at least as many
    tuning phrases as the reference and wake no more often, so that the held-out figures have
    room to beat it on both sides; where no shift does both, the one that wakes least while
    spotting at least as many. Also the figures of every shift tried, and how the shift was
    chosen (a clause for the report)."""
    tried = []
    path = os.path.join(work, "shifted.bin")
    for shift in shifts:
        shift_phrase_biases(source, shift, path)
        spotted, per_hour, f = tuning_figures(tool, path, data_dir, jobs, keep)
        tried.append((shift, spotted, per_hour, f))
        print(f"shift {shift:+.2f}: {spotted} of {f['clean']['phrases'] + f['noisy']['phrases']} tuning phrases, "
              f"{per_hour:.2f} false wakes per hour of other speech and music, "
              f"{f['other']['near']} on near misses", flush=True)
    if reference:
        needed, allowed, _ = tuning_figures(tool, reference, data_dir, jobs, keep)
        print(f"reference: {needed} tuning phrases, {allowed:.2f} false wakes per hour", flush=True)
        enough = [t for t in tried if t[1] >= needed]
        both = sorted((t for t in enough if t[2] <= allowed), key=lambda t: t[0])
        if both:
            best = both[(len(both) - 1) // 2]
            how = ("the middle one of the shifts that spot at least as many tuning phrases as the reference "
                   "model and wake no more often on the tuning set's other speech and music")
        elif enough:
            best = min(enough, key=lambda t: (t[2], -t[1]))
            how = ("no shift spots at least as many tuning phrases as the reference model while waking no more "
                   "often on the tuning set's other speech and music; of those that spot as many, the one that "
                   "wakes least")
        else:
            best = max(tried, key=lambda t: (t[1], -t[2]))
            how = "no shift spots as many tuning phrases as the reference model; the one that spots the most"
    else:
        quiet = [t for t in tried if t[2] <= FALSE_PER_HOUR]
        if quiet:
            best = max(quiet, key=lambda t: (t[1], -t[2]))
            how = (f"the shift that spots the most tuning phrases with at most {FALSE_PER_HOUR} false wakes an "
                   "hour of the tuning set's other speech and music")
        else:
            best = min(tried, key=lambda t: (t[2], -t[1]))
            how = (f"no shift wakes at most {FALSE_PER_HOUR} times an hour on the tuning set's other speech and "
                   "music; the one that wakes least")
    return best[0], tried, how


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data")
    parser.add_argument("build")
    parser.add_argument("--epochs", type=int, default=12)
    parser.add_argument("--minutes", type=float, default=25)
    # On a busy machine one thread trains fastest; the feature tool runs this many at once.
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--batch", type=int, default=512)
    # An epoch is this many frames drawn afresh from the whole set.
    parser.add_argument("--epoch-frames", type=int, default=300000)
    # Go on from a model file written before, keeping its delta tables.
    parser.add_argument("--init")
    parser.add_argument("--lr", type=float, default=1e-3)
    # Near misses weigh this many times an ordinary frame in the loss.
    parser.add_argument("--near-weight", type=float, default=3.0)
    # Which frames of a near miss weigh more: all of them, or only those where it differs from the
    # phrase (make_data.py's "near_differs"), so that the parts it shares with the phrase do not
    # teach the network to hear less of the phrase.
    parser.add_argument("--near-frames", choices=["whole", "differing"], default="whole")
    # The run's own files, model and report go here rather than into the data and the tree.
    parser.add_argument("--run-dir")
    # Choose the output bias shift against this model's tuning figures (the shipped one).
    parser.add_argument("--reference")
    # Only choose the shift for a trained network (a run's trained.bin) and show its figures.
    parser.add_argument("--calibrate")
    # Train without this synthesiser's streams (and tune without them), then measure the model on
    # its training voices, which it never heard: how a voice no synthesiser gave is judged.
    parser.add_argument("--leave-out", choices=SYNTHS)
    # Only print a model file's figures, per synthesiser, on the held-out and left-out sets.
    parser.add_argument("--measure")
    # The output bias shifts tried, comma-separated.
    parser.add_argument("--shifts", type=lambda text: [float(v) for v in text.split(",")], default=SHIFTS)
    # Every this many epochs the network is judged on the tuning set at --tune-shifts, and the best
    # so far is the one the run ends with (0: the last epoch's).
    parser.add_argument("--tune-every", type=int, default=0)
    parser.add_argument("--tune-shifts", type=lambda text: [float(v) for v in text.split(",")],
                        default=[0.5, 0.75, 1.0])
    args = parser.parse_args()
    work = args.run_dir or args.data
    os.makedirs(work, exist_ok=True)
    model_path = os.path.join(args.run_dir, "spotter-model.bin") if args.run_dir else MODEL
    report_path = os.path.join(args.run_dir, "REPORT.md") if args.run_dir else os.path.join(HERE, "REPORT.md")
    torch.set_num_threads(args.threads)
    torch.manual_seed(7)
    tool = os.path.join(args.build, "spotter-features")
    started = time.time()
    keep = (lambda synth: synth != args.leave_out) if args.leave_out else (lambda synth: True)
    if args.measure:
        measure(tool, args.measure, args.data, args.jobs)
        return 0
    if args.calibrate:
        shift, _, _ = calibrate(tool, args.calibrate, args.data, work, args.jobs, args.shifts, args.reference, keep)
        shift_phrase_biases(args.calibrate, shift, model_path)
        measure(tool, model_path, args.data, args.jobs, args.leave_out)
        return 0

    train_raws = streams(args.data, "train", keep)
    net = network()
    norms_path = os.path.join(work, "norms.txt")
    if args.init:
        minima, norms = read_model(net, args.init)
        with open(norms_path, "w") as f:
            f.write(" ".join(f"{v:.9g}" for v in minima) + "\n" + " ".join(f"{v:.9g}" for v in norms) + "\n")
    else:
        with open(norms_path, "w") as f:
            run([tool, "stats"] + train_raws, stdout=f, stderr=subprocess.DEVNULL)
        with open(norms_path) as f:
            minima, norms = ([float(v) for v in line.split()] for line in f.read().splitlines()[:2])

    # The last training streams check the frames while training; the held-out voices are only
    # met by the final evaluation.
    feats = features(tool, norms_path, train_raws, args.jobs)
    labels = [labels_of(r, len(f))[0] for r, f in zip(train_raws, feats)]
    weights = [weights_of(r, len(f), args.near_weight, args.near_frames) for r, f in zip(train_raws, feats)]
    check = max(1, len(feats) // 20)
    blocks, centres, classes, scales = stacked_set(feats[:-check], labels[:-check], weights[:-check])
    vblocks, vcentres, vclasses, _ = stacked_set(feats[-check:], labels[-check:], weights[-check:])
    del feats
    counts = np.bincount(classes.numpy(), minlength=4)
    print(f"features: {len(train_raws)} streams, {len(centres)} frames, classes {counts.tolist()}, "
          f"{time.time() - started:.0f} s", flush=True)

    optimiser = torch.optim.Adam(net.parameters(), lr=args.lr)
    loss_fn = torch.nn.CrossEntropyLoss(reduction="none")
    history = []
    # (epoch, score) of the best network on the tuning set so far.
    stop = None
    train_started = time.time()
    for epoch in range(args.epochs):
        order = torch.randperm(len(centres))[:args.epoch_frames]
        total = 0.0
        for i in range(0, len(order), args.batch):
            idx = order[i:i + args.batch]
            w = scales[idx]
            loss = (loss_fn(net(batch(blocks, centres[idx])), classes[idx]) * w).sum() / w.sum()
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            total += loss.item() * len(idx)
        # Cosine over the run, whichever of the epochs and the minutes runs out first.
        progress = min(1.0, max((epoch + 1) / args.epochs, (time.time() - train_started) / 60 / args.minutes))
        for group in optimiser.param_groups:
            group["lr"] = args.lr * 0.5 * (1 + np.cos(np.pi * progress))
        # A model to fall back on should the run be cut short.
        write_model(net, minima, norms, os.path.join(work, "last-epoch.bin"))
        confusion = frame_accuracy(net, vblocks, vcentres, vclasses)
        accuracy = np.trace(confusion) / confusion.sum()
        history.append((epoch + 1, total / len(order), accuracy))
        print(f"epoch {epoch + 1}: loss {total / len(order):.4f}, check frames {accuracy:.4f}, "
              f"{time.time() - started:.0f} s", flush=True)
        if args.tune_every and ((epoch + 1) % args.tune_every == 0 or progress >= 1.0):
            judged = os.path.join(work, "judged.bin")
            write_model(net, minima, norms, judged)
            value, parts = checkpoint_score(tool, judged, args.data, work, args.jobs, args.tune_shifts, keep)
            print(f"epoch {epoch + 1} on the tuning set: score {value:.2f} ({parts})", flush=True)
            if stop is None or value > stop[1]:
                stop = (epoch + 1, value)
                os.replace(judged, os.path.join(work, "best.bin"))
        if progress >= 1.0:
            break

    trained = os.path.join(work, "trained.bin")
    if stop:
        # The network of the epoch the tuning set liked best, not the last one.
        os.replace(os.path.join(work, "best.bin"), trained)
        read_model(net, trained)
        confusion = frame_accuracy(net, vblocks, vcentres, vclasses)
        print(f"kept epoch {stop[0]} (score {stop[1]:.2f})", flush=True)
    else:
        write_model(net, minima, norms, trained)
    shift, tuning, how = calibrate(tool, trained, args.data, work, args.jobs, args.shifts, args.reference, keep)
    shift_phrase_biases(trained, shift, model_path)
    figures = evaluate(tool, model_path, args.data, args.jobs)
    print(json.dumps(figures), flush=True)
    per_synth = measure(tool, model_path, args.data, args.jobs, args.leave_out)
    report(args, train_raws, counts, history, confusion, (shift, tuning, how), figures, per_synth,
           time.time() - started, report_path, stop)


def report(args, train_raws, counts, history, confusion, calibration, figures, per_synth, seconds, path,
           stop=None):
    def rate(g):
        f = figures[g]
        return f"{f['spotted']} of {f['phrases']} ({100 * f['spotted'] / max(f['phrases'], 1):.1f} %)"

    other = figures["other"]
    hours = sum(f["seconds"] for f in figures.values()) / 3600
    false = sum(f["false"] for f in figures.values())
    train_hours = sum(os.path.getsize(r) for r in train_raws) / 32000 / 3600
    lines = [
        "# Wake-phrase model: training report",
        "",
        "Written by `train.py`; the model is `library/PhraseSpotter/spotter-model.bin`.",
        "",
        "## Data",
        f"- Training: {len(train_raws)} streams, {train_hours:.2f} h of audio, {sum(counts)} frames "
        f"(class 0: {counts[0]}, 1 \"OK\": {counts[1]}, 2 \"Quil\": {counts[2]}, 3 \"lo\": {counts[3]}).",
        (f"- Left out: every stream by {args.leave_out}." if args.leave_out else
         "- Speech by flite (" + ", ".join(make_data_other("flite")) + ") and festival (" +
         ", ".join(make_data_other("festival")) + "), 0.75 to 1.35 times their length; changed in "
         "vocal-tract length, pitch and formants, rooms, microphone and telephone bands, clipping."),
        "- Speech by espeak-ng (voices " + ", ".join(make_data_voices("train")) + "), at 120 to 240 words per "
        "minute, pitch 20 to 80, pitch range 20 to 80; the phrase alone, after a filler or before a question; "
        "near misses and other sentences as class 0; over silence, white, pink and brown noise, the bundled "
        "melody and synthetic notes at 0 to 30 dB SNR; levels from -24 to -3 dBFS.",
        "- Held out: voices " + ", ".join(make_data_voices("heldout")) + ", never heard in training.",
        "- Tuning (the output biases): voices " + ", ".join(make_data_voices("tune")) +
        ", heard neither in training nor in the held-out set; " + tuning_voices_of_others() + ".",
        "",
        "## Training",
        f"- Network 2520-150-150-150-4, logistic hidden layers, softmax; Adam, batch {args.batch}, "
        f"cosine learning rate from {args.lr}" + (" going on from an earlier run's model" if args.init else "") +
        f"; near-miss frames weighted {args.near_weight:g} times in the loss" +
        (" where they differ from the phrase" if args.near_frames == "differing" else "") +
        f"; {len(history)} epochs of {args.epoch_frames} frames drawn afresh "
        f"from the whole set, on {args.threads} threads; "
        f"{seconds / 60:.0f} min in all" +
        (f"; the network kept is epoch {stop[0]}'s, the best on the tuning set judged every "
         f"{args.tune_every} epochs" if stop else "") + ".",
        "",
        "| epoch | training loss | frame accuracy (training voices, unseen streams) |",
        "|---|---|---|",
    ]
    lines += [f"| {e} | {l:.4f} | {a:.4f} |" for e, l, a in history]
    lines += [
        "",
        "Frame confusion on the checking streams (rows: true class, columns: decided class):",
        "",
        "| | 0 | 1 | 2 | 3 |",
        "|---|---|---|---|---|",
    ]
    lines += [f"| {c} | " + " | ".join(str(v) for v in row) + " |" for c, row in enumerate(confusion)]
    shift, tuning, how = calibration
    lines += [
        "",
        "## Output biases",
        f"The output biases of classes 1 to 3 are raised by {shift:+.2f}: {how} (the tuning streams are made "
        "like the held-out ones, in voices of their own).",
        "",
        "| shift | tuning phrases spotted | false wakes per hour of other speech and music | wakes on near misses |",
        "|---|---|---|---|",
    ]
    lines += [f"| {s:+.2f} | {n} | {h:.2f} | {f['other']['near']} |" for s, n, h, f in tuning]
    lines += [
        "",
        "## Held-out figures (the spotter over the model file, as compiled in)",
        f"- Clean phrases spotted: {rate('clean')}.",
        f"- Phrases at 10 to 15 dB SNR spotted: {rate('noisy')}.",
        f"- False wakes in {other_hours(figures):.2f} h of other speech and music: "
        f"{other_wakes(figures)}, {other_wakes_per_hour(figures):.2f} per hour; "
        "while the near misses were said "
        f"({other['near_seconds'] / 3600:.2f} h of them): {other['near']}.",
        f"- All spots not on a phrase, over all {hours:.2f} h held out: {false}.",
        "",
        "## Per synthesiser (held out: voices never trained on; left out: the training voices of a "
        "synthesiser this run did not train on)",
        "",
    ]
    lines += [f"- {folder} {synth}: {summary(f)}." for (folder, synth), f in per_synth.items()]
    lines.append("")
    with open(path, "w") as f:
        f.write("\n".join(lines))


def make_data_other(synth):
    sys.path.insert(0, HERE)
    import make_data
    return make_data.OTHER_VOICES[(synth, "train")]


def tuning_voices_of_others():
    """A clause naming flite's and festival's tuning voices."""
    sys.path.insert(0, HERE)
    import make_data
    clauses = []
    for synth in ("flite", "festival"):
        own = make_data.OTHER_VOICES.get((synth, "tune"))
        clauses.append(f"{synth}'s tuning streams speak in " +
                       (f"voices of its own ({', '.join(own)})" if own else "its training voices"))
    return ", ".join(clauses)


def make_data_voices(kind):
    sys.path.insert(0, HERE)
    import make_data
    voices, variants = make_data.VOICE_SETS[kind]
    return [" ".join(voices) + " with variants " + " ".join(v for v in variants if v)]


if __name__ == "__main__":
    sys.exit(main())
