# The drawing both toolbars' icon scripts share: shapes on a 24 x 24 grid
# (later shapes paint over earlier ones), supersampled, written as PNG at 1x
# and @2x, in colour and in a lighter grey for the disabled state.
import zlib, struct, math, sys, os
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(sum((px[y*w+x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
                           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
# Shapes on a 24 x 24 grid; later shapes paint over earlier ones.
def rect(c, x0, y0, x1, y1): return lambda x, y: c if x0 <= x <= x1 and y0 <= y <= y1 else None
def frame(c, x0, y0, x1, y1, t=1.5):
    return lambda x, y: c if (x0 <= x <= x1 and y0 <= y <= y1) and not (x0+t < x < x1-t and y0+t < y < y1-t) else None
def disc(c, cx, cy, r): return lambda x, y: c if (x-cx)**2 + (y-cy)**2 <= r*r else None
def ring(c, cx, cy, r, t=1.6): return lambda x, y: c if (r-t)**2 <= (x-cx)**2 + (y-cy)**2 <= r*r else None
def line(c, ax, ay, bx, by, t=1.8):
    def f(x, y):
        dx, dy = bx-ax, by-ay; L = dx*dx+dy*dy
        u = max(0, min(1, ((x-ax)*dx + (y-ay)*dy) / L))
        return c if (x-ax-u*dx)**2 + (y-ay-u*dy)**2 <= (t/2)**2 else None
    return f
def tri(c, pts):
    (ax, ay), (bx, by), (cx, cy) = pts
    def f(x, y):
        d1 = (x-bx)*(ay-by) - (ax-bx)*(y-by); d2 = (x-cx)*(by-cy) - (bx-cx)*(y-cy); d3 = (x-ax)*(cy-ay) - (cx-ax)*(y-ay)
        return c if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)) else None
    return f
K, W, B, G, R, Y, S = (40,40,40), (255,255,255), (40,90,200), (30,150,60), (200,40,40), (230,180,40), (120,120,120)
def ellipse(c, cx, cy, rx, ry): return lambda x, y: c if ((x-cx)/rx)**2 + ((y-cy)/ry)**2 <= 1 else None
def oval(c, cx, cy, rx, ry, t=1.5):
    return lambda x, y: c if ((x-cx)/rx)**2 + ((y-cy)/ry)**2 <= 1 and ((x-cx)/(rx-t))**2 + ((y-cy)/(ry-t))**2 >= 1 else None
# A shape of colour 'E' erases what is below it (the arrows' open half).
def render(shapes, scale, grey):
    n = 24 * scale; ss = 3; px = []
    for Y_ in range(n):
        for X_ in range(n):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (X_ + (sx + .5) / ss) / scale; y = (Y_ + (sy + .5) / ss) / scale; c = None
                    for s in shapes:
                        v = s(x, y)
                        if v is not None: c = None if v == 'E' else v
                    if c is not None:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
            a = acc[3] // (ss*ss)
            if a == 0: px.append((0, 0, 0, 0)); continue
            k = acc[3] // 255
            r, g, b = acc[0] // k, acc[1] // k, acc[2] // k
            if grey:
                l = int(.3*r + .59*g + .11*b); l = 128 + l // 2; r = g = b = l; a = a * 2 // 3
            px.append((r, g, b, a))
    return px
def write_icons(icons, out, folder):
    """Writes each icon as folder/Name.png and Name@2x.png, and the grey
    ones in folder + 'Disabled'."""
    for name, shapes in icons.items():
        for scale, suffix in ((1, ''), (2, '@2x')):
            for grey, sub in ((False, folder), (True, folder + 'Disabled')):
                os.makedirs(os.path.join(out, sub), exist_ok=True)
                png(os.path.join(out, sub, name + suffix + '.png'), 24*scale, 24*scale, render(shapes, scale, grey))
