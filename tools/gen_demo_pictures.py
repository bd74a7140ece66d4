#!/usr/bin/python3
"""Draws the pictures of the local demo into demo/pictures/: the idle slideshow, two promotions, three
recommended dishes and the loyalty guest's photo. Flat shapes and text only (no photographs), so the files
stay small and are ours. Needs python3-pil and the DejaVu fonts (tools/install_deps.sh). Deterministic: the
same files every run.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "pictures")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SCALE = 2  # drawn large and scaled down: smooth edges without an anti-aliasing renderer

CREAM = (250, 243, 230)
BEET = (156, 28, 48)
GOLD = (226, 170, 60)
WHITE = (255, 255, 255)
INK = (40, 32, 28)


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size * SCALE)


class Canvas:
    def __init__(self, width, height, background):
        self.size = (width, height)
        self.image = Image.new("RGB", (width * SCALE, height * SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    def s(self, *values):
        return [v * SCALE for v in values]

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        self.draw.ellipse(self.s(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill, outline=outline,
                          width=width * SCALE)

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def rect(self, x0, y0, x1, y1, fill, radius=0):
        self.draw.rounded_rectangle(self.s(x0, y0, x1, y1), radius=radius * SCALE, fill=fill)

    def polygon(self, points, fill):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=fill)

    def text(self, x, y, text, size, fill, bold=True, anchor="mm"):
        self.draw.text((x * SCALE, y * SCALE), text, font=font(size, bold), fill=fill, anchor=anchor)

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        small = self.image.resize(self.size, Image.LANCZOS).quantize(colors=128, method=Image.MEDIANCUT)
        small.save(os.path.join(OUT, name), optimize=True)


def pattern(c, color, step=80, r=5):
    w, h = c.size
    for y in range(0, h + step, step):
        for x in range(0, w + step, step):
            c.circle(x + (step // 2 if (y // step) % 2 else 0), y, r, color)


def plate(c, cx, cy, r):
    c.circle(cx, cy, r, WHITE)
    c.circle(cx, cy, r * 0.8, (238, 236, 232))
    c.circle(cx, cy, r * 0.76, WHITE)


def borscht(c, cx, cy, r):
    plate(c, cx, cy, r)
    c.circle(cx, cy, r * 0.66, BEET)
    c.circle(cx - r * 0.12, cy - r * 0.08, r * 0.2, (248, 246, 240))
    for k in range(5):
        a = k * 1.3
        c.ellipse(cx + math.cos(a) * r * 0.38, cy + math.sin(a) * r * 0.38, r * 0.07, r * 0.035, (90, 150, 60))


def bliny(c, cx, cy, r):
    plate(c, cx, cy, r)
    for k in range(4):
        c.ellipse(cx, cy + r * 0.12 - k * r * 0.08, r * 0.62, r * 0.42, (235, 180 - k * 6, 80), (200, 140, 50), 2)
    for k in range(14):
        a = k * 2.4
        d = r * 0.05 + (k % 5) * r * 0.04
        c.circle(cx + math.cos(a) * d, cy - r * 0.2 + math.sin(a) * d * 0.6, r * 0.04, (220, 60, 30))


def lunch(c, cx, cy, r):
    plate(c, cx, cy, r)
    c.circle(cx - r * 0.28, cy - r * 0.1, r * 0.28, (230, 150, 40))
    c.ellipse(cx + r * 0.26, cy - r * 0.05, r * 0.3, r * 0.2, (150, 80, 50))
    for k in range(6):
        c.ellipse(cx - r * 0.05 + k * r * 0.07, cy + r * 0.35, r * 0.05, r * 0.03, (80, 160, 70))


def medovik(c, cx, cy, r):
    c.polygon([(cx - r, cy + r * 0.6), (cx + r, cy + r * 0.6), (cx + r * 0.7, cy - r * 0.5), (cx - r * 0.3, cy - r * 0.7)],
              (214, 150, 70))
    for k in range(5):
        y = cy + r * 0.6 - (k + 1) * r * 0.22
        c.rect(cx - r * 0.92 + k * 0.07 * r, y - 4, cx + r * 0.92 - k * 0.06 * r, y + 4, (245, 225, 180), 4)
    c.ellipse(cx + r * 0.3, cy - r * 0.62, r * 0.16, r * 0.08, (140, 80, 30))


def syrniki(c, cx, cy, r):
    plate(c, cx, cy, r)
    for dx, dy in ((-0.3, 0.1), (0.3, 0.1), (0, -0.28)):
        c.circle(cx + dx * r, cy + dy * r, r * 0.27, (205, 130, 55))
        c.circle(cx + dx * r, cy + dy * r, r * 0.2, (230, 170, 90))
    c.circle(cx, cy + r * 0.05, r * 0.12, (250, 250, 245))
    c.circle(cx + r * 0.5, cy - r * 0.4, r * 0.07, (200, 30, 60))


def kvas(c, cx, cy, r):
    c.polygon([(cx - r * 0.45, cy - r * 0.8), (cx + r * 0.45, cy - r * 0.8), (cx + r * 0.36, cy + r * 0.85),
               (cx - r * 0.36, cy + r * 0.85)], (230, 225, 210))
    c.polygon([(cx - r * 0.41, cy - r * 0.45), (cx + r * 0.41, cy - r * 0.45), (cx + r * 0.34, cy + r * 0.8),
               (cx - r * 0.34, cy + r * 0.8)], (120, 62, 20))
    c.rect(cx - r * 0.42, cy - r * 0.6, cx + r * 0.42, cy - r * 0.45, (245, 230, 200), 6)
    for k in range(6):
        c.circle(cx - r * 0.2 + (k % 3) * r * 0.18, cy + r * 0.1 + (k // 3) * r * 0.3, r * 0.03, (170, 110, 50))


def slide(name, background, accent, title, subtitle, dish):
    c = Canvas(1600, 1200, background)
    pattern(c, accent)
    c.text(120, 470, title[0], 84, WHITE, anchor="lm")
    c.text(120, 580, title[1], 84, WHITE, anchor="lm")
    c.rect(120, 660, 700, 670, accent, 5)
    c.text(120, 740, subtitle, 34, CREAM, bold=False, anchor="lm")
    dish(c, 1230, 600, 300)
    c.text(800, 990, "Кафе «Самовар»", 36, CREAM, bold=False)
    c.save(name)


def promo(name, background, dish):
    # The card lays the promotion's name over the upper part and its tags above it: that part stays plain.
    c = Canvas(640, 640, background)
    pattern(c, tuple(min(255, v + 18) for v in background), step=48, r=3)
    dish(c, 330, 470, 150)
    c.save(name)


def dish_card(name, background, dish):
    c = Canvas(480, 480, background)
    dish(c, 240, 250, 190)
    c.save(name)


def guest(name):
    c = Canvas(320, 320, (236, 214, 196))
    c.circle(160, 150, 112, (92, 58, 40))  # hair
    c.ellipse(160, 170, 78, 92, (246, 214, 188))  # face
    c.ellipse(160, 90, 96, 44, (92, 58, 40))  # fringe
    for dx in (-30, 30):
        c.circle(160 + dx, 165, 9, INK)
    c.ellipse(160, 222, 24, 10, (200, 90, 90))
    c.ellipse(160, 330, 140, 80, BEET)  # shoulders
    c.save(name)


def main():
    slide("idle_1.png", BEET, (176, 48, 68), ("Борщ", "по-домашнему"), "со сметаной и бородинским хлебом",
          borscht)
    slide("idle_2.png", (40, 80, 60), (60, 100, 80), ("Масленица", "каждый день"),
          "блины с икрой, сметаной и мёдом", bliny)
    slide("idle_3.png", (190, 110, 30), (210, 130, 50), ("Бизнес-ланч", "за 390 ₽"), "по будням с 12:00 до 16:00",
          lunch)
    promo("promo_lunch.png", (150, 84, 20), lunch)
    promo("promo_bliny.png", (34, 70, 52), bliny)
    dish_card("dish_medovik.png", CREAM, medovik)
    dish_card("dish_syrniki.png", (244, 238, 226), syrniki)
    dish_card("dish_kvas.png", (236, 230, 214), kvas)
    guest("client_anna.png")


if __name__ == "__main__":
    main()
