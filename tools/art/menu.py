"""Main-menu pictures that the other art modules do not draw: the small
parents'-zone button (a padlock, calm colours so it does not call a child)
and the soft shadow the characters stand on."""

from .svg import OUTLINE, STROKE, WHITE, circle, doc, ellipse, path, radial_gradient, rect


def btn_parents():
    s = 160
    r = s / 2
    body = (circle(r, r + 4, r - 8, OUTLINE, stroke=None, opacity=0.2) +
            circle(r, r, r - 8, "#cfd8e3", sw=STROKE) +
            path("M56,76 L56,60 C56,34 104,34 104,60 L104,76", "none", stroke=OUTLINE, sw=14) +
            path("M56,76 L56,60 C56,34 104,34 104,60 L104,76", "none", stroke="#8a97a8", sw=7) +
            rect(44, 72, 72, 54, "#f2c14e", rx=10, sw=STROKE) +
            circle(80, 94, 8, OUTLINE, stroke=None) + rect(77, 96, 6, 16, OUTLINE, rx=3, stroke=None) +
            rect(50, 78, 60, 8, WHITE, rx=4, stroke=None, opacity=0.4))
    return doc(s, s, body)


def ground_shadow():
    defs = radial_gradient("s", [(0, OUTLINE, 0.35), (0.7, OUTLINE, 0.18), (1, OUTLINE, 0)])
    return doc(320, 90, ellipse(160, 45, 158, 43, "url(#s)", stroke=None), defs=defs)


def pictures():
    return [("Menu/btn_parents", btn_parents()), ("Menu/ground_shadow", ground_shadow())]
