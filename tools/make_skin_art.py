#!/usr/bin/env python3
"""Draws the skin art into a build folder: the hole and ball textures the skin records name,
and the pictures of their cells.

    tools/make_skin_art.py OUT    writes OUT/Textures/Skins/NAME.png and OUT/sprites/skin_NAME.png
    tools/make_skin_art.py --list prints the files it writes, relative to OUT, one a line

Hole textures are discs seen from above (swirls around a dark centre); ball textures are
equirectangular maps (longitude across, latitude down) for the Sphere mesh. A cell picture
shows the skin as the player meets it: the swirl inside a rim, the ball lit as a sphere, the
kid as a figure in its colour.
"""
import math
import sys
from multiprocessing import Pool
from pathlib import Path

from make_textures import png as png_of, smoothstep

HOLE_SIZE = 256
BALL_WIDTH, BALL_HEIGHT = 256, 128
PICTURE_SIZE = 128


def png(width, height, pixels):
    """PNG bytes of RGBA rows: `pixels` is a flat list of (r, g, b, a) tuples, row by row from the top."""
    return png_of(width, height, lambda x, y: pixels[y * width + x])


def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def to_bytes(rgb, alpha=1.0):
    return tuple(max(0, min(255, round(c * 255))) for c in (*rgb, alpha))


def hash01(*values):
    """A repeatable pseudo-random number in [0, 1) for integer inputs."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) / 2 ** 32


def hue(h):
    return tuple(0.5 + 0.5 * math.cos(2 * math.pi * (h + k)) for k in (0.0, 2 / 3, 1 / 3))


# --- hole swirls: colour of a point (x, y) of the unit disc, x right, y up ---------------------

def dark_core(colour, r, reach):
    """Every hole is black at its heart, out to about `reach` of its radius, whatever its colours
    further out."""
    return mix((0.02, 0.01, 0.04), colour, smoothstep(reach, 1.0, r))


# In the game the opening reads dark for half its radius; a cell picture shows more of the swirl.
TEXTURE_CORE = 0.55
PICTURE_CORE = 0.2


def swirl(edge, arm, arms, twist, stripes=False):
    edge, arm = hexrgb(edge), hexrgb(arm)

    def colour(x, y):
        r = math.hypot(x, y)
        a = math.atan2(y, x)
        wave = 0.5 + 0.5 * math.sin(arms * a + twist * 2 * math.pi * r)
        band = (1.0 if wave > 0.5 else 0.0) if stripes else smoothstep(0.35, 0.95, wave)
        return mix(edge, arm, band * smoothstep(0.1, 0.5, r))
    return colour


def galaxy(x, y):
    base = swirl("#23287a", "#b9a8ff", 2, 1.6)(x, y)
    cell = 0.07
    ix, iy = math.floor(x / cell), math.floor(y / cell)
    cx, cy = (ix + hash01(ix, iy, 1)) * cell, (iy + hash01(ix, iy, 2)) * cell
    star = 1 - smoothstep(0.006, 0.016, math.hypot(x - cx, y - cy)) if hash01(ix, iy, 3) < 0.35 else 0
    return mix(base, (1, 1, 0.95), star * smoothstep(0.15, 0.4, math.hypot(x, y)))


def gold_rings(x, y):
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    ring = 0.5 + 0.5 * math.cos(r * 26 - 2 * a)
    return mix(hexrgb("#7a4a05"), hexrgb("#ffd54a"), smoothstep(0.3, 0.8, ring))


def rainbow(x, y):
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    return hue(a / (2 * math.pi) + r * 1.2)


HOLES = {
    "hole_classic": swirl("#3b2a63", "#9a86e8", 3, 1.4),
    "hole_nebula": swirl("#c2187a", "#ffc4ea", 2, 2.0),
    "hole_ocean": swirl("#0d5fb8", "#79e8ff", 6, 1.1),
    "hole_lava": swirl("#9e0c08", "#ff5a1f", 3, 2.4),
    "hole_toxic": swirl("#1f9e2a", "#d9ff5c", 4, 1.7),
    "hole_galaxy": galaxy,
    "hole_candy": swirl("#ff4f9a", "#fff3f8", 8, 1.0, stripes=True),
    "hole_gold": gold_rings,
    "hole_rainbow": rainbow,
}


def hole_texture(colour):
    pixels = []
    for py in range(HOLE_SIZE):
        for px in range(HOLE_SIZE):
            x = (px + 0.5) / HOLE_SIZE * 2 - 1
            y = 1 - (py + 0.5) / HOLE_SIZE * 2
            r = math.hypot(x, y)
            # The outer ring fades so the swirl meets the dark shaft without a seam.
            alpha = 1 - smoothstep(0.9, 1.0, r)
            pixels.append(to_bytes(dark_core(colour(x, y), r, TEXTURE_CORE), alpha))
    return png(HOLE_SIZE, HOLE_SIZE, pixels)


def hole_picture(colour):
    pixels = []
    for py in range(PICTURE_SIZE):
        for px in range(PICTURE_SIZE):
            x = ((px + 0.5) / PICTURE_SIZE * 2 - 1) / 0.9
            y = (1 - (py + 0.5) / PICTURE_SIZE * 2) / 0.9
            r = math.hypot(x, y)
            inside = 1 - smoothstep(0.8, 0.82, r)
            rim = smoothstep(0.78, 0.8, r) * (1 - smoothstep(0.95, 0.97, r))
            c = dark_core(colour(x / 0.8, y / 0.8), r / 0.8, PICTURE_CORE) if r < 0.82 else (0, 0, 0)
            # A light rim, brighter at the top, like the track's edge around the opening.
            rim_colour = mix((0.78, 0.8, 0.88), (1, 1, 1), smoothstep(-0.8, 0.8, y))
            c = mix(c, rim_colour, rim)
            pixels.append(to_bytes(c, max(inside, rim)))
    return png(PICTURE_SIZE, PICTURE_SIZE, pixels)


# --- ball patterns: colour of a direction (x, y, z) on the unit sphere, y up ------------------

def plain(colour):
    c = hexrgb(colour)
    return lambda d: c


def beach(d):
    x, y, z = d
    if abs(y) > 0.93:
        return (1, 1, 1)
    gore = int(((math.atan2(z, x) / (2 * math.pi)) % 1) * 6)
    return [hexrgb("#ef3b36"), (1, 1, 1), hexrgb("#2f7df6"), (1, 1, 1), hexrgb("#ffcc1f"), (1, 1, 1)][gore]


def icosahedron():
    p = (1 + 5 ** 0.5) / 2
    points = []
    for a in (-1, 1):
        for b in (-p, p):
            points += [(0, a, b), (a, b, 0), (b, 0, a)]
    return [tuple(c / math.sqrt(1 + p * p) for c in v) for v in points]


ICOSAHEDRON = icosahedron()


def soccer(d):
    near = max(sum(a * b for a, b in zip(d, v)) for v in ICOSAHEDRON)
    return (0.1, 0.1, 0.12) if near > 0.94 else (0.97, 0.97, 0.97)


def basket(d):
    x, y, z = d
    # The equator, one meridian and the two curved seams either side of it.
    line = min(abs(y), abs(x), abs(abs(z) - 0.72 + 0.3 * y * y))
    return (0.1, 0.05, 0.02) if line < 0.035 else hexrgb("#ea7a2c")


def tennis(d):
    x, y, z = d
    lon = math.atan2(z, x)
    seam = abs(math.asin(max(-1, min(1, y))) - 0.55 * math.sin(2 * lon))
    return (1, 1, 1) if seam < 0.07 else hexrgb("#cfee3a")


def fibonacci_points(count):
    golden = math.pi * (3 - 5 ** 0.5)
    points = []
    for i in range(count):
        y = 1 - 2 * (i + 0.5) / count
        r = math.sqrt(1 - y * y)
        points.append((math.cos(golden * i) * r, y, math.sin(golden * i) * r))
    return points


DOTS = fibonacci_points(26)


def polka(d):
    near = max(sum(a * b for a, b in zip(d, v)) for v in DOTS)
    return (1, 1, 1) if near > 0.965 else hexrgb("#e63946")


def stripes(d):
    band = int((math.asin(max(-1, min(1, d[1]))) / math.pi + 0.5) * 7)
    return hexrgb("#2a64f0") if band % 2 == 0 else (1, 1, 1)


def earth(d):
    x, y, z = d
    if abs(y) > 0.9:
        return (0.96, 0.98, 1)
    land = (math.sin(3.1 * x + 1.3) * math.sin(2.3 * y + 0.4) * math.sin(2.7 * z + 2.1) +
            0.5 * math.sin(5.3 * x + 3.7 * z) * math.sin(4.1 * y + 1.1))
    return hexrgb("#4cb050") if land > 0.12 else hexrgb("#2a7de1")


CRATERS = [(v, 0.15 + 0.12 * hash01(i, 7)) for i, v in enumerate(fibonacci_points(14))]


def moon(d):
    c = hexrgb("#c3c3cc")
    for centre, size in CRATERS:
        angle = math.acos(max(-1, min(1, sum(a * b for a, b in zip(d, centre)))))
        if angle < size:
            return mix(hexrgb("#8d8d99"), hexrgb("#a9a9b4"), angle / size)
        if angle < size * 1.2:
            return hexrgb("#e2e2ea")
    return c


BALLS = {
    "ball_pearl": plain("#ffffff"),
    "ball_beach": beach,
    "ball_soccer": soccer,
    "ball_basket": basket,
    "ball_tennis": tennis,
    "ball_polka": polka,
    "ball_stripes": stripes,
    "ball_earth": earth,
    "ball_moon": moon,
}


def ball_texture(pattern):
    pixels = []
    for py in range(BALL_HEIGHT):
        lat = math.pi / 2 - (py + 0.5) / BALL_HEIGHT * math.pi
        for px in range(BALL_WIDTH):
            lon = (px + 0.5) / BALL_WIDTH * 2 * math.pi
            d = (math.cos(lat) * math.cos(lon), math.sin(lat), math.cos(lat) * math.sin(lon))
            pixels.append(to_bytes(pattern(d)))
    return png(BALL_WIDTH, BALL_HEIGHT, pixels)


def ball_picture(pattern):
    light = (-0.45, 0.6, 0.66)
    tilt = math.radians(25)
    pixels = []
    for py in range(PICTURE_SIZE):
        for px in range(PICTURE_SIZE):
            x = ((px + 0.5) / PICTURE_SIZE * 2 - 1) / 0.82
            y = (1 - (py + 0.5) / PICTURE_SIZE * 2) / 0.82
            r2 = x * x + y * y
            if r2 >= 1.02:
                pixels.append((0, 0, 0, 0))
                continue
            z = math.sqrt(max(0.0, 1 - r2))
            # Turned a little towards the viewer so the pattern's top shows.
            d = (x, y * math.cos(tilt) + z * math.sin(tilt), -y * math.sin(tilt) + z * math.cos(tilt))
            base = pattern(d)
            diffuse = max(0.0, x * light[0] + y * light[1] + z * light[2])
            shade = 0.55 + 0.45 * diffuse
            spec = max(0.0, diffuse) ** 24 * 0.5
            c = tuple(min(1.0, ch * shade + spec) for ch in base)
            edge = smoothstep(0.9, 1.0, math.sqrt(r2))
            c = mix(c, tuple(ch * 0.55 for ch in base), edge * 0.6)
            pixels.append(to_bytes(c, 1 - smoothstep(0.99, 1.01, math.sqrt(r2))))
    return png(PICTURE_SIZE, PICTURE_SIZE, pixels)


# --- kid figures ------------------------------------------------------------------------------

KIDS = {
    "kid_default": "#ff9b42",
    "kid_cherry": "#e8404f",
    "kid_sky": "#3f8cf0",
    "kid_mint": "#33c27a",
    "kid_grape": "#9a5ae0",
}


def capsule_distance(px, py, ax, ay, bx, by, radius):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - vx * t, py - ay - vy * t) - radius


def kid_picture(colour):
    body = hexrgb(colour)
    parts = [  # capsules in picture units: y up, 0 at the centre, 1 at the edge
        (-0.18, -0.2, -0.22, -0.78, 0.11),  # legs
        (0.18, -0.2, 0.22, -0.78, 0.11),
        (-0.32, 0.3, -0.55, -0.1, 0.09),  # arms
        (0.32, 0.3, 0.55, -0.1, 0.09),
        (0.0, 0.28, 0.0, -0.18, 0.27),  # torso
    ]
    head = (0.0, 0.62, 0.26)
    pixels = []
    for py in range(PICTURE_SIZE):
        for px in range(PICTURE_SIZE):
            x = (px + 0.5) / PICTURE_SIZE * 2 - 1
            y = 1 - (py + 0.5) / PICTURE_SIZE * 2
            dist = min([capsule_distance(x, y, *p) for p in parts] + [math.hypot(x - head[0], y - head[1]) - head[2]])
            if dist > 0.05:
                pixels.append((0, 0, 0, 0))
                continue
            # Soft shading from the upper left, a darker outline of the body's own colour.
            shade = 0.8 + 0.2 * smoothstep(0.6, -0.6, x - y)
            c = tuple(ch * shade for ch in body)
            c = mix(c, tuple(ch * 0.5 for ch in body), smoothstep(-0.02, 0.0, dist))
            pixels.append(to_bytes(c, 1 - smoothstep(0.03, 0.05, dist)))
    return png(PICTURE_SIZE, PICTURE_SIZE, pixels)


def jobs():
    """(relative file, drawing function name, art key) for every file."""
    out = []
    for name in HOLES:
        out.append((f"Textures/Skins/{name}.png", "hole_texture", name))
        out.append((f"sprites/skin_{name}.png", "hole_picture", name))
    for name in BALLS:
        out.append((f"Textures/Skins/{name}.png", "ball_texture", name))
        out.append((f"sprites/skin_{name}.png", "ball_picture", name))
    for name in KIDS:
        out.append((f"sprites/skin_{name}.png", "kid_picture", name))
    return out


def draw(job):
    relative, kind, key = job
    art = {"hole_texture": (hole_texture, HOLES), "hole_picture": (hole_picture, HOLES),
           "ball_texture": (ball_texture, BALLS), "ball_picture": (ball_picture, BALLS),
           "kid_picture": (kid_picture, KIDS)}[kind]
    return relative, art[0](art[1][key])


def main(argv):
    if argv == ["--list"]:
        print("\n".join(relative for relative, _, _ in jobs()))
        return 0
    if len(argv) != 1:
        print("usage: make_skin_art.py OUT | --list", file=sys.stderr)
        return 2
    out = Path(argv[0])
    with Pool(4) as pool:
        for relative, data in pool.imap_unordered(draw, jobs()):
            path = out / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
