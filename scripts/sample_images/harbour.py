# Spice Harbour: its cards, backs, markers, dice and the harbour board, and where they lie.

from sample_images.drawing import *  # noqa: F401,F403
from sample_images.parlour import OUTLINE, card_blank, empty_pile, lattice_back  # noqa: F401

# ---------------------------------------------------------------------------------------
# Spice Harbour: a small board-and-card game


HW, HH = 80, 112  # card size of the board game: room for a title and a picture
PARCH = (246, 236, 210)
INK = (54, 40, 28)
GOLD = (222, 176, 52)
GOLD_DARK = (140, 98, 18)
SEAT = {"red": (200, 40, 40), "blue": (40, 80, 200), "green": (30, 150, 60)}
KINDS = {
    # band colour, medallion colour, caption under the picture
    "port": ((24, 92, 96), (196, 226, 222), "PORT"),
    "cargo": ((176, 116, 30), (246, 222, 170), "CARGO"),
    "event": ((36, 92, 148), (200, 222, 240), "VOYAGE"),
    "writ": ((110, 40, 110), (232, 210, 232), "WRIT"),
    "merchant": ((40, 60, 110), (212, 220, 238), "MERCHANT"),
    "privateer": ((140, 36, 36), (240, 210, 204), "PRIVATEER"),
}


def fit_font(d, text, name, px, max_w):
    size = px
    while size > 6 * S:
        f = font(name, size)
        l, t, r, b = d.textbbox((0, 0), text, font=f)
        if r - l <= max_w:
            return f
        size -= S // 2
    return font(name, size)


def draw_glyph_icon(ch, colour, size):
    def draw(d, cx, cy, r):
        glyph_center(d, cx, cy, ch, font(SANS, r * size), colour + (255,))
    return draw


def draw_sack(d, cx, cy, r):
    body = (150, 104, 62, 255)
    dark = (92, 60, 30, 255)
    d.ellipse([cx - 0.62 * r, cy - 0.30 * r, cx + 0.62 * r, cy + 0.72 * r], fill=body, outline=dark, width=S)
    d.polygon([(cx - 0.30 * r, cy - 0.30 * r), (cx - 0.42 * r, cy - 0.62 * r), (cx + 0.42 * r, cy - 0.62 * r), (cx + 0.30 * r, cy - 0.30 * r)], fill=body, outline=dark)
    d.rectangle([cx - 0.36 * r, cy - 0.40 * r, cx + 0.36 * r, cy - 0.30 * r], fill=dark)
    random.seed(5)
    for _ in range(16):  # peppercorns spilling out of the mouth
        x = cx + random.uniform(-0.34, 0.34) * r
        y = cy - 0.66 * r + random.uniform(-0.10, 0.06) * r
        k = 0.07 * r
        d.ellipse([x - k, y - k, x + k, y + k], fill=(40, 30, 26, 255))


def draw_pearls(d, cx, cy, r):
    spots = [(-0.32, 0.22), (0.30, 0.24), (0.0, -0.10), (-0.36, -0.26), (0.34, -0.22), (0.0, 0.44), (0.0, -0.52)]
    for dx, dy in spots:
        x, y, k = cx + dx * r, cy + dy * r, 0.24 * r
        d.ellipse([x - k, y - k, x + k, y + k], fill=(236, 234, 240, 255), outline=(120, 118, 140, 255), width=S)
        h = 0.08 * r
        d.ellipse([x - 0.5 * k - h, y - 0.5 * k - h, x - 0.5 * k + h, y - 0.5 * k + h], fill=(255, 255, 255, 255))


def draw_silk(d, cx, cy, r):
    colours = [(150, 40, 120, 255), (214, 90, 160, 255), (120, 30, 100, 255)]
    x0, x1 = cx - 0.62 * r, cx + 0.50 * r
    y0, y1 = cy - 0.42 * r, cy + 0.42 * r
    band = (y1 - y0) / 3
    for i, c in enumerate(colours):
        d.rectangle([x0, y0 + i * band, x1, y0 + (i + 1) * band], fill=c)
    d.ellipse([x1 - 0.16 * r, y0, x1 + 0.16 * r, y1], fill=(236, 170, 210, 255), outline=(100, 20, 80, 255), width=S)
    d.ellipse([x1 - 0.05 * r, cy - 0.12 * r, x1 + 0.05 * r, cy + 0.12 * r], fill=(100, 20, 80, 255))
    # The loose end of cloth falling from the bolt.
    d.polygon([(x0, y1), (x0 + 0.5 * r, y1), (x0 + 0.36 * r, y1 + 0.36 * r), (x0 - 0.12 * r, y1 + 0.30 * r)], fill=colours[1])
    d.rectangle([x0, y0, x1, y1], outline=(100, 20, 80, 255), width=S)


def draw_spyglass(d, cx, cy, r):
    def seg(a, b, w0, w1, fill):
        ang = math.radians(-30)
        ux, uy = math.cos(ang), math.sin(ang)
        px, py = -uy, ux
        pts = [(cx + ux * a * r + px * w0 * r, cy + uy * a * r + py * w0 * r),
               (cx + ux * b * r + px * w1 * r, cy + uy * b * r + py * w1 * r),
               (cx + ux * b * r - px * w1 * r, cy + uy * b * r - py * w1 * r),
               (cx + ux * a * r - px * w0 * r, cy + uy * a * r - py * w0 * r)]
        d.polygon(pts, fill=fill, outline=(60, 40, 20, 255))
    seg(-0.80, -0.20, 0.12, 0.14, (120, 80, 40, 255))
    seg(-0.20, -0.12, 0.17, 0.17, GOLD + (255,))
    seg(-0.12, 0.40, 0.16, 0.19, (150, 100, 50, 255))
    seg(0.40, 0.50, 0.23, 0.23, GOLD + (255,))
    seg(0.50, 0.82, 0.21, 0.24, (172, 120, 60, 255))


def draw_serpent(d, cx, cy, r):
    body = (40, 130, 90, 255)
    w = int(0.22 * r)
    pts = [(cx - 0.9 * r + t * 1.8 * r, cy + 0.1 * r - 0.38 * r * abs(math.sin(t * math.pi * 2.2))) for t in [i / 40 for i in range(41)]]
    d.line(pts, fill=(20, 70, 50, 255), width=w + 2 * S, joint="curve")
    d.line(pts, fill=body, width=w, joint="curve")
    hx, hy = pts[-1]
    d.ellipse([hx - 0.16 * r, hy - 0.30 * r, hx + 0.18 * r, hy - 0.02 * r], fill=body, outline=(20, 70, 50, 255), width=S)
    d.ellipse([hx + 0.02 * r, hy - 0.22 * r, hx + 0.08 * r, hy - 0.16 * r], fill=(250, 220, 60, 255))
    for k in range(3):  # waves in front of the coils
        y = cy + 0.34 * r
        x = cx - 0.8 * r + k * 0.55 * r
        d.arc([x, y - 0.14 * r, x + 0.5 * r, y + 0.14 * r], 200, 340, fill=(30, 90, 150, 255), width=int(1.4 * S))


def draw_reef(d, cx, cy, r):
    rock = (110, 104, 100, 255)
    dark = (60, 56, 54, 255)
    d.polygon([(cx - 0.8 * r, cy + 0.3 * r), (cx - 0.5 * r, cy - 0.3 * r), (cx - 0.2 * r, cy - 0.1 * r), (cx, cy - 0.6 * r), (cx + 0.3 * r, cy - 0.2 * r), (cx + 0.55 * r, cy - 0.4 * r), (cx + 0.8 * r, cy + 0.3 * r)], fill=rock, outline=dark)
    d.line([(cx, cy - 0.6 * r), (cx - 0.05 * r, cy + 0.2 * r)], fill=dark, width=S)
    for k in range(3):
        y = cy + 0.36 * r + k * 0.16 * r
        for j in range(3):
            x = cx - 0.75 * r + j * 0.5 * r
            d.arc([x, y - 0.1 * r, x + 0.5 * r, y + 0.1 * r], 200, 340, fill=(250, 250, 255, 255), width=int(1.2 * S))


def draw_wind(d, cx, cy, r):
    glyph_center(d, cx + 0.2 * r, cy - 0.25 * r, "\u2601", font(SANS, r * 2.1), (250, 250, 252, 255))
    for k, (dy, ln) in enumerate([(0.30, 1.1), (0.50, 0.9), (0.70, 0.7)]):
        y = cy + dy * r
        d.line([(cx - 0.85 * r, y), (cx - 0.85 * r + ln * r, y)], fill=(30, 80, 140, 255), width=int(1.4 * S))


def draw_squall(d, cx, cy, r):
    glyph_center(d, cx + 0.05 * r, cy + 0.45 * r, "\u26a1", font(SANS, r * 1.1), (250, 208, 40, 255))
    glyph_center(d, cx, cy - 0.25 * r, "\u2601", font(SANS, r * 2.1), (84, 90, 106, 255))


def draw_scroll(d, cx, cy, r):
    paper = (250, 240, 214, 255)
    edge = (120, 90, 50, 255)
    d.rectangle([cx - 0.55 * r, cy - 0.55 * r, cx + 0.55 * r, cy + 0.55 * r], fill=paper, outline=edge, width=S)
    for y in (cy - 0.55 * r, cy + 0.55 * r):
        d.ellipse([cx - 0.68 * r, y - 0.13 * r, cx + 0.68 * r, y + 0.13 * r], fill=(230, 214, 180, 255), outline=edge, width=S)
    for k in range(4):
        y = cy - 0.32 * r + k * 0.16 * r
        d.line([(cx - 0.38 * r, y), (cx + 0.38 * r, y)], fill=(150, 130, 100, 255), width=S)
    k = 0.20 * r
    d.ellipse([cx + 0.12 * r - k, cy + 0.28 * r - k, cx + 0.12 * r + k, cy + 0.28 * r + k], fill=(180, 30, 40, 255))


ICONS = {
    "anchor": draw_glyph_icon("\u2693", (20, 64, 68), 2.0),
    "sack": draw_sack,
    "silk": draw_silk,
    "saffron": draw_glyph_icon("\u273f", (206, 96, 16), 2.0),
    "pearls": draw_pearls,
    "wind": draw_wind,
    "squall": draw_squall,
    "reef": draw_reef,
    "serpent": draw_serpent,
    "spyglass": draw_spyglass,
    "scroll": draw_scroll,
    "scales": draw_glyph_icon("\u2696", (34, 50, 100), 2.0),
    "skull": draw_glyph_icon("\u2620", (110, 24, 24), 1.9),
    "wheel": draw_glyph_icon("\u2638", (96, 60, 26), 2.0),
    "compass": draw_glyph_icon("\u2742", (34, 50, 100), 2.0),
    "coins": draw_glyph_icon("\u26c3", (176, 124, 16), 1.9),
    "swords": draw_glyph_icon("\u2694", (60, 60, 72), 2.0),
    "burst": draw_glyph_icon("\u2735", (204, 76, 16), 2.0),
    "whiteflag": draw_glyph_icon("\u2690", (52, 52, 62), 2.0),
    "urn": draw_glyph_icon("\u26b1", (120, 66, 34), 2.0),
}


# Each port's medallion takes the colour of the spice it is known for.
PORT_TINT = {"Cinnamon Quay": (236, 206, 176), "Pepper Point": (232, 196, 190), "Saffron Bay": (246, 222, 168), "Clove Harbour": (222, 204, 226)}


def harbour_card(title, kind, icon, gold=0):
    band, medal, caption = KINDS[kind]
    medal = PORT_TINT.get(title, medal)
    img = card_blank(HW, HH, 5, PARCH, outline=(60, 48, 36))
    d = ImageDraw.Draw(img)
    # Title band
    d.rounded_rectangle([3 * S, 3 * S, (HW - 3) * S, 19 * S], 3 * S, fill=band + (255,))
    f = fit_font(d, title, COND_B, 9.5 * S, (HW - 10) * S)
    text_center(d, (HW * S / 2, 11.2 * S), title, f, (255, 255, 255, 255))
    # Picture in a framed medallion
    cx, cy, r = HW * S / 2, 57 * S, 29 * S
    d.ellipse([cx - r - 2 * S, cy - r - 2 * S, cx + r + 2 * S, cy + r + 2 * S], fill=band + (255,))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=medal + (255,))
    pic = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ICONS[icon](ImageDraw.Draw(pic), cx, cy, r * 0.8)
    clip = Image.new("L", img.size, 0)
    ImageDraw.Draw(clip).ellipse([cx - r, cy - r, cx + r, cy + r], fill=255)
    pic.putalpha(ImageChops.multiply(pic.getchannel("A"), clip))
    img.alpha_composite(pic)
    # Caption and value
    f = fit_font(d, caption, COND_B, 7 * S, (HW - 34) * S)
    text_center(d, ((HW / 2 + (6 if gold else 0)) * S, 100.5 * S), caption, f, band + (255,))
    d.line([(8 * S, 93.5 * S), ((HW - 8) * S, 93.5 * S)], fill=band + (255,), width=S // 2)
    if gold:
        gx, gy, gr = 13 * S, 100 * S, 7.5 * S
        d.ellipse([gx - gr, gy - gr, gx + gr, gy + gr], fill=GOLD + (255,), outline=GOLD_DARK + (255,), width=S)
        text_center(d, (gx, gy + 0.3 * S), str(gold), font(SANS_B, 9 * S), (90, 60, 10, 255))
    return img


def compass_rose(d, cx, cy, r, light, dark, accent):
    for k in range(8):
        a = k * math.pi / 4
        length = r if k % 2 == 0 else r * 0.6
        w = r * 0.16
        tip = (cx + length * math.sin(a), cy - length * math.cos(a))
        left = (cx + w * math.sin(a - math.pi / 2), cy - w * math.cos(a - math.pi / 2))
        right = (cx + w * math.sin(a + math.pi / 2), cy - w * math.cos(a + math.pi / 2))
        d.polygon([tip, left, (cx, cy)], fill=light)
        d.polygon([tip, right, (cx, cy)], fill=dark)
    d.ellipse([cx - r * 0.12, cy - r * 0.12, cx + r * 0.12, cy + r * 0.12], fill=accent)


def voyage_back():
    img = card_blank(HW, HH, 5, (250, 244, 228), outline=(60, 48, 36))
    d = ImageDraw.Draw(img)
    m = 4 * S
    x0, y0, x1, y1 = m, m, HW * S - m, HH * S - m
    field = vertical_gradient((x1 - x0, y1 - y0), (26, 74, 122), (14, 44, 84)).convert("RGBA")
    fd = ImageDraw.Draw(field)
    fw, fh = field.size
    for j in range(0, fh, 6 * S):  # rows of little waves
        off = (j // (6 * S)) % 2 * 4 * S
        for i in range(-8 * S + off, fw, 8 * S):
            fd.arc([i, j, i + 8 * S, j + 5 * S], 200, 340, fill=(60, 120, 170, 255), width=int(0.6 * S))
    img.paste(field, (x0, y0), rounded_mask(fw, fh, 3 * S))
    d.rounded_rectangle([x0, y0, x1 - 1, y1 - 1], 3 * S, outline=GOLD + (255,), width=int(0.8 * S))
    cx, cy = HW * S / 2, HH * S / 2
    r = 27 * S
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(18, 52, 92, 255), outline=GOLD + (255,), width=int(0.8 * S))
    compass_rose(d, cx, cy, r * 0.92, (246, 230, 180, 255), GOLD_DARK + (255,), (200, 40, 40, 255))
    return img


def ship_marker(colour):
    size = 40
    img = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size * S / 2
    hull = [(c, 2 * S), (c + 9 * S, 12 * S), (c + 10 * S, 26 * S), (c + 7 * S, 37 * S), (c - 7 * S, 37 * S), (c - 10 * S, 26 * S), (c - 9 * S, 12 * S)]
    d.polygon(hull, fill=(110, 70, 36, 255), outline=(40, 24, 12, 255))
    inner = [(c, 7 * S), (c + 6.5 * S, 14 * S), (c + 7.5 * S, 26 * S), (c + 5 * S, 34 * S), (c - 5 * S, 34 * S), (c - 7.5 * S, 26 * S), (c - 6.5 * S, 14 * S)]
    d.polygon(inner, fill=(176, 128, 70, 255))
    for y in range(10, 34, 3):
        d.line([(c - 7 * S, y * S), (c + 7 * S, y * S)], fill=(150, 104, 56, 255), width=S // 2)
    # Two yards with their sails in the captain's colour, seen from above.
    for y, half in ((15, 13), (26, 11)):
        d.rounded_rectangle([c - half * S, (y - 2.5) * S, c + half * S, (y + 2.5) * S], 2 * S, fill=colour + (255,), outline=(30, 20, 10, 255), width=S)
    for y in (15, 26):
        d.ellipse([c - 1.8 * S, (y - 1.8) * S, c + 1.8 * S, (y + 1.8) * S], fill=(60, 36, 18, 255))
    return flatten(img, MAGENTA, (40, 24, 12))


def flag_marker(colour, raised):
    size = 30
    img = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pole = (70, 46, 24, 255)
    d.rectangle([6 * S, 3 * S, 8 * S, 28 * S], fill=pole)
    d.ellipse([4.5 * S, 1.5 * S, 9.5 * S, 6 * S], fill=GOLD + (255,))
    d.ellipse([3 * S, 26 * S, 11 * S, 29.5 * S], fill=pole)
    if raised:
        pts = [(8 * S, 5 * S), (27 * S, 9 * S), (21 * S, 12.5 * S), (27 * S, 16 * S), (8 * S, 18 * S)]
        d.polygon(pts, fill=colour + (255,), outline=(30, 20, 10, 255))
    else:
        pts = [(8 * S, 12 * S), (18 * S, 14 * S), (16 * S, 20 * S), (17 * S, 26 * S), (8 * S, 25 * S)]
        d.polygon(pts, fill=(236, 232, 220, 255), outline=(90, 90, 90, 255))
    return flatten(img, MAGENTA, (30, 20, 10))


def token_marker(fill, rim, draw, size=30):
    img = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c, r = size * S / 2, size * S / 2 - 1.5 * S
    d.ellipse([c - r, c - r, c + r, c + r], fill=rim + (255,))
    r2 = r - 2.5 * S
    d.ellipse([c - r2, c - r2, c + r2, c + r2], fill=fill + (255,))
    draw(d, c, c, r2)
    return flatten(img, MAGENTA, rim)


def tide_face(level, arrow=0):
    """One face of the tide marker: the water stands at one of four heights; an arrow tells
    a rising tide (1) from an ebbing one (-1)."""
    def draw(d, cx, cy, r):
        top = cy + r - level * 2 * r
        start = math.degrees(math.asin(max(-1.0, min(1.0, (top - cy) / r))))
        d.chord([cx - r, cy - r, cx + r, cy + r], start, 180 - start, fill=(40, 110, 180, 255))
        for k in range(3):  # wave lines, each kept inside the circle
            y = top + 4 * S + k * 5 * S
            if y >= cy + r - 2 * S:
                break
            half = math.sqrt(max(0.0, r * r - (y - cy) ** 2)) - 2 * S
            d.arc([cx - half, y - 2 * S, cx + half, y + 2 * S], 200, 340, fill=(170, 210, 240, 255), width=S)
        for k in range(1, 4):
            y = cy + r - k * 0.5 * r
            d.line([(cx + 0.55 * r, y), (cx + 0.85 * r, y)], fill=(40, 40, 50, 255), width=S)
        if arrow:
            ax, ay, h = cx - 0.35 * r, cy - 0.45 * r, 0.22 * r
            tip = ay - arrow * h
            d.polygon([(ax, tip), (ax - h, ay + arrow * h * 0.2), (ax + h, ay + arrow * h * 0.2)], fill=(40, 40, 50, 255))
            d.line([(ax, ay), (ax, ay + arrow * h * 1.2)], fill=(40, 40, 50, 255), width=int(1.2 * S))
    return draw


def die_face(n):
    size = 30
    img = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([1 * S, 1 * S, (size - 1) * S, (size - 1) * S], 6 * S, fill=(40, 36, 36, 255))
    d.rounded_rectangle([2.2 * S, 2.2 * S, (size - 2.2) * S, (size - 2.2) * S], 5 * S, fill=(250, 246, 236, 255))
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
             5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[n]
    c, step, r = size * S / 2, 7.2 * S, 2.6 * S
    colour = (190, 30, 40, 255) if n == 1 else (30, 30, 36, 255)
    rr = r * 1.35 if n == 1 else r
    for dx, dy in spots:
        x, y = c + dx * step, c + dy * step
        d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=colour)
    return flatten(img, GREY_KEY, (40, 36, 36))


def island(d, cx, cy, rx, ry, seed, sand, grass, shallow):
    random.seed(seed)
    k = [random.uniform(0, 6.28) for _ in range(4)]

    def outline(scale):
        pts = []
        for i in range(90):
            a = i / 90 * 2 * math.pi
            wob = 1 + 0.10 * math.sin(3 * a + k[0]) + 0.07 * math.sin(5 * a + k[1]) + 0.04 * math.sin(9 * a + k[2])
            pts.append((cx + rx * scale * wob * math.cos(a), cy + ry * scale * wob * math.sin(a)))
        return pts

    d.polygon(outline(1.22), fill=shallow)
    d.polygon(outline(1.0), fill=sand)
    d.polygon(outline(0.78), fill=grass)
    random.seed(seed + 1)
    for _ in range(int(rx * ry / 500)):  # a few palm tufts
        a = random.uniform(0, 6.28)
        rad = random.uniform(0, 0.55)
        x, y = cx + rx * rad * math.cos(a), cy + ry * rad * math.sin(a)
        d.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(50, 104, 46))
        d.ellipse([x - 2, y - 3, x + 2, y + 1], fill=(88, 150, 70))


def panel(d, box, title, colour, fnt):
    x0, y0, x1, y1 = box
    d.rounded_rectangle([x0 + 3, y0 + 4, x1 + 3, y1 + 4], 12, fill=(8, 26, 44))
    d.rounded_rectangle(box, 12, fill=(232, 218, 184), outline=(120, 90, 50), width=2)
    d.rounded_rectangle([x0 + 5, y0 + 5, x1 - 5, y1 - 5], 9, outline=colour, width=2)
    d.rounded_rectangle([x0 + 5, y0 + 5, x1 - 5, y0 + 26], 9, fill=colour)
    text_center(d, ((x0 + x1) / 2, y0 + 16), title, fnt, (255, 255, 255))


def slot(d, x, y, w, h, colour):
    d.rounded_rectangle([x - 3, y - 3, x + w + 2, y + h + 2], 7, outline=colour, width=1)


def harbour_board(layout):
    W, H = layout["size"]
    img = vertical_gradient((W, H), (34, 98, 146), (18, 62, 104))
    img = add_noise(img, 0.10, blur=1.2)
    d = ImageDraw.Draw(img)
    random.seed(4)
    cx = W // 2
    for _ in range(420):  # little wave marks scattered over the sea
        x, y = random.uniform(cx - 290, cx + 290), random.uniform(60, H - 20)
        w = random.uniform(8, 16)
        d.arc([x, y, x + w, y + w * 0.5], 200, 340, fill=(78, 138, 184), width=1)
    sand, grass, shallow = (226, 204, 150), (92, 140, 74), (64, 142, 176)
    for (cx, cy, rx, ry, seed) in layout["islands"]:
        island(d, cx, cy, rx, ry, seed, sand, grass, shallow)
    # The sailing route: a ring of spaces through the four ports.
    route = layout["route"]
    d.line(route + [route[0]], fill=(236, 226, 196), width=2)
    fsmall = font(COND_B, 10)
    for i, (x, y) in enumerate(route):
        port = i in layout["port_spaces"]
        r = 13 if port else 10
        d.ellipse([x - r - 2, y - r - 2, x + r + 2, y + r + 2], fill=(40, 30, 20))
        d.ellipse([x - r, y - r, x + r, y + r], fill=(206, 160, 60) if port else (246, 236, 210))
        if port:
            glyph_center(d, x, y, "\u2693", font(SANS, 16), (40, 30, 20))
        else:
            text_center(d, (x, y + 0.5), str(i + 1), fsmall, (90, 70, 40))
    fname = font(SERIF_CB, 15)
    for name, (x, y, w, h), (lx, ly) in layout["berths"]:
        slot(d, x, y, w, h, (250, 240, 210))
        tw_ = d.textlength(name, font=fname)
        d.rounded_rectangle([lx - tw_ / 2 - 8, ly - 11, lx + tw_ / 2 + 8, ly + 11], 6, fill=(250, 240, 210), outline=(120, 90, 50), width=1)
        text_center(d, (lx, ly), name, fname, (70, 46, 20))
    ftitle = font(SERIF_B, 15)
    for title, box, colour in layout["panels"]:
        panel(d, box, title, colour, ftitle)
    for x, y, w, h in layout["slots"]:
        slot(d, x, y, w, h, (150, 120, 80))
    # Two small plates: the weather and tide markers start on the left one, the round
    # counter on the right one.
    fplate = font(COND_B, 11)
    for x0, caption in ((layout["plates"]["WEATHER"], "WEATHER"), (layout["plates"]["ROUND"], "ROUND")):
        d.rounded_rectangle([x0, 12, x0 + 100, 66], 8, fill=(232, 218, 184), outline=(120, 90, 50), width=2)
        text_center(d, (x0 + 50, 60), caption, fplate, (110, 80, 40))
    # Title cartouche
    fbig = font(SERIF_B, 30)
    t = "Spice Harbour"
    w = d.textlength(t, font=fbig)
    cx = layout["title_x"]
    d.rounded_rectangle([cx - w / 2 - 26, 14, cx + w / 2 + 26, 62], 14, fill=(232, 218, 184), outline=(120, 90, 50), width=2)
    d.rounded_rectangle([cx - w / 2 - 20, 19, cx + w / 2 + 20, 57], 10, outline=(176, 130, 50), width=1)
    text_center(d, (cx, 38), t, fbig, (90, 50, 20))
    # Compass rose
    cx, cy, r = layout["compass"]
    d.ellipse([cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6], outline=(232, 218, 184), width=2)
    compass_rose(d, cx, cy, r, (240, 228, 190), (150, 110, 40), (190, 40, 40))
    text_center(d, (cx, cy - r - 16), "N", font(SERIF_B, 16), (240, 228, 190))
    # A frame of dark wood round the whole board
    d.rectangle([0, 0, W - 1, H - 1], outline=(70, 44, 22), width=8)
    d.rectangle([8, 8, W - 9, H - 9], outline=(200, 160, 80), width=1)
    return vignette(img, 0.35)


def harbour():
    out = os.path.join(GAMES, "harbour")
    cards = {
        "port_cinnamon": ("Cinnamon Quay", "port", "anchor", 0),
        "port_pepper": ("Pepper Point", "port", "anchor", 0),
        "port_saffron": ("Saffron Bay", "port", "anchor", 0),
        "port_clove": ("Clove Harbour", "port", "anchor", 0),
        "cargo_pepper": ("Pepper", "cargo", "sack", 2),
        "cargo_silk": ("Silk", "cargo", "silk", 3),
        "cargo_saffron": ("Saffron", "cargo", "saffron", 4),
        "cargo_pearls": ("Pearls", "cargo", "pearls", 5),
        "ev_fairwind": ("Fair Wind", "event", "wind", 0),
        "ev_squall": ("Squall", "event", "squall", 0),
        "ev_reef": ("Hidden Reef", "event", "reef", 0),
        "ev_serpent": ("Sea Serpent", "event", "serpent", 0),
        "ev_spyglass": ("Spyglass", "event", "spyglass", 0),
        "ev_marque": ("Letter of Marque", "writ", "scroll", 1),
        "crew_mcaptain": ("Merchant Captain", "merchant", "scales", 0),
        "crew_deckhand": ("Deckhand", "merchant", "wheel", 1),
        "crew_navigator": ("Navigator", "merchant", "compass", 0),
        "crew_lookout": ("Lookout", "merchant", "spyglass", 0),
        "crew_purser": ("Purser", "merchant", "coins", 2),
        "crew_pcaptain": ("Privateer Captain", "privateer", "skull", 0),
        "crew_boarder": ("Boarder", "privateer", "swords", 0),
        "crew_gunner": ("Gunner", "privateer", "burst", 0),
        "crew_parley": ("Parley Flag", "privateer", "whiteflag", 0),
        "crew_smuggler": ("Smuggler", "privateer", "urn", 3),
    }
    for name, (title, kind, icon, gold) in cards.items():
        rgb, cover = flatten(harbour_card(title, kind, icon, gold), MAGENTA, (60, 48, 36))
        save_gif(rgb, cover, os.path.join(out, name + ".gif"), MAGENTA)
    rgb, cover = flatten(voyage_back(), MAGENTA, (60, 48, 36))
    save_gif(rgb, cover, os.path.join(out, "back_voyage.gif"), MAGENTA)
    crew = {"red": ((150, 30, 34), (176, 60, 60)), "blue": ((30, 56, 140), (56, 86, 172)), "green": ((22, 104, 50), (46, 134, 76))}
    for seat, (base, ink) in crew.items():
        rgb, cover = flatten(lattice_back(HW, HH, 5, base, ink, (236, 210, 140), "\u2693"), MAGENTA, OUTLINE)
        save_gif(rgb, cover, os.path.join(out, f"back_crew_{seat}.gif"), MAGENTA)
    rgb, cover = empty_pile(HW, HH, 5, (120, 90, 50), "\u2693", MAGENTA)
    save_gif(rgb, cover, os.path.join(out, "empty.gif"), MAGENTA)

    for seat, colour in SEAT.items():
        rgb, cover = ship_marker(colour)
        save_gif(rgb, cover, os.path.join(out, f"ship_{seat}.gif"), MAGENTA)
        rgb, cover = flag_marker(colour, True)
        save_gif(rgb, cover, os.path.join(out, f"flag_{seat}.gif"), MAGENTA)
    rgb, cover = flag_marker((0, 0, 0), False)
    save_gif(rgb, cover, os.path.join(out, "flag_lowered.gif"), MAGENTA)

    def glyph_token(ch, colour, scale=1.3):
        return lambda d, cx, cy, r: glyph_center(d, cx, cy, ch, font(SANS, r * scale), colour + (255,))

    tokens = {
        "cargo_token_pepper": ((120, 50, 36), (60, 24, 16), glyph_token("\u2042", (250, 230, 200))),
        "cargo_token_silk": ((150, 50, 130), (80, 20, 70), glyph_token("\u2740", (250, 220, 240))),
        "cargo_token_saffron": ((230, 140, 30), (140, 70, 10), glyph_token("\u273f", (120, 40, 10))),
        "cargo_token_pearl": ((226, 226, 236), (110, 110, 130), glyph_token("\u25cf", (250, 250, 255), 1.0)),
        "weather_fair": ((120, 186, 232), (40, 90, 140), glyph_token("\u2600", (250, 210, 40), 1.4)),
        "weather_storm": ((70, 74, 86), (30, 30, 36), glyph_token("\u26a1", (250, 210, 40), 1.4)),
    }
    for name, (fill, rim, draw) in tokens.items():
        rgb, cover = token_marker(fill, rim, draw, 34 if name.startswith("weather") else 30)
        save_gif(rgb, cover, os.path.join(out, name + ".gif"), MAGENTA)
    for name, level, arrow in (("tide_low", 0.25, 0), ("tide_rising", 0.5, 1), ("tide_high", 0.75, 0), ("tide_ebbing", 0.5, -1)):
        rgb, cover = token_marker((236, 228, 206), (80, 60, 40), tide_face(level, arrow), 34)
        save_gif(rgb, cover, os.path.join(out, name + ".gif"), MAGENTA)

    dice = os.path.join(GAMES, "dice")
    for n in range(1, 7):
        rgb, cover = die_face(n)
        save_gif(rgb, cover, os.path.join(dice, f"die{n}.gif"), GREY_KEY)

    # The little card that the information panel repeats after each captain's hand size.
    icon = card_blank(12, 16, 2, (250, 244, 228), outline=(60, 48, 36))
    di = ImageDraw.Draw(icon)
    di.rounded_rectangle([2 * S, 2 * S, 10 * S - 1, 14 * S - 1], S, fill=(22, 58, 102, 255))
    di.polygon([(6 * S, 4.5 * S), (8 * S, 8 * S), (6 * S, 11.5 * S), (4 * S, 8 * S)], fill=GOLD + (255,))
    small = icon.resize((12, 16), Image.LANCZOS)
    bg = Image.new("RGB", (12, 16), (36, 48, 64))
    bg.paste(small.convert("RGB"), (0, 0), small.getchannel("A"))
    save_jpeg(bg, os.path.join(out, "crdIcon.jpg"), 95)

    layout = harbour_layout()
    save_jpeg(harbour_board(layout), os.path.join(out, "board.jpg"), 86)


def harbour_layout():
    """Where everything lies on the board, in pixels. The same numbers, in twips, are the
    layout keys of Harbour.game; --layout prints them."""
    lay = {}
    # The whole board shows beside the information panel (180 pixels) and the scroll bars on a
    # screen of 1280 x 800 under a window manager's title bar.
    W, H = 1056, 736
    lay["size"] = (W, H)
    cx, cy, rx, ry = W // 2, 388, 200, 218
    # The route: 24 spaces at equal distances along a squarish ring (a superellipse), so
    # that the four ports fall on its corners at spaces 1, 7, 13 and 19.
    fine = []
    for i in range(2400):
        a = -math.pi * 3 / 4 + i * 2 * math.pi / 2400
        c, s_ = math.cos(a), math.sin(a)
        fine.append((cx + rx * math.copysign(abs(c) ** 0.5, c), cy + ry * math.copysign(abs(s_) ** 0.5, s_)))
    seg = [math.dist(fine[i], fine[(i + 1) % len(fine)]) for i in range(len(fine))]
    total = sum(seg)
    pts, acc, k = [], 0.0, 0
    for i, p in enumerate(fine):
        if acc >= k * total / 24 - 1e-9 and k < 24:
            pts.append((round(p[0]), round(p[1])))
            k += 1
        acc += seg[i]
    lay["route"] = pts
    lay["port_spaces"] = {0, 6, 12, 18}
    # Each port lies on the inner coast of an island at a corner of the route.
    lay["islands"] = [(cx, cy, 40, 28, 5)]
    for k, i in enumerate((0, 6, 12, 18)):
        x, y = pts[i]
        sx, sy = (1 if x > cx else -1), (1 if y > cy else -1)
        lay["islands"].append((x + sx * 36, y + sy * 30, 62 + 2 * (k % 2), 42 + 2 * (k % 2), k + 1))
    names = ["Cinnamon Quay", "Pepper Point", "Saffron Bay", "Clove Harbour"]
    berths = []
    for k, i in enumerate((0, 6, 12, 18)):
        x, y = pts[i]
        bx = cx - 151 if x < cx else cx + 71
        by = cy - 156 if y < cy else cy + 44
        label_y = by + HH + 16 if y < cy else by - 16
        berths.append((names[k], (round(bx), round(by), HW, HH), (round(bx + HW / 2), round(label_y))))
    lay["berths"] = berths
    # A panel holds a deck and its pile: 14 + 80 + 18 + 80 + 14 pixels.
    left, right = (12, 218), (W - 218, W - 12)
    lay["panels"] = [
        ("Red Captain", (left[0], 72, left[1], 268), SEAT["red"]),
        ("Blue Captain", (right[0], 72, right[1], 268), SEAT["blue"]),
        ("Green Captain", (left[0], 496, left[1], 692), SEAT["green"]),
        ("Voyage", (right[0], 284, right[1], 480), (24, 92, 96)),
        ("Dice", (right[0], 496, right[1], 692), (110, 70, 30)),
    ]
    slots = []
    decks = {}
    for title, (x0, y0, x1, y1), colour in lay["panels"]:
        if title == "Dice":
            continue
        deck = (x0 + 14, y0 + 40)
        pile = (x0 + 14 + HW + 18, y0 + 40)
        slots += [(deck[0], deck[1], HW, HH), (pile[0], pile[1], HW, HH)]
        decks[title] = (deck, pile)
    lay["slots"] = slots
    lay["decks"] = decks
    lay["compass"] = ((left[0] + left[1]) // 2, 382, 58)
    # The title stands at the top left and the plates of the weather and tide markers and of the
    # round counter over the right column: the sea between them, at the top right of the table
    # window, is where the tool bar docks, on nothing.
    lay["title_x"] = 221
    lay["plates"] = {"WEATHER": right[0], "ROUND": right[0] + 106}
    return lay


def print_harbour_layout():
    lay = harbour_layout()
    for title, (deck, pile) in lay["decks"].items():
        note(f"{title}: layout_deck={tw(deck[1])},{tw(deck[0])},{tw(HH)},{tw(HW)}")
        note(f"{title}: layout_discard={tw(pile[1])},{tw(pile[0])},{tw(HH)},{tw(HW)}")
    for title, (x0, y0, x1, y1), colour in lay["panels"]:
        note(f"{title}: panel rect={tw(y0)},{tw(x0)},{tw(y1 - y0)},{tw(x1 - x0)}")
    # A card's control is a square frame round its picture (side: the diagonal plus 12
    # pixels), so a start position names the frame's corner, not the picture's.
    side = math.sqrt(HW * HW + HH * HH) + 12
    ox, oy = round((side - HW) / 2), round((side - HH) / 2)
    for k, (name, (x, y, w, h), _) in enumerate(lay["berths"]):
        note(f"deckIndex{k + 1}={tw(y - oy)},{tw(x - ox)},0 ; {name} picture at {x},{y}")
    for i in sorted(lay["port_spaces"]):
        x, y = lay["route"][i]
        note(f"ship at port space {i + 1}: top {tw(y - 20)}, left {tw(x - 20)}")
    W, H = lay["size"]
    weather = lay["plates"]["WEATHER"]
    note(f"weather markers: top 240, left {tw(weather + 13)} and {tw(weather + 53)}")
    note(f"round counter: top 390, left {tw(lay['plates']['ROUND'] + 24)}")
    dice = [box for title, box, colour in lay["panels"] if title == "Dice"][0]
    note(f"newDiceMarker={tw(dice[0] + 20)},{tw(dice[1] + 49)},480,0")
    for title, (deck, pile) in lay["decks"].items():
        note(f"{title}: gold counter left {tw(deck[0])}")
    note(f"window: layout=120,120,{tw(780)},{tw(W + 180 + 17 + 7)}")
