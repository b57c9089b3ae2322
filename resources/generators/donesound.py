#!/usr/bin/env python3
"""Writes resources/sound/done.wav, the completion sound: a short two-note chime.

One channel, 16 bits, 22050 samples per second, about 0.6 seconds.
"""
import math
import os
import struct

RATE = 22050


def note(frequency, seconds, start):
    """Samples of a bell-like note: a fundamental and a soft octave, fading out."""
    samples = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        envelope = math.exp(-6.0 * t) * min(1.0, t * 200)
        value = 0.7 * math.sin(2 * math.pi * frequency * t) + 0.2 * math.sin(4 * math.pi * frequency * t)
        samples.append((start + i, envelope * value))
    return samples


def main():
    length = int(0.6 * RATE)
    mix = [0.0] * length
    for position, value in note(880.0, 0.45, 0) + note(1318.5, 0.45, int(0.12 * RATE)):
        if position < length:
            mix[position] += value
    peak = max(abs(v) for v in mix)
    frames = b"".join(struct.pack("<h", int(v / peak * 0.6 * 32767)) for v in mix)
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sound", "done.wav")
    with open(out, "wb") as f:
        f.write(header + frames)


if __name__ == "__main__":
    main()
