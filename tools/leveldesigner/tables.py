"""The level table (csv/section.csv), made from the designs and the campaign ramp,
and the checks every shipped table goes through before it lands in the runtime tree.

The game's CSV dialect has no quoting: a comma always splits, a bar splits lists,
the first two lines are headers, a line holds at most 1023 bytes.
"""
import maptrail

SECTION_COLUMNS = [
    ("id", "int"), ("page", "int"), ("buttonImage", "frame"), ("buttonPos", "x|y"),
    ("lineFiles", "files"), ("emitterPos", "x|y[|x|y]"), ("background", "file"),
    ("reservedText", "text"), ("ballCount", "int"), ("rollInCount", "int"), ("speed", "float"),
    ("specialCount", "int"),
] + [("weight%d" % i, "int") for i in range(1, 11)] + [
    ("colorCount", "int"), ("overlayLayouts", "files"), ("emitterSplit", "int"), ("slot", "int"),
    ("eventName", "text"),
]
assert len(SECTION_COLUMNS) == 27

MAX_LINE = 1023


class TableError(Exception):
    pass


def _lerp(a, b, t):
    return a + (b - a) * t


def _ramp(points, level):
    """Piecewise-linear value at `level` from [[level, value], ...] anchors."""
    if level <= points[0][0]:
        return points[0][1]
    for (l0, v0), (l1, v1) in zip(points, points[1:]):
        if level <= l1:
            return _lerp(v0, v1, (level - l0) / float(l1 - l0))
    return points[-1][1]


def _colours(value, number, blend, top):
    """Colours of a level from the ramp's value; blended, level n gets the next colour when the
    fraction of the value passes a fixed, evenly spread share for n (golden-ratio sequence)."""
    whole = int(value)
    if blend and (number * 0.6180339887498949) % 1.0 < value - whole:
        whole += 1
    return min(top, whole)


def pages_of(count, pages):
    """Levels per page, as even as possible, the larger pages first."""
    base, extra = divmod(count, pages)
    return [base + (1 if p < extra else 0) for p in range(pages)]


def _fmt_num(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def plan_levels(designs, campaign):
    """Assigns a design and the difficulty figures to every level. Returns a list of dicts."""
    first, count = campaign["first_id"], campaign["levels"]
    by_name = {d.name: d for d in designs}
    intro = campaign["introduce"]          # [[level number, design name], ...]
    for _, name in intro:
        if name not in by_name:
            raise TableError("campaign introduces unknown design %s" % name)
    unused = set(by_name) - {n for _, n in intro}
    if unused:
        raise TableError("designs never used by the campaign: %s" % ", ".join(sorted(unused)))
    intro_at = {}
    for lv, name in intro:
        intro_at.setdefault(lv, []).append(name)
    r = campaign["ramp"]
    # what makes a rest, a two-chain level and each design easier (all optional: 1 when absent)
    rest_cfg = campaign.get("rest", {})
    rest_every = rest_cfg.get("every", 5)
    rest_speed, rest_balls = rest_cfg.get("speed", 0.88), rest_cfg.get("balls", 0.88)
    two = campaign.get("twoChains", {})
    two = {"speed": two.get("speed", [[1, 1.0]]), "balls": two.get("balls", [[1, 0.62]])}
    design_ease = campaign.get("designEase", {})
    for name in design_ease:
        if name not in by_name:
            raise TableError("campaign eases unknown design %s" % name)
    # a design that drags gets shorter chains that push a little faster: about as hard, less long
    design_length = campaign.get("designLength", {})
    for name in design_length:
        if name not in by_name:
            raise TableError("campaign shortens unknown design %s" % name)
    # a single level far off its neighbours (by level number)
    level_ease = {int(k): v for k, v in campaign.get("levelEase", {}).items()}
    for number in level_ease:
        if not 1 <= number <= count:
            raise TableError("campaign eases level %d outside 1..%d" % (number, count))
    # a single level whose design cannot be made as hard as its neighbours at any ease: another
    # design, by level number
    level_design = {int(k): v for k, v in campaign.get("levelDesign", {}).items()}
    for number, name in level_design.items():
        if not 1 <= number <= count:
            raise TableError("campaign gives level %d outside 1..%d a design" % (number, count))
        if name not in by_name:
            raise TableError("campaign gives level %d unknown design %s" % (number, name))
    # a single level whose difficulty its speed and balls cannot reach (its chain is held where the
    # push crawls whatever the speed): its number of colours, by level number
    level_colours = {int(k): v for k, v in campaign.get("levelColours", {}).items()}
    for number, v in level_colours.items():
        if not 1 <= number <= count:
            raise TableError("campaign sets the colours of level %d outside 1..%d" % (number, count))
        if not isinstance(v, int) or not 2 <= v <= 7:
            raise TableError("campaign gives level %d %r colours (2 to 7)" % (number, v))
    # a new colour comes in over a stretch of levels: the ramp's fraction is the share of levels
    # that already have it (never a rest)
    blend = campaign.get("colourBlend", False)
    max_colours = 7
    sizes = pages_of(count, campaign["pages"])
    page_of, slot_in_page = [], []
    for p, n in enumerate(sizes):
        page_of += [p + 1] * n
        slot_in_page += list(range(n))
    if not 1 <= campaign["pages"] <= maptrail.PAGES:
        raise TableError("campaign pages %d outside 1..%d" % (campaign["pages"], maptrail.PAGES))
    # the buttons sit on the road the map pictures draw
    trails = {p + 1: maptrail.page_buttons(p + 1, n) for p, n in enumerate(sizes)}
    pool, queue, last = [], [], None
    levels = []
    for k in range(count):
        number = k + 1
        for name in intro_at.get(number, []):
            pool.append(name)
            queue.append(name)
        if not pool:
            raise TableError("no design is introduced by level %d" % number)
        first_play = bool(queue)
        if queue:
            name = queue.pop(0)
        else:
            # revisit known designs in a scrambled but fixed order, mostly the recent (harder) ones,
            # every fourth level any of them; never the same design twice running
            choice = pool if number % 4 == 0 else pool[-campaign["recent"]:]
            name = choice[(number * 7 + number // len(choice)) % len(choice)]
            if name == last and len(choice) > 1:
                name = choice[(choice.index(name) + 1) % len(choice)]
        if number in level_design:
            if first_play:
                raise TableError("level %d is the first of design %s; it cannot play another" % (number, name))
            if level_design[number] not in pool:
                raise TableError("level %d plays design %s before the campaign introduces it" % (
                    number, level_design[number]))
            name = level_design[number]
        last = name
        d = by_name[name]
        steps = min(p.count for p in d.paths)
        chains = len(d.paths)
        # a breather every fifth level keeps the ramp from being a wall
        rest = number % rest_every == 0
        # some designs play harder than their figures say (tight bends, shooters far from the track)
        ease = design_ease.get(name, 1.0) * level_ease.get(number, 1.0)
        length = design_length.get(name, 1.0)
        # short paths (two-chain designs) roll slower, so the front ball is not at the end at once
        length_factor = max(0.6, min(1.25, steps / 2000.0))
        speed = _ramp(r["speed"], number) * (rest_speed if rest else 1.0) * length_factor * ease / length ** 0.5
        balls = _ramp(r["balls"], number) * (rest_balls if rest else 1.0) * ease * length
        if chains == 2:
            speed *= _ramp(two["speed"], number)
            balls *= _ramp(two["balls"], number)
        roll_in = min(_ramp(r["rollIn"], number), steps / (25 * 3.0))
        colours = level_colours.get(number, _colours(_ramp(r["colours"], number), number, blend and not rest, max_colours))
        w = [max(0, int(round(_ramp([[a, b[i]] for a, b in r["weights"]], number)))) for i in range(10)]
        fmt = "xml" if number % campaign["xml_every"] == 0 else "dat"
        page = page_of[k]
        bx, by = trails[page][slot_in_page[k]]
        levels.append({
            "id": first + k,
            "page": page,
            "buttonImage": "",
            "buttonPos": (bx, by),
            "lineFiles": ["path/%s.%s" % (p.stem, fmt) for p in d.paths],
            "emitterPos": [c for s in d.shooters for c in s],
            "background": "temp/pass%d_bk.jpg" % (k * 8 // count + 1),
            "reservedText": d.name,
            "ballCount": int(round(balls)),
            "rollInCount": max(1, int(round(roll_in))),
            "speed": round(speed, 1),
            "specialCount": int(round(_ramp(r["specials"], number))),
            "weights": w,
            "colorCount": colours,
            "overlayLayouts": ["Ui/overlay_%s.csb" % d.name],
            "emitterSplit": d.split if len(d.shooters) == 2 else 0,
            "slot": 1 if number % campaign["slot_every"] == 0 or number in campaign.get("slot_also", []) else 0,
            "eventName": "level_%03d" % number,
            "design": d,
        })
    return levels


def section_csv(levels):
    head1 = ",".join(c for c, _ in SECTION_COLUMNS)
    head2 = ",".join(t for _, t in SECTION_COLUMNS)
    lines = [head1, head2]
    for lv in levels:
        cells = [
            str(lv["id"]), str(lv["page"]), lv["buttonImage"],
            "%d|%d" % lv["buttonPos"],
            "|".join(lv["lineFiles"]),
            "|".join(_fmt_num(v) for v in lv["emitterPos"]),
            lv["background"], lv["reservedText"],
            str(lv["ballCount"]), str(lv["rollInCount"]), _fmt_num(lv["speed"]), str(lv["specialCount"]),
        ] + [str(v) for v in lv["weights"]] + [
            str(lv["colorCount"]), "|".join(lv["overlayLayouts"]), str(lv["emitterSplit"]),
            str(lv["slot"]), lv["eventName"],
        ]
        lines.append(",".join(cells))
    return "\n".join(lines) + "\n"


# ---- reading back and checking, with the game's own dialect rules ----

def read_rows(text, name):
    """Data rows of a CSV text as lists of fields (headers skipped)."""
    raw = text.encode("utf-8")
    if b"\0" in raw:
        raise TableError("%s: holds a NUL byte" % name)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) < 2:
        raise TableError("%s: needs two header lines" % name)
    rows = []
    for n, line in enumerate(lines[2:], start=3):
        if line.endswith("\r"):
            line = line[:-1]
        if len(line.encode("utf-8")) > MAX_LINE:
            raise TableError("%s line %d: %d bytes, longer than %d" % (name, n, len(line.encode("utf-8")), MAX_LINE))
        if not line:
            raise TableError("%s line %d: blank line" % (name, n))
        rows.append((n, line.split(",")))
    return rows


def _int(cell, where):
    try:
        return int(cell)
    except ValueError:
        raise TableError("%s: %r is not an integer" % (where, cell))


def _float(cell, where):
    try:
        return float(cell)
    except ValueError:
        raise TableError("%s: %r is not a number" % (where, cell))


def _header_names(text, name, expected):
    first = text.split("\n", 1)[0].rstrip("\r").split(",")
    if first[:len(expected)] != expected:
        raise TableError("%s: first header line %r does not name the columns %r" % (name, first, expected))


def check_section(text, exists, design_steps):
    """exists(name) tells whether a runtime file is there; design_steps(path file) its step count."""
    _header_names(text, "csv/section.csv", [c for c, _ in SECTION_COLUMNS])
    rows = read_rows(text, "csv/section.csv")
    seen = set()
    for n, f in rows:
        where = "csv/section.csv line %d" % n
        if len(f) != 27:
            raise TableError("%s: %d fields, needs 27" % (where, len(f)))
        lid = _int(f[0], where)
        if lid in seen:
            raise TableError("%s: id %d repeated" % (where, lid))
        seen.add(lid)
        page = _int(f[1], where)
        if not 1 <= page <= 36:
            raise TableError("%s: page %d outside 1..36" % (where, page))
        pos = [_float(v, where) for v in f[3].split("|")]
        if len(pos) != 2 or not (0 <= pos[0] <= 1280 and 0 <= pos[1] <= 720):
            raise TableError("%s: button position %r" % (where, f[3]))
        files = f[4].split("|")
        if not 1 <= len(files) <= 2:
            raise TableError("%s: %d path files" % (where, len(files)))
        for pf in files:
            ext = pf.split(".", 1)[1] if "." in pf else ""
            if ext not in ("dat", "xml"):
                raise TableError("%s: path file %r is neither .dat nor .xml" % (where, pf))
            if not exists(pf):
                raise TableError("%s: path file %s is missing" % (where, pf))
        shooters = [_float(v, where) for v in f[5].split("|")]
        if len(shooters) not in (2, 4):
            raise TableError("%s: %d shooter numbers, needs 2 or 4" % (where, len(shooters)))
        if not exists(f[6]) and not f[6].startswith("temp/pass"):
            raise TableError("%s: background %s" % (where, f[6]))
        balls, roll_in = _int(f[8], where), _int(f[9], where)
        speed = _float(f[10], where)
        specials = int(_float(f[11], where))
        weights = [_int(v, where) for v in f[12:22]]
        colours = _int(f[22], where)
        if balls < 1 or roll_in < 1 or roll_in > balls:
            raise TableError("%s: ballCount %d / rollInCount %d" % (where, balls, roll_in))
        if not 0 < speed < 700:
            raise TableError("%s: speed %g" % (where, speed))
        if specials < 0:
            raise TableError("%s: specialCount %d" % (where, specials))
        if min(weights) < 0 or max(weights) <= 0:
            raise TableError("%s: weights %r need one positive and none negative" % (where, weights))
        if not 2 <= colours <= 7:
            raise TableError("%s: colorCount %d outside 2..7" % (where, colours))
        overlay = f[23].split("|")[0]
        if overlay and not exists(overlay):
            raise TableError("%s: overlay layout %s is missing" % (where, overlay))
        split = _int(f[24], where)
        if len(shooters) == 4 and split not in (1, 2):
            raise TableError("%s: two shooters need emitterSplit 1 or 2" % where)
        _int(f[25], where)
        if not f[26]:
            raise TableError("%s: empty eventName" % where)
        for pf in files:
            if roll_in * 25 >= design_steps(pf):
                raise TableError("%s: %d balls of roll-in do not fit on %s" % (where, roll_in, pf))
    return len(rows)


def check_level(text):
    _header_names(text, "csv/level.csv", ["id", "needExp", "rewardMoney"])
    rows = read_rows(text, "csv/level.csv")
    ids = []
    for n, f in rows:
        where = "csv/level.csv line %d" % n
        if len(f) != 3:
            raise TableError("%s: %d fields, needs 3" % (where, len(f)))
        lid, need, money = (_int(v, where) for v in f)
        if need <= 0 or money < 0:
            raise TableError("%s: needExp %d / rewardMoney %d" % (where, need, money))
        ids.append(lid)
    if ids != list(range(1, 21)):
        raise TableError("csv/level.csv: needs the player levels 1 to 20 in order, has %r" % ids)


def check_achievement(text, text_ids, frames=None):
    _header_names(text, "csv/achievement.csv",
                  ["id", "targetType", "targetNum", "rewardMoney", "icon", "titleTextId", "descTextId"])
    rows = read_rows(text, "csv/achievement.csv")
    types, seen, used = set(), set(), set()
    for n, f in rows:
        where = "csv/achievement.csv line %d" % n
        if len(f) != 7:
            raise TableError("%s: %d fields, needs 7" % (where, len(f)))
        aid, kind, target, money = (_int(v, where) for v in f[:4])
        title, desc = _int(f[5], where), _int(f[6], where)
        if aid in seen:
            raise TableError("%s: id %d repeated" % (where, aid))
        seen.add(aid)
        if kind not in (1, 2, 3, 4) or target <= 0 or money <= 0:
            raise TableError("%s: type %d target %d reward %d" % (where, kind, target, money))
        if kind == 2 and target > 680:
            raise TableError("%s: %d levels passed is more than the game has" % (where, target))
        if not f[4].endswith(".png"):
            raise TableError("%s: icon %r is not a frame name" % (where, f[4]))
        if frames is not None and f[4] not in frames:
            raise TableError("%s: icon %s is not in the sprite sheet" % (where, f[4]))
        for t in (title, desc):
            if t not in text_ids:
                raise TableError("%s: text %d is not in csv/language.csv" % (where, t))
        types.add(kind)
        used.update((title, desc))
    if types != {1, 2, 3, 4}:
        raise TableError("csv/achievement.csv: target types %r, needs all of 1 to 4" % sorted(types))
    return used, [(_int(f[6], "desc"), f) for _, f in rows]


REQUIRED_TEXTS = [3, 4, 5, 6, 7, 10, 71, 72, 73, 74, 81, 82, 83, 84, 85, 86, 87, 91, 92, 100]
# texts the screens use as printf formats, and the one placeholder each takes
FORMATS = {72: "%d", 100: "%s"}


def check_language(text):
    _header_names(text, "csv/language.csv", ["id", "name", "textChineseCN", "textDefault", "textChineseOther"])
    rows = read_rows(text, "csv/language.csv")
    texts = {}
    for n, f in rows:
        where = "csv/language.csv line %d" % n
        if len(f) != 5:
            raise TableError("%s: %d fields, needs 5 (a comma inside a text splits it)" % (where, len(f)))
        tid = _int(f[0], where)
        if tid in texts:
            raise TableError("%s: id %d repeated" % (where, tid))
        if not all(f[2:5]):
            raise TableError("%s: text %d lacks a translation" % (where, tid))
        texts[tid] = f
    for tid in REQUIRED_TEXTS:
        if tid not in texts:
            raise TableError("csv/language.csv: text %d is missing" % tid)
    for tid, ph in FORMATS.items():
        _placeholders(texts[tid], ph, tid)
    return texts


def _placeholders(f, ph, tid):
    for t in f[2:5]:
        marks = [t[i:i + 2] for i in range(len(t) - 1) if t[i] == "%"]
        if marks != [ph]:
            raise TableError("csv/language.csv: text %d %r needs exactly one %s" % (tid, t, ph))


def check_descriptions(texts, descs):
    for desc_id, _ in descs:
        _placeholders(texts[desc_id], "%s", desc_id)
