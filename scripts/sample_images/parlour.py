# Parlour Cards: the 52 faces, the back, the empty pile and the felt, and where they lie.

from sample_images.drawing import *  # noqa: F401,F403

# ---------------------------------------------------------------------------------------
# Parlour Cards: a standard deck of 52


CW, CH = 71, 96  # the classic card size
RED = (198, 26, 46)
BLACK = (26, 26, 32)
IVORY = (253, 251, 245)
OUTLINE = (70, 70, 76)

SUITS = [("S", "\u2660", BLACK), ("H", "\u2665", RED), ("D", "\u2666", RED), ("C", "\u2663", BLACK)]
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]

PIP_COL = {"L": 22.5, "C": 35.5, "R": 48.5}
ROWS4 = [20.0, 38.67, 57.33, 76.0]
MID = 48.0
PIPS = {
    "2": [("C", 20), ("C", 76)],
    "3": [("C", 20), ("C", MID), ("C", 76)],
    "4": [("L", 20), ("R", 20), ("L", 76), ("R", 76)],
    "5": [("L", 20), ("R", 20), ("C", MID), ("L", 76), ("R", 76)],
    "6": [("L", 20), ("R", 20), ("L", MID), ("R", MID), ("L", 76), ("R", 76)],
    "7": [("L", 20), ("R", 20), ("C", 34), ("L", MID), ("R", MID), ("L", 76), ("R", 76)],
    "8": [("L", 20), ("R", 20), ("C", 34), ("L", MID), ("R", MID), ("C", 62), ("L", 76), ("R", 76)],
    "9": [(c, y) for c in "LR" for y in ROWS4] + [("C", MID)],
    "10": [(c, y) for c in "LR" for y in ROWS4] + [("C", 29.3), ("C", 66.7)],
}


def suit_pip(ch, colour, size_px, angle=0):
    """One suit symbol on its own transparent layer, drawn at the big scale."""
    f = font(SANS, size_px * S * 1.32)
    box = int(size_px * S * 2)
    layer = Image.new("RGBA", (box, box), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    glyph_center(d, box / 2, box / 2, ch, f, colour + (255,))
    if angle:
        layer = layer.rotate(angle, resample=Image.BICUBIC)
    return layer


def paste_center(base, layer, cx, cy):
    base.alpha_composite(layer, (int(round(cx - layer.size[0] / 2)), int(round(cy - layer.size[1] / 2))))


def card_blank(w, h, radius, fill, outline=OUTLINE, border=1.0):
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * S - 1, h * S - 1], radius * S, fill=outline + (255,))
    b = border * S
    d.rounded_rectangle([b, b, w * S - 1 - b, h * S - 1 - b], radius * S - b, fill=fill + (255,))
    return img


def draw_index(img, rank, ch, colour):
    """The rank and suit in the top-left corner and, turned, in the bottom-right one: the part
    of a card that still shows when the cards of a hand overlap."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    f = font(COND_B, (11.5 if rank == "10" else 12.5) * S)
    cx = 8.6 * S
    if rank == "10":
        # Squeeze the two digits so that "10" keeps inside the corner like the other ranks.
        tmp = Image.new("RGBA", (40 * S, 20 * S), (0, 0, 0, 0))
        td = ImageDraw.Draw(tmp)
        td.text((20 * S, 10 * S), "10", font=f, fill=colour + (255,), anchor="mm")
        bb = tmp.getbbox()
        tmp = tmp.crop(bb)
        tmp = tmp.resize((int(tmp.size[0] * 0.80), tmp.size[1]), Image.LANCZOS)
        layer.alpha_composite(tmp, (int(cx - tmp.size[0] / 2), int(3.2 * S)))
    else:
        l, t, r, b = d.textbbox((0, 0), rank, font=f)
        d.text((cx - (l + r) / 2, 3.2 * S - t), rank, font=f, fill=colour + (255,))
    pip = suit_pip(ch, colour, 8.2)
    paste_center(layer, pip, cx, 20.8 * S)
    img.alpha_composite(layer)
    img.alpha_composite(layer.rotate(180))


def court_half(w, h, rank, ch, colour):
    """The upper half of a court card's picture; the lower half is the same turned round."""
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    gold = (214, 164, 40, 255)
    gold_dark = (150, 104, 20, 255)
    col = colour + (255,)
    cx = w / 2
    if rank == "K":
        # A crown of five points with a jewel on each.
        base_y, top_y = h * 0.42, h * 0.12
        pts = [(cx - 0.34 * w, base_y)]
        for i in range(5):
            x = cx - 0.34 * w + i * 0.17 * w
            pts.append((x, top_y if i % 2 == 0 else top_y + 0.12 * h))
            if i < 4:
                pts.append((x + 0.085 * w, base_y - 0.13 * h))
        pts.append((cx + 0.34 * w, base_y))
        d.polygon(pts, fill=gold, outline=gold_dark)
        d.rectangle([cx - 0.36 * w, base_y, cx + 0.36 * w, base_y + 0.09 * h], fill=gold, outline=gold_dark)
        for i in range(0, 5, 2):
            x = cx - 0.34 * w + i * 0.17 * w
            r = 0.035 * w
            d.ellipse([x - r, top_y - r, x + r, top_y + r], fill=col)
        for i in range(3):
            x = cx - 0.2 * w + i * 0.2 * w
            r = 0.03 * w
            d.ellipse([x - r, base_y + 0.045 * h - r, x + r, base_y + 0.045 * h + r], fill=col)
    elif rank == "Q":
        # A coronet: a band with three pearl-tipped spikes, the middle one tallest.
        band_y = h * 0.40
        spikes = [(-0.26, 0.25), (0.0, 0.14), (0.26, 0.25)]
        for dx, ty in spikes:
            x = cx + dx * w
            d.polygon([(x - 0.09 * w, band_y), (x, ty * h + 0.04 * h), (x + 0.09 * w, band_y)], fill=gold, outline=gold_dark)
            r = 0.045 * w
            d.ellipse([x - r, ty * h - r, x + r, ty * h + r], fill=(250, 248, 240, 255), outline=(150, 140, 130, 255))
        d.rounded_rectangle([cx - 0.36 * w, band_y, cx + 0.36 * w, band_y + 0.08 * h], 0.02 * w, fill=gold, outline=gold_dark)
        r = 0.04 * w
        d.ellipse([cx - r, band_y + 0.04 * h - r, cx + r, band_y + 0.04 * h + r], fill=col)
    else:
        # A soft cap worn at a slant, with a feather.
        d.ellipse([cx - 0.34 * w, h * 0.22, cx + 0.30 * w, h * 0.44], fill=col)
        d.polygon([(cx - 0.30 * w, h * 0.36), (cx - 0.10 * w, h * 0.12), (cx + 0.18 * w, h * 0.16), (cx + 0.26 * w, h * 0.34)], fill=col)
        d.rounded_rectangle([cx - 0.36 * w, h * 0.38, cx + 0.34 * w, h * 0.46], 0.02 * w, fill=gold, outline=gold_dark)
        feather = [(cx + 0.12 * w, h * 0.30), (cx + 0.30 * w, h * 0.06), (cx + 0.44 * w, h * 0.00), (cx + 0.38 * w, h * 0.12), (cx + 0.20 * w, h * 0.32)]
        d.polygon(feather, fill=gold, outline=gold_dark)
        d.line([(cx + 0.15 * w, h * 0.31), (cx + 0.40 * w, h * 0.03)], fill=gold_dark, width=max(1, S // 2))
    f = font(SERIF_B, h * 0.44)
    glyph_center(d, cx, h * 0.74, rank, f, col)
    pip = suit_pip(ch, colour, h / S * 0.22)
    paste_center(layer, pip, w * 0.16, h * 0.72)
    paste_center(layer, pip, w * 0.84, h * 0.72)
    return layer


def court_picture(img, rank, ch, colour):
    x0, y0, x1, y1 = 16 * S, 11 * S, 55 * S, 85 * S
    d = ImageDraw.Draw(img)
    w, h = x1 - x0, y1 - y0
    panel = Image.new("RGBA", (w, h), (247, 236, 200, 255))
    pd = ImageDraw.Draw(panel)
    # A fine diagonal hatching in the suit colour gives the panel some texture.
    hatch = tuple(int(c * 0.18 + 247 * 0.82) for c in colour) + (255,)
    for k in range(-h, w, 3 * S):
        pd.line([(k, 0), (k + h, h)], fill=hatch, width=1)
    half = court_half(w, h // 2, rank, ch, colour)
    panel.alpha_composite(half, (0, 0))
    panel.alpha_composite(half.rotate(180), (0, h - h // 2))
    pd.line([(0, h // 2), (w, h // 2)], fill=colour + (255,), width=S // 2)
    img.alpha_composite(panel, (x0, y0))
    d.rectangle([x0, y0, x1 - 1, y1 - 1], outline=colour + (255,), width=int(0.9 * S))
    d.rectangle([x0 + 2 * S, y0 + 2 * S, x1 - 1 - 2 * S, y1 - 1 - 2 * S], outline=(200, 160, 60, 255), width=S // 2)


def ace_picture(img, suit, ch, colour):
    if suit == "S":
        d = ImageDraw.Draw(img)
        cx, cy, r = 35.5 * S, 48 * S, 22 * S
        d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(200, 160, 60, 255), width=int(1.2 * S))
        r2 = r - 2.5 * S
        d.ellipse([cx - r2, cy - r2, cx + r2, cy + r2], outline=colour + (255,), width=S // 2)
        paste_center(img, suit_pip(ch, colour, 30), cx, cy)
    else:
        paste_center(img, suit_pip(ch, colour, 26), 35.5 * S, 48 * S)


def playing_card(rank, suit, ch, colour):
    img = card_blank(CW, CH, 4.5, IVORY)
    if rank == "A":
        ace_picture(img, suit, ch, colour)
    elif rank in ("J", "Q", "K"):
        court_picture(img, rank, ch, colour)
    else:
        for col, y in PIPS[rank]:
            angle = 180 if y > MID + 0.5 else 0
            paste_center(img, suit_pip(ch, colour, 12.5, angle), PIP_COL[col] * S, y * S)
    draw_index(img, rank, ch, colour)
    return img


def lattice_back(w, h, radius, base, ink, accent, emblem=None):
    """A card back: a white margin round a lattice of fine diamonds with a medallion."""
    img = card_blank(w, h, radius, (250, 248, 242))
    d = ImageDraw.Draw(img)
    m = 4 * S
    x0, y0, x1, y1 = m, m, w * S - m, h * S - m
    field = Image.new("RGBA", (x1 - x0, y1 - y0), base + (255,))
    fd = ImageDraw.Draw(field)
    fw, fh = field.size
    step = 7 * S
    for k in range(-fh, fw + fh, step):
        fd.line([(k, 0), (k + fh, fh)], fill=ink + (255,), width=int(0.7 * S))
        fd.line([(k, fh), (k + fh, 0)], fill=ink + (255,), width=int(0.7 * S))
    for i in range(-1, fw // step + 2):
        for j in range(-1, fh // step + 2):
            cx, cy = i * step + step / 2, j * step
            r = 0.9 * S
            fd.ellipse([cx - r, cy - r, cx + r, cy + r], fill=accent + (255,))
    mask = rounded_mask(fw, fh, 2.5 * S)
    img.paste(field, (x0, y0), mask)
    d.rounded_rectangle([x0, y0, x1 - 1, y1 - 1], 2.5 * S, outline=accent + (255,), width=int(0.8 * S))
    # Medallion
    cx, cy = w * S / 2, h * S / 2
    r = min(w, h) * S * 0.27
    d.ellipse([cx - r - 1.5 * S, cy - r - 1.5 * S, cx + r + 1.5 * S, cy + r + 1.5 * S], fill=accent + (255,))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=base + (255,))
    d.ellipse([cx - r + 1.5 * S, cy - r + 1.5 * S, cx + r - 1.5 * S, cy + r - 1.5 * S], outline=accent + (255,), width=int(0.6 * S))
    if emblem:
        f = font(SANS, r * 1.25)
        glyph_center(d, cx, cy, emblem, f, accent + (255,))
    return img


def empty_pile(w, h, radius, ring, emblem, key):
    """The picture of an empty pile: a see-through slot with a ring and a faint emblem. It
    stands for an empty discard pile and for an exhausted draw pile alike, so it says neither."""
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * S - 1, h * S - 1], radius * S, outline=ring + (255,), width=int(1.6 * S))
    inset = 4 * S
    # A dashed inner ring.
    x0, y0, x1, y1 = inset, inset, w * S - inset, h * S - inset
    dash = 4 * S
    for x in range(int(x0 + 3 * S), int(x1 - 3 * S), 2 * dash):
        d.line([(x, y0), (min(x + dash, x1 - 3 * S), y0)], fill=ring + (255,), width=int(0.8 * S))
        d.line([(x, y1), (min(x + dash, x1 - 3 * S), y1)], fill=ring + (255,), width=int(0.8 * S))
    for y in range(int(y0 + 3 * S), int(y1 - 3 * S), 2 * dash):
        d.line([(x0, y), (x0, min(y + dash, y1 - 3 * S))], fill=ring + (255,), width=int(0.8 * S))
        d.line([(x1, y), (x1, min(y + dash, y1 - 3 * S))], fill=ring + (255,), width=int(0.8 * S))
    glyph_center(d, w * S / 2, h * S / 2, emblem, font(SANS, 22 * S), ring + (255,))
    return flatten(img, key, ring)


def felt_table(size, base):
    img = Image.new("RGB", size, base)
    img = add_noise(img, 0.16, blur=0.8)
    # Broad, soft light in the middle of the table.
    light = Image.radial_gradient("L").resize(size, Image.BICUBIC).point(lambda v: max(0, 150 - v) if v < 150 else 0)
    img = Image.composite(Image.new("RGB", size, lerp(base, (255, 255, 255), 0.12)), img, light.filter(ImageFilter.GaussianBlur(40)))
    img = vignette(img, 0.55)
    return img


# Where the piles and hands of Parlour Cards lie on the felt, in pixels (top-left corners;
# areas as left, top, width, height). Parlour Cards.game holds the same numbers in twips.
PARLOUR = {
    "stock": (519, 332),
    "areas": {1: (380, 30, 440, 150), 2: (870, 300, 300, 150), 3: (380, 580, 440, 150), 4: (30, 300, 300, 150)},
    "reserves": {1: (840, 48), 2: (1009, 470), 3: (208, 598), 4: (40, 470)},
}


def print_parlour_layout():
    x, y = PARLOUR["stock"]
    note(f"Stock: layout_deck={tw(y)},{tw(x)},{tw(CH)},{tw(CW)}")
    note(f"Stock: layout_discard={tw(y)},{tw(x + CW + 20)},{tw(CH)},{tw(CW)}")
    for p, (x, y, w, h) in PARLOUR["areas"].items():
        note(f"PLAYER {p}: layout={tw(y)},{tw(x)},{tw(h)},{tw(w)}")
    for p, (x, y) in PARLOUR["reserves"].items():
        note(f"reserve {p}: layout_deck={tw(y)},{tw(x)},{tw(CH)},{tw(CW)}")
        note(f"reserve {p}: layout_discard={tw(y)},{tw(x + CW + 10)},{tw(CH)},{tw(CW)}")


def parlour():
    out = os.path.join(GAMES, "parlour")
    for suit, ch, colour in SUITS:
        for rank in RANKS:
            rgb, cover = flatten(playing_card(rank, suit, ch, colour), MAGENTA, OUTLINE)
            save_gif(rgb, cover, os.path.join(out, f"{rank.lower()}{suit.lower()}.gif"), MAGENTA)
    backs = {
        "back.gif": ((32, 42, 96), (58, 72, 140), (214, 176, 84), "\u2726"),
        "back_north.gif": ((160, 28, 40), (190, 58, 66), (242, 214, 150), "\u2660"),
        "back_east.gif": ((26, 62, 150), (52, 92, 182), (236, 220, 160), "\u2665"),
        "back_south.gif": ((24, 112, 52), (48, 142, 78), (236, 224, 160), "\u2666"),
        "back_west.gif": ((84, 88, 96), (112, 116, 124), (236, 226, 190), "\u2663"),
    }
    for name, (base, ink, accent, emblem) in backs.items():
        rgb, cover = flatten(lattice_back(CW, CH, 4.5, base, ink, accent, emblem), MAGENTA, OUTLINE)
        save_gif(rgb, cover, os.path.join(out, name), MAGENTA)
    rgb, cover = empty_pile(CW, CH, 4.5, (196, 226, 200), "\u2726", MAGENTA)
    save_gif(rgb, cover, os.path.join(out, "empty.gif"), MAGENTA)
    table = felt_table((1200, 760), (36, 104, 64))
    d = ImageDraw.Draw(table)
    # A thin gilt line round the playing surface, as on a card table.
    d.rounded_rectangle([14, 14, 1185, 745], 26, outline=(196, 168, 96), width=2)
    d.rounded_rectangle([20, 20, 1179, 739], 22, outline=(24, 70, 42), width=1)
    # A faint frame round the middle of the table, where the Stock and its discard pile lie.
    x, y = PARLOUR["stock"]
    d.rounded_rectangle([x - 18, y - 18, x + 2 * CW + 28, y + CH + 18], 14, outline=(70, 140, 96), width=1)
    save_jpeg(table, os.path.join(out, "felt.jpg"))
