# Draws the toolbar's icons: each shape on a 24 x 24 grid, supersampled, at
# 1x and @2x, in colour and in a lighter grey for the disabled state.
#   python3 app/window/resources/make_icons.py app/window/resources/toolbar
import zlib, struct, math, sys, os
out = sys.argv[1]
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
page = lambda x0, y0, x1, y1: [rect(W, x0, y0, x1, y1), frame(K, x0, y0, x1, y1)]
icons = {
  'New': page(5, 2, 19, 22) + [line(K, 8, 8, 16, 8), line(K, 8, 12, 16, 12), line(K, 8, 16, 13, 16)],
  'Open': [rect(Y, 2, 6, 21, 20), frame(K, 2, 6, 21, 20), rect(Y, 2, 4, 9, 7), frame(K, 2, 4, 9, 7), line(K, 2, 10, 21, 10, 1.2)],
  'SaveAll': [rect(B, 3, 3, 21, 21), rect(W, 7, 3, 17, 10), rect(S, 13, 4, 15, 9), rect(W, 6, 14, 18, 21), frame(K, 3, 3, 21, 21)],
  'Cut': [ring(K, 7, 18, 3.5), ring(K, 17, 18, 3.5), line(K, 9, 15, 17, 3), line(K, 15, 15, 7, 3)],
  'Copy': page(3, 2, 14, 16) + page(10, 8, 21, 22),
  'Paste': [rect(Y, 4, 4, 20, 22), frame(K, 4, 4, 20, 22), rect(S, 8, 2, 16, 6)] + page(9, 9, 18, 21),
  'Delete': [line(R, 5, 5, 19, 19, 3.2), line(R, 19, 5, 5, 19, 3.2)],
  'Undo': [ring(B, 13, 14, 7, 2.4), rect('E', 0, 14, 24, 24), tri(B, [(2, 14), (10, 14), (6, 20)])],
  'Redo': [ring(B, 11, 14, 7, 2.4), rect('E', 0, 14, 24, 24), tri(B, [(14, 14), (22, 14), (18, 20)])],
  'ZoomIn': [ring(K, 10, 10, 7, 2), line(K, 15, 15, 21, 21, 3), line(G, 7, 10, 13, 10), line(G, 10, 7, 10, 13)],
  'ZoomOut': [ring(K, 10, 10, 7, 2), line(K, 15, 15, 21, 21, 3), line(R, 7, 10, 13, 10)],
  'Print': [rect(S, 2, 9, 22, 18), frame(K, 2, 9, 22, 18)] + page(6, 2, 18, 9) + page(6, 14, 18, 22),
  'Feedback': [rect(W, 2, 5, 22, 19), frame(K, 2, 5, 22, 19), line(K, 2, 5, 12, 13, 1.4), line(K, 22, 5, 12, 13, 1.4)],
  'Start': [tri(G, [(6, 3), (6, 21), (20, 12)])],
  'Stop': [rect(R, 5, 5, 19, 19)],
}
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
for name, shapes in icons.items():
    for scale, suffix in ((1, ''), (2, '@2x')):
        for grey, folder in ((False, 'ProjectToolBar24x24'), (True, 'ProjectToolBar24x24Disabled')):
            os.makedirs(os.path.join(out, folder), exist_ok=True)
            png(os.path.join(out, folder, name + suffix + '.png'), 24*scale, 24*scale, render(shapes, scale, grey))
