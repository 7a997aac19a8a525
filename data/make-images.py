#!/usr/bin/env python3
"""Draws the program's images (simple, neutral icons) into images/.

Only the standard library is used: shapes are rasterised at four times the
size and averaged down, then written as 8-bit RGBA PNG files.
Run from anywhere: python3 data/make-images.py
"""
import math
import os
import struct
import zlib

SS = 4  # supersampling factor
HERE = os.path.dirname(os.path.abspath(__file__))

# 5x7 capitals and digits for the labelled badges.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    '?': ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    '!': ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        self.px = [[(0, 0, 0, 0)] * self.W for _ in range(self.H)]

    # All coordinates are in output pixels (floats allowed).
    def _blend(self, X, Y, c):
        if 0 <= X < self.W and 0 <= Y < self.H:
            self.px[Y][X] = c

    def fill(self, inside, c, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for Y in range(max(0, int(y0 * SS)), min(self.H, int(math.ceil(y1 * SS)))):
            for X in range(max(0, int(x0 * SS)), min(self.W, int(math.ceil(x1 * SS)))):
                if inside((X + 0.5) / SS, (Y + 0.5) / SS):
                    self._blend(X, Y, c)

    def rect(self, x0, y0, x1, y1, c, r=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1e-9
        self.fill(inside, c, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, t, c, r=0.0):
        def inside(x, y):
            def within(a0, b0, a1, b1, rr):
                if not (a0 <= x <= a1 and b0 <= y <= b1):
                    return False
                cx = min(max(x, a0 + rr), a1 - rr)
                cy = min(max(y, b0 + rr), b1 - rr)
                return (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr + 1e-9
            return within(x0, y0, x1, y1, r) and not within(x0 + t, y0 + t, x1 - t, y1 - t, max(0.0, r - t))
        self.fill(inside, c, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, c, t=None):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            return d <= r and (t is None or d >= r - t)
        self.fill(inside, c, (cx - r, cy - r, cx + r, cy + r))

    def line(self, ax, ay, bx, by, t, c):
        def inside(x, y):
            dx, dy = bx - ax, by - ay
            L = dx * dx + dy * dy
            k = 0 if L == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / L))
            return math.hypot(x - (ax + k * dx), y - (ay + k * dy)) <= t / 2
        m = t
        self.fill(inside, c, (min(ax, bx) - m, min(ay, by) - m, max(ax, bx) + m, max(ay, by) + m))

    def polygon(self, pts, c):
        def inside(x, y):
            n, res = len(pts), False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    res = not res
                j = i
            return res
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.fill(inside, c, (min(xs), min(ys), max(xs), max(ys)))

    def text(self, s, cx, cy, scale, c):
        w = len(s) * 6 - 1
        x = cx - w * scale / 2
        y = cy - 7 * scale / 2
        for ch in s:
            for row, bits in enumerate(FONT[ch]):
                for col, b in enumerate(bits):
                    if b == '1':
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)
            x += 6 * scale

    def save(self, rel):
        path = os.path.join(HERE, 'images', rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for Y in range(y * SS, (y + 1) * SS):
                    for X in range(x * SS, (x + 1) * SS):
                        r, g, b, a = self.px[Y][X]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                if acc[3]:
                    raw += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // (SS * SS)])
                else:
                    raw += bytes(4)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
        png = b'\x89PNG\r\n\x1a\n'
        png += chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
        png += chunk(b'IEND', b'')
        with open(path, 'wb') as f:
            f.write(png)


INK = (60, 64, 72, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 246, 255)


def arrow(w, h, up, c, t):
    cv = Canvas(w, h)
    cx = w / 2
    top, bottom = h * 0.15, h * 0.85
    head = w * 0.35
    if up:
        cv.line(cx, top + t, cx, bottom, t, c)
        cv.line(cx, top + t / 2, cx - head, top + head, t, c)
        cv.line(cx, top + t / 2, cx + head, top + head, t, c)
    else:
        cv.line(cx, top, cx, bottom - t, t, c)
        cv.line(cx, bottom - t / 2, cx - head, bottom - head, t, c)
        cv.line(cx, bottom - t / 2, cx + head, bottom - head, t, c)
    return cv


def gear(size):
    cv = Canvas(size, size)
    c = size / 2
    teeth = 8
    outer, inner = size * 0.48, size * 0.36
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (0, 1) else inner
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    cv.polygon(pts, INK)
    cv.circle(c, c, size * 0.15, (0, 0, 0, 0))
    return cv


def badge(label, colour, scale):
    cv = Canvas(64, 64)
    cv.rect(2, 2, 62, 62, colour, r=10)
    cv.frame(2, 2, 62, 62, 2, (0, 0, 0, 60), r=10)
    cv.text(label, 32, 32, scale, WHITE)
    return cv


def status(letter, colour):
    cv = Canvas(20, 20)
    cv.rect(1, 1, 19, 19, colour, r=3)
    cv.text(letter, 10, 10, 2, WHITE)
    return cv


def main():
    # arrow/
    arrow(12, 12, True, INK, 1.6).save('arrow/arrow-up.12x12.png')
    arrow(12, 12, False, INK, 1.6).save('arrow/arrow-down.12x12.png')

    # common/
    cv = Canvas(48, 48)  # a stack of sheets
    for i, y in enumerate((30, 21, 12)):
        shade = 200 - i * 40
        cv.rect(6, y, 42, y + 8, (shade, shade + 10, shade + 30, 255), r=2)
        cv.frame(6, y, 42, y + 8, 1.2, INK, r=2)
    cv.save('common/stack.48x48.png')

    cv = Canvas(48, 48)  # a sheet with a picture on it
    cv.polygon([(8, 3), (31, 3), (40, 12), (40, 45), (8, 45)], PAPER)
    cv.line(8, 3, 31, 3, 2, INK)
    cv.line(31, 3, 40, 12, 2, INK)
    cv.line(40, 12, 40, 45, 2, INK)
    cv.line(40, 45, 8, 45, 2, INK)
    cv.line(8, 45, 8, 3, 2, INK)
    cv.line(31, 3, 31, 12, 1.5, INK)
    cv.line(31, 12, 40, 12, 1.5, INK)
    cv.circle(18, 22, 3.5, (230, 170, 40, 255))
    cv.polygon([(12, 40), (22, 27), (28, 34), (32, 29), (37, 40)], (70, 140, 90, 255))
    cv.save('common/file-media.48x48.png')

    cv = Canvas(16, 16)  # two overlapping sheets
    cv.rect(1, 1, 11, 11, PAPER, r=1)
    cv.frame(1, 1, 11, 11, 1.3, INK, r=1)
    cv.rect(5, 5, 15, 15, PAPER, r=1)
    cv.frame(5, 5, 15, 15, 1.3, INK, r=1)
    cv.save('common/copy.16x16.png')

    gear(16).save('common/gear.16x16.png')
    gear(12).save('common/gear.12x12.png')

    cv = Canvas(16, 16)  # a bin
    cv.line(2, 3.5, 14, 3.5, 1.5, INK)
    cv.line(6, 1.5, 10, 1.5, 1.5, INK)
    cv.polygon([(3.5, 5), (12.5, 5), (11.5, 15), (4.5, 15)], INK)
    for x in (6.5, 9.5):
        cv.line(x, 7, x, 13, 1, (255, 255, 255, 200))
    cv.save('common/trash.16x16.png')

    cv = Canvas(16, 16)
    cv.line(3.5, 3.5, 12.5, 12.5, 2.2, INK)
    cv.line(12.5, 3.5, 3.5, 12.5, 2.2, INK)
    cv.save('common/x.16x16.png')

    cv = arrow(16, 16, False, INK, 1.8)  # arrow into a tray
    cv.line(2, 15, 14, 15, 1.6, INK)
    cv.save('common/download.16x16.png')

    cv = Canvas(14, 12)
    cv.polygon([(2, 3), (12, 3), (7, 9)], INK)
    cv.save('common/fold-down.14x12.png')
    cv = Canvas(14, 12)
    cv.polygon([(2, 9), (12, 9), (7, 3)], INK)
    cv.save('common/fold-up.14x12.png')

    # host/: plain labelled badges, not the services' logos
    badge('BITBUCKET', (52, 98, 160, 255), 1).save('host/bitbucket.logo.64x64.png')
    badge('GIT', (190, 80, 50, 255), 3).save('host/git.logo.64x64.png')
    badge('GITHUB', (50, 50, 55, 255), 1.6).save('host/github.logo.64x64.png')
    badge('GITLAB', (200, 110, 40, 255), 1.6).save('host/gitlab.logo.64x64.png')

    # logo/: the program's picture for the about window
    cv = Canvas(96, 96)
    cv.circle(48, 48, 46, (70, 100, 150, 255))
    cv.circle(48, 48, 46, (40, 60, 100, 255), t=3)
    cv.line(30, 70, 66, 26, 5, PAPER)  # a quill-like stroke
    cv.polygon([(66, 26), (74, 18), (70, 32)], PAPER)
    cv.text('Q', 34, 36, 3, WHITE)
    cv.save('logo/quillmere.logo.png')

    # status/
    status('A', (60, 150, 70, 255)).save('status/added.20x20.png')
    status('M', (200, 150, 40, 255)).save('status/modified.20x20.png')
    status('D', (190, 60, 50, 255)).save('status/deleted.20x20.png')
    status('?', (120, 120, 130, 255)).save('status/untracked.20x20.png')
    status('R', (70, 110, 180, 255)).save('status/renamed.20x20.png')
    status('C', (60, 150, 160, 255)).save('status/copied.20x20.png')
    status('!', (170, 60, 150, 255)).save('status/unmerged.20x20.png')
    status('T', (130, 100, 70, 255)).save('status/typechanged.20x20.png')

    # toolbar/
    arrow(24, 24, True, INK, 2.6).save('toolbar/arrow-up.24x24.png')
    arrow(24, 24, False, INK, 2.6).save('toolbar/arrow-down.24x24.png')

    cv = Canvas(24, 24)  # a branch: trunk with one side line
    cv.line(7, 5, 7, 19, 2, INK)
    cv.line(17, 7, 17, 10, 2, INK)
    cv.line(17, 10, 7, 16, 2, INK)
    for x, y in ((7, 4), (7, 20), (17, 5)):
        cv.circle(x, y, 2.8, INK)
        cv.circle(x, y, 1.2, WHITE)
    cv.save('toolbar/git-branch.24x24.png')

    cv = Canvas(24, 24)  # a padlock
    cv.circle(12, 10, 6, INK, t=2)
    cv.rect(0, 10, 24, 13, (0, 0, 0, 0))
    cv.line(6, 10, 6, 12, 2, INK)
    cv.line(18, 10, 18, 12, 2, INK)
    cv.rect(4, 11, 20, 22, INK, r=2)
    cv.circle(12, 16, 1.6, WHITE)
    cv.save('toolbar/lock.24x24.png')

    cv = Canvas(24, 24)  # a book
    cv.rect(4, 2, 20, 22, INK, r=2)
    cv.rect(7, 4, 18, 17, PAPER)
    cv.line(9, 8, 16, 8, 1.2, INK)
    cv.line(9, 11, 16, 11, 1.2, INK)
    cv.save('toolbar/repo.24x24.png')

    cv = Canvas(24, 24)  # two curved arrows
    for a0, a1 in ((200, 340), (20, 160)):
        steps = 24
        pts = [(12 + 8 * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                12 + 8 * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        for p, q in zip(pts, pts[1:]):
            cv.line(p[0], p[1], q[0], q[1], 2, INK)
        ex, ey = pts[-1]
        a = math.radians(a1)
        tx, ty = -math.sin(a), math.cos(a)  # direction of travel
        nx, ny = math.cos(a), math.sin(a)
        cv.polygon([(ex + tx * 3.5, ey + ty * 3.5), (ex + nx * 3, ey + ny * 3), (ex - nx * 3, ey - ny * 3)], INK)
    cv.save('toolbar/sync.24x24.png')

    for name, left in (('sidebar-collapse', True), ('sidebar-expand', False)):
        cv = Canvas(24, 24)
        cv.frame(2, 3, 22, 21, 2, INK, r=2)
        cv.rect(2, 3, 9, 21, INK, r=2)
        if left:
            cv.polygon([(18, 8), (18, 16), (13, 12)], INK)
        else:
            cv.polygon([(13, 8), (13, 16), (18, 12)], INK)
        cv.save('toolbar/%s.24x24.png' % name)


if __name__ == '__main__':
    main()
