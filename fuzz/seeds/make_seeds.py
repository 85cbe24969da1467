#!/usr/bin/env python3
# Writes the fuzzers' seed files into fuzz/seeds/KIND/. Run once to make them; the fuzzers
# only read them. Each seed is small and valid, and differs from the others in what the
# loader has to handle (colour type, bit depth, interlacing, side chunks; palette or true
# colour grids; sample formats and chunk layouts).
import os, struct, zlib

here = os.path.dirname(os.path.abspath(__file__))

def write(kind, name, data):
    with open(os.path.join(here, kind, name), 'wb') as f:
        f.write(data)

def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

def png(w, h, colour_type, depth, row, extra=b''):
    ihdr = struct.pack('>IIBBBBB', w, h, depth, colour_type, 0, 0, 0)
    raw = b''.join(b'\0' + row(y) for y in range(h))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))

# Adam7: seven passes over every eighth, fourth, ... pixel, each a small picture of its own.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]

def png_interlaced_rgb(w, h, pixel):
    raw = b''
    for x0, y0, dx, dy in ADAM7:
        xs = range(x0, w, dx)
        if not xs:
            continue
        for y in range(y0, h, dy):
            raw += b'\0' + b''.join(bytes(pixel(x, y)) for x in xs)
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 1)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))

W, H = 750, 522
write('picture', 'rgb8.png', png(W, H, 2, 8, lambda y: bytes([1, 99, 18]) * W if y % 50 else bytes(3 * W)))
write('picture', 'palette4_trns.png',
      png(W, H, 3, 4, lambda y: bytes([0x01 if y % 7 else 0x23]) * ((W + 1) // 2),
          extra=chunk(b'PLTE', bytes([1, 99, 18, 255, 0, 255, 0, 0, 0, 9, 9, 9])) + chunk(b'tRNS', b'\xff\x00')))
write('picture', 'rgb8_interlaced.png',
      png_interlaced_rgb(W, H, lambda x, y: (1, 99, 18) if (x + y) % 64 else (255, 0, 255)))
write('picture', 'gray16.png', png(W, H, 0, 16, lambda y: bytes([y & 255, 0]) * W))
write('picture', 'rgba8_gamma_text.png',
      png(W, H, 6, 8, lambda y: bytes([1, 99, 18, 255]) * W,
          extra=chunk(b'gAMA', struct.pack('>I', 45455)) + chunk(b'sRGB', b'\0') + chunk(b'tEXt', b'k\0v')))

def pcx(w, h, planes, rows):
    header = struct.pack('<BBBBHHHHHH', 10, 5, 1, 8, 0, 0, w - 1, h - 1, 320, 200) + bytes(48)
    header += b'\0' + bytes([planes]) + struct.pack('<HH', w + (w & 1), 1) + bytes(58)
    body = b''
    for y in range(h):
        for plane in rows(y):
            line = plane + bytes(w & 1)
            for b in line:
                body += bytes([0xC1, b]) if b >= 0xC0 else bytes([b])
    return header + body + (b'\x0c' + bytes(range(256)) * 3 if planes == 1 else b'')

def grid(cells, per_row, cw, ch, sep, ground, ink):
    rows_n = (cells + per_row - 1) // per_row
    w, h = 1 + per_row * (cw + 1), 1 + rows_n * (ch + 1)
    px = [[sep] * w for _ in range(h)]
    for i in range(cells):
        x0, y0 = 1 + (i % per_row) * (cw + 1), 1 + (i // per_row) * (ch + 1)
        for y in range(ch):
            for x in range(cw):
                px[y0 + y][x0 + x] = ink if (x + y + i) % 3 == 0 else ground
    return w, h, px

w, h, px = grid(352, 32, 3, 4, 255, 0, 1)
write('font', 'palette_grid.pcx', pcx(w, h, 1, lambda y: [bytes(px[y])]))
w, h, px = grid(352, 32, 2, 3, (255, 255, 0), (0, 0, 0), (255, 255, 255))
write('font', 'truecolour_grid.pcx', pcx(w, h, 3, lambda y: [bytes(p[c] for p in px[y]) for c in range(3)]))

def riff(*chunks):
    body = b'WAVE' + b''.join(chunks)
    return b'RIFF' + struct.pack('<I', len(body)) + body

def wchunk(kind, body):
    return kind + struct.pack('<I', len(body)) + body

def fmt(channels, rate, bits, size=16):
    return wchunk(b'fmt ', struct.pack('<HHIIHH', 1, channels, rate, rate * channels * bits // 8,
                                       channels * bits // 8, bits) + bytes(size - 16))

tone = bytes((i * 37) & 255 for i in range(600))
write('sample', 'mono16.wav', riff(fmt(1, 22050, 16), wchunk(b'data', tone)))
write('sample', 'stereo8_list.wav', riff(wchunk(b'LIST', b'INFOabc'), fmt(2, 8000, 8), wchunk(b'data', tone)))
write('sample', 'stereo16_long_fmt.wav', riff(fmt(2, 44100, 16, 18), wchunk(b'data', tone), wchunk(b'junk', b'xy')))
