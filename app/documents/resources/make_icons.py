# Draws the design toolbar's nine icons (app/tools/icon_drawing.py draws them).
#   python3 app/documents/resources/make_icons.py app/documents/resources
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from icon_drawing import *
icons = {
  # An arrow-shaped mouse pointer.
  'Pointer': [tri(K, [(6, 2), (6, 19), (17, 13)]), tri(W, [(7.6, 5.5), (7.6, 15.6), (14.2, 12.4)]),
              line(K, 10, 15, 14, 22, 2.6)],
  # A round auxiliary variable.
  'Auxiliary': [disc(W, 12, 12, 8), ring(G, 12, 12, 8, 2)],
  # A stock: a box.
  'Stock': [rect(W, 3, 6, 21, 18), frame(B, 3, 6, 21, 18, 2)],
  # A flow: a double pipe with a valve and a head.
  'Flow': [line(B, 1, 10, 17, 10, 1.4), line(B, 1, 14, 17, 14, 1.4), tri(B, [(17, 6), (17, 18), (23, 12)]),
           tri(K, [(6, 6), (12, 12), (6, 18)]), tri(K, [(12, 12), (6, 6), (12, 6)]), disc(W, 9, 12, 1.2)],
  # A link: a curved connector with its head.
  'Link': [ring(R, 12, 20, 12, 1.6), rect('E', 0, 15, 24, 24), tri(R, [(19, 8), (24, 15), (17, 15)])],
  # A reflection of a variable defined elsewhere: a dashed circle.
  'Reference': [disc(W, 12, 12, 8), ring(S, 12, 12, 8, 2), rect('E', 11, 3, 13, 21), rect('E', 3, 11, 21, 13),
                disc(S, 12, 12, 2.5)],
  # A result chart: axes with a curve.
  'Graph': [rect(W, 2, 3, 22, 21), frame(K, 2, 3, 22, 21, 1.2), line(B, 4, 18, 9, 11), line(B, 9, 11, 13, 14),
            line(B, 13, 14, 20, 6)],
  # A text block.
  'Text': [line(K, 5, 4, 19, 4, 2.4), line(K, 12, 4, 12, 20, 2.6), line(K, 9, 20, 15, 20, 1.8)],
  # A causal arrow.
  'Arrow': [line(K, 3, 20, 17, 7, 2), tri(K, [(21, 3), (13, 6), (18, 11)])],
}
write_icons(icons, sys.argv[1], 'DesignToolBar24x24')
