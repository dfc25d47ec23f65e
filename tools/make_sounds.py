#!/usr/bin/env python3
"""Synthesises the game's sound effects and music tracks and writes them as Ogg Vorbis under data/audio.

Everything is made here from oscillators, noise and envelopes (Python's standard library only), then
encoded with oggenc (vorbis-tools, see scripts/setup.sh). The output is the same on every run.

  tools/make_sounds.py            # writes data/audio/Sfx/*.ogg and data/audio/Music/*.ogg
  tools/make_sounds.py --wav DIR  # also keeps the raw WAV files in DIR
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "audio")
SFX_RATE = 22050
MUSIC_RATE = 22050
TAU = 2 * math.pi
# Every clip is mastered to these peaks: effects at -3 dBFS, the music a little under them. What the
# encoder gives back must stay under the ceiling, -1 dBFS; the game's mixer keeps the sum of the voices
# there too.
EFFECT_PEAK = 0.7
MUSIC_PEAK = 0.56
CEILING = 10 ** (-1 / 20)


# ---------------------------------------------------------------------------------------------- helpers

def note(name):
    """Frequency of a note name such as "A4", "C#5" or "Eb3"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n, rest = n + 1, rest[1:]
    elif rest.startswith("b"):
        n, rest = n - 1, rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


def silence(seconds, rate=SFX_RATE):
    return [0.0] * int(seconds * rate)


def mix_into(buf, part, at=0, gain=1.0):
    end = min(len(buf), at + len(part))
    for i in range(at, end):
        buf[i] += part[i - at] * gain


def envelope(n, attack, release, rate, curve=1.0):
    """Attack-release gain per sample: a linear rise, then a fall to exactly 0 at the last sample."""
    a = max(1, int(attack * rate))
    env = []
    for i in range(n):
        if i < a:
            g = i / a
        else:
            t = (i - a) / max(1, n - a - 1)
            g = (1 - t) ** curve
        env.append(g)
    if env:
        env[-1] = 0.0
    return env


def tone(freq_start, freq_end, seconds, wave_kind="sine", attack=0.005, curve=2.0, rate=SFX_RATE,
         vibrato=0.0, vib_rate=6.0):
    """One voice gliding from freq_start to freq_end (exponentially), shaped by an attack-decay envelope."""
    n = int(seconds * rate)
    env = envelope(n, attack, 0, rate, curve)
    out = []
    phase = 0.0
    ratio = freq_end / freq_start
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq_start * ratio ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * i / rate)
        phase += f / rate
        p = phase % 1.0
        if wave_kind == "sine":
            s = math.sin(TAU * p)
        elif wave_kind == "triangle":
            s = 4 * abs(p - 0.5) - 1
        elif wave_kind == "square":
            s = 0.6 if p < 0.5 else -0.6
        else:  # soft saw
            s = 0.7 * (2 * p - 1)
        out.append(s * env[i])
    return out


def noise(seconds, rng, attack=0.002, curve=3.0, lowpass=1.0, rate=SFX_RATE):
    """White noise through a one-pole low-pass (lowpass 1 = none, smaller = darker)."""
    n = int(seconds * rate)
    env = envelope(n, attack, 0, rate, curve)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * env[i])
    return out


def normalise(buf, peak=0.85):
    top = max((abs(s) for s in buf), default=0.0)
    if top <= 0:
        return buf
    return [s * peak / top for s in buf]


def write_wav(path, samples, rate):
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32767) for s in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


# ----------------------------------------------------------------------------------------------- effects

def effects():
    rng = random.Random(7)
    fx = {}

    def blend(*parts):
        n = max(len(p) for p, _ in parts)
        buf = [0.0] * n
        for p, g in parts:
            mix_into(buf, p, 0, g)
        return buf

    def sequence(steps, total):
        buf = silence(total)
        for at, part, gain in steps:
            mix_into(buf, part, int(at * SFX_RATE), gain)
        return buf

    # A soft pop as a panel appears.
    fx["Panel"] = tone(300, 900, 0.12, "sine", curve=2.5)
    # A minor fall: three notes down.
    fx["GameOver"] = sequence([(0.0, tone(note("A4"), note("A4"), 0.16, "triangle"), 1.0),
                               (0.15, tone(note("F4"), note("F4"), 0.16, "triangle"), 1.0),
                               (0.30, tone(note("D4"), note("C#4"), 0.18, "triangle"), 1.0)], 0.49)
    # Eating: a rising blip over a short crunch.
    fx["Crunch"] = blend((tone(420, 1100, 0.16, "square", curve=2.0), 0.5),
                         (noise(0.09, rng, lowpass=0.6), 0.6))
    # A coin: two-note chime.
    fx["Coin"] = sequence([(0.0, tone(note("E6"), note("E6"), 0.12, "sine", curve=1.5), 1.0),
                           (0.08, tone(note("B6"), note("B6"), 0.26, "sine", curve=2.0), 1.0)], 0.35)
    # A wrong fruit or a soldier: a falling blip over a wet splat.
    fx["Bomb"] = blend((tone(620, 170, 0.24, "square", curve=1.4), 0.7), (noise(0.12, rng, curve=2.5, lowpass=0.25), 0.6))
    # Punch: a bright slap on a thud; kick: a heavier, longer thud.
    fx["Punch"] = blend((tone(130, 55, 0.18, "sine", curve=2.0), 1.0), (noise(0.025, rng, curve=4.0, lowpass=1.0), 0.9))
    fx["Kick"] = blend((tone(100, 38, 0.3, "sine", curve=1.6), 1.0), (noise(0.06, rng, lowpass=0.35), 0.6))
    # The gun: a bright crack that drops.
    fx["Gun"] = blend((noise(0.22, rng, attack=0.001, curve=4.0, lowpass=0.9), 0.8),
                      (tone(900, 120, 0.15, "saw", curve=3.0), 0.5))
    # A wall breaks: noise burst over a low thump.
    fx["WallBreak"] = blend((noise(0.45, rng, curve=2.2, lowpass=0.45), 0.8), (tone(90, 40, 0.35, "sine"), 1.0))
    # A step.
    fx["Walk"] = blend((noise(0.06, rng, curve=3.0, lowpass=0.2), 1.0), (tone(180, 110, 0.05, "sine"), 0.4))
    # Button click and the puzzle button's two beeps.
    fx["Click"] = tone(1400, 900, 0.04, "triangle", attack=0.001, curve=3.0)
    fx["PuzzleButton"] = sequence([(0.0, tone(note("C6"), note("C6"), 0.07, "square", curve=1.2), 0.5),
                                   (0.07, tone(note("G6"), note("G6"), 0.08, "square", curve=1.5), 0.5)], 0.16)
    # A sword swing: a swish and a ring.
    swish = noise(0.25, rng, attack=0.08, curve=1.5, lowpass=0.7)
    fx["Sword"] = blend((swish, 0.6), (tone(2400, 2300, 0.25, "sine", attack=0.1, curve=2.5), 0.25))
    # The player hits an enemy.
    fx["EnemyHit"] = blend((tone(220, 90, 0.2, "triangle", curve=2.0), 0.8), (noise(0.1, rng, lowpass=0.5), 0.6))
    # The player dies: a long falling blip.
    fx["Death"] = tone(700, 110, 0.45, "square", curve=1.3, vibrato=0.03, vib_rate=14)
    # A wall hit.
    fx["WallHit"] = blend((noise(0.3, rng, curve=2.5, lowpass=0.3), 0.8), (tone(110, 50, 0.25, "sine"), 1.0))
    # A stumble: a wobbling thud.
    fx["Fumble"] = blend((tone(160, 70, 0.3, "sine", vibrato=0.15, vib_rate=18), 1.0),
                         (noise(0.08, rng, lowpass=0.3), 0.5))
    # A win: a major arpeggio.
    arp = [(i * 0.08, tone(note(n), note(n), 0.2 if i < 3 else 0.24, "triangle", curve=1.6), 0.8)
           for i, n in enumerate(["C5", "E5", "G5", "C6"])]
    fx["Win"] = sequence(arp, 0.49)
    # Confetti: a scatter of tiny high pops.
    pops = [(rng.uniform(0.0, 0.36), tone(rng.uniform(1800, 3600), rng.uniform(2500, 4200), 0.06, "sine"),
             rng.uniform(0.3, 0.7)) for _ in range(14)]
    fx["Confetti"] = sequence(pops, 0.45)
    # A pushed wall: a low scrape.
    fx["PushWall"] = blend((noise(0.4, rng, attack=0.05, curve=1.2, lowpass=0.08), 1.0),
                           (tone(70, 60, 0.4, "saw", attack=0.05, curve=1.2), 0.3))
    # A jump pad: a boing.
    fx["JumpPad"] = tone(180, 720, 0.35, "sine", curve=1.4, vibrato=0.06, vib_rate=22)
    # The fruit changer: a shimmer up and back down.
    fx["FruitChange"] = sequence([(0.0, tone(600, 1500, 0.14, "triangle", curve=1.0), 0.7),
                                  (0.12, tone(1500, 800, 0.16, "triangle", curve=1.8), 0.7)], 0.3)
    return {name: normalise(buf, EFFECT_PEAK) for name, buf in fx.items()}


# ------------------------------------------------------------------------------------------------- music

def render_section(spb, section, rng, rate=MUSIC_RATE):
    """One section of a track: `bars` bars of four beats over its chords, with its own melody, lead
    instrument, drum pattern and loudness. Every voice ends inside its bar, so sections join seamlessly
    and the track loops without a click."""
    beat = spb
    bar = 4 * beat
    bars = section["bars"]
    buf = [0.0] * (bars * bar)
    chords, melody = section["chords"], section.get("melody")
    drums = section.get("drums", {})
    level = section.get("level", 1.0)

    def place(part, at, gain):
        mix_into(buf, part, at, gain * level)

    for b in range(bars):
        chord = chords[b % len(chords)]
        start = b * bar
        # Pad: the chord across the bar, faded in and out within it.
        for f in chord:
            place(tone(note(f), note(f), bar / rate, section.get("pad_wave", "triangle"), attack=0.12, curve=0.6,
                       rate=rate), start, section.get("pad", 0.07))
        # Bass on the beats (or the off-beats, or held through the bar).
        root = note(chord[0]) / 2
        style = section.get("bass", "straight")
        if style == "held":
            place(tone(root, root, 0.95 * bar / rate, "sine", attack=0.05, curve=0.8, rate=rate), start, 0.3)
        elif style != "none":
            for k in range(4):
                if style == "offbeat" and k % 2 == 0:
                    continue
                place(tone(root, root, 0.9 * beat / rate, "saw", attack=0.01, curve=1.5, rate=rate), start + k * beat,
                      0.22)
        # Arpeggio: the chord's notes an octave up in sixteenths.
        if section.get("arp"):
            notes = [note(f) * 2 for f in chord]
            step = beat // 4
            for k in range(16):
                f = notes[k % len(notes)]
                place(tone(f, f, 0.9 * step / rate, section["arp"], attack=0.003, curve=2.5, rate=rate),
                      start + k * step, 0.07)
        # Melody: eighth notes from the section's pattern, on its lead instrument.
        if melody:
            line = melody[b % len(melody)]
            shift = section.get("octave", 0)
            for k, m in enumerate(line):
                if m is None:
                    continue
                f = note(m) * 2 ** shift
                length = 0.95 * (beat // 2) / rate
                place(tone(f, f, length, section["lead"], attack=0.01, curve=1.8, rate=rate,
                           vibrato=section.get("vibrato", 0.0), vib_rate=5.5),
                      start + k * (beat // 2), section.get("lead_gain", 0.16))
        # Drums: kick, snare (noise) and hats, each well inside its step; a fill on the section's last bar.
        fill = section.get("fill") and b == bars - 1
        for k in range(8):
            at = start + k * (beat // 2)
            if drums.get("kick") and k in drums["kick"]:
                place(tone(120, 45, 0.16, "sine", curve=2.0, rate=rate), at, 0.5)
            if (drums.get("snare") and k in drums["snare"]) or (fill and k >= 4):
                place(noise(0.12, rng, curve=3.0, lowpass=0.6, rate=rate), at, 0.25)
            if drums.get("hat"):
                place(noise(0.03, rng, curve=4.0, lowpass=1.0, rate=rate), at, 0.07)
            if drums.get("ride") and k % 2 == 1:
                place(noise(0.09, rng, curve=2.0, lowpass=0.9, rate=rate), at, 0.05)
    return buf


def render_track(spb, sections, rng):
    """A track of sections played one after another; the last leads back into the first."""
    buf = []
    for section in sections:
        buf += render_section(spb, section, rng)
    return normalise(buf, MUSIC_PEAK)


def music():
    rng = random.Random(11)
    tracks = {}
    # Menu: calm, major, 96 beats a minute, 26 bars: a quiet opening, the tune, a brighter middle on bells
    # over new chords, the tune again an octave up, and a held close.
    menu_chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    menu_middle = [["F3", "A3", "C4"], ["G3", "B3", "D4"], ["E3", "G3", "B3"], ["A3", "C4", "E4"]]
    menu_melody = [["E5", None, "G5", None, "A5", "G5", "E5", None],
                   ["C5", None, "E5", None, "D5", None, "C5", None],
                   ["A4", "C5", "F5", None, "E5", None, "C5", None],
                   ["B4", None, "D5", "G5", None, "F5", "D5", None]]
    menu_answer = [["A5", None, None, "G5", "F5", None, "C5", None],
                   ["B4", None, "D5", None, "G5", None, None, None],
                   ["G5", None, "E5", None, "B4", None, "E5", None],
                   ["C5", None, "E5", "A5", None, None, "E5", None]]
    tracks["Menu"] = render_track(13780, [
        {"bars": 4, "chords": menu_chords, "bass": "held", "pad": 0.09, "level": 0.55},
        {"bars": 8, "chords": menu_chords, "melody": menu_melody, "lead": "sine", "bass": "offbeat",
         "drums": {"kick": [0, 4], "hat": True}, "level": 0.85},
        {"bars": 6, "chords": menu_middle, "melody": menu_answer, "lead": "triangle", "arp": "sine",
         "bass": "held", "drums": {"ride": True}, "level": 0.7},
        {"bars": 8, "chords": menu_chords, "melody": menu_melody, "lead": "triangle", "octave": 1,
         "bass": "offbeat", "arp": "sine", "drums": {"kick": [0, 4], "snare": [6], "hat": True}, "fill": True,
         "level": 1.0},
    ], rng)
    # Run: bright, 128 beats a minute, 36 bars: an intro on drums and bass, the main tune on square, a
    # break on new chords with a bell arpeggio and a sung line, and the tune on saw with the full kit.
    run_chords = [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C4", "E4", "G4"], ["D4", "F#4", "A4"]]
    run_break = [["C4", "E4", "G4"], ["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["E3", "G3", "B3"]]
    run_melody = [["G5", "D5", "G5", "B5", "A5", "G5", "D5", "E5"],
                  ["E5", "B4", "E5", "G5", "F#5", "E5", "B4", None],
                  ["C5", "E5", "G5", "C6", "B5", "G5", "E5", "G5"],
                  ["D5", "F#5", "A5", None, "A5", "F#5", "D5", "F#5"]]
    run_song = [["E5", None, None, None, "G5", None, "E5", None],
                ["F#5", None, None, None, "A5", None, None, None],
                ["D5", None, "F#5", None, "B5", None, "A5", None],
                ["G5", None, None, None, "B4", None, None, None]]
    tracks["Run"] = render_track(10336, [
        {"bars": 4, "chords": run_chords, "bass": "straight", "pad": 0.05,
         "drums": {"kick": [0, 4], "hat": True}, "level": 0.6},
        {"bars": 12, "chords": run_chords, "melody": run_melody, "lead": "square", "bass": "straight",
         "drums": {"kick": [0, 2, 4, 6], "snare": [2, 6], "hat": True}, "fill": True, "level": 0.9},
        {"bars": 8, "chords": run_break, "melody": run_song, "lead": "sine", "vibrato": 0.01, "lead_gain": 0.2,
         "arp": "triangle", "bass": "held", "drums": {"ride": True}, "level": 0.65},
        {"bars": 12, "chords": run_chords, "melody": run_melody, "lead": "saw", "arp": "square",
         "bass": "straight", "drums": {"kick": [0, 2, 4, 6], "snare": [2, 6], "hat": True}, "fill": True,
         "level": 1.0},
    ], rng)
    # Boss: minor and driving, 140 beats a minute, 40 bars: a low pulse, the riff on saw, a half-time
    # middle on new chords, and the riff an octave up over a double kick.
    boss_chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"], ["E3", "G#3", "B3"]]
    boss_middle = [["D3", "F3", "A3"], ["C4", "E4", "G4"], ["F3", "A3", "C4"], ["E3", "G#3", "B3"]]
    boss_melody = [["A4", "A4", "C5", "A4", "E5", "D5", "C5", "B4"],
                   ["F4", "A4", "C5", "F5", "E5", "C5", "A4", None],
                   ["D5", "F5", "A5", "F5", "D5", "C5", "A4", "F4"],
                   ["E5", None, "G#5", "B5", "G#5", "E5", "D5", "B4"]]
    boss_middle_line = [["D5", None, None, None, "F5", None, "E5", None],
                        ["C5", None, None, None, "G5", None, None, None],
                        ["A4", None, "C5", None, "F5", None, "E5", None],
                        ["G#4", None, None, None, "B4", None, None, None]]
    tracks["Boss"] = render_track(9450, [
        {"bars": 4, "chords": boss_chords, "bass": "straight", "pad": 0.05,
         "drums": {"kick": [0, 2, 4, 6]}, "level": 0.6},
        {"bars": 12, "chords": boss_chords, "melody": boss_melody, "lead": "saw", "bass": "straight",
         "drums": {"kick": [0, 1, 3, 4, 5, 7], "snare": [2, 6], "hat": True}, "fill": True, "level": 0.9},
        {"bars": 8, "chords": boss_middle, "melody": boss_middle_line, "lead": "square", "vibrato": 0.015,
         "bass": "held", "arp": "triangle", "drums": {"kick": [0], "snare": [4], "ride": True}, "level": 0.7},
        {"bars": 16, "chords": boss_chords, "melody": boss_melody, "lead": "saw", "octave": 1, "arp": "saw",
         "bass": "straight", "drums": {"kick": [0, 1, 2, 3, 4, 5, 6, 7], "snare": [2, 6], "hat": True},
         "fill": True, "level": 1.0},
    ], rng)
    return tracks


def quietest_rotation(samples, window):
    """The track turned so that it starts in its quietest stretch: the loop point is then where the
    encoder has least to get wrong. The track is continuous across its end, so any turn keeps it so."""
    n = len(samples)
    energy = sum(s * s for s in samples[:window])
    best, best_at = energy, 0
    for i in range(1, n - window):
        energy += samples[i + window - 1] ** 2 - samples[i - 1] ** 2
        if energy < best:
            best, best_at = energy, i
    at = best_at + window // 2
    return samples[at:] + samples[:at]


def decoded(ogg_path):
    """The samples oggdec gets back from an Ogg file."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "check.wav")
        subprocess.run(["oggdec", "--quiet", "-o", wav_path, ogg_path], check=True)
        with wave.open(wav_path, "rb") as w:
            data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return [v / 32767 for v in data]


def seam_jump(samples):
    """The step across the loop point, against the track's typical sample-to-sample step."""
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(0, len(samples) - 1, 7))
    typical = steps[len(steps) // 2] or 1e-9
    return abs(samples[0] - samples[-1]) / typical


def master(name, samples, rate, wav, ogg, quality):
    """Writes the clip and encodes it; Vorbis overshoots a sharp wave's peak (a square's by a quarter), so
    while what comes back passes 0.9 of the ceiling the clip is turned down by the overshoot and encoded
    again. Gives the decoded samples."""
    for _ in range(6):
        write_wav(wav, samples, rate)
        encode(wav, ogg, quality)
        back = decoded(ogg)
        peak = max(abs(v) for v in back)
        if peak < 0.9 * CEILING:
            return back
        samples = [v * 0.85 * CEILING / peak for v in samples]
    raise AssertionError(f"{name}: the encoded peak {peak:.3f} stays above the ceiling")


# -------------------------------------------------------------------------------------------------- main

def encode(wav_path, ogg_path, quality):
    os.makedirs(os.path.dirname(ogg_path), exist_ok=True)
    subprocess.run(["oggenc", "--quiet", "--serial", "1", "-q", str(quality), "-o", ogg_path, wav_path],
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wav", help="keep the WAV files in this folder")
    args = parser.parse_args()
    if not shutil.which("oggenc"):
        sys.exit("oggenc not found: install vorbis-tools (scripts/setup.sh)")
    work = args.wav or tempfile.mkdtemp(prefix="gobble-sounds-")
    os.makedirs(work, exist_ok=True)
    try:
        for name, samples in effects().items():
            assert len(samples) <= SFX_RATE // 2, name
            master(name, samples, SFX_RATE, os.path.join(work, name + ".wav"), os.path.join(OUT, "Sfx", name + ".ogg"), 3)
        for name, samples in music().items():
            samples = quietest_rotation(samples, MUSIC_RATE // 50)
            seconds = len(samples) / MUSIC_RATE
            assert 60 <= seconds <= 90, (name, seconds)
            ogg = os.path.join(OUT, "Music", name + ".ogg")
            back = master(name, samples, MUSIC_RATE, os.path.join(work, name + ".wav"), ogg, 1)
            jump = seam_jump(back)
            # What the player hears at the loop point must be no larger a step than the music's ordinary
            # ones, or it clicks.
            assert len(back) == len(samples) and jump <= 1.5, (name, len(back), jump)
            print(f"{name}: {seconds:.1f} s, loop seam {jump:.2f} of a typical step")
    finally:
        if not args.wav:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
