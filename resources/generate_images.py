#!/usr/bin/python3
"""Draws the editor's four embedded images into this folder.

Run it by hand with Debian's python3-pil after changing the look:

    /usr/bin/python3 resources/generate_images.py

Everything is procedural and seeded, so a rerun writes the same pixels. The
build only embeds the committed PNGs; it never runs this script.
"""

import math
import random
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

HERE = Path(__file__).resolve().parent
SEED = 16
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The frame image's transparent window; the editor's frame geometry is derived
# from these proportions, so they must not move.
BORDER_SIZE = (1024, 341)
BORDER_WINDOW = (110, 125, 914, 225)  # left, top, right, bottom (exclusive)


def noise_layer(rng, size, cell):
    """Smooth grey noise: random values on a coarse grid, scaled up bicubically."""
    w, h = size
    coarse = (max(2, w // cell[0] + 2), max(2, h // cell[1] + 2))
    grid = Image.frombytes("L", coarse, rng.randbytes(coarse[0] * coarse[1]))
    return grid.resize(size, Image.BICUBIC)


def vertical_gradient(size, stops):
    """An RGB image whose rows run through the given (position, colour) stops."""
    w, h = size
    column = Image.new("RGB", (1, h))
    pixels = column.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                k = (t - p0) / max(1e-9, p1 - p0)
                pixels[0, y] = tuple(round(a + (b - a) * k) for a, b in zip(c0, c1))
                break
    return column.resize(size, Image.NEAREST)


def glow_from_mask(mask, colour, radius, strength):
    """A coloured halo around the mask's shape."""
    halo = mask.filter(ImageFilter.GaussianBlur(radius))
    halo = halo.point(lambda v: min(255, round(v * strength)))
    layer = Image.new("RGBA", mask.size, colour + (0,))
    layer.putalpha(halo)
    return layer


def fill_through_mask(fill_rgb, mask):
    layer = fill_rgb.convert("RGBA")
    layer.putalpha(mask)
    return layer


def make_wordmark():
    size = (2172, 360)
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    font = ImageFont.truetype(FONT, 250)
    text = "Quennet"
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    origin = (60 - left, (size[1] - (bottom - top)) // 2 - top)
    draw.text(origin, text, font=font, fill=255)

    # An underline bar that fades out to the right, so the name reads as a sign.
    bar = Image.new("L", size, 0)
    bar_draw = ImageDraw.Draw(bar)
    text_right = origin[0] + right
    bar_draw.rounded_rectangle((60, 312, text_right, 326), radius=7, fill=255)
    fade = Image.linear_gradient("L").rotate(90, expand=True).resize(size).transpose(Image.FLIP_LEFT_RIGHT)
    bar = ImageChops.multiply(bar, fade.point(lambda v: min(255, 80 + v)))
    mask = ImageChops.lighter(mask, bar)

    metal = vertical_gradient(size, [(0.0, (255, 244, 214)), (0.45, (246, 196, 120)), (0.75, (226, 98, 34)), (1.0, (150, 40, 14))])
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    image = Image.alpha_composite(image, glow_from_mask(mask, (255, 90, 20), 14, 1.1))
    image = Image.alpha_composite(image, fill_through_mask(metal, mask))

    # A thin light edge along the letters' tops.
    edge = ImageChops.subtract(mask, mask.transform(size, Image.AFFINE, (1, 0, 0, 0, 1, -3)))
    image = Image.alpha_composite(image, fill_through_mask(Image.new("RGB", size, (255, 250, 232)), edge.point(lambda v: v // 2)))
    return image


def make_emblem(rng):
    size = (1374, 1145)
    w, h = size
    cx, cy = w / 2, h / 2
    image = Image.new("RGBA", size, (0, 0, 0, 0))

    # Concentric broken rings of varying weight, each a few arcs with seeded gaps.
    rings = Image.new("L", size, 0)
    draw = ImageDraw.Draw(rings)
    radius = 520
    while radius > 90:
        weight = rng.choice((6, 10, 16, 24))
        start = rng.uniform(0, 360)
        for _ in range(rng.randint(2, 4)):
            sweep = rng.uniform(40, 110)
            draw.arc((cx - radius, cy - radius, cx + radius, cy + radius), start, start + sweep, fill=255, width=weight)
            start += sweep + rng.uniform(10, 40)
        radius -= weight + rng.randint(18, 40)

    # Radial ticks around the outside, like a dial.
    for i in range(72):
        angle = math.radians(i * 5)
        inner = 540 if i % 6 else 500
        outer = 560
        draw.line((cx + inner * math.cos(angle), cy + inner * math.sin(angle), cx + outer * math.cos(angle), cy + outer * math.sin(angle)),
                  fill=255, width=5 if i % 6 else 9)

    # A solid core disc with a notch, the emblem's centre of weight.
    core = Image.new("L", size, 0)
    core_draw = ImageDraw.Draw(core)
    core_draw.ellipse((cx - 80, cy - 80, cx + 80, cy + 80), fill=255)
    core_draw.pieslice((cx - 80, cy - 80, cx + 80, cy + 80), 300, 330, fill=0)

    shape = ImageChops.lighter(rings, core)
    warm = vertical_gradient(size, [(0.0, (255, 226, 150)), (0.5, (240, 120, 40)), (1.0, (160, 42, 16))])
    image = Image.alpha_composite(image, glow_from_mask(shape, (255, 80, 16), 18, 0.9))
    image = Image.alpha_composite(image, fill_through_mask(warm, shape))
    return image


def make_border():
    w, h = BORDER_SIZE
    left, top, right, bottom = BORDER_WINDOW
    outer = (left - 40, top - 34, right + 39, bottom + 33)

    frame_mask = Image.new("L", BORDER_SIZE, 0)
    ImageDraw.Draw(frame_mask).rounded_rectangle(outer, radius=46, fill=255)
    halo = glow_from_mask(frame_mask, (255, 70, 10), 16, 0.7)

    steel = vertical_gradient(BORDER_SIZE, [(0.0, (26, 38, 48)), (0.5, (18, 28, 36)), (1.0, (34, 50, 64))])
    body = fill_through_mask(steel, frame_mask)

    rim = Image.new("L", BORDER_SIZE, 0)
    rim_draw = ImageDraw.Draw(rim)
    rim_draw.rounded_rectangle(outer, radius=46, outline=255, width=5)
    rim_draw.rounded_rectangle((left - 6, top - 6, right + 5, bottom + 5), radius=10, outline=255, width=3)
    hot = vertical_gradient(BORDER_SIZE, [(0.0, (255, 140, 30)), (1.0, (255, 226, 120))])

    image = Image.new("RGBA", BORDER_SIZE, (0, 0, 0, 0))
    image = Image.alpha_composite(image, halo)
    image = Image.alpha_composite(image, body)
    image = Image.alpha_composite(image, fill_through_mask(hot, rim))

    # The window the control shows through: fully transparent, hard edged.
    ImageDraw.Draw(image).rectangle((left, top, right - 1, bottom - 1), fill=(0, 0, 0, 0))
    return image


def make_texture(rng):
    size = (740, 414)
    # Broad mottling plus horizontal brushing; the grain stays soft so the
    # file stays small and the 75 % wash in the editor leaves a calm surface.
    mottle = noise_layer(rng, size, (92, 69))
    brushing = Image.frombytes("L", (37, size[1]), rng.randbytes(37 * size[1])).resize(size, Image.BILINEAR)
    brushing = brushing.filter(ImageFilter.GaussianBlur(0.8))
    shade = Image.blend(mottle, brushing, 0.35)
    shade = ImageOps.autocontrast(shade, cutoff=1)
    return ImageOps.colorize(shade, black=(58, 72, 86), mid=(98, 114, 128), white=(150, 164, 176))


def save(image, name, mode):
    path = HERE / name
    image.convert(mode).save(path, optimize=True)
    print(f"{name}: {image.size[0]} x {image.size[1]} {mode}, {path.stat().st_size} bytes")


def main():
    rng = random.Random(SEED)
    save(make_wordmark(), "QuennetWordmark.png", "RGBA")
    save(make_emblem(rng), "VarnEmblem.png", "RGBA")
    save(make_border(), "VarnBorder.png", "RGBA")
    save(make_texture(rng), "BlueGreyTexture.png", "RGB")


if __name__ == "__main__":
    main()
