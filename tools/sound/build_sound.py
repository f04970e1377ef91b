"""Synthesises one sound from its recipe with sox and encodes it as MP3 with lame.

  build_sound.py --sox SOX --lame LAME RECIPE.sfx OUT.mp3 WORKDIR

A recipe is plain text, one directive a line ('#' starts a comment):

  layer EFFECTS...        a layer made from silence by sox effects ("synth 0.2 sine 440 ...")
  tempo BPM               beats per minute of the voices below
  voice NAME GAIN NOTES   a melodic line: NOTES are "C4:1 E4:0.5 -:1" (pitch : beats, "-" rests);
                          NAME is one of the instruments below
  post EFFECTS...         effects on the mixed layers (several lines add up)
  level DB                peak level of the result (default -1 dBFS)
  loop                    the sound is a music loop: its tail wraps onto its head, so it loops
                          without a gap or a click
  stereo                  two channels (music); effects are mono

Every sox call runs in repeatable mode, so two builds give the same bytes.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys

INSTRUMENTS = {
    # sox effects of one note of D seconds at pitch P.
    "pluck": lambda d, p: "synth %.4f pluck %s fade 0.003 %.4f %.4f" % (d, p, d, min(0.08, d / 3)),
    "soft": lambda d, p: "synth %.4f sine %s fade h %.4f %.4f %.4f" % (d, p, min(0.04, d / 4), d, d * 0.6),
    "bell": lambda d, p: "synth %.4f sine %s synth %.4f sine amod 3 80 fade 0.002 %.4f %.4f" % (d, p, d, d, d * 0.85),
    "bass": lambda d, p: "synth %.4f triangle %s lowpass 700 fade 0.01 %.4f %.4f" % (d, p, d, min(0.12, d / 3)),
    "pad": lambda d, p: "synth %.4f sine %s tremolo 4 25 fade h %.4f %.4f %.4f" % (d, p, d * 0.3, d, d * 0.4),
    "hat": lambda d, p: "synth 0.04 whitenoise highpass 7000 fade 0 0.04 0.035 pad 0 %.4f" % max(0.0, d - 0.04),
    "kick": lambda d, p: "synth 0.14 sine 130-45 fade 0 0.14 0.1 pad 0 %.4f" % max(0.0, d - 0.14),
}


class Fault(Exception):
    pass


def parse(path):
    r = {"layers": [], "voices": [], "post": [], "level": -1.0, "loop": False, "stereo": False, "tempo": None}
    with open(path, encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            # "#" starts a comment at the head of a line or after a space; "G#5" is a note.
            line = re.split(r"(?:^|\s)#", raw, maxsplit=1)[0].strip()
            if not line:
                continue
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            where = "line %d" % n
            if word == "layer":
                r["layers"].append(rest)
            elif word == "post":
                r["post"].append(rest)
            elif word == "level":
                r["level"] = float(rest)
            elif word == "loop":
                r["loop"] = True
            elif word == "stereo":
                r["stereo"] = True
            elif word == "tempo":
                r["tempo"] = float(rest)
            elif word == "voice":
                parts = rest.split()
                if len(parts) < 3 or parts[0] not in INSTRUMENTS:
                    raise Fault("%s: voice needs an instrument (%s), a gain and notes"
                                % (where, ", ".join(sorted(INSTRUMENTS))))
                if r["tempo"] is None:
                    raise Fault("%s: tempo must come before the first voice" % where)
                notes = []
                for tok in parts[2:]:
                    pitch, sep, beats = tok.partition(":")
                    try:
                        b = float(beats) if sep else 1.0
                    except ValueError:
                        raise Fault("%s: bad note %r" % (where, tok))
                    notes.append((pitch, b))
                r["voices"].append((parts[0], float(parts[1]), notes, r["tempo"], where))
            else:
                raise Fault("line %d: unknown directive %r" % (n, word))
    if not r["layers"] and not r["voices"]:
        raise Fault("no layer and no voice")
    if r["voices"]:
        lengths = {sum(b for _, b in v[2]) for v in r["voices"]}
        if len(lengths) != 1:
            raise Fault("voices differ in length (beats: %s)" % ", ".join("%g" % x for x in sorted(lengths)))
    return r


def sox(tool, args):
    cmd = [tool, "-R", "-D"] + args
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        raise Fault("sox failed: %s\n%s" % (" ".join(shlex.quote(a) for a in cmd), res.stderr.strip()))


def voice_effects(instrument, notes, tempo):
    beat = 60.0 / tempo
    chains = []
    for pitch, beats in notes:
        d = beats * beat
        if pitch == "-":
            chains.append("synth %.4f sine 0 vol 0" % d)
        else:
            chains.append(INSTRUMENTS[instrument](d, pitch))
    return " : ".join(chains)


def build(args):
    r = parse(args.recipe)
    os.makedirs(args.work, exist_ok=True)
    stem = os.path.splitext(os.path.basename(args.recipe))[0]
    fmt = ["-r", "44100", "-c", "1", "-b", "16"]
    inputs = []
    for i, layer in enumerate(r["layers"]):
        out = os.path.join(args.work, "%s_layer%d.wav" % (stem, i))
        sox(args.sox, ["-n"] + fmt + [out] + shlex.split(layer))
        inputs.append((1.0, out))
    for i, (inst, gain, notes, tempo, _) in enumerate(r["voices"]):
        out = os.path.join(args.work, "%s_voice%d.wav" % (stem, i))
        sox(args.sox, ["-n"] + fmt + [out] + shlex.split(voice_effects(inst, notes, tempo)))
        inputs.append((gain, out))
    mixed = os.path.join(args.work, stem + "_mix.wav")
    if len(inputs) == 1:
        sox(args.sox, [inputs[0][1], mixed, "vol", str(inputs[0][0])])
    else:
        cmd = ["-m"]
        for gain, path in inputs:
            cmd += ["-v", str(gain), path]
        sox(args.sox, cmd + [mixed])
    post = shlex.split(" ".join(r["post"]))
    final = os.path.join(args.work, stem + "_final.wav")
    chans = ["channels", "2"] if r["stereo"] else []
    if r["loop"]:
        # Play the loop twice through the effects and keep the second pass: its head carries the
        # tail of the first, exactly as when the loop wraps around in the game.
        length = float(subprocess.run([args.sox, "--i", "-D", mixed], capture_output=True, text=True).stdout)
        sox(args.sox, [mixed, final, "repeat", "1"] + chans + post +
            ["trim", "%.6f" % length, "%.6f" % length, "gain", "-n", str(r["level"])])
    else:
        sox(args.sox, [mixed, final] + chans + post + ["gain", "-n", str(r["level"])])
    tmp = args.out + ".tmp"
    res = subprocess.run([args.lame, "--quiet", "--noreplaygain", "-b", "160" if r["stereo"] else "96",
                          "--resample", "44.1", final, tmp], capture_output=True, text=True)
    if res.returncode != 0:
        raise Fault("lame failed: %s" % res.stderr.strip())
    os.replace(tmp, args.out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--lame", default="lame")
    ap.add_argument("recipe")
    ap.add_argument("out")
    ap.add_argument("work")
    args = ap.parse_args()
    try:
        build(args)
    except Fault as e:
        sys.exit("%s: %s" % (args.recipe, e))
    except (OSError, ValueError) as e:
        sys.exit("%s: %s" % (args.recipe, e))


main()
