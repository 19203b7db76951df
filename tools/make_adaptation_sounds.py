#!/usr/bin/env python3
"""Writes the four adaptation signals as WAV files (mono, 44.1 kHz, 16-bit).

Each signal is a short sequence of plain tones with soft edges, so the files
are small, deterministic and free of anything taken from elsewhere:
  mapa_zebrana      1.52 s  rising three-note chord: the map is collected
  zbieranie_mapy    2.55 s  slow pulsing tone: the map is being collected
  zmniejsz_obroty   1.02 s  two falling notes: lower the engine speed
  zwieksz_obroty    1.60 s  two rising notes: raise the engine speed

usage: make_adaptation_sounds.py [OUTPUT_FOLDER]   (default: src/resources/sounds)
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
AMPLITUDE = 0.45 * 32767
FADE_S = 0.012


def tone(frequency, seconds):
    count = int(round(seconds * RATE))
    fade = int(FADE_S * RATE)
    samples = []
    for i in range(count):
        edge = min(1.0, i / fade, (count - 1 - i) / fade) if fade else 1.0
        samples.append(AMPLITUDE * edge * math.sin(2.0 * math.pi * frequency * i / RATE))
    return samples


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def signal(parts, total_seconds):
    samples = []
    for part in parts:
        samples.extend(part)
    total = int(round(total_seconds * RATE))
    samples = samples[:total]
    samples.extend([0.0] * (total - len(samples)))
    return samples


SIGNALS = {
    "mapa_zebrana": signal([tone(523.25, 0.4), silence(0.06), tone(659.25, 0.4), silence(0.06),
                            tone(783.99, 0.6)], 1.52),
    "zbieranie_mapy": signal([part for _ in range(5) for part in (tone(440.0, 0.25), silence(0.26))], 2.55),
    "zmniejsz_obroty": signal([tone(880.0, 0.45), silence(0.1), tone(587.33, 0.47)], 1.02),
    "zwieksz_obroty": signal([tone(587.33, 0.7), silence(0.1), tone(880.0, 0.8)], 1.60),
}


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s))) for s in samples))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SIGNALS.items():
        write(os.path.join(folder, name + ".wav"), samples)


if __name__ == "__main__":
    main()
