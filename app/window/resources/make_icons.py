# Draws the toolbar's icons (app/tools/icon_drawing.py draws them).
#   python3 app/window/resources/make_icons.py app/window/resources/toolbar
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icon_drawing import *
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
write_icons(icons, sys.argv[1], 'ProjectToolBar24x24')
# The window's icon: a flow through its valve into a stock, at 24, 48 and
# 96 pixels (window/Corvanta.png, Corvanta@2x.png, Corvanta@4x.png).
window = [line(B, 1, 12, 12, 12, 2.4), tri(B, [(10, 8.5), (10, 15.5), (13.5, 12)]),
          disc(W, 6, 12, 3.4), ring(B, 6, 12, 3.4, 1.5), line(B, 6, 9.5, 6, 14.5, 1.2),
          rect(W, 13, 5, 23, 19), frame(B, 13, 5, 23, 19, 1.8), rect((120, 170, 235), 15, 12, 21, 17)]
os.makedirs(os.path.join(sys.argv[1], '..', 'window'), exist_ok=True)
for scale, suffix in ((1, ''), (2, '@2x'), (4, '@4x')):
    png(os.path.join(sys.argv[1], '..', 'window', 'Corvanta' + suffix + '.png'), 24*scale, 24*scale,
        render(window, scale, False))
