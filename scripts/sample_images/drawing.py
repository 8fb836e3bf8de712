# What every picture of the sample games is drawn with: the folders, the mask colours, the fonts
# and the helpers that write GIF and JPEG files.
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAMES = os.path.join(ROOT, "games")
FONTS = "/usr/share/fonts/truetype/dejavu/"

MAGENTA = (255, 0, 255)
GREY_KEY = (128, 128, 128)
S = 4  # drawing happens at four times the final size, then is scaled down for smooth edges


def font(name, px):
    return ImageFont.truetype(FONTS + name, int(round(px)))


SANS_B = "DejaVuSans-Bold.ttf"
SANS = "DejaVuSans.ttf"
COND_B = "DejaVuSansCondensed-Bold.ttf"
SERIF_B = "DejaVuSerif-Bold.ttf"
SERIF_CB = "DejaVuSerifCondensed-Bold.ttf"


# ---------------------------------------------------------------------------------------
# Output helpers


def flatten(img, key, edge):
    """Turns a big RGBA drawing into a final-size RGB picture whose see-through part is
    exactly the key colour. Edge pixels that are mostly covered are blended towards the
    outline colour instead of the key, so no key-coloured fringe shows on the table."""
    w, h = img.size[0] // S, img.size[1] // S
    small = img.resize((w, h), Image.LANCZOS)
    alpha = small.getchannel("A")
    solid = Image.new("RGB", (w, h), edge)
    solid.paste(small.convert("RGB"), (0, 0), alpha)
    cover = alpha.point(lambda a: 255 if a >= 110 else 0)
    out = Image.new("RGB", (w, h), key)
    out.paste(solid, (0, 0), cover)
    return out, cover


def save_gif(rgb, cover, path, key):
    """Writes an 8-bit GIF: 255 colours for the picture and the last palette entry for the
    key colour, so that quantising can never move the see-through colour."""
    fill = rgb.copy()
    if cover is not None:
        # Paint the see-through part with a picture colour so it costs no palette entry.
        avg = rgb.resize((1, 1), Image.BOX).getpixel((0, 0))
        bg = Image.new("RGB", rgb.size, avg)
        fill = Image.composite(rgb, bg, cover)
    q = fill.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[: 255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    # Keep both mask colours out of the picture itself: a picture colour that happens to equal
    # one is moved by a shade that nobody sees.
    for i in range(255):
        c = tuple(pal[i * 3 : i * 3 + 3])
        if c == MAGENTA:
            pal[i * 3] = 250
        elif c == GREY_KEY:
            pal[i * 3] = 129
    pal += list(key)
    q.putpalette(pal)
    if cover is not None:
        keyimg = Image.new("P", rgb.size, 255)
        inv = ImageChops.invert(cover)
        q.paste(keyimg, (0, 0), inv)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    q.save(path, optimize=False)


def save_jpeg(rgb, path, quality=88):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rgb.save(path, quality=quality, optimize=True, subsampling=0)


def rounded_mask(w, h, r):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], r, fill=255)
    return m


def text_center(d, xy, text, fnt, fill, anchor="mm", **kw):
    d.text(xy, text, font=fnt, fill=fill, anchor=anchor, **kw)


def glyph_center(d, cx, cy, ch, fnt, fill):
    """Centres a symbol by its drawn box rather than by the font's line metrics."""
    l, t, r, b = d.textbbox((0, 0), ch, font=fnt)
    d.text((cx - (l + r) / 2, cy - (t + b) / 2), ch, font=fnt, fill=fill)


def noise_layer(size, sigma, blur=0.0):
    n = Image.effect_noise(size, sigma)
    if blur:
        n = n.filter(ImageFilter.GaussianBlur(blur))
    return n


def add_noise(rgb, amount, blur=0.6):
    """Lays a soft grain over a picture (amount: strength 0..1)."""
    n = noise_layer(rgb.size, 64, blur).convert("RGB")
    grey = Image.new("RGB", rgb.size, (128, 128, 128))
    grain = Image.blend(grey, n, amount)
    return ImageChops.overlay(rgb, grain)


def vignette(rgb, strength):
    g = Image.radial_gradient("L").resize(rgb.size, Image.BICUBIC)
    g = g.point(lambda v: int(min(255, max(0, (v - 90) * 1.6)) * strength))
    dark = Image.new("RGB", rgb.size, (0, 0, 0))
    return Image.composite(dark, rgb, g)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical_gradient(size, top, bottom):
    w, h = size
    g = Image.linear_gradient("L").resize((w, h))
    return Image.composite(Image.new("RGB", size, bottom), Image.new("RGB", size, top), g)


LAYOUT = []


def note(text):
    LAYOUT.append(text)


def tw(px):
    """Pixels to the table's twips (15 per pixel)."""
    return int(round(px * 15))
