"""Where a near miss differs from the wake phrase, phone by phone: the frames make_data.py marks
for training to weigh up. Standard library only, so that its test runs anywhere.
"""


def phone_name(segment):
    """A segment's phone without stress or length marks: a vowel said longer or stressed is still
    the phrase's vowel."""
    return segment[0].strip("'\",:")


def differing_spans(segments, phrase_phones):
    """Time spans (s) where a near miss differs from the phrase: its phones that the longest common
    subsequence with the phrase's phones leaves out, and the phone after a phrase phone it leaves
    out in the middle ("okay willow" lacks the "k" before the "w"). Where they agree (the "OK" of
    "OK Bill", the "illo" of "pillow") a near miss sounds as the phrase does, and weighting those
    frames up only teaches the network to hear less of the phrase."""
    a = [phone_name(s) for s in segments]
    b = list(phrase_phones)
    common = [[0] * (len(b) + 1) for _ in range(len(a) + 1)]
    for i in range(len(a) - 1, -1, -1):
        for j in range(len(b) - 1, -1, -1):
            common[i][j] = common[i + 1][j + 1] + 1 if a[i] == b[j] else max(common[i + 1][j], common[i][j + 1])
    pairs = []
    i = j = 0
    while i < len(a) and j < len(b):
        # A phone is matched with the latest phrase phone that keeps the subsequence longest, so
        # that "quill" lines up with "Quillo" and not with the "k" of "OK".
        if a[i] == b[j] and common[i][j + 1] < common[i][j]:
            pairs.append((i, j))
            i, j = i + 1, j + 1
        elif common[i + 1][j] >= common[i][j + 1]:
            i += 1
        else:
            j += 1
    matched = {i for i, _ in pairs}
    differing = set(range(len(a))) - matched
    differing |= {i2 for (i1, j1), (i2, j2) in zip(pairs, pairs[1:]) if i2 == i1 + 1 and j2 > j1 + 1}
    return [(segments[i][1], segments[i][2]) for i in sorted(differing)]
