#!/usr/bin/env python3
"""Draws Dolmi's pictures and writes them beside this script.

  Toolbar.bmp      the tool-bar strip: eight 16 x 15 images, 4 bits per pixel
  Dolmi.ico        the application icon: three toy blocks M, F, C;
                   48, 32 and 16 pixels at 4, 8 and 24 bits per pixel
  DolmiDoc.ico     the document icon: a sheet with DOC1 (32 px) and DOC (16 px)
  icons/dolmi-N.png  the application icon for the desktop entry, N = 16, 24,
                   32, 48, 64, 128, 256, each drawn for its size

Run it after changing a picture:  python3 src/res/draw_pictures.py
With --preview DIR it also writes every picture enlarged eight times as PNG,
for looking at. Only the standard library is used; the file formats are
written byte by byte.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette, in its fixed order.
PALETTE16 = [
    (0, 0, 0),        # 0 black
    (128, 0, 0),      # 1 maroon
    (0, 128, 0),      # 2 green
    (128, 128, 0),    # 3 olive
    (0, 0, 128),      # 4 navy
    (128, 0, 128),    # 5 purple
    (0, 128, 128),    # 6 teal
    (192, 192, 192),  # 7 light gray
    (128, 128, 128),  # 8 dark gray
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10 lime
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13 fuchsia
    (0, 255, 255),    # 14 aqua
    (255, 255, 255),  # 15 white
]

# Letters of the pixel art for the tool-bar images.
ART_COLOURS = {
    'K': 0, 'M': 1, 'G': 2, 'O': 3, 'N': 4, 'P': 5, 'T': 6, '.': 7, 'L': 7,
    'D': 8, 'R': 9, 'Y': 11, 'B': 12, 'W': 15,
}

# --- Tool-bar images, 16 x 15, in button order -------------------------------

TOOLBAR_ART = {
    'new': [
        "................",
        "...KKKKKKKK.....",
        "...KWWWWWWKK....",
        "...KWWWWWWKWK...",
        "...KWWWWWWKWWK..",
        "...KWWWWWWKKKKK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KWWWWWWWWWWK.",
        "...KKKKKKKKKKKK.",
        "................",
    ],
    'open': [
        "................",
        "..........KKK...",
        ".........K...K.K",
        "..............KK",
        ".KKK.........KKK",
        "KYWYKKKKKKK.....",
        "KWYWYWYWYWK.....",
        "KYWYWYWYWYK.....",
        "KWYWYKKKKKKKKKK.",
        "KYWYKOOOOOOOOOK.",
        "KWYKOOOOOOOOOK..",
        "KYKOOOOOOOOOK...",
        "KWKOOOOOOOOOK...",
        "KKOOOOOOOOOK....",
        "KKKKKKKKKKK.....",
    ],
    'save': [
        "................",
        ".KKKKKKKKKKKKKK.",
        ".KOKLLLLLLLLKOK.",
        ".KOKLLLLLLLLKKK.",
        ".KOKLLLLLLLLKOK.",
        ".KOKLLLLLLLLKOK.",
        ".KOOKKKKKKKKOOK.",
        ".KOOOOOOOOOOOOK.",
        ".KOOOOOOOOOOOOK.",
        ".KOOKKKKKKKKOOK.",
        ".KOOKKKKKLLKOOK.",
        ".KOOKKKKKLLKOOK.",
        ".KOOKKKKKLLKOOK.",
        "..KKKKKKKKKKKKK.",
        "................",
    ],
    'cut': [
        "................",
        "....K.....K.....",
        "....K.....K.....",
        "....KK...KK.....",
        ".....K...K......",
        ".....KK.KK......",
        "......KKK.......",
        ".......K........",
        "......NKN.......",
        "....NNN.NNN.....",
        "...N..N.N..N....",
        "..N...N.N...N...",
        "..N...N.N...N...",
        "...NNN...NNN....",
        "................",
    ],
    'copy': [
        "KKKKKK..........",
        "KWWWWKK.........",
        "KWKKWKWK........",
        "KWWWWKKKK.......",
        "KWKKKKKWK.......",
        "KWWWWWWWK.......",
        "KWKKKKNNNNNN....",
        "KWWWWWNWWWWNN...",
        "KWKKKKNWNNWNWN..",
        "KWWWWWNWWWWNNNN.",
        "KKKKKKNWNNNNNWN.",
        "......NWWWWWWWN.",
        "......NWNNNNNWN.",
        "......NWWWWWWWN.",
        "......NNNNNNNNN.",
    ],
    'paste': [
        "....KKKK........",
        ".KKKYYYYKKK.....",
        "KODKYKKYKDOK....",
        "KDOKKKKKKODK....",
        "KODODODODODK....",
        "KDODODODODOK....",
        "KODODONNNNNN....",
        "KDODODNWWWWNN...",
        "KODODONWNNWNWN..",
        "KDODODNWWWWNNNN.",
        "KODODONWNNNNNWN.",
        "KDODODNWWWWWWWN.",
        "KKKKKKNWNNNNNWN.",
        "......NWWWWWWWN.",
        "......NNNNNNNNN.",
    ],
    'print': [
        "................",
        "....KKKKKKKK....",
        "....KWWWWWWK....",
        "....KWKKKKWK....",
        "....KWWWWWWK....",
        "....KWKKKWWK....",
        "..KKKKKKKKKKKK..",
        ".KWWWWWWWWWWWDK.",
        ".KWLLLLLLLLLLDK.",
        ".KWLLLLLLLYYLDK.",
        ".KWLLLLLLLLLLDK.",
        ".KDDDDDDDDDDDDK.",
        ".KKKKKKKKKKKKKK.",
        "..KDK......KDK..",
        "................",
    ],
    'about': [
        "................",
        ".....KKKKKK.....",
        "....KYYYYYYK....",
        "...KYYKKKKYYK...",
        "...KYYK..KYYK...",
        "....KK..KYYK....",
        ".......KYYK.....",
        "......KYYK......",
        "......KYYK......",
        ".......KK.......",
        "......KKKK......",
        "......KYYK......",
        "......KYYK......",
        ".......KK.......",
        "................",
    ],
}
TOOLBAR_ORDER = ['new', 'open', 'save', 'cut', 'copy', 'paste', 'print', 'about']


def toolbar_strip():
    """The 128 x 15 strip as rows of palette indexes, top row first."""
    rows = [[] for _ in range(15)]
    for name in TOOLBAR_ORDER:
        art = TOOLBAR_ART[name]
        assert len(art) == 15, name
        for y, line in enumerate(art):
            assert len(line) == 16, (name, y, line)
            rows[y].extend(ART_COLOURS[c] for c in line)
    return rows


# --- Letters ------------------------------------------------------------------

FONT_5X7 = {
    'M': ["X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"],
    'F': ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."],
    'C': [".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."],
}
FONT_7X9 = {
    'M': ["XX...XX", "XXX.XXX", "XX.X.XX", "XX.X.XX", "XX...XX", "XX...XX", "XX...XX",
          "XX...XX", "XX...XX"],
    'F': ["XXXXXXX", "XX.....", "XX.....", "XXXXXX.", "XX.....", "XX.....", "XX.....",
          "XX.....", "XX....."],
    'C': [".XXXXX.", "XX...XX", "XX.....", "XX.....", "XX.....", "XX.....", "XX.....",
          "XX...XX", ".XXXXX."],
}
FONT_SMALL = {
    'M': ["X...X", "XX.XX", "X.X.X", "X...X", "X...X"],
    'F': ["XXXX", "X...", "XXX.", "X...", "X..."],
    'C': [".XXX", "X...", "X...", "X...", ".XXX"],
}
# The document icon's capitals: 4 x 7 for the large sheet, 3 x 5 for the small one.
FONT_DOC_LARGE = {
    'D': ["XXX.", "X..X", "X..X", "X..X", "X..X", "X..X", "XXX."],
    'O': [".XX.", "X..X", "X..X", "X..X", "X..X", "X..X", ".XX."],
    'C': [".XXX", "X...", "X...", "X...", "X...", "X...", ".XXX"],
    '1': [".X.", "XX.", ".X.", ".X.", ".X.", ".X.", "XXX"],
}
FONT_DOC_SMALL = {
    'D': ["XX.", "X.X", "X.X", "X.X", "XX."],
    'O': ["XXX", "X.X", "X.X", "X.X", "XXX"],
    'C': [".XX", "X..", "X..", "X..", ".XX"],
}


class Canvas:
    """A picture of RGB pixels; None is transparent."""

    def __init__(self, size):
        self.size = size
        self.px = [[None] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def glyph(self, rows, x0, y0, colour, scale=1, bold=False):
        for gy, line in enumerate(rows):
            for gx, c in enumerate(line):
                if c != 'X':
                    continue
                for sy in range(scale):
                    for sx in range(scale + (1 if bold else 0)):
                        self.set(x0 + gx * scale + sx, y0 + gy * scale + sy, colour)


# --- Application icon: three toy blocks -----------------------------------------

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GRAY = (192, 192, 192)
DARK_GRAY = (128, 128, 128)
MAROON = (128, 0, 0)

# Face, highlight, shadow and letter colour of each block, in colour.
BLOCKS_COLOUR = {
    'M': ((255, 144, 0), (255, 200, 96), (200, 96, 0), (160, 0, 0)),
    'F': ((48, 184, 48), (144, 232, 144), (24, 120, 24), (0, 80, 0)),
    'C': ((48, 112, 240), (144, 184, 255), (24, 64, 176), (0, 0, 128)),
}
# In 16 colours all three are light gray with dark red letters.
BLOCKS_16 = {k: (LIGHT_GRAY, WHITE, DARK_GRAY, MAROON) for k in ('M', 'F', 'C')}


def block_style(size, side):
    """Outline and bevel widths, letter font and letter scale of a block.

    The three sizes of the program file's icon keep their hand-set look; the
    desktop's other sizes are drawn to their own measure: thicker outlines,
    bevels and letters as the blocks grow, never enlarged pixels."""
    if size == 48:
        return 1, 2, FONT_5X7, 2
    if size == 32:
        return 1, 1, FONT_7X9, 1
    if size == 16:
        return 1, 0, FONT_SMALL, 1
    if side < 23:
        return 1, 1, FONT_5X7, 1
    return max(1, side // 23), side // 11, FONT_5X7, side // 11


def block(canvas, x0, y0, side, letter, colours, size):
    face, light, shadow, ink = colours
    x1, y1 = x0 + side - 1, y0 + side - 1
    outline, bevel, font, scale = block_style(size, side)
    canvas.rect(x0, y0, x1, y1, BLACK)
    canvas.rect(x0 + outline, y0 + outline, x1 - outline, y1 - outline, face)
    for i in range(bevel):
        a, b0, b1 = outline + i, x1 - outline - i, y1 - outline - i
        canvas.rect(x0 + a, y0 + a, b0, y0 + a, light)
        canvas.rect(x0 + a, y0 + a, x0 + a, b1, light)
        canvas.rect(x0 + a, b1, b0, b1, shadow)
        canvas.rect(b0, y0 + a, b0, b1, shadow)
    rows = font[letter]
    w = len(rows[0]) * scale
    h = len(rows) * scale
    canvas.glyph(rows, x0 + (side - w + 1) // 2, y0 + (side - h + 1) // 2, ink, scale)


# The sizes of the desktop's icon theme; 48, 32 and 16 also go into Dolmi.ico.
DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256)


def app_icon(size, colours):
    c = Canvas(size)
    if size == 32:
        side, top, low, left, right = 16, (8, 0), 16, 0, 16
    elif size == 16:
        side, top, low, left, right = 8, (4, 0), 8, 0, 8
    else:
        # Two blocks side by side on the bottom edge, one centred on them.
        side = size * 23 // 48
        margin = (size - 2 * side) // 2
        top, low, left, right = ((size - side) // 2, margin), margin + side, 0, size - side
    block(c, left, low, side, 'F', colours['F'], size)
    block(c, right, low, side, 'C', colours['C'], size)
    block(c, top[0], top[1], side, 'M', colours['M'], size)
    return c


# --- Document icon --------------------------------------------------------------

RED = (255, 0, 0)


def doc_icon(size):
    c = Canvas(size)
    if size == 32:
        x0, y0, x1, y1, curl, text, tx, lines = 4, 1, 27, 30, 7, "DOC1", 7, range(13, 26, 3)
        font = FONT_DOC_LARGE
    else:
        x0, y0, x1, y1, curl, text, tx, lines = 1, 0, 14, 15, 4, "DOC", 2, range(8, 11, 2)
        font = FONT_DOC_SMALL
    # The sheet: white, black edge, its lower right corner cut by the curl.
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if (x - x0 - (x1 - x0 - curl)) + (y - y0 - (y1 - y0 - curl)) > curl:
                continue
            edge = x in (x0, x1) or y in (y0, y1) or \
                (x - x0 - (x1 - x0 - curl)) + (y - y0 - (y1 - y0 - curl)) == curl
            c.set(x, y, BLACK if edge else WHITE)
    # The curled corner: the back of the sheet showing, gray, folded up and in.
    for i in range(1, curl):
        for j in range(1, curl - i + 1):
            x, y = x1 - curl + i, y1 - curl + j
            if i + j >= curl:
                c.set(x, y, BLACK)
            elif i == 1 or j == 1 or i + j == curl - 1:
                c.set(x, y, BLACK if (i == 1 or j == 1) else DARK_GRAY)
            else:
                c.set(x, y, LIGHT_GRAY)
    # Red capitals at the top.
    x = tx
    for ch in text:
        rows = font[ch]
        c.glyph(rows, x, y0 + 2, RED)
        x += len(rows[0]) + 1
    # Gray text lines, stopping short of the curl.
    for y in lines:
        end = x1 - 2 if y < y1 - curl - 1 else x1 - curl - 2
        c.rect(x0 + 2, y, end, y, DARK_GRAY)
    return c


# --- File formats -----------------------------------------------------------------

def nearest16(colour):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE16[i], colour)))


def dib_rows(width, height, bits, row_of):
    """Pixel rows bottom-up, each padded to 4 bytes; row_of(y) gives values."""
    out = bytearray()
    for y in range(height - 1, -1, -1):
        vals = row_of(y)
        line = bytearray()
        if bits == 1 or bits == 4 or bits == 8:
            per = 8 // bits
            for i in range(0, width, per):
                b = 0
                for k in range(per):
                    v = vals[i + k] if i + k < width else 0
                    b |= v << (8 - bits * (k + 1))
                line.append(b)
        elif bits == 24:
            for r, g, b in vals:
                line += bytes((b, g, r))
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def info_header(width, height, bits, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 0, 0, 0, 0)


def palette_bytes(palette):
    return b''.join(bytes((b, g, r, 0)) for r, g, b in palette)


def bmp_file(rows, palette):
    width, height = len(rows[0]), len(rows)
    pixels = dib_rows(width, height, 4, lambda y: rows[y])
    pal = palette_bytes(palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info_header(width, height, 4, len(pixels)) + pal + pixels


def icon_image(canvas, bits):
    """One icon image: header with doubled height, palette, colour bits, AND mask."""
    size = canvas.size
    palette = []
    if bits == 4:
        palette = PALETTE16
        index = {}

        def row_of(y):
            return [nearest16(p) if p else 0 for p in canvas.px[y]]
    elif bits == 8:
        colours = sorted({p for row in canvas.px for p in row if p})
        palette = PALETTE16 + [c for c in colours if c not in PALETTE16]
        assert len(palette) <= 256
        palette += [(0, 0, 0)] * (256 - len(palette))
        index = {c: i for i, c in reversed(list(enumerate(palette)))}

        def row_of(y):
            return [index[p] if p else 0 for p in canvas.px[y]]
    else:
        def row_of(y):
            return [p if p else (0, 0, 0) for p in canvas.px[y]]
    colour = dib_rows(size, size, bits, row_of)
    mask = dib_rows(size, size, 1, lambda y: [0 if p else 1 for p in canvas.px[y]])
    header = info_header(size, size * 2, bits, len(colour) + len(mask))
    return header + palette_bytes(palette) + colour + mask


def ico_file(images):
    """images: list of (canvas, bits). The directory, then the images."""
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    datas = []
    for canvas, bits in images:
        data = icon_image(canvas, bits)
        size = canvas.size
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 16 if bits == 4 else 0, 0,
                           1, bits, len(data), offset)
        offset += len(data)
        datas.append(data)
    return out + b''.join(datas)


def png_file(width, height, rgba_rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + \
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rgba_rows)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def canvas_png(canvas, scale=1):
    rows = []
    for row in canvas.px:
        line = []
        for p in row:
            line += [(p + (255,)) if p else (0, 0, 0, 0)] * scale
        rows += [line] * scale
    return png_file(canvas.size * scale, canvas.size * scale, rows)


def quantised(canvas):
    """The canvas as the 16-colour image shows it."""
    q = Canvas(canvas.size)
    q.px = [[PALETTE16[nearest16(p)] if p else None for p in row] for row in canvas.px]
    return q


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main(argv):
    preview = None
    if len(argv) == 3 and argv[1] == '--preview':
        preview = argv[2]
    elif len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2

    strip = toolbar_strip()
    write(os.path.join(HERE, 'Toolbar.bmp'), bmp_file(strip, PALETTE16))

    icons16 = [app_icon(s, BLOCKS_16) for s in (48, 32, 16)]
    icons = [app_icon(s, BLOCKS_COLOUR) for s in (48, 32, 16)]
    write(os.path.join(HERE, 'Dolmi.ico'),
          ico_file([(c, 4) for c in icons16] + [(c, 8) for c in icons] + [(c, 24) for c in icons]))
    docs = [doc_icon(32), doc_icon(16)]
    write(os.path.join(HERE, 'DolmiDoc.ico'), ico_file([(c, 4) for c in docs]))
    for size in DESKTOP_SIZES:
        write(os.path.join(HERE, 'icons', 'dolmi-%d.png' % size),
              canvas_png(app_icon(size, BLOCKS_COLOUR)))

    if preview:
        strip_rgb = [[PALETTE16[i] for i in row] for row in strip]
        write(os.path.join(preview, 'toolbar.png'),
              png_file(128 * 8, 15 * 8, [[p + (255,) for p in row for _ in range(8)]
                                         for row in strip_rgb for _ in range(8)]))
        for c in icons:
            write(os.path.join(preview, 'app-%d.png' % c.size), canvas_png(c, 8))
        for c in icons16:
            write(os.path.join(preview, 'app16c-%d.png' % c.size), canvas_png(quantised(c), 8))
        for c in docs:
            write(os.path.join(preview, 'doc-%d.png' % c.size), canvas_png(quantised(c), 8))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
