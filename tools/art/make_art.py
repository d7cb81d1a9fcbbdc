#!/usr/bin/env python3
"""Draws every sprite of Sparkhollow as an SVG file under assets/art/<atlas>/<name>.svg.

The whole look lives here: palette, line styles, houses, buttons, frames and backdrops. Run it
after changing anything and commit the files it writes:

    python3 tools/art/make_art.py            # writes into assets/art next to this repository
    python3 tools/art/make_art.py OUT_DIR    # writes somewhere else (for previews)

The drawings use only what the game's SVG rasteriser understands: paths, basic shapes, strokes,
groups with transforms, linear and radial gradients (percent or userSpaceOnUse units), hex
colours and opacities. No text, <use>, clip paths, masks, filters or CSS. Glows are wide
translucent strokes or radial gradients that fade to zero opacity.
"""

import math
import random
import sys
from pathlib import Path

# --------------------------------------------------------------------------------------------
# Palette
# --------------------------------------------------------------------------------------------

NIGHT0 = "#0e1730"
NIGHT1 = "#16233f"
NIGHT2 = "#1f3157"
NIGHT_DEEP = "#0a1126"
SHADOW = "#050a18"

# Unpowered lines are a light steel blue, so they read on the night board and on the dusk one
# while the powered gold stays far brighter.
WIRE_CORE = "#7383ae"
WIRE_EDGE = "#4c5c87"
WIRE_SHEEN = "#aebddf"
# The neutral pictures a piece shows before power is worked out: the unpowered look, lighter.
INIT_CORE = "#7b8bb6"
INIT_EDGE = "#52628d"
INIT_SHEEN = "#b5c3e3"

LIT_CORE = "#ffd34d"
LIT_EDGE = "#ffb020"
LIT_HOT = "#fff4c2"
LIT_GLOW = "#ffd34d"
LIT_DEEP = "#e08a00"

ROOF = "#e0684b"
ROOF_DARK = "#c44f38"
ROOF_DEEPER = "#9e3b2a"
WALL = "#fbf0d8"
WALL_SHADE = "#e6d2ab"
WALL_DEEP = "#cdb68b"
WOOD = "#8a5a3c"
WOOD_DARK = "#5e3b26"
FRAME_WOOD = "#7a4f35"
PANE_DARK_TOP = "#3a4a72"
PANE_DARK_BOTTOM = "#1c2744"

STONE = "#9aa7c7"
STONE_DARK = "#6f7da3"
STONE_DEEP = "#4f5b7e"
ICE = "#eef6ff"
ICE_SHADE = "#bcd3ee"

UI_BLUE_TOP = "#4f78c8"
UI_BLUE_BOTTOM = "#2b4a8e"
UI_BLUE_RIM = "#172a58"
UI_BLUE_LIGHT = "#8fb0f0"
UI_GOLD_TOP = "#ffe27a"
UI_GOLD_BOTTOM = "#ffaa1c"
UI_GOLD_RIM = "#b8700a"
UI_CORAL_TOP = "#f08266"
UI_CORAL_BOTTOM = "#c44f38"
UI_CORAL_RIM = "#7e2c1f"
UI_BORDER = "#4a66a0"
CREAM = "#fff7e6"
SLATE_ICON = "#9aa8c8"
TEAL = "#39d0c8"
TEAL_DARK = "#1f9c96"

DUSK_BAND_TOP = "#5e2f70"
DUSK_BAND_BOTTOM = "#2c1842"
DUSK_ORANGE = "#ff8a4c"
DUSK_GOLD = "#ffb35c"

# Stroke widths of the power lines in a 64 x 64 cell.
LINE_W = 12.0
CORE_W = 8.0
SHEEN_W = 2.5


# --------------------------------------------------------------------------------------------
# A tiny SVG writer
# --------------------------------------------------------------------------------------------


def fmt(value):
    """Numbers with at most two decimals, everything else as text."""
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


def attrs(**a):
    out = []
    for key, value in a.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        out.append(f'{name}="{fmt(value)}"')
    return " ".join(out)


def el(tag, **a):
    # The game's rasteriser ignores fill-opacity and stroke-opacity on gradient paints but honours
    # opacity, so a gradient shape carries its transparency there.
    for paint, alpha in (("fill", "fill_opacity"), ("stroke", "stroke_opacity")):
        if str(a.get(paint, "")).startswith("url(") and a.get(alpha) is not None:
            assert a.get("opacity") is None, "a gradient shape takes one opacity"
            a["opacity"] = a.pop(alpha)
    return f"<{tag} {attrs(**a)}/>"


def pts(points):
    return " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in points)


def poly_path(points, close=True):
    head = f"M{fmt(float(points[0][0]))},{fmt(float(points[0][1]))}"
    body = "".join(f" L{fmt(float(x))},{fmt(float(y))}" for x, y in points[1:])
    return head + body + (" Z" if close else "")


class Svg:
    """One drawing: a view box, definitions (gradients) and body elements."""

    def __init__(self, vw, vh):
        self.vw, self.vh = vw, vh
        self.defs = []
        self.body = []
        self.count = 0

    def _id(self):
        self.count += 1
        return f"g{self.count}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else None
            out.append(
                el("stop", offset=f"{fmt(float(offset * 100))}%", stop_color=colour,
                   stop_opacity=None if opacity is None else float(opacity)))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """A linear gradient; coordinates are percent of the shape's box unless user is set."""
        gid = self._id()
        if user:
            coords = dict(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2),
                          gradientUnits="userSpaceOnUse")
        else:
            coords = dict(x1=f"{fmt(float(x1))}%", y1=f"{fmt(float(y1))}%",
                          x2=f"{fmt(float(x2))}%", y2=f"{fmt(float(y2))}%")
        self.defs.append(f'<linearGradient id="{gid}" {attrs(**coords)}>'
                         f"{self._stops(stops)}</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=50, cy=50, r=50, user=False):
        """A radial gradient; coordinates are percent of the shape's box unless user is set."""
        gid = self._id()
        if user:
            coords = dict(cx=float(cx), cy=float(cy), r=float(r), fx=float(cx), fy=float(cy),
                          gradientUnits="userSpaceOnUse")
        else:
            coords = dict(cx=f"{fmt(float(cx))}%", cy=f"{fmt(float(cy))}%",
                          r=f"{fmt(float(r))}%", fx=f"{fmt(float(cx))}%",
                          fy=f"{fmt(float(cy))}%")
        self.defs.append(f'<radialGradient id="{gid}" {attrs(**coords)}>'
                         f"{self._stops(stops)}</radialGradient>")
        return f"url(#{gid})"

    def oval(self, stops, cx, cy, rx, ry):
        """A radial gradient stretched to an ellipse, written out so every renderer agrees."""
        gid = self._id()
        self.defs.append(
            f'<radialGradient id="{gid}" cx="0" cy="0" r="1" fx="0" fy="0" '
            f'gradientUnits="userSpaceOnUse" gradientTransform="matrix({fmt(float(rx))} 0 0 '
            f'{fmt(float(ry))} {fmt(float(cx))} {fmt(float(cy))})">{self._stops(stops)}'
            f"</radialGradient>")
        return f"url(#{gid})"

    def soft_ellipse(self, cx, cy, rx, ry, colour, strength):
        """An elliptical glow or shadow fading to nothing at its rim."""
        fill = self.oval([(0, colour, strength), (0.5, colour, strength * 0.6), (1, colour, 0)],
                         cx, cy, rx, ry)
        self.ellipse(cx, cy, rx, ry, fill=fill)

    def glow(self, cx, cy, r, colour=LIT_GLOW, strength=0.5):
        """A soft round glow that fades to nothing at radius r."""
        fill = self.rad([(0, colour, strength), (0.45, colour, strength * 0.45), (1, colour, 0)],
                        cx, cy, r, user=True)
        self.add(el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill))

    def add(self, *items):
        self.body.extend(items)

    def path(self, d, **a):
        self.add(el("path", d=d, **a))

    def rect(self, x, y, w, h, **a):
        self.add(el("rect", x=float(x), y=float(y), width=float(w), height=float(h), **a))

    def circle(self, cx, cy, r, **a):
        self.add(el("circle", cx=float(cx), cy=float(cy), r=float(r), **a))

    def ellipse(self, cx, cy, rx, ry, **a):
        self.add(el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **a))

    def polygon(self, points, **a):
        self.add(el("polygon", points=pts(points), **a))

    def line(self, x1, y1, x2, y2, **a):
        self.add(el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **a))

    def stroke(self, d, colour, width, opacity=None, cap="round", join="round"):
        self.path(d, fill="none", stroke=colour, stroke_width=float(width),
                  stroke_opacity=None if opacity is None else float(opacity),
                  stroke_linecap=cap, stroke_linejoin=join)

    def open(self, transform=None, opacity=None):
        self.add(f"<g {attrs(transform=transform, opacity=opacity)}>")

    def close(self):
        self.add("</g>")

    def text(self, width, height):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {fmt(self.vw)} {fmt(self.vh)}">')
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


# --------------------------------------------------------------------------------------------
# Shared pieces of drawing
# --------------------------------------------------------------------------------------------


def rrect_path(x, y, w, h, r):
    """A rounded rectangle as a path (so it can be combined with others in one even-odd path)."""
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},"
            f"{fmt(y + r)} V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},"
            f"{fmt(y + h)} H{fmt(x + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} "
            f"V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def top_round_path(x, y, w, h, r):
    """A rectangle with rounded top corners only (tabs, arched doors)."""
    return (f"M{fmt(x)},{fmt(y + h)} V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},"
            f"{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h)} Z")


def star_points(cx, cy, outer, inner, count=5, rotation=-90.0):
    out = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180.0 / count)
        out.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return out


def bolt_points(cx, cy, s):
    """A chunky lightning bolt about 2s wide and 3s tall, centred on (cx, cy)."""
    raw = [(0.25, -1.5), (-0.95, 0.2), (-0.1, 0.2), (-0.4, 1.5), (0.95, -0.25), (0.1, -0.25),
           (0.6, -1.5)]
    return [(cx + x * s, cy + y * s) for x, y in raw]


def shadow(d, cx, cy, rx, ry, opacity=0.45):
    d.soft_ellipse(cx, cy, rx, ry, SHADOW, opacity)


def window(d, x, y, w, h, lit, rx=1.6, bars="cross", frame=FRAME_WOOD, frame_w=1.3):
    """A window pane: glowing warm yellow when the house is powered, dark glass when not."""
    if lit:
        d.rect(x - 3, y - 3, w + 6, h + 6, rx=rx + 3, fill=LIT_GLOW, fill_opacity=0.22)
        d.rect(x - 1.5, y - 1.5, w + 3, h + 3, rx=rx + 1.5, fill=LIT_GLOW, fill_opacity=0.3)
        fill = d.lin([(0, "#fff6c8"), (0.55, LIT_CORE), (1, LIT_EDGE)])
    else:
        fill = d.lin([(0, PANE_DARK_TOP), (1, PANE_DARK_BOTTOM)])
    d.rect(x, y, w, h, rx=rx, fill=fill)
    if not lit:
        d.stroke(f"M{fmt(x + w * 0.25)},{fmt(y + h * 0.7)} L{fmt(x + w * 0.7)},{fmt(y + h * 0.25)}",
                 "#7d90bd", 1.0, opacity=0.45)
    if bars == "cross":
        d.line(x + w / 2, y, x + w / 2, y + h, stroke=frame, stroke_width=1.0)
        d.line(x, y + h / 2, x + w, y + h / 2, stroke=frame, stroke_width=1.0)
    elif bars == "vertical":
        d.line(x + w / 2, y, x + w / 2, y + h, stroke=frame, stroke_width=1.0)
    d.rect(x, y, w, h, rx=rx, fill="none", stroke=frame, stroke_width=frame_w)


def round_window(d, cx, cy, r, lit, frame=FRAME_WOOD, bars=True):
    if lit:
        d.circle(cx, cy, r + 3, fill=LIT_GLOW, fill_opacity=0.22)
        d.circle(cx, cy, r + 1.5, fill=LIT_GLOW, fill_opacity=0.3)
        fill = d.lin([(0, "#fff6c8"), (0.55, LIT_CORE), (1, LIT_EDGE)])
    else:
        fill = d.lin([(0, PANE_DARK_TOP), (1, PANE_DARK_BOTTOM)])
    d.circle(cx, cy, r, fill=fill)
    if bars:
        d.line(cx - r, cy, cx + r, cy, stroke=frame, stroke_width=0.9)
        d.line(cx, cy - r, cx, cy + r, stroke=frame, stroke_width=0.9)
    d.circle(cx, cy, r, fill="none", stroke=frame, stroke_width=1.2)


def arched_window(d, x, y, w, h, lit, frame=FRAME_WOOD):
    r = w / 2
    if lit:
        d.path(top_round_path(x - 3, y - 3, w + 6, h + 6, r + 3), fill=LIT_GLOW, fill_opacity=0.22)
        fill = d.lin([(0, "#fff6c8"), (0.55, LIT_CORE), (1, LIT_EDGE)])
    else:
        fill = d.lin([(0, PANE_DARK_TOP), (1, PANE_DARK_BOTTOM)])
    d.path(top_round_path(x, y, w, h, r), fill=fill)
    d.line(x + w / 2, y, x + w / 2, y + h, stroke=frame, stroke_width=0.9)
    d.path(top_round_path(x, y, w, h, r), fill="none", stroke=frame, stroke_width=1.2)


def door(d, x, y, w, h, colour=WOOD, lit=False):
    d.path(top_round_path(x, y, w, h, w / 2), fill=d.lin([(0, colour), (1, WOOD_DARK)]))
    d.path(top_round_path(x + 1.6, y + 1.6, w - 3.2, h - 1.6, w / 2 - 1.6), fill="none",
           stroke=WOOD_DARK, stroke_width=0.9, stroke_opacity=0.7)
    d.circle(x + w * 0.72, y + h * 0.6, 0.9, fill=LIT_CORE if lit else "#d8b27a")


def house_glow(d, cx, cy, r, lit):
    """The warm halo around a powered house."""
    if lit:
        d.glow(cx, cy, r, strength=0.32)


# --------------------------------------------------------------------------------------------
# Board: power lines
# --------------------------------------------------------------------------------------------


# How a line meets its neighbour: every cell's picture is drawn on its own, a little larger
# than the cell, and the neighbours' pictures overlap by up to a pixel where they meet (or sit a
# pixel apart after rounding). So a line runs on fully opaque to the very edge of its picture,
# and nothing translucent (no glow, no soft outline) touches an edge: a translucent band drawn
# twice over the overlap, or not at all in a gap, shows as a streak across the line. Powered
# pieces glow around their hubs instead, well inside the cell.


def wire_body(d, path_d, style):
    """The line itself: an edge, the core and a thin sheen (or a hot centre when powered)."""
    if style == "lit":
        d.stroke(path_d, LIT_EDGE, LINE_W, cap="butt")
        d.stroke(path_d, LIT_CORE, CORE_W, cap="butt")
        d.stroke(path_d, LIT_HOT, 3.0, opacity=0.9, cap="butt")
    else:
        edge, core, sheen = ((WIRE_EDGE, WIRE_CORE, WIRE_SHEEN) if style == "dark" else
                             (INIT_EDGE, INIT_CORE, INIT_SHEEN))
        d.stroke(path_d, edge, LINE_W, cap="butt")
        d.stroke(path_d, core, CORE_W, cap="butt")
        d.stroke(path_d, sheen, SHEEN_W, opacity=0.55, cap="butt")


def hub(d, style, cx=32, cy=32):
    """The round joint at the centre of a piece; symmetric, so it looks the same when turned."""
    if style == "lit":
        d.glow(cx, cy, 24, strength=0.6)
        d.circle(cx, cy, 9, fill=LIT_EDGE)
        d.circle(cx, cy, 6.8, fill=d.rad([(0, "#ffffff"), (0.45, LIT_HOT), (1, LIT_CORE)]))
    else:
        edge, core, sheen = ((WIRE_EDGE, WIRE_CORE, WIRE_SHEEN) if style == "dark" else
                             (INIT_EDGE, INIT_CORE, INIT_SHEEN))
        d.circle(cx, cy, 9, fill=edge)
        d.circle(cx, cy, 6.8, fill=d.rad([(0, sheen), (1, core)]))
        d.circle(cx, cy, 2.2, fill=edge, fill_opacity=0.7)


# Each piece at angle 0 as straight legs (x0, y0, x1, y1) in a 64 x 64 cell; the drawn line is
# one path through them, so a corner gets a round join.
PIECE_LEGS = {
    "line": [[(0, 32, 64, 32)]],
    "angle": [[(32, 0, 32, 32), (32, 32, 64, 32)]],
    "triple": [[(0, 32, 64, 32)], [(32, 0, 32, 32)]],
}


def legs_path(legs):
    x0, y0 = legs[0][0], legs[0][1]
    return f"M{x0},{y0}" + "".join(f" L{leg[2]},{leg[3]}" for leg in legs)


def piece(kind, style):
    def draw(d):
        strokes = PIECE_LEGS[kind]
        for legs in strokes:
            wire_body(d, legs_path(legs), style)
        hub(d, style)

    return draw


# Where a house's or station's port meets its wall, in the stub's own 64 x 64 box: the house
# picture covers the stub's inner part up to about here, and the rest runs on to the cell edge.
SOCKET_X = 51.0


def halfline(style):
    """A port of a house or station: the line from the centre to the right edge, plugged into
    a socket on the building's wall, so a player counts a house's ports at a glance."""
    def draw(d):
        wire_body(d, "M32,32 H64", style)
        if style == "lit":
            d.glow(SOCKET_X, 32, 11, strength=0.5)
            rim, face, shine = LIT_DEEP, LIT_EDGE, LIT_HOT
        else:
            rim, face, shine = "#2e3b62", WIRE_CORE, WIRE_SHEEN
        x = SOCKET_X - 3
        d.rect(x - 1, 22, 8, 20, rx=2.6, fill=rim)
        d.rect(x, 23, 6, 18, rx=2, fill=face)
        d.rect(x + 1.2, 24.5, 1.8, 15, rx=0.9, fill=shine, fill_opacity=0.85)

    return draw


# One channel of a cross: from the middle of the top edge to the middle of the right edge along a
# quarter circle around a point near the top-right corner, bowing towards the centre. Short
# straight ends meet the edges square on, so the channel joins a neighbour's line without a seam.
# Turned half a turn it joins the bottom and left edges and passes 12 px clear of this one.
CROSS_R = 29
CROSS_STUB = 32 - CROSS_R
CROSS_PATH = (f"M32,0 V{CROSS_STUB} A{CROSS_R},{CROSS_R} 0 0 0 {64 - CROSS_STUB},32 H64")


def cross_channel(style):
    def draw(d):
        if style == "lit":
            # The glow sits on the middle of the arc, clear of the edges the channel meets.
            middle = CROSS_R / math.sqrt(2)
            d.glow(64 - CROSS_STUB - middle, CROSS_STUB + middle, 16, strength=0.45)
        wire_body(d, CROSS_PATH, style)

    return draw


def cross_el(d):
    d.circle(32, 32, 20, fill=d.rad([(0, "#2e4575"), (1, "#1e2f57")], 45, 40, 60),
             fill_opacity=0.9)
    d.circle(32, 32, 20, fill="none", stroke="#5470ad", stroke_width=1.5)
    d.circle(32, 32, 16.5, fill="none", stroke="#101a33", stroke_width=1.0, stroke_opacity=0.6)
    d.circle(32, 32, 4.2, fill=WIRE_EDGE)
    d.circle(32, 32, 2.8, fill=WIRE_SHEEN)


def empty_mark(d):
    """An empty square: a faint rounded square, nothing like a line, a hub or the hint frame."""
    d.rect(22, 22, 20, 20, rx=5, fill="#8fa3d6", fill_opacity=0.06, stroke="#8fa3d6",
           stroke_width=1.6, stroke_opacity=0.26)


def lock_mark(d):
    """A locked piece: a small teal-rimmed padlock badge in the cell's lower right corner, clear of
    every line (lines meet the edges in the middle) and of the hint frame's corner brackets."""
    cx, cy = 49.5, 49.5
    d.circle(cx, cy + 1, 13, fill=SHADOW, fill_opacity=0.5)
    d.circle(cx, cy, 13, fill=TEAL)
    d.circle(cx, cy, 11.2, fill=d.lin([(0, "#2e4575"), (1, NIGHT_DEEP)]))
    padlock(d, cx, cy - 1, 0.78, body_top=ICE, body_bottom=ICE_SHADE, rim=STONE_DEEP)


def cursor_frame(d):
    """The keyboard's square: gold brackets on the corners of a faint gold rounded square, so it
    reads apart from the teal hint frame and from the power lines crossing the cell."""
    d.rect(3, 3, 66, 66, rx=13, fill=LIT_CORE, fill_opacity=0.07, stroke=LIT_CORE,
           stroke_width=2, stroke_opacity=0.45)
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        d.open(transform=f"translate({72 * sx},{72 * sy}) scale({1 - 2 * sx},{1 - 2 * sy})")
        d.stroke("M3,27 V16 A13,13 0 0 1 16,3 H27", SHADOW, 7.5, opacity=0.5)
        d.stroke("M3,27 V16 A13,13 0 0 1 16,3 H27", LIT_CORE, 5)
        d.stroke("M3,27 V16 A13,13 0 0 1 16,3 H27", LIT_HOT, 1.6)
        d.close()


def hint_frame(d):
    d.rect(2, 2, 68, 68, rx=14, fill="none", stroke=TEAL, stroke_width=6, stroke_opacity=0.18)
    d.rect(4, 4, 64, 64, rx=12, fill="none", stroke=TEAL, stroke_width=3)
    d.rect(6.5, 6.5, 59, 59, rx=10, fill="none", stroke="#b5fff9", stroke_width=1,
           stroke_opacity=0.5)
    # Corner accents: short bright brackets lying on each rounded corner.
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        d.open(transform=f"translate({72 * sx},{72 * sy}) scale({1 - 2 * sx},{1 - 2 * sy})")
        d.stroke("M4,25 V16 A12,12 0 0 1 16,4 H25", "#b5fff9", 4.5)
        d.close()


def hint_open(d):
    """An explained hint's open side: a short lit connector lying across the edge between the
    opened piece and the neighbour that forces it, over the two pieces' line ends."""
    d.glow(32, 32, 20, strength=0.45)
    d.stroke("M15,32 H49", SHADOW, 12, opacity=0.45)
    d.stroke("M15,32 H49", LIT_EDGE, 10)
    d.stroke("M15,32 H49", LIT_CORE, 6.5)
    d.stroke("M17,31 H47", LIT_HOT, 2.2)
    for x in (15, 49):
        d.circle(x, 32, 5.5, fill=LIT_CORE, stroke=LIT_EDGE, stroke_width=1.5)
        d.circle(x, 32, 2, fill=LIT_HOT)


def hint_shut(d):
    """An explained hint's shut side: a coral bar standing on the edge, with a small cross on it,
    so it reads as closed beside the teal hint frame and the gold lit lines."""
    d.stroke("M32,15 V49", SHADOW, 11, opacity=0.5)
    d.stroke("M32,15 V49", UI_CORAL_RIM, 9)
    d.stroke("M32,15 V49", UI_CORAL_TOP, 6)
    d.circle(32, 32, 8, fill=UI_CORAL_BOTTOM, stroke=UI_CORAL_RIM, stroke_width=1.6)
    d.stroke("M28.5,28.5 L35.5,35.5 M35.5,28.5 L28.5,35.5", "#ffe1d6", 2.2)


def hint_named(d):
    """The outline of a neighbour an explained hint names: a pale gold rounded square, thinner
    than the hint frame and without its corner accents."""
    d.rect(3, 3, 66, 66, rx=13, fill=LIT_HOT, fill_opacity=0.08, stroke=LIT_CORE,
           stroke_width=5, stroke_opacity=0.25)
    d.rect(5, 5, 62, 62, rx=11, fill="none", stroke=LIT_HOT, stroke_width=2.2)


# --------------------------------------------------------------------------------------------
# Board: station and standard house
# --------------------------------------------------------------------------------------------


def powerplant(d):
    d.glow(40, 44, 40, strength=0.35)
    shadow(d, 40, 68, 32, 5)
    # Cooling tower with a puff of steam.
    tower = d.lin([(0, "#aebbd9"), (0.35, "#f5f8ff"), (1, "#8593b8")], 0, 0, 100, 0)
    d.path("M13,65 C17,52 18,38 15,26 H33 C30,38 31,52 35,65 Z", fill=tower)
    d.path("M16.2,33 H31.8 L31.5,37 H16.5 Z", fill=LIT_EDGE)
    d.ellipse(24, 26, 9, 2.6, fill="#7f8db0")
    d.ellipse(24, 25.4, 9, 2.2, fill="#dfe6f5")
    steam = "#eef3ff"
    d.circle(22, 18, 5.2, fill=steam, fill_opacity=0.85)
    d.circle(28.5, 15, 6, fill=steam, fill_opacity=0.85)
    d.circle(35, 11.5, 4.4, fill=steam, fill_opacity=0.7)
    d.circle(39.5, 8, 3, fill=steam, fill_opacity=0.5)
    # Main hall with a saw-tooth roof and lit skylights.
    d.path("M29,40 L44,31 V38 L59,29 V37 L70,37 V65 H29 Z",
           fill=d.lin([(0, "#5a73a3"), (1, "#34466f")]))
    d.polygon([(44, 32.5), (46.5, 34.5), (46.5, 39), (44, 38)], fill=LIT_CORE)
    d.polygon([(59, 30.5), (61.5, 32.5), (61.5, 37.5), (59, 37)], fill=LIT_CORE)
    d.path("M29,40 L44,31 V38 L59,29 V37 L70,37", fill="none", stroke=LIT_EDGE,
           stroke_width=2.4, stroke_linejoin="round", stroke_linecap="round")
    for wx in (32.5, 62.5):
        window(d, wx, 44, 4.5, 7, True, rx=1, bars="none", frame="#2a3a60", frame_w=0.8)
    # Plinth.
    d.path(rrect_path(9, 62, 62, 6.5, 3), fill="#24324f")
    d.path(rrect_path(9, 62, 62, 2.4, 1.2), fill="#6d80ab")
    # Badge with the bolt: the heart of the station, always glowing.
    d.glow(50, 51, 18, strength=0.6)
    d.circle(50, 51, 11.5, fill=LIT_DEEP)
    d.circle(50, 51, 10, fill=d.rad([(0, "#fff8d8"), (0.6, LIT_CORE), (1, LIT_EDGE)], 40, 35, 70))
    d.polygon(bolt_points(50, 51.3, 4.6), fill="#5a3600", stroke="#5a3600", stroke_width=1.2,
              stroke_linejoin="round")
    d.circle(45.5, 46.5, 2, fill="#ffffff", fill_opacity=0.6)


# Houses stand a little smaller than their cell, so the ports around them show from the wall to
# the cell edge whichever way the house is turned.
HOUSE_SCALE = 0.8


def shrunk(d, cx, cy, scale):
    """Opens a group that draws everything scaled by scale about (cx, cy)."""
    d.open(transform=f"translate({fmt(cx * (1 - scale))},{fmt(cy * (1 - scale))}) "
                     f"scale({fmt(scale)})")


def standard_house(lit):
    def draw(d):
        shrunk(d, 40.0, 41.0, HOUSE_SCALE)
        house_glow(d, 40, 44, 36, lit)
        shadow(d, 40, 67, 29, 5)
        # Chimney behind the roof.
        d.rect(50, 14, 8, 16, rx=1, fill=d.lin([(0, ROOF_DARK), (1, ROOF_DEEPER)]))
        d.rect(48.8, 12, 10.4, 4, rx=1.5, fill=ROOF_DEEPER)
        # Walls.
        d.rect(18, 36, 44, 31, rx=3, fill=d.lin([(0, WALL), (1, WALL_SHADE)]))
        d.rect(18, 61, 44, 6, rx=3, fill=WALL_DEEP, fill_opacity=0.55)
        # Roof with a soft overhang and a lit gable window.
        roof = d.lin([(0, "#ef8466"), (0.5, ROOF), (1, ROOF_DARK)])
        d.polygon([(13, 39), (40, 15), (67, 39)], fill=roof, stroke=ROOF_DARK, stroke_width=3.5,
                  stroke_linejoin="round")
        d.stroke("M15.5,37.5 L40,16", "#f6a58c", 1.6, opacity=0.8)
        d.stroke("M13,40.5 H67", ROOF_DEEPER, 2.2)
        round_window(d, 40, 30, 3.6, lit)
        # Windows and door.
        window(d, 22.5, 43.5, 10, 10, lit)
        window(d, 47.5, 43.5, 10, 10, lit)
        door(d, 35, 50, 10, 17, lit=lit)
        d.rect(33.5, 66, 13, 1.6, rx=0.8, fill=WALL_DEEP)
        d.close()

    return draw


# --------------------------------------------------------------------------------------------
# Houses atlas: eight looks bought in the shop (72 x 72)
# --------------------------------------------------------------------------------------------


def house_cottage(d, lit):
    house_glow(d, 36, 42, 36, lit)
    shadow(d, 36, 62, 28, 4.5)
    d.rect(14, 36, 44, 26, rx=3, fill=d.lin([(0, WALL), (1, WALL_SHADE)]))
    # A round, thatch-like roof that hangs low over the walls.
    roof = d.lin([(0, "#f2a05c"), (0.55, "#e07a45"), (1, ROOF_DARK)])
    d.path("M8,40 C10,27 22,16 36,16 C50,16 62,27 64,40 C58,42 14,42 8,40 Z", fill=roof)
    for k, y in enumerate((24, 30, 36)):
        inset = 14 - k * 3.5
        d.stroke(f"M{fmt(8 + inset)},{y} C26,{y - 3} 46,{y - 3} {fmt(64 - inset)},{y}", "#b9502f",
                 1.1, opacity=0.6)
    d.stroke("M14,30 C18,22 26,18 34,17.5", "#ffd0a0", 1.6, opacity=0.7)
    window(d, 18.5, 44, 9, 9, lit)
    window(d, 44.5, 44, 9, 9, lit)
    door(d, 31, 45, 10, 17, lit=lit)
    # Flower boxes under the windows.
    for fx in (18, 44):
        d.rect(fx, 53.5, 10, 2.6, rx=1, fill="#6e9b4e")
        for k in range(3):
            d.circle(fx + 2 + k * 3, 53.3, 1.2, fill=("#ff8aa8", "#ffe08a", "#ff8aa8")[k])


def house_townhouse(d, lit):
    house_glow(d, 36, 38, 36, lit)
    shadow(d, 36, 66, 20, 4)
    walls = d.lin([(0, "#f6e3d0"), (1, "#e2c4a8")])
    d.rect(21, 22, 30, 44, rx=2.5, fill=walls)
    d.rect(21, 22, 30, 44, rx=2.5, fill="none", stroke="#c9a685", stroke_width=1)
    # Steep roof with a dormer.
    d.polygon([(18, 24), (36, 6), (54, 24)], fill=d.lin([(0, ROOF), (1, ROOF_DARK)]),
              stroke=ROOF_DARK, stroke_width=3, stroke_linejoin="round")
    d.stroke("M20,22.5 L36,7", "#f6a58c", 1.4, opacity=0.8)
    round_window(d, 36, 16.5, 3, lit)
    d.stroke("M18,25.5 H54", ROOF_DEEPER, 2)
    # Floors: cornices and two windows each.
    for y in (29, 41):
        window(d, 25, y, 7.5, 9, lit, bars="vertical")
        window(d, 39.5, y, 7.5, 9, lit, bars="vertical")
        d.rect(23.5, y + 9.5, 10.5, 1.6, rx=0.8, fill="#c9a685")
        d.rect(38, y + 9.5, 10.5, 1.6, rx=0.8, fill="#c9a685")
    d.rect(21, 52.5, 30, 1.6, fill="#c9a685")
    window(d, 39.5, 55, 7.5, 7.5, lit, bars="none")
    door(d, 25.5, 55, 8, 11, colour="#5b7bb8", lit=lit)
    d.rect(23.5, 65, 12, 2, rx=1, fill=STONE_DARK)


def house_barn(d, lit):
    house_glow(d, 36, 42, 36, lit)
    shadow(d, 36, 63, 29, 4.5)
    red = d.lin([(0, "#d9593f"), (1, "#a83f2c")])
    # Gambrel roof and walls as one silhouette.
    d.path("M12,63 V38 L18,24 L36,14 L54,24 L60,38 V63 Z", fill=red)
    d.path("M9,39 L17,23 L36,12 L55,23 L63,39", fill="none", stroke="#5e4a52", stroke_width=4,
           stroke_linejoin="round", stroke_linecap="round")
    d.path("M9,39 L17,23 L36,12 L55,23 L63,39", fill="none", stroke="#8a7480", stroke_width=1.4,
           stroke_linejoin="round", stroke_linecap="round", stroke_opacity=0.8)
    # Plank lines.
    for x in (18, 24, 48, 54):
        d.line(x, 40, x, 62, stroke="#8c3323", stroke_width=0.8, stroke_opacity=0.6)
    # Hay-loft window and big door with white trim.
    window(d, 31, 24, 10, 8, lit, rx=1, frame="#f4eadc", frame_w=1.6)
    d.rect(25, 42, 22, 21, fill="#8c3323")
    d.rect(25, 42, 22, 21, fill="none", stroke="#f4eadc", stroke_width=2)
    d.line(36, 42, 36, 63, stroke="#f4eadc", stroke_width=1.4)
    d.path("M25,42 L36,63 M36,42 L25,63 M36,42 L47,63 M47,42 L36,63", fill="none",
           stroke="#f4eadc", stroke_width=1.4)
    if lit:
        d.rect(35, 43, 2, 19, fill=LIT_CORE, fill_opacity=0.9)
        d.glow(36, 52, 9, strength=0.5)
    window(d, 15, 44, 6, 7, lit, rx=1, bars="none", frame="#f4eadc")
    window(d, 51, 44, 6, 7, lit, rx=1, bars="none", frame="#f4eadc")
    d.rect(10, 62, 52, 2, rx=1, fill="#6b2a1f")


def house_lighthouse(d, lit):
    if lit:
        # Beams of the lamp.
        beam = d.lin([(0, LIT_GLOW, 0.55), (1, LIT_GLOW, 0)], 100, 0, 0, 0)
        d.polygon([(36, 15), (2, 6), (2, 24)], fill=beam)
        beam2 = d.lin([(0, LIT_GLOW, 0.55), (1, LIT_GLOW, 0)], 0, 0, 100, 0)
        d.polygon([(36, 15), (70, 6), (70, 24)], fill=beam2)
        d.glow(36, 15, 18, strength=0.6)
    shadow(d, 36, 66, 20, 3.8)
    # Keeper's hut at the foot.
    d.rect(41, 52, 19, 14, rx=2, fill=d.lin([(0, WALL), (1, WALL_SHADE)]))
    d.polygon([(39, 53), (50.5, 45), (62, 53)], fill=ROOF, stroke=ROOF_DARK, stroke_width=2,
              stroke_linejoin="round")
    window(d, 48, 56, 6, 6, lit, rx=1)
    # Tapered striped tower.
    body = d.lin([(0, "#f3ecdf"), (0.5, "#ffffff"), (1, "#d5cbbd")], 0, 0, 100, 0)
    d.path("M28,24 L44,24 L47,66 L25,66 Z", fill=body)
    stripe = d.lin([(0, "#e87458"), (0.5, ROOF), (1, "#b8452f")], 0, 0, 100, 0)
    d.path("M27.3,34 L44.7,34 L45.3,42 L26.7,42 Z", fill=stripe)
    d.path("M26.1,50 L45.9,50 L46.5,58 L25.5,58 Z", fill=stripe)
    arched_window(d, 33.5, 43.5, 5, 5.5, lit)
    door(d, 32, 58.5, 8, 7.5, lit=lit)
    # Gallery and lamp room.
    d.rect(24, 22, 24, 3, rx=1.2, fill="#3c4a6e")
    d.line(26, 22, 26, 19, stroke="#3c4a6e", stroke_width=1.2)
    d.line(46, 22, 46, 19, stroke="#3c4a6e", stroke_width=1.2)
    d.line(25, 19, 47, 19, stroke="#3c4a6e", stroke_width=1.2)
    if lit:
        lamp = d.rad([(0, "#fffbe6"), (0.6, LIT_CORE), (1, LIT_EDGE)])
    else:
        lamp = d.lin([(0, PANE_DARK_TOP), (1, PANE_DARK_BOTTOM)])
    d.rect(30, 11, 12, 11, rx=1.5, fill=lamp)
    d.line(36, 11, 36, 22, stroke="#3c4a6e", stroke_width=1)
    d.rect(30, 11, 12, 11, rx=1.5, fill="none", stroke="#3c4a6e", stroke_width=1.4)
    d.path("M28,11.5 L36,4.5 L44,11.5 Z", fill=ROOF_DARK, stroke=ROOF_DARK, stroke_width=1.5,
           stroke_linejoin="round")
    d.circle(36, 3.6, 1.5, fill=ROOF_DEEPER)


def house_igloo(d, lit):
    house_glow(d, 36, 44, 34, lit)
    shadow(d, 36, 62, 29, 4.5)
    dome = d.rad([(0, "#ffffff"), (0.6, ICE), (1, ICE_SHADE)], 38, 30, 75)
    d.path("M8,62 C8,38 20,24 36,24 C52,24 64,38 64,62 Z", fill=dome)
    # Ice-block joints.
    joint = "#a9c2e2"
    for y, half in ((52, 27.2), (42, 24.2), (33, 18.3)):
        d.line(36 - half, y, 36 + half, y, stroke=joint, stroke_width=1.1)
    for x, y0, y1 in ((20, 52, 62), (52, 52, 62), (27, 42, 52), (45, 42, 52), (18, 42, 52),
                      (54, 42, 52), (36, 33, 42), (24, 33, 42), (48, 33, 42), (31, 24.6, 33),
                      (41, 24.6, 33)):
        d.line(x, y0, x, y1, stroke=joint, stroke_width=1.1)
    d.path("M12,50 C13,38 21,29 32,26.5", fill="none", stroke="#ffffff", stroke_width=2.2,
           stroke_linecap="round", stroke_opacity=0.9)
    round_window(d, 50, 38, 4, lit, frame="#8fb0d8")
    # Entrance tunnel.
    d.path("M24,62 V54 C24,46 48,46 48,54 V62 Z", fill=d.lin([(0, "#ffffff"), (1, ICE_SHADE)]))
    d.path("M24,62 V54 C24,46 48,46 48,54 V62", fill="none", stroke=joint, stroke_width=1.1)
    if lit:
        d.glow(36, 58, 12, strength=0.55)
        inside = d.lin([(0, "#fff3b8"), (1, LIT_EDGE)])
    else:
        inside = d.lin([(0, "#2c3b62"), (1, "#141d36")])
    d.path("M29.5,62 V56.5 C29.5,50.5 42.5,50.5 42.5,56.5 V62 Z", fill=inside)
    d.ellipse(36, 62, 30, 1.6, fill=ICE_SHADE)


def house_windmill(d, lit):
    house_glow(d, 38, 44, 34, lit)
    shadow(d, 39, 66, 19, 4)
    # Tapered mill body.
    body = d.lin([(0, "#e9d8bb"), (0.45, WALL), (1, "#cbb28a")], 0, 0, 100, 0)
    d.path("M30,30 L48,30 L53,66 L25,66 Z", fill=body)
    d.path("M29,31 L39,18 L49,31 Z", fill=d.lin([(0, ROOF), (1, ROOF_DARK)]), stroke=ROOF_DARK,
           stroke_width=2.5, stroke_linejoin="round")
    d.rect(28, 30, 22, 3, rx=1.2, fill=ROOF_DEEPER)
    window(d, 35.5, 38, 7, 8, lit, bars="cross")
    door(d, 34.5, 54, 9, 12, lit=lit)
    d.rect(27.5, 51.5, 23, 1.6, rx=0.8, fill="#b89d74")
    # Sails: four lattice blades turned a little, around a hub in front of the cap.
    hx, hy = 39.0, 24.0
    for angle in (45, 135, 225, 315):
        d.open(transform=f"rotate({angle},{fmt(hx)},{fmt(hy)})")
        d.rect(hx + 2, hy - 1, 25, 2, rx=1, fill="#6b4a33")
        d.rect(hx + 7, hy - 6.5, 20, 5.5, rx=1, fill="#f7efe0", fill_opacity=0.95,
               stroke="#6b4a33", stroke_width=1)
        for k in range(1, 4):
            d.line(hx + 7 + k * 5, hy - 6.5, hx + 7 + k * 5, hy - 1, stroke="#6b4a33",
                   stroke_width=0.7)
        d.close()
    d.circle(hx, hy, 3.4, fill="#6b4a33")
    d.circle(hx, hy, 1.6, fill=LIT_CORE if lit else "#c9a67a")


def house_castle(d, lit):
    house_glow(d, 36, 40, 36, lit)
    shadow(d, 36, 66, 22, 4)
    stone = d.lin([(0, "#aab6d3"), (0.5, STONE), (1, STONE_DARK)], 0, 0, 100, 0)
    # Tower with crenellations.
    d.path("M19,66 V22 H24 V17 H30 V22 H34 V17 H38 V22 H42 V17 H48 V22 H53 V66 Z", fill=stone)
    d.rect(17, 22, 38, 4.5, rx=1, fill=STONE_DARK)
    d.rect(17, 22, 38, 1.6, rx=0.8, fill="#c3cde4")
    # Stone courses.
    for y in (34, 46, 58):
        d.line(19, y, 53, y, stroke=STONE_DEEP, stroke_width=0.8, stroke_opacity=0.55)
    for x, y0 in ((27, 26.5), (45, 26.5), (36, 34), (24, 46), (48, 46), (36, 58), (30, 58),
                  (42, 34)):
        d.line(x, y0, x, y0 + (12 if y0 > 27 else 7.5), stroke=STONE_DEEP, stroke_width=0.8,
               stroke_opacity=0.55)
    # Flag.
    d.line(36, 17, 36, 3, stroke="#4a4f66", stroke_width=1.4, stroke_linecap="round")
    d.path("M36.7,3.5 C41,2.5 44,6 49,4.5 L47,8.6 L49,12.5 C44,13.5 41,10.5 36.7,11.5 Z",
           fill=d.lin([(0, "#f08266"), (1, ROOF_DARK)], 0, 0, 100, 0))
    arched_window(d, 25.5, 30, 6, 9, lit, frame="#3d4560")
    arched_window(d, 40.5, 30, 6, 9, lit, frame="#3d4560")
    arched_window(d, 33, 42, 6, 8, lit, frame="#3d4560")
    # Gate.
    d.path(top_round_path(30, 52, 12, 14, 6), fill=d.lin([(0, WOOD), (1, WOOD_DARK)]))
    for x in (33, 36, 39):
        d.line(x, 53, x, 66, stroke=WOOD_DARK, stroke_width=0.8)
    d.path(top_round_path(30, 52, 12, 14, 6), fill="none", stroke=STONE_DEEP, stroke_width=1.6)
    if lit:
        d.glow(36, 62, 8, strength=0.35)


def house_modern(d, lit):
    house_glow(d, 36, 40, 36, lit)
    shadow(d, 36, 65, 27, 4.2)
    # Solar panels on the flat roof.
    d.path("M19,16 L31,12 L33,17 L21,21 Z", fill="#2f4f8f", stroke="#b8c3dc", stroke_width=1)
    d.path("M38,15 L50,11 L52,16 L40,20 Z", fill="#2f4f8f", stroke="#b8c3dc", stroke_width=1)
    d.line(25, 19, 25, 22, stroke="#8894b0", stroke_width=1.2)
    d.line(45, 18, 45, 22, stroke="#8894b0", stroke_width=1.2)
    # The block.
    d.rect(12, 21, 48, 44, rx=3.5, fill=d.lin([(0, "#e9eef7"), (1, "#c4cde0")]))
    d.rect(12, 21, 48, 4, rx=2, fill="#8f9cbd")
    d.rect(12, 21, 16, 44, rx=3.5, fill="#5b6f9c")
    d.rect(24, 21, 4, 44, fill="#5b6f9c")
    # Window grid.
    for row in range(3):
        for col in range(2):
            window(d, 33 + col * 13, 29 + row * 11, 9, 7, lit, rx=1, bars="none",
                   frame="#6f7da3", frame_w=1)
    for row in range(3):
        window(d, 16, 29 + row * 10, 8, 6, lit, rx=1, bars="none", frame="#3c4a6e", frame_w=1)
    # Glass door.
    door_fill = (d.lin([(0, "#fff3b8"), (1, LIT_EDGE)]) if lit else
                 d.lin([(0, PANE_DARK_TOP), (1, PANE_DARK_BOTTOM)]))
    d.rect(16, 57, 8, 8, rx=1, fill=door_fill, stroke="#3c4a6e", stroke_width=1)
    d.line(20, 57, 20, 65, stroke="#3c4a6e", stroke_width=0.8)
    d.rect(10, 64, 52, 2, rx=1, fill=STONE_DARK)


HOUSE_LOOKS = [house_cottage, house_townhouse, house_barn, house_lighthouse, house_igloo,
               house_windmill, house_castle, house_modern]


def house_look(index, lit):
    def draw(d):
        shrunk(d, 36.0, 39.0, HOUSE_SCALE)
        HOUSE_LOOKS[index](d, lit)
        d.close()

    return draw


# --------------------------------------------------------------------------------------------
# UI: buttons, pictograms, marks
# --------------------------------------------------------------------------------------------

BUTTON_STYLES = {
    "blue": (UI_BLUE_TOP, UI_BLUE_BOTTOM, UI_BLUE_RIM, UI_BLUE_LIGHT),
    "gold": (UI_GOLD_TOP, UI_GOLD_BOTTOM, UI_GOLD_RIM, "#fff3b8"),
    "coral": (UI_CORAL_TOP, UI_CORAL_BOTTOM, UI_CORAL_RIM, "#ffc2ae"),
    "slate": ("#3d4f78", "#26334f", "#141c30", "#6d7fa8"),
}


def round_face(d, cx, cy, r, style):
    """A round, slightly raised button face."""
    top, bottom, rim, light = BUTTON_STYLES[style]
    d.circle(cx, cy + r * 0.07, r, fill=SHADOW, fill_opacity=0.45)
    d.circle(cx, cy, r, fill=rim)
    d.circle(cx, cy - r * 0.03, r * 0.92, fill=d.lin([(0, light), (0.12, top), (1, bottom)]))
    d.ellipse(cx, cy - r * 0.46, r * 0.62, r * 0.36,
              fill=d.lin([(0, "#ffffff", 0.3), (1, "#ffffff", 0)]))


def pictogram_colour(style):
    return NIGHT2 if style == "gold" else CREAM


def gear_path(cx, cy, outer, inner, hole, teeth=8):
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for frac, radius in ((-0.30, inner), (-0.17, outer), (0.17, outer), (0.30, inner)):
            angle = a + frac * step
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    d = poly_path(points)
    d += (f" M{fmt(cx + hole)},{fmt(cy)} A{fmt(hole)},{fmt(hole)} 0 1 0 {fmt(cx - hole)},"
          f"{fmt(cy)} A{fmt(hole)},{fmt(hole)} 0 1 0 {fmt(cx + hole)},{fmt(cy)} Z")
    return d


def arc_point(cx, cy, r, degrees):
    """A point on a circle; degrees count counter-clockwise from the right, as on paper."""
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def draw_pictogram(d, kind, colour, accent):
    """Pictograms drawn for an 80 x 80 button centred on (40, 40)."""
    w = 6.0
    if kind == "play":
        d.path("M33,25 L57,40 L33,55 Z", fill=colour, stroke=colour, stroke_width=6,
               stroke_linejoin="round")
    elif kind in ("back", "next"):
        if kind == "next":
            d.open(transform="translate(80,0) scale(-1,1)")
        d.stroke("M53,40 H28", colour, w)
        d.stroke("M38.5,28.5 L27,40 L38.5,51.5", colour, w)
        if kind == "next":
            d.close()
    elif kind == "shop":
        d.stroke("M33,35 V31 A7,7 0 0 1 47,31 V35", colour, 3.6)
        d.path("M25.5,34 H54.5 L56.5,57 A3,3 0 0 1 53.5,60 H26.5 A3,3 0 0 1 23.5,57 Z",
               fill=colour, stroke=colour, stroke_width=1.5, stroke_linejoin="round")
        d.circle(33, 39, 1.8, fill=accent)
        d.circle(47, 39, 1.8, fill=accent)
        d.polygon(star_points(40, 49, 6, 2.6), fill=accent, stroke=accent, stroke_width=1,
                  stroke_linejoin="round")
    elif kind == "settings":
        d.path(gear_path(40, 40, 19, 14.5, 6), fill=colour, fill_rule="evenodd",
               stroke=colour, stroke_width=1.5, stroke_linejoin="round")
    elif kind == "leaderboard":
        for x, top in ((24, 43), (35, 32), (46, 47)):
            d.path(top_round_path(x, top, 10, 58 - top, 2.5), fill=colour)
        d.stroke("M22,58.5 H58", colour, 3)
        d.polygon(star_points(40, 24, 5.5, 2.3), fill=LIT_CORE, stroke=LIT_CORE,
                  stroke_width=1, stroke_linejoin="round")
    elif kind == "achievements":
        d.stroke("M29,29 H24.5 C24.5,37 27,41 32,41.5", colour, 3.2)
        d.stroke("M51,29 H55.5 C55.5,37 53,41 48,41.5", colour, 3.2)
        d.path("M28.5,24 H51.5 V31 C51.5,39 46.5,45 40,45 C33.5,45 28.5,39 28.5,31 Z",
               fill=colour)
        d.rect(37.5, 44, 5, 7, fill=colour)
        d.path(rrect_path(31, 50.5, 18, 6, 2), fill=colour)
        d.polygon(star_points(40, 33, 5.2, 2.2), fill=accent, stroke=accent, stroke_width=0.8,
                  stroke_linejoin="round")
    elif kind == "help":
        d.stroke("M31.5,32 C31.5,26.5 35.5,23.5 40.5,23.5 C45.8,23.5 49,27 49,31.3 "
                 "C49,35.5 46,37.2 43.3,39 C41.2,40.4 40.5,41.8 40.5,45", colour, 6.5)
        d.circle(40.5, 55, 4, fill=colour)
    elif kind == "reshuffle":
        d.stroke("M23,31 H29 C37,31 41,49 49,49 H53", colour, 4.6)
        d.stroke("M23,49 H29 C37,49 41,31 49,31 H53", colour, 4.6)
        d.stroke("M50,25 L56,31 L50,37", colour, 4.6)
        d.stroke("M50,43 L56,49 L50,55", colour, 4.6)
    elif kind == "undo":
        # A hook turning back over its top to the left; its head points the way back.
        d.stroke("M24,36 H44 A11,11 0 0 1 44,58 H33", colour, w)
        d.polygon([(19, 36), (31, 26.5), (31, 45.5)], fill=colour, stroke=colour,
                  stroke_width=2.4, stroke_linejoin="round")
    elif kind == "counterclockwise":
        # An arc turning counter-clockwise; its head points along the turn.
        cx, cy, r = 40.0, 41.0, 15.0
        start, end = -50.0, 205.0
        x0, y0 = arc_point(cx, cy, r, start)
        x1, y1 = arc_point(cx, cy, r, end)
        d.stroke(f"M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 1 0 {fmt(x1)},{fmt(y1)}", colour,
                 w)
        a = math.radians(end)
        tx, ty = -math.sin(a), -math.cos(a)  # direction of travel on screen
        nx, ny = -ty, tx
        tip = (x1 + tx * 8.5, y1 + ty * 8.5)
        left = (x1 + nx * 8 - tx * 1.5, y1 + ny * 8 - ty * 1.5)
        right = (x1 - nx * 8 - tx * 1.5, y1 - ny * 8 - ty * 1.5)
        d.polygon([tip, left, right], fill=colour, stroke=colour, stroke_width=2.4,
                  stroke_linejoin="round")
    elif kind == "share":
        d.stroke("M51,28 L29,40 L51,52", colour, 3.6)
        for x, y in ((51, 27.5), (28.5, 40), (51, 52.5)):
            d.circle(x, y, 6.4, fill=colour)
    elif kind == "close":
        d.stroke("M29,29 L51,51 M51,29 L29,51", colour, 7)
    elif kind == "stats":
        # Columns of turns with a gold line of the fewest across them.
        for x, top in ((23, 40), (35.5, 30), (48, 36)):
            d.path(top_round_path(x, top, 9, 57 - top, 2.5), fill=colour)
        d.stroke("M22,57.5 H58", colour, 3)
        d.stroke("M20,38 L31,33 L44,38 L60,27", LIT_CORE, 3.4)
    elif kind in ("left", "right"):
        if kind == "right":
            d.open(transform="translate(80,0) scale(-1,1)")
        d.stroke("M45.5,26 L31.5,40 L45.5,54", colour, 7.5)
        if kind == "right":
            d.close()


def icon_button(kind, style="blue"):
    def draw(d):
        round_face(d, 40, 39, 36, style)
        colour = pictogram_colour(style)
        accent = UI_BLUE_BOTTOM if style != "gold" else UI_GOLD_BOTTOM
        d.open(transform="translate(0,-1)")
        draw_pictogram(d, kind, colour, accent)
        d.close()

    return draw


def speaker(d, colour):
    d.path("M20,35 H27 L37,26 V54 L27,45 H20 A2,2 0 0 1 18,43 V37 A2,2 0 0 1 20,35 Z",
           fill=colour, stroke=colour, stroke_width=1.5, stroke_linejoin="round")


def music_note(d, colour):
    d.ellipse(25, 47, 6, 4.6, fill=colour, transform="rotate(-20,25,47)")
    d.ellipse(43, 43, 6, 4.6, fill=colour, transform="rotate(-20,43,43)")
    d.stroke("M30,46 V24 L48,20 V42", colour, 3.4, join="round")
    d.stroke("M30,28 L48,24", colour, 4.5)


def audio_glyph(d, kind, on, colour, strike, gap):
    """The speaker or the note of a sound or music switch, struck through in `strike` when off
    (the note's strike cut out of the face in `gap`)."""
    d.open(transform="translate(2,-1)" if kind == "sound" else "translate(3,-1)")
    if kind == "sound":
        speaker(d, colour)
        if on:
            d.stroke("M43,33 C46,36 46,44 43,47", colour, 3.6)
            d.stroke("M48,28 C54,34 54,46 48,52", colour, 3.6)
        else:
            d.stroke("M44,33 L56,47 M56,33 L44,47", strike, 4.2)
    else:
        music_note(d, colour)
    d.close()
    if kind == "music" and not on:
        d.stroke("M22,22 L58,58", gap, 8)
        d.stroke("M22,22 L58,58", strike, 4.2)


def audio_icon(kind, on):
    """Settings switches for sound and music: bright when on, dimmed and struck when off."""

    def draw(d):
        d.open(transform="scale(0.8)")
        round_face(d, 40, 39, 36, "blue" if on else "slate")
        audio_glyph(d, kind, on, CREAM if on else SLATE_ICON, UI_CORAL_TOP, UI_BLUE_RIM)
        d.close()

    return draw


def toggle(on):
    def draw(d):
        d.path(rrect_path(6, 19, 52, 30, 15), fill=SHADOW, fill_opacity=0.45)
        if on:
            track = d.lin([(0, "#ffbf2e"), (1, UI_GOLD_TOP)])
            rim = UI_GOLD_RIM
        else:
            track = d.lin([(0, "#1a2644"), (1, "#2c3b60")])
            rim = "#101831"
        d.path(rrect_path(6, 17, 52, 30, 15), fill=rim)
        d.path(rrect_path(7.5, 18.5, 49, 27, 13.5), fill=track)
        d.path(rrect_path(10, 20, 44, 6, 3), fill="#ffffff", fill_opacity=0.12 if on else 0.05)
        kx = 43 if on else 21
        d.circle(kx, 33.5, 11, fill=SHADOW, fill_opacity=0.35)
        knob = (d.rad([(0, "#ffffff"), (1, "#f1e6cc")], 40, 35, 65) if on else
                d.rad([(0, "#c5cfe6"), (1, "#8f9cbd")], 40, 35, 65))
        d.circle(kx, 32, 10.5, fill=knob)
        d.circle(kx, 32, 10.5, fill="none", stroke="#000000", stroke_width=0.8,
                 stroke_opacity=0.15)
        if on:
            d.polygon(bolt_points(kx, 32, 3.3), fill=LIT_EDGE, stroke=LIT_EDGE, stroke_width=0.8,
                      stroke_linejoin="round")
        else:
            d.circle(kx, 32, 3.4, fill="none", stroke="#5d6b8f", stroke_width=2)

    return draw


def padlock(d, cx, cy, s, body_top=LIT_CORE, body_bottom=UI_GOLD_BOTTOM, rim=UI_GOLD_RIM):
    """A padlock drawn around (cx, cy) for a 32 px box scaled by s."""
    d.open(transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")
    d.stroke("M-6.5,-1 V-6 A6.5,6.5 0 0 1 6.5,-6 V-1", "#4c5878", 5.2)
    d.stroke("M-6.5,-1 V-6 A6.5,6.5 0 0 1 6.5,-6 V-1", "#c9d3ea", 3.2)
    d.path(rrect_path(-11, -2.5, 22, 17, 3.5), fill=rim)
    d.path(rrect_path(-10, -1.8, 20, 15.3, 3), fill=d.lin([(0, body_top), (1, body_bottom)]))
    d.rect(-8, -0.5, 16, 2.2, rx=1.1, fill="#ffffff", fill_opacity=0.35)
    d.circle(0, 4.5, 2.4, fill="#5a3600")
    d.path("M-1.1,5 H1.1 L1.6,10 H-1.6 Z", fill="#5a3600")
    d.close()


def lock_icon(d):
    padlock(d, 16, 15.5, 1.05)


def coin(d, cx=20, cy=20, s=1.0):
    d.open(transform=f"translate({fmt(cx)},{fmt(cy)}) scale({fmt(s)})")
    d.circle(0, 1.2, 18, fill=SHADOW, fill_opacity=0.35)
    d.circle(0, 0, 18, fill=UI_GOLD_RIM)
    d.circle(0, -0.6, 16.6, fill=d.lin([(0, "#fff0a0"), (0.5, LIT_CORE), (1, LIT_EDGE)]))
    d.circle(0, -0.6, 12.6, fill="none", stroke="#c77a0a", stroke_width=1.4, stroke_opacity=0.7)
    d.circle(0, 0, 12.6, fill="none", stroke="#fff6cc", stroke_width=0.9, stroke_opacity=0.6)
    d.polygon(bolt_points(0.5, 0.2, 4.8), fill="#b8700a", stroke="#b8700a", stroke_width=1.4,
              stroke_linejoin="round")
    d.polygon(bolt_points(-0.3, -0.8, 4.8), fill="#fff6c8", stroke="#fff6c8", stroke_width=1,
              stroke_linejoin="round")
    d.path("M-11,-7 A13,13 0 0 1 -3,-13", fill="none", stroke="#ffffff", stroke_width=1.8,
           stroke_linecap="round", stroke_opacity=0.7)
    d.close()


def star(d):
    d.polygon(star_points(20, 22, 17, 8), fill=SHADOW, fill_opacity=0.3, stroke=SHADOW,
              stroke_opacity=0.3, stroke_width=4, stroke_linejoin="round")
    d.polygon(star_points(20, 20.5, 17, 8), fill=UI_GOLD_RIM, stroke=UI_GOLD_RIM,
              stroke_width=4, stroke_linejoin="round")
    d.polygon(star_points(20, 20.5, 15.5, 7.3), fill=d.lin([(0, "#fff3a8"), (0.55, LIT_CORE),
                                                            (1, LIT_EDGE)]),
              stroke=LIT_CORE, stroke_width=2.5, stroke_linejoin="round")
    d.path("M13.5,14.5 L18,14 L20,9.5", fill="none", stroke="#ffffff", stroke_width=1.6,
           stroke_linecap="round", stroke_linejoin="round", stroke_opacity=0.75)


def par_mark(d):
    # A level solved in no more turns than its fewest: a small gold star on a dark badge, so it
    # reads on the level tile's face.
    d.circle(12, 12.8, 11, fill=SHADOW, fill_opacity=0.4)
    d.circle(12, 12, 10.5, fill="#0b1430", stroke=UI_GOLD_RIM, stroke_width=1.5)
    d.polygon(star_points(12, 12.4, 7.6, 3.4), fill=d.lin([(0, "#fff3a8"), (0.55, LIT_CORE),
                                                            (1, LIT_EDGE)]),
              stroke=LIT_CORE, stroke_width=1, stroke_linejoin="round")


def score_holder(d):
    d.path(rrect_path(1, 2, 70, 25, 12.5), fill=SHADOW, fill_opacity=0.35)
    d.path(rrect_path(1, 1, 70, 25, 12.5), fill=d.lin([(0, "#0b1430"), (1, "#15224a")]),
           fill_opacity=0.88)
    d.path(rrect_path(1.75, 1.75, 68.5, 23.5, 11.75), fill="none", stroke=UI_BORDER,
           stroke_width=1.5)
    d.stroke("M12,5 H60", "#ffffff", 1.2, opacity=0.12)


def level_tile(current):
    def draw(d):
        if current:
            for inset, width, opacity in ((0.9, 1.8, 0.1), (1.9, 1.6, 0.18), (2.8, 1.5, 0.28),
                                          (3.7, 1.5, 0.42), (4.5, 1.4, 0.6)):
                d.path(rrect_path(inset, inset, 72 - 2 * inset, 72 - 2 * inset, 18 - inset),
                       fill="none", stroke=LIT_CORE, stroke_width=width, stroke_opacity=opacity)
        d.path(rrect_path(5, 7.5, 62, 62, 14), fill=SHADOW, fill_opacity=0.45)
        if current:
            body = d.lin([(0, "#3d60a6"), (1, "#243d73")])
            rim = LIT_EDGE
        else:
            body = d.lin([(0, "#2d4678"), (1, "#1c2c54")])
            rim = "#14203f"
        d.path(rrect_path(5, 5, 62, 62, 14), fill=rim)
        d.path(rrect_path(7, 7, 58, 58, 12), fill=body)
        d.path(rrect_path(7, 7, 58, 58, 12), fill="none",
               stroke=LIT_CORE if current else "#4d6aa6", stroke_width=1.5,
               stroke_opacity=0.9 if current else 0.8)
        d.path(rrect_path(9, 9, 54, 28, 10), fill=d.lin([(0, "#ffffff", 0.14), (1, "#ffffff", 0)]))
        # A small lamp at the foot: glowing on the current level, a quiet dot otherwise.
        if current:
            d.glow(36, 58, 7, strength=0.7)
            d.circle(36, 58, 2.4, fill=LIT_HOT)
        else:
            d.circle(36, 58, 2.2, fill="#4d6aa6", fill_opacity=0.9)

    return draw


def shop_lock(d):
    d.circle(20, 21, 17, fill=SHADOW, fill_opacity=0.35)
    d.circle(20, 20, 17, fill="#14203f")
    d.circle(20, 20, 15.5, fill=d.lin([(0, "#3d4f78"), (1, "#26334f")]))
    padlock(d, 20, 19.5, 0.82, body_top="#c5cfe6", body_bottom="#8f9cbd", rim="#4c5878")


def shop_check(d):
    d.circle(20, 21, 17, fill=SHADOW, fill_opacity=0.35)
    d.circle(20, 20, 17, fill="#137a74")
    d.circle(20, 19.5, 15.5, fill=d.lin([(0, "#6ce8de"), (1, TEAL_DARK)]))
    d.ellipse(20, 12.5, 9.5, 4.5, fill="#ffffff", fill_opacity=0.18)
    d.stroke("M12.5,20.5 L18,26 L28,14.5", "#0b4f4b", 5.6)
    d.stroke("M12.5,20 L18,25.5 L28,14", "#ffffff", 3.8)


def day_cell(solved):
    """A day of the daily puzzle's calendar: gold with a check once solved, dark blue before."""
    def draw(d):
        d.path(rrect_path(3, 5, 42, 41, 9), fill=SHADOW, fill_opacity=0.35)
        if solved:
            d.path(rrect_path(3, 3, 42, 42, 9), fill=UI_GOLD_RIM)
            d.path(rrect_path(4.5, 4.5, 39, 39, 7.5),
                   fill=d.lin([(0, UI_GOLD_TOP), (1, UI_GOLD_BOTTOM)]))
            d.circle(38, 38, 8, fill="#137a74")
            d.stroke("M34.2,38.2 L37,41 L41.8,35.4", "#ffffff", 2.2)
        else:
            d.path(rrect_path(3, 3, 42, 42, 9), fill="#101a35")
            d.path(rrect_path(4.5, 4.5, 39, 39, 7.5),
                   fill=d.lin([(0, "#2a3f6c"), (1, "#1a2a50")]))
            d.path(rrect_path(5.2, 5.2, 37.6, 37.6, 6.8), fill="none", stroke=UI_BORDER,
                   stroke_width=1.2, stroke_opacity=0.8)

    return draw


def day_today(d):
    """The ring round today's square of the calendar."""
    d.path(rrect_path(1.5, 1.5, 45, 45, 10.5), fill="none", stroke="#ffffff", stroke_width=3)


def shop_price(d):
    d.open(transform="rotate(-35,20,20)")
    tag = "M9,13 H24 L33,20 L24,27 H9 A3,3 0 0 1 6,24 V16 A3,3 0 0 1 9,13 Z"
    d.open(transform="translate(0,1.5)")
    d.path(tag, fill=SHADOW, fill_opacity=0.35)
    d.close()
    d.path(tag, fill=d.lin([(0, UI_GOLD_TOP), (1, UI_GOLD_BOTTOM)]), stroke=UI_GOLD_RIM,
           stroke_width=1.6, stroke_linejoin="round")
    d.circle(25, 20, 2.3, fill="#7a4a00")
    d.stroke("M10,16 H22", "#ffffff", 1.3, opacity=0.5)
    d.close()
    d.stroke("M30.5,8 C34,10 35,13 34.5,16", "#c9d3ea", 1.4)


def wide_button(style):
    def draw(d):
        top, bottom, rim, light = BUTTON_STYLES[style]
        d.path(rrect_path(4, 9, 232, 60, 26), fill=SHADOW, fill_opacity=0.45)
        d.path(rrect_path(4, 4, 232, 62, 26), fill=rim)
        if style == "gold":
            d.path(rrect_path(6, 5.5, 228, 57, 24), fill=d.lin([(0, top), (1, bottom)]))
        else:
            d.path(rrect_path(6, 5.5, 228, 57, 24),
                   fill=d.lin([(0, "#355592"), (1, "#223a6c")]))
            d.path(rrect_path(6.8, 6.3, 226.4, 55.4, 23.2), fill="none", stroke=UI_BORDER,
                   stroke_width=1.5)
        d.path("M22,13.5 H218", fill="none", stroke=light, stroke_width=2.4,
               stroke_linecap="round", stroke_opacity=0.6)
        d.path(rrect_path(14, 9, 212, 20, 10), fill="#ffffff",
               fill_opacity=0.16 if style == "gold" else 0.07)

    return draw


def panel(w, h):
    def draw(d):
        r = 28
        d.path(rrect_path(4, 10, w - 8, h - 12, r), fill=SHADOW, fill_opacity=0.5)
        d.path(rrect_path(4, 4, w - 8, h - 12, r), fill="#101a35")
        d.path(rrect_path(6, 6, w - 12, h - 16, r - 2),
               fill=d.lin([(0, "#263d6c"), (0.45, "#1d305a"), (1, "#16254a")]))
        d.path(rrect_path(7, 7, w - 14, h - 18, r - 3), fill="none", stroke=UI_BORDER,
               stroke_width=2)
        d.stroke(f"M{r + 6},10 H{w - r - 6}", "#9bb6ee", 1.6, opacity=0.35)
        d.path(rrect_path(8, 8, w - 16, 60, r - 4),
               fill=d.lin([(0, "#ffffff", 0.08), (1, "#ffffff", 0)]))
        # Small gold rivets in the corners, the same as on the board frames.
        for x, y in ((22, 22), (w - 22, 22), (22, h - 30), (w - 22, h - 30)):
            d.circle(x, y + 0.6, 3.4, fill=SHADOW, fill_opacity=0.4)
            d.circle(x, y, 3.2, fill=UI_GOLD_RIM)
            d.circle(x, y, 2.4, fill=d.rad([(0, "#fff0a0"), (1, "#e89b17")], 38, 32, 70))
    return draw


def toast(d):
    d.path(rrect_path(2, 4, 356, 58, 29), fill=SHADOW, fill_opacity=0.35)
    d.path(rrect_path(2, 2, 356, 58, 29), fill=NIGHT_DEEP, fill_opacity=0.88)
    d.path(rrect_path(3, 3, 354, 56, 28), fill="none", stroke=UI_BORDER, stroke_width=1.5,
           stroke_opacity=0.8)
    d.stroke("M30,7 H330", "#ffffff", 1.2, opacity=0.1)


def fog(d):
    d.rect(0, 0, 16, 16, fill=SHADOW, fill_opacity=0.74)


def pack_card(d):
    w, h = 420, 120
    d.path(rrect_path(3, 8, w - 6, h - 10, 22), fill=SHADOW, fill_opacity=0.45)
    d.path(rrect_path(3, 3, w - 6, h - 10, 22), fill="#12204a")
    d.path(rrect_path(5, 5, w - 10, h - 14, 20),
           fill=d.lin([(0, "#2f4b86"), (1, "#1d3060")], 0, 0, 100, 100))
    d.path(rrect_path(6, 6, w - 12, h - 16, 19), fill="none", stroke=UI_BORDER, stroke_width=1.6)
    d.stroke("M26,10 H394", "#b8ccf5", 1.6, opacity=0.3)
    # A faint power line crossing the card, lit where it meets the chevron.
    d.stroke("M150,92 H300 C318,92 318,56 336,56 H356", "#3a4f80", 5, opacity=0.7)
    d.circle(150, 92, 4, fill="#3a4f80", fill_opacity=0.7)
    round_face(d, 374, 56, 22, "gold")
    d.stroke("M370,46 L380,56 L370,66", NIGHT2, 5)


def stats_row(d):
    """A pack's row on the statistics screen, with the chevron of the cards that open a pack."""
    w, h = 440, 60
    d.path(rrect_path(2, 4, w - 4, h - 5, 14), fill=SHADOW, fill_opacity=0.35)
    d.path(rrect_path(2, 2, w - 4, h - 5, 14), fill="#1a2b55", fill_opacity=0.9)
    d.path(rrect_path(3, 3, w - 6, h - 7, 13), fill="none", stroke=UI_BORDER, stroke_width=1.2,
           stroke_opacity=0.8)
    d.stroke(f"M{w - 17},{h / 2 - 7} L{w - 10},{h / 2 - 1} L{w - 17},{h / 2 + 5}", UI_GOLD_TOP,
             2.6)


def stats_track(d):
    """The empty part of a progress bar; the engine stretches it to the bar's length."""
    d.rect(0, 0, 16, 8, fill=NIGHT_DEEP)
    d.rect(0, 0, 16, 1.5, fill=SHADOW, fill_opacity=0.6)


def stats_fill(d):
    """The solved part of a progress bar, lit like a powered line."""
    d.rect(0, 0, 16, 8, fill=d.lin([(0, LIT_HOT), (0.35, LIT_CORE), (1, LIT_DEEP)]))


def chart_column(top, core, edge):
    """A column of the chart, lit across its width so that stretching its height keeps the look."""
    def draw(d):
        d.rect(0, 0, 12, 64, fill=d.lin([(0, edge), (0.3, top), (0.6, core), (1, edge)], 0, 0,
                                        100, 0))
    return draw


def chart_fewest(d):
    """The mark of the fewest turns over a column: a bright teal dash."""
    d.rect(0, 0, 16, 4, fill=TEAL)
    d.rect(0, 0, 16, 1.2, fill="#c9fffb")


def chart_axis(d):
    d.rect(0, 0, 16, 2, fill=UI_BLUE_LIGHT)


def tab(on):
    def draw(d):
        w, h = 200, 64
        if on:
            d.path(top_round_path(2, 4, w - 4, h - 4, 18), fill=UI_GOLD_RIM)
            d.path(top_round_path(4, 6, w - 8, h - 6, 16),
                   fill=d.lin([(0, UI_GOLD_TOP), (1, UI_GOLD_BOTTOM)]))
            d.stroke("M22,10 H178", "#fff6cc", 2, opacity=0.8)
        else:
            d.path(top_round_path(2, 10, w - 4, h - 10, 18), fill="#101a35")
            d.path(top_round_path(4, 12, w - 8, h - 12, 16),
                   fill=d.lin([(0, "#2a3f6c"), (1, "#1a2a50")]))
            d.path(top_round_path(4.8, 12.8, w - 9.6, h - 12.8, 15.2), fill="none",
                   stroke=UI_BORDER, stroke_width=1.4, stroke_opacity=0.8)

    return draw


# --------------------------------------------------------------------------------------------
# Board frames (two themes, one per board size)
# --------------------------------------------------------------------------------------------

FRAME_THEMES = {
    1: dict(top="#2c4679", bottom="#152341", line=LIT_EDGE, bright=LIT_CORE, bevel="#6f8fd0",
            stud_top="#fff0a0", stud_bottom="#e89b17", stud_rim="#8a5a0a", inner="#0a1226"),
    2: dict(top=DUSK_BAND_TOP, bottom=DUSK_BAND_BOTTOM, line=DUSK_ORANGE, bright=DUSK_GOLD,
            bevel="#b27ac0", stud_top="#ffd9a0", stud_bottom="#f0703a", stud_rim="#7a2e1a",
            inner="#1a0d28"),
}


def board_frame(cells, theme):
    def draw(d):
        t = FRAME_THEMES[theme]
        size, band = 430.0, 20.0
        band_fill = d.lin([(0, t["top"]), (1, t["bottom"])], 0, 0, 100, 100)
        d.path(rrect_path(0, 0, size, size, 26) + " " +
               rrect_path(band, band, size - 2 * band, size - 2 * band, 8),
               fill=band_fill, fill_rule="evenodd")
        d.path(rrect_path(1.5, 1.5, size - 3, size - 3, 24.5), fill="none", stroke=t["line"],
               stroke_width=1.6, stroke_opacity=0.7)
        d.path(rrect_path(5.5, 5.5, size - 11, size - 11, 21), fill="none", stroke=t["bevel"],
               stroke_width=1.2, stroke_opacity=0.4)
        d.path(rrect_path(band - 1, band - 1, size - 2 * band + 2, size - 2 * band + 2, 9),
               fill="none", stroke=t["inner"], stroke_width=2.5, stroke_opacity=0.7)
        d.path(rrect_path(band - 2.5, band - 2.5, size - 2 * band + 5, size - 2 * band + 5, 10),
               fill="none", stroke=t["bright"], stroke_width=1.6)
        # Ticks at the cell boundaries, so the frame reads as a grid of the board's size.
        inner = size - 2 * band
        for k in range(1, cells):
            p = band + inner * k / cells
            for x, y in ((p, band / 2), (p, size - band / 2), (band / 2, p), (size - band / 2, p)):
                d.circle(x, y, 2.3, fill=t["bright"], fill_opacity=0.85)
            for x1, y1, x2, y2 in ((p, band - 5, p, band - 2.5), (p, size - band + 2.5, p,
                                                                  size - band + 5),
                                   (band - 5, p, band - 2.5, p), (size - band + 2.5, p,
                                                                  size - band + 5, p)):
                d.line(x1, y1, x2, y2, stroke=t["bright"], stroke_width=1.4,
                       stroke_opacity=0.6)
        # Studs at the corners.
        stud = d.rad([(0, t["stud_top"]), (1, t["stud_bottom"])], 38, 32, 70)
        for x, y in ((11, 11), (size - 11, 11), (11, size - 11), (size - 11, size - 11)):
            d.circle(x, y + 0.8, 6.4, fill=SHADOW, fill_opacity=0.4)
            d.circle(x, y, 6.2, fill=t["stud_rim"])
            d.circle(x, y, 5, fill=stud)
            d.circle(x - 1.6, y - 1.8, 1.5, fill="#ffffff", fill_opacity=0.7)

    return draw


# --------------------------------------------------------------------------------------------
# Backdrops, logo and icon
# --------------------------------------------------------------------------------------------


def sparkle(d, cx, cy, r, colour, opacity):
    d.path(f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx)},{fmt(cy)} {fmt(cx + r)},{fmt(cy)} "
           f"Q{fmt(cx)},{fmt(cy)} {fmt(cx)},{fmt(cy + r)} Q{fmt(cx)},{fmt(cy)} {fmt(cx - r)},"
           f"{fmt(cy)} Q{fmt(cx)},{fmt(cy)} {fmt(cx)},{fmt(cy - r)} Z", fill=colour,
           fill_opacity=opacity)


def starfield(d, seed, count, w, h, colours, max_opacity=0.9):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(4, w - 4), rng.uniform(4, h)
        r = rng.choice((0.7, 0.9, 1.1, 1.3, 1.6))
        d.circle(x, y, r, fill=rng.choice(colours),
                 fill_opacity=round(rng.uniform(0.3, max_opacity), 2))


def theme1_bg(d):
    w, h = 500, 890
    d.rect(0, 0, w, h, fill=d.lin([(0, "#0a1228"), (0.35, NIGHT0), (0.7, NIGHT1), (1, NIGHT2)]))
    d.soft_ellipse(250, 890, 420, 300, "#2f4d85", 0.55)
    starfield(d, 11, 70, w, 560, ("#ffffff", "#fff3c4", "#cfe0ff"))
    for x, y, r in ((78, 120, 7), (402, 260, 6), (150, 400, 5), (330, 470, 4.5), (60, 560, 4)):
        d.glow(x, y, r * 2.6, colour="#cfe0ff", strength=0.35)
        sparkle(d, x, y, r, "#ffffff", 0.9)
    # Crescent moon.
    d.glow(380, 130, 90, colour="#fff1c9", strength=0.22)
    d.path("M392,92 A42,42 0 1 0 418,170 A34,34 0 1 1 392,92 Z",
           fill=d.lin([(0, "#fffbe9"), (1, "#ffe6a6")]))


def hills_path(w, base, points):
    """A smooth silhouette through (x, y) points, closed along the bottom at y = base."""
    d = f"M0,{fmt(base)} L0,{fmt(points[0][1])}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx = (x0 + x1) / 2
        d += f" C{fmt(mx)},{fmt(y0)} {fmt(mx)},{fmt(y1)} {fmt(x1)},{fmt(y1)}"
    return d + f" L{fmt(w)},{fmt(base)} Z"


def silhouette_house(d, x, ground, w, h, roof, colour, rng):
    """A dark house against the night with a few warm windows."""
    d.path(f"M{fmt(x)},{fmt(ground)} V{fmt(ground - h)} L{fmt(x + w / 2)},"
           f"{fmt(ground - h - roof)} L{fmt(x + w)},{fmt(ground - h)} V{fmt(ground)} Z",
           fill=colour)
    if rng.random() < 0.5:
        d.rect(x + w * 0.68, ground - h - roof * 0.9, 4, roof * 0.7, fill=colour)
    cols = 1 if w < 30 else 2
    rows = 1 if h < 40 else 2
    for r in range(rows):
        for c in range(cols):
            wx = x + w * (c + 1) / (cols + 1) - 2.5
            wy = ground - h + 6 + r * 12
            if rng.random() < 0.65:
                d.rect(wx - 2, wy - 2, 9, 10, rx=2, fill=LIT_GLOW, fill_opacity=0.22)
                d.rect(wx, wy, 5, 6, rx=0.8, fill=LIT_CORE)
            else:
                d.rect(wx, wy, 5, 6, rx=0.8, fill="#22325a")


def tree(d, x, ground, s, colour):
    d.rect(x - 1.2 * s, ground - 6 * s, 2.4 * s, 6 * s, fill=colour)
    d.circle(x, ground - 10 * s, 6 * s, fill=colour)
    d.circle(x - 3.5 * s, ground - 7 * s, 4.5 * s, fill=colour)
    d.circle(x + 3.5 * s, ground - 7 * s, 4.5 * s, fill=colour)


def theme1_decor(d):
    w, h = 500, 300
    rng = random.Random(7)
    d.path(hills_path(w, h, [(0, 150), (90, 118), (190, 160), (300, 112), (410, 150), (500, 120)]),
           fill=d.lin([(0, "#22365f"), (1, "#1a2a4c")]))
    d.path(hills_path(w, h, [(0, 210), (120, 180), (250, 205), (370, 172), (500, 200)]),
           fill=d.lin([(0, "#172646"), (1, "#111c36")]))
    # Poles with a lit wire strung between them, feeding the houses.
    poles = [(28, 196), (150, 186), (282, 198), (420, 178)]
    for (x0, y0), (x1, y1) in zip(poles, poles[1:]):
        sag = f"M{x0},{y0 - 30} Q{(x0 + x1) / 2},{max(y0, y1) - 14} {x1},{y1 - 30}"
        d.stroke(sag, LIT_GLOW, 5, opacity=0.14)
        d.stroke(sag, LIT_CORE, 1.4, opacity=0.9)
    for x, y in poles:
        d.line(x, y, x, y - 34, stroke="#0b1428", stroke_width=3, stroke_linecap="round")
        d.line(x - 8, y - 30, x + 8, y - 30, stroke="#0b1428", stroke_width=2.4,
               stroke_linecap="round")
        d.circle(x, y - 30, 2, fill=LIT_HOT)
    colour = "#0c1630"
    for x, s in ((18, 1.1), (178, 0.9), (290, 1.2), (470, 1.0)):
        tree(d, x, 252, s, colour)
    for x, ground, bw, bh, roof in ((40, 232, 34, 26, 16), (82, 236, 26, 42, 14),
                                    (120, 238, 40, 22, 18), (196, 240, 30, 30, 14),
                                    (234, 242, 44, 20, 20), (308, 238, 28, 46, 12),
                                    (344, 236, 36, 26, 16), (396, 232, 30, 34, 14),
                                    (434, 230, 40, 22, 18)):
        silhouette_house(d, x, ground + 20, bw, bh + 20, roof, colour, rng)
    d.path(hills_path(w, h, [(0, 262), (130, 250), (260, 262), (390, 248), (500, 258)]),
           fill=d.lin([(0, "#0c1630"), (1, "#081024")]))
    starfield(d, 5, 14, w, 90, ("#ffffff", "#cfe0ff"), 0.6)


def theme2_bg(d):
    w, h = 500, 890
    d.rect(0, 0, w, h, fill=d.lin([(0, "#1e1538"), (0.3, "#3b1f56"), (0.55, "#7a3563"),
                                   (0.78, "#d4584a"), (1, "#f7a256")]))
    starfield(d, 23, 40, w, 330, ("#ffffff", "#ffe3f0"), 0.7)
    for x, y, r in ((90, 90, 6), (380, 200, 5), (200, 280, 4)):
        sparkle(d, x, y, r, "#ffffff", 0.8)
    # Low sun with a wide warm glow.
    d.glow(250, 700, 230, colour="#ffb35c", strength=0.45)
    d.circle(250, 700, 70, fill=d.lin([(0, "#fff0b8"), (1, "#ff9a4d")]))
    # Drifting cloud streaks.
    for cx, cy, rx, ry, op in ((120, 520, 110, 9, 0.3), (360, 560, 130, 10, 0.28),
                               (200, 610, 90, 7, 0.25), (420, 640, 80, 6, 0.22),
                               (80, 660, 70, 6, 0.2)):
        d.ellipse(cx, cy, rx, ry, fill="#ffb8a0", fill_opacity=op)


def turbine(d, x, ground, height, angle, colour, blade):
    top = ground - height
    d.polygon([(x - height * 0.025, ground), (x + height * 0.025, ground), (x + height * 0.01, top),
               (x - height * 0.01, top)], fill=colour)
    length = height * 0.55
    for k in range(3):
        a = angle + k * 120
        d.open(transform=f"rotate({fmt(float(a))},{fmt(float(x))},{fmt(float(top))})")
        d.path(f"M{fmt(x)},{fmt(top - 1.6)} C{fmt(x + length * 0.4)},{fmt(top - 3.5)} "
               f"{fmt(x + length * 0.8)},{fmt(top - 1.5)} {fmt(x + length)},{fmt(top)} "
               f"C{fmt(x + length * 0.7)},{fmt(top + 1.4)} {fmt(x + length * 0.3)},"
               f"{fmt(top + 2)} {fmt(x)},{fmt(top + 1.6)} Z", fill=blade)
        d.close()
    d.circle(x, top, height * 0.03 + 1, fill=colour)


def theme2_decor(d):
    w, h = 500, 300
    d.path(hills_path(w, h, [(0, 160), (110, 130), (230, 168), (350, 122), (500, 150)]),
           fill=d.lin([(0, "#7a3a6e"), (1, "#5a2a5c")]))
    for x, ground, height, angle in ((70, 142, 70, 10), (190, 160, 58, 50), (330, 128, 84, 80),
                                     (450, 144, 66, 30)):
        turbine(d, x, ground, height, angle, "#9a5a8a", "#b57aa2")
    d.path(hills_path(w, h, [(0, 215), (140, 186), (280, 214), (400, 190), (500, 206)]),
           fill=d.lin([(0, "#4a2350"), (1, "#3a1b44")]))
    for x, ground, height, angle in ((110, 190, 110, 65), (410, 194, 96, 20)):
        turbine(d, x, ground, height, angle, "#2f1739", "#3d1f4a")
    # A farmhouse with lit windows between the turbines.
    fx, fy = 250, 232
    d.path(f"M{fx},{fy} V{fy - 26} L{fx + 22},{fy - 44} L{fx + 44},{fy - 26} V{fy} Z",
           fill="#2a1434")
    d.rect(fx + 30, fy - 48, 6, 14, fill="#2a1434")
    for wx in (fx + 7, fx + 29):
        d.rect(wx - 2, fy - 20, 12, 12, rx=2, fill=LIT_GLOW, fill_opacity=0.28)
        d.rect(wx, fy - 18, 8, 8, rx=1, fill=LIT_CORE)
    d.glow(fx + 22, fy - 14, 40, colour=DUSK_GOLD, strength=0.25)
    d.path(hills_path(w, h, [(0, 258), (120, 246), (250, 262), (380, 244), (500, 256)]),
           fill=d.lin([(0, "#2a1434"), (1, "#1a0c22")]))
    # Fireflies.
    rng = random.Random(3)
    for _ in range(12):
        x, y = rng.uniform(10, 490), rng.uniform(200, 290)
        d.circle(x, y, 3.5, fill=LIT_GLOW, fill_opacity=0.2)
        d.circle(x, y, 1.2, fill=LIT_HOT, fill_opacity=0.9)


def tiny_house(d, x, y, s, roof):
    """A little lit house of the emblem, standing on (x, y)."""
    d.open(transform=f"translate({fmt(float(x))},{fmt(float(y))}) scale({fmt(float(s))})")
    d.glow(0, -8, 17, strength=0.4)
    d.rect(-8, -11, 16, 12, rx=1.5, fill=d.lin([(0, WALL), (1, WALL_SHADE)]))
    d.polygon([(-10.5, -10), (0, -20), (10.5, -10)], fill=roof, stroke=roof, stroke_width=2,
              stroke_linejoin="round")
    d.rect(-5.5, -7.5, 4, 4, rx=0.6, fill=LIT_CORE)
    d.rect(1.5, -7.5, 4, 4, rx=0.6, fill=LIT_CORE)
    d.close()


def pole_wire(d, x0, y0, x1, y1, sag, pole=18.0, width=1.8):
    """A lit wire hung from a pole at (x0, y0) to a point (x1, y1)."""
    mid_x, low_y = (x0 + x1) / 2, max(y0, y1) + sag
    wire_d = f"M{fmt(x0)},{fmt(y0)} Q{fmt(mid_x)},{fmt(low_y)} {fmt(x1)},{fmt(y1)}"
    d.stroke(wire_d, LIT_GLOW, width * 3.5, opacity=0.2)
    d.stroke(wire_d, LIT_CORE, width)
    d.line(x0, y0, x0, y0 + pole, stroke="#0b1428", stroke_width=width * 1.7,
           stroke_linecap="round")
    d.line(x0 - width * 3, y0 + 1, x0 + width * 3, y0 + 1, stroke="#0b1428",
           stroke_width=width * 1.3, stroke_linecap="round")
    d.circle(x0, y0, width * 1.3, fill=LIT_HOT)


def big_bolt(d, cx, cy, s):
    """The emblem's glowing bolt, 2s wide and 3s tall around (cx, cy)."""
    d.glow(cx, cy, s * 3.2, strength=0.55)
    bolt = bolt_points(cx, cy, s)
    d.polygon(bolt, fill="none", stroke=LIT_GLOW, stroke_width=s * 0.7, stroke_opacity=0.2,
              stroke_linejoin="round")
    d.polygon(bolt, fill="none", stroke=LIT_EDGE, stroke_width=s * 0.3, stroke_linejoin="round")
    d.polygon(bolt, fill=d.lin([(0, "#fff8d6"), (0.45, LIT_CORE), (1, LIT_EDGE)]),
              stroke=LIT_CORE, stroke_width=s * 0.12, stroke_linejoin="round")
    d.stroke(f"M{fmt(cx + 0.12 * s)},{fmt(cy - 1.35 * s)} "
             f"L{fmt(cx - 0.62 * s)},{fmt(cy - 0.2 * s)}",
             "#ffffff", s * 0.14, opacity=0.75)


def hollow(d, path_d, rim_d):
    d.path(path_d, fill=d.lin([(0, "#2e4a82"), (1, "#132040")]))
    d.path(rim_d, fill="none", stroke="#6a8ccc", stroke_width=2.5, stroke_linecap="round",
           stroke_opacity=0.85)


def logo(d):
    d.soft_ellipse(200, 84, 196, 76, LIT_GLOW, 0.14)
    # A round sky behind the bolt holds the emblem together.
    d.circle(200, 62, 52, fill=d.lin([(0, "#34559a"), (1, "#1c2d55")]), fill_opacity=0.9)
    d.circle(200, 62, 52, fill="none", stroke="#7d9ddc", stroke_width=2, stroke_opacity=0.6)
    d.circle(200, 62, 46, fill="none", stroke=LIT_EDGE, stroke_width=1.2, stroke_opacity=0.45)
    rim = ("M12,130 C48,98 92,68 136,76 C166,82 170,118 200,119 C230,118 234,82 264,76 "
           "C308,68 352,98 388,130")
    hollow(d, rim + " C392,138 382,146 360,148 H40 C18,146 8,138 12,130 Z", rim)
    pole_wire(d, 96, 76, 176, 104, 12)
    pole_wire(d, 304, 76, 224, 104, 12)
    for x, y, sc, roof in ((176, 124, 1.05, ROOF), (224, 124, 1.0, ROOF), (200, 131, 1.3,
                                                                            ROOF_DARK)):
        tiny_house(d, x, y, sc, roof)
    big_bolt(d, 200, 56, 17)
    for x, y, r, colour in ((166, 30, 5.5, LIT_HOT), (238, 26, 6.5, LIT_HOT), (240, 72, 4,
                                                                              LIT_HOT),
                            (160, 74, 3.6, LIT_HOT), (40, 60, 4.5, "#cfe0ff"),
                            (362, 48, 5.5, "#cfe0ff"), (92, 24, 3.2, "#cfe0ff"),
                            (322, 126, 3.4, "#cfe0ff"), (20, 100, 3, "#cfe0ff"),
                            (382, 92, 3, "#cfe0ff"), (300, 20, 3, "#cfe0ff")):
        sparkle(d, x, y, r, colour, 0.9)


def app_icon(d):
    d.path(rrect_path(4, 4, 248, 248, 56), fill=d.lin([(0, "#1d2f58"), (0.6, NIGHT0),
                                                      (1, "#0a1228")]))
    starfield(d, 2, 18, 256, 120, ("#ffffff", "#fff3c4", "#cfe0ff"), 0.8)
    d.glow(128, 110, 120, strength=0.22)
    rim = ("M4,150 C24,134 42,126 64,128 C94,131 100,172 128,172 C156,172 162,131 192,128 "
           "C214,126 232,134 252,150")
    hollow(d, rim + " V196 A56,56 0 0 1 196,252 H60 A56,56 0 0 1 4,196 Z", rim)
    pole_wire(d, 52, 120, 110, 156, 10, pole=20, width=2.2)
    pole_wire(d, 204, 120, 146, 156, 10, pole=20, width=2.2)
    for x, y, sc, roof in ((104, 178, 1.2, ROOF), (152, 178, 1.15, ROOF), (128, 186, 1.45,
                                                                            ROOF_DARK)):
        tiny_house(d, x, y, sc, roof)
    big_bolt(d, 128, 82, 22)
    for x, y, r in ((74, 56, 6), (186, 44, 7.5), (194, 98, 4.5), (64, 100, 4)):
        sparkle(d, x, y, r, LIT_HOT, 0.95)
    d.path(rrect_path(5.5, 5.5, 245, 245, 54.5), fill="none", stroke=LIT_EDGE, stroke_width=3,
           stroke_opacity=0.85)
    d.path(rrect_path(10, 10, 236, 236, 50), fill="none", stroke="#ffffff", stroke_width=1.2,
           stroke_opacity=0.12)


# The focus ring's layers: a dark rim so it reads on the bright buttons, a gold line with a hot
# centre so it reads on the night sky; (colour, width, opacity) across a 32-unit piece.
FOCUS_LAYERS = ((SHADOW, 14, 0.6), (LIT_GLOW, 11, 0.35), (LIT_CORE, 7, None),
                (LIT_HOT, 2.2, None))


def focus_corner(d):
    """The focus ring's top-left corner in a 32 x 32 box, its line 8 units in from the outer
    sides. Butt ends, so it meets the edges without a seam."""
    for colour, width, opacity in FOCUS_LAYERS:
        d.stroke("M8,32 A24,24 0 0 1 32,8", colour, width, opacity=opacity, cap="butt")


def focus_edge(vertical):
    """The focus ring's top edge (or its left one), 8 units in from the outer side like the
    corner's line. Drawn stretched along its length, so its layers are filled bands rather than
    strokes, whose width the rasteriser would scale with the length; the left edge is a drawing
    of its own because turned pictures can land a pixel off the corners."""

    def draw(d):
        for colour, width, opacity in FOCUS_LAYERS:
            fill_opacity = None if opacity is None else float(opacity)
            if vertical:
                d.rect(8 - width / 2, 0, width, 32, fill=colour, fill_opacity=fill_opacity)
            else:
                d.rect(0, 8 - width / 2, 32, width, fill=colour, fill_opacity=fill_opacity)

    return draw


# --------------------------------------------------------------------------------------------
# Looks for every eye: the colour-blind palette and the high-contrast theme
# --------------------------------------------------------------------------------------------

# In both looks a lit piece is a solid, bright line with a bright core line, and a dark one a
# hollow tube, dim, with a dashed thread inside: the two differ in brightness and in shape, never
# in hue alone. The colour-blind palette pairs a pale yellow with a dim slate, which stay far
# apart in brightness for every kind of colour blindness; the high-contrast look draws white and
# one yellow on near black.
EYE_LOOKS = {
    "cb": dict(lit_edge="#ffe066", lit_core="#fff3b0", lit_line="#ffffff", dark_rim="#5c6784",
               dark_hollow="#0f1729", mark_ink="#2a1f00"),
    "hc": dict(lit_edge="#ffffff", lit_core="#ffffff", lit_line="#ffd500", dark_rim="#b0b0b0",
               dark_hollow="#0a0a0a", mark_ink="#0a0a0a"),
}
HC_BG = "#0a0a0a"
HC_WHITE = "#ffffff"
HC_ACCENT = "#ffd500"
# The width of the high-contrast outlines in a 64-unit picture.
HC_OUTLINE = 5.0


def eye_wire(d, path_d, lit, look):
    """A line of an eye look: solid with a core line when lit, a dashed hollow tube when dark."""
    p = EYE_LOOKS[look]
    if lit:
        d.stroke(path_d, p["lit_edge"], LINE_W, cap="butt")
        d.stroke(path_d, p["lit_core"], CORE_W, cap="butt")
        d.stroke(path_d, p["lit_line"], 3.2, cap="butt")
    else:
        d.stroke(path_d, p["dark_rim"], LINE_W, cap="butt")
        d.stroke(path_d, p["dark_hollow"], LINE_W - 5, cap="butt")
        d.path(path_d, fill="none", stroke=p["dark_rim"], stroke_width=1.6,
               stroke_linecap="butt", stroke_dasharray="3 4")


def eye_hub(d, lit, look):
    p = EYE_LOOKS[look]
    if lit:
        d.circle(32, 32, 9.5, fill=p["lit_edge"])
        d.circle(32, 32, 6.5, fill=p["lit_core"])
        d.circle(32, 32, 3.2, fill=p["lit_line"])
    else:
        d.circle(32, 32, 9, fill=p["dark_rim"])
        d.circle(32, 32, 6, fill=p["dark_hollow"])


def eye_piece(kind, lit, look):
    def draw(d):
        for legs in PIECE_LEGS[kind]:
            eye_wire(d, legs_path(legs), lit, look)
        eye_hub(d, lit, look)

    return draw


def eye_halfline(lit, look):
    """A port of a house or station in an eye look: its socket solid when lit, hollow when dark."""
    def draw(d):
        p = EYE_LOOKS[look]
        eye_wire(d, "M32,32 H64", lit, look)
        x = SOCKET_X - 3
        d.rect(x - 1, 22, 8, 20, rx=2.6, fill=p["lit_edge"] if lit else p["dark_rim"])
        d.rect(x + 1, 24, 4, 16, rx=1.5, fill=p["lit_line"] if lit else p["dark_hollow"])

    return draw


def eye_cross_channel(lit, look):
    def draw(d):
        eye_wire(d, CROSS_PATH, lit, look)

    return draw


def hc_cross_el(d):
    d.circle(32, 32, 19, fill=HC_BG, stroke=HC_WHITE, stroke_width=2.5)
    d.circle(32, 32, 4.2, fill=HC_WHITE)


def power_mark(d, cx, cy, r, lit, look):
    """The mark on a house: a solid badge with a bolt when it has power, a dashed empty ring when
    it has none, so a lit house differs from a dark one in shape as well as in its windows."""
    p = EYE_LOOKS[look]
    if lit:
        d.circle(cx, cy, r + 1.5, fill=p["mark_ink"])
        d.circle(cx, cy, r, fill=p["lit_edge"])
        d.polygon(bolt_points(cx, cy + 0.3, r * 0.42), fill=p["mark_ink"], stroke=p["mark_ink"],
                  stroke_width=1, stroke_linejoin="round")
    else:
        d.circle(cx, cy, r + 1.5, fill=p["dark_hollow"])
        d.circle(cx, cy, r - 1, fill="none", stroke=p["dark_rim"], stroke_width=2.6,
                 stroke_dasharray="3.5 2.5")


def marked(drawer, lit, look, cx, cy, r):
    """A house picture with its power mark in the top left corner."""
    def draw(d):
        drawer(d)
        power_mark(d, cx, cy, r, lit, look)

    return draw


# High-contrast screens: near-black faces, thick white outlines, the gold buttons outlined in the
# one accent colour, and pictograms in white.

def hc_bg(d):
    d.rect(0, 0, 500, 890, fill=HC_BG)


def hc_decor(d):
    w, h = 500, 300
    d.path(hills_path(w, h, [(0, 262), (130, 250), (260, 262), (390, 248), (500, 258)]),
           fill=HC_BG, stroke=HC_WHITE, stroke_width=3)


def hc_round_face(d, cx, cy, r, rim):
    d.circle(cx, cy, r - HC_OUTLINE / 2, fill=HC_BG, stroke=rim, stroke_width=HC_OUTLINE)


def hc_icon_button(kind, rim=HC_WHITE):
    def draw(d):
        hc_round_face(d, 40, 39, 36, rim)
        d.open(transform="translate(0,-1)")
        draw_pictogram(d, kind, HC_WHITE, HC_BG)
        d.close()

    return draw


def hc_audio_icon(kind, on):
    def draw(d):
        d.open(transform="scale(0.8)")
        hc_round_face(d, 40, 39, 36, HC_WHITE)
        audio_glyph(d, kind, on, HC_WHITE, HC_ACCENT, HC_BG)
        d.close()

    return draw


def hc_wide_button(rim):
    def draw(d):
        d.path(rrect_path(4 + HC_OUTLINE / 2, 4 + HC_OUTLINE / 2, 232 - HC_OUTLINE,
                          62 - HC_OUTLINE, 26), fill=HC_BG, stroke=rim, stroke_width=HC_OUTLINE)

    return draw


def hc_panel(w, h):
    def draw(d):
        d.path(rrect_path(6, 6, w - 12, h - 16, 26), fill=HC_BG, stroke=HC_WHITE, stroke_width=6)

    return draw


def hc_logo(d):
    """The emblem in high contrast: the round sky, the hills and the houses as white outlines on
    near black, the bolt, the wires and the windows in the accent."""
    d.circle(200, 62, 50, fill=HC_BG, stroke=HC_WHITE, stroke_width=HC_OUTLINE)
    rim = ("M12,130 C48,98 92,68 136,76 C166,82 170,118 200,119 C230,118 234,82 264,76 "
           "C308,68 352,98 388,130")
    d.path(rim + " C392,138 382,146 360,148 H40 C18,146 8,138 12,130 Z", fill=HC_BG,
           stroke=HC_WHITE, stroke_width=4, stroke_linejoin="round")
    for x0, x1 in ((96, 176), (304, 224)):
        d.stroke(f"M{x0},76 Q{(x0 + x1) / 2},116 {x1},104", HC_ACCENT, 3.5)
        d.line(x0, 76, x0, 96, stroke=HC_WHITE, stroke_width=4, stroke_linecap="round")
    for x, y, sc in ((176, 124, 1.05), (224, 124, 1.0), (200, 131, 1.3)):
        d.open(transform=f"translate({fmt(float(x))},{fmt(float(y))}) scale({fmt(float(sc))})")
        d.path("M-8,1 V-10 L0,-18 L8,-10 V1 Z", fill=HC_BG, stroke=HC_WHITE, stroke_width=2.4,
               stroke_linejoin="round")
        d.rect(-2.5, -7.5, 5, 5, fill=HC_ACCENT)
        d.close()
    d.polygon(bolt_points(200, 56, 17), fill=HC_ACCENT, stroke=HC_WHITE, stroke_width=2.5,
              stroke_linejoin="round")


def hc_fog(d):
    # The dimming sheet without the night's blue, so the bars and the sheet stay one black.
    d.rect(0, 0, 16, 16, fill="#000000", fill_opacity=0.8)


def hc_toast(d):
    d.path(rrect_path(3, 3, 354, 56, 28), fill=HC_BG, stroke=HC_WHITE, stroke_width=3)


def hc_pack_card(d):
    w, h = 420, 120
    d.path(rrect_path(5, 5, w - 10, h - 14, 20), fill=HC_BG, stroke=HC_WHITE, stroke_width=5)
    hc_round_face(d, 374, 56, 22, HC_ACCENT)
    d.stroke("M370,46 L380,56 L370,66", HC_ACCENT, 5)


def hc_tab(on):
    def draw(d):
        w, h = 200, 64
        if on:
            d.path(top_round_path(4, 6, w - 8, h - 6, 16), fill=HC_BG, stroke=HC_ACCENT,
                   stroke_width=5)
        else:
            d.path(top_round_path(4, 12, w - 8, h - 12, 16), fill=HC_BG, stroke=HC_WHITE,
                   stroke_width=3)

    return draw


def hc_level_tile(current):
    def draw(d):
        d.path(rrect_path(7, 7, 58, 58, 12), fill=HC_BG,
               stroke=HC_ACCENT if current else HC_WHITE, stroke_width=6 if current else 4)

    return draw


def hc_score_holder(d):
    d.path(rrect_path(2, 2, 68, 24, 12), fill=HC_BG, stroke=HC_WHITE, stroke_width=2)


def hc_board_frame(cells):
    def draw(d):
        size, band = 430.0, 20.0
        d.path(rrect_path(0, 0, size, size, 26) + " " +
               rrect_path(band, band, size - 2 * band, size - 2 * band, 8),
               fill=HC_BG, fill_rule="evenodd")
        d.path(rrect_path(2, 2, size - 4, size - 4, 24), fill="none", stroke=HC_WHITE,
               stroke_width=4)
        d.path(rrect_path(band - 3, band - 3, size - 2 * band + 6, size - 2 * band + 6, 10),
               fill="none", stroke=HC_WHITE, stroke_width=4)
        inner = size - 2 * band
        for k in range(1, cells):
            p = band + inner * k / cells
            for x, y in ((p, band / 2), (p, size - band / 2), (band / 2, p), (size - band / 2, p)):
                d.circle(x, y, 2.6, fill=HC_WHITE)

    return draw


def eye_sprites():
    """The board pictures of both eye looks (named with "_cb" or "_hc" before any density mark)
    and the high-contrast screens' pictures."""
    for look in ("cb", "hc"):
        for kind in ("line", "angle", "triple"):
            yield "board", f"5x5_{kind}_{look}", 64, 64, TWINS, eye_piece(kind, False, look)
            yield "board", f"5x5_{kind}_light_{look}", 64, 64, TWINS, eye_piece(kind, True, look)
        # As with the plain house, "_light" is the unpowered look.
        yield ("board", f"5x5_building_{look}", 80, 80, TWINS,
               marked(standard_house(True), True, look, 16, 18, 12))
        yield ("board", f"5x5_building_light_{look}", 80, 80, TWINS,
               marked(standard_house(False), False, look, 16, 18, 12))
        yield "board", f"halfline_{look}", 64, 64, (("", 1),), eye_halfline(False, look)
        yield "board", f"halfline1_{look}", 64, 64, (("", 0.5),), eye_halfline(False, look)
        yield "board", f"halflinel_{look}", 64, 64, (("", 1),), eye_halfline(True, look)
        yield "board", f"halflinel1_{look}", 64, 64, (("", 0.5),), eye_halfline(True, look)
        yield "board", f"cross_on_{look}", 64, 64, (("", 1),), eye_cross_channel(True, look)
        yield "board", f"cross_off_{look}", 64, 64, (("", 1),), eye_cross_channel(False, look)
        for n in range(8):
            yield ("houses", f"h{n + 1}_{look}", 72, 72, (("", 1),),
                   marked(house_look(n, False), False, look, 14, 15, 11))
            yield ("houses", f"h{n + 1}_on_{look}", 72, 72, (("", 1),),
                   marked(house_look(n, True), True, look, 14, 15, 11))
    # The colour-blind palette keeps the disc under a cross as it is.
    yield "board", "cross_el_cb", 64, 64, (("", 1),), cross_el
    yield "board", "cross_el_hc", 64, 64, (("", 1),), hc_cross_el

    one = (("", 1),)
    yield "decor", "theme1_bg_hc", 500, 890, one, hc_bg
    yield "decor", "theme1_decor_hc", 500, 300, one, hc_decor
    yield "ui", "panel_hc", 400, 300, one, hc_panel(400, 300)
    yield "ui", "panel_tall_hc", 420, 600, one, hc_panel(420, 600)
    yield "ui", "toast_hc", 360, 64, one, hc_toast
    yield "decor", "logo_hc", 400, 160, one, hc_logo
    yield "ui", "fog_hc", 16, 16, one, hc_fog
    yield "ui", "score_holder_hc", 72, 28, one, hc_score_holder
    yield "ui", "pack_card_hc", 420, 120, one, hc_pack_card
    yield "ui", "tab_on_hc", 200, 64, one, hc_tab(True)
    yield "ui", "tab_off_hc", 200, 64, one, hc_tab(False)
    yield "ui", "btn_wide_hc", 240, 72, one, hc_wide_button(HC_ACCENT)
    yield "ui", "btn_wide_alt_hc", 240, 72, one, hc_wide_button(HC_WHITE)
    yield "ui", "lvl_coal_power_hc", 72, 72, TWINS, hc_level_tile(False)
    yield "ui", "lvl_coal_power_current_hc", 72, 72, TWINS, hc_level_tile(True)
    for kind in ("sound", "music"):
        for on in (True, False):
            yield "ui", f"{kind}_{'on' if on else 'off'}_hc", 64, 64, one, hc_audio_icon(kind, on)
    yield "ui", "btn_play_hc", 80, 80, (("", 2),), hc_icon_button("play", HC_ACCENT)
    for name, kind in (("btn_back", "back"), ("btn_next", "next"), ("btn_shop", "shop"),
                       ("btn_settings", "settings"), ("btn_leaderboard", "leaderboard"),
                       ("btn_achievements", "achievements"), ("btn_help", "help"),
                       ("btn_reshuffle", "reshuffle"), ("btn_clockwise", "counterclockwise"),
                       ("btn_share", "share"), ("btn_undo", "undo"), ("btn_stats", "stats")):
        yield "ui", f"{name}_hc", 80, 80, one, hc_icon_button(kind)
    yield "ui", "btn_close_hc", 80, 80, (("", 0.7),), hc_icon_button("close", HC_ACCENT)
    yield "ui", "arrow_left_hc", 80, 80, (("", 0.8),), hc_icon_button("left")
    yield "ui", "arrow_right_hc", 80, 80, (("", 0.8),), hc_icon_button("right")
    for cells in (4, 5, 7, 9):
        yield "frames", f"frame{cells}_hc", 430, 430, one, hc_board_frame(cells)


# --------------------------------------------------------------------------------------------
# The sprite table
# --------------------------------------------------------------------------------------------

TWINS = (("@1x", 1), ("@2x", 2))


def sprites():
    """Yields (atlas, name, view width, view height, [(file suffix, scale)], drawer)."""
    for kind in ("line", "angle", "triple"):
        yield "board", f"5x5_{kind}", 64, 64, TWINS, piece(kind, "dark")
        yield "board", f"5x5_{kind}_light", 64, 64, TWINS, piece(kind, "lit")
    yield "board", "5x5_powerplant", 80, 80, TWINS, powerplant
    # The standard house's names run the other way round: "_light" is the unpowered look.
    yield "board", "5x5_building", 80, 80, TWINS, standard_house(True)
    yield "board", "5x5_building_light", 80, 80, TWINS, standard_house(False)
    yield "board", "halfline", 64, 64, (("", 1),), halfline("dark")
    yield "board", "halfline1", 64, 64, (("", 0.5),), halfline("dark")
    yield "board", "halflinel", 64, 64, (("", 1),), halfline("lit")
    yield "board", "halflinel1", 64, 64, (("", 0.5),), halfline("lit")
    yield "board", "cross_on", 64, 64, (("", 1),), cross_channel("lit")
    yield "board", "cross_off", 64, 64, (("", 1),), cross_channel("dark")
    yield "board", "cross_el", 64, 64, (("", 1),), cross_el
    yield "board", "s_connection", 64, 64, (("", 1),), piece("line", "init")
    yield "board", "a_connection", 64, 64, (("", 1),), piece("angle", "init")
    yield "board", "t_connection", 64, 64, (("", 1),), piece("triple", "init")
    yield "board", "hint_frame", 72, 72, (("", 1),), hint_frame
    yield "board", "cursor_frame", 72, 72, (("", 1),), cursor_frame
    yield "board", "empty_mark", 64, 64, (("", 1),), empty_mark
    yield "board", "lock_mark", 64, 64, (("", 1),), lock_mark
    yield "board", "hint_open", 64, 64, (("", 1),), hint_open
    yield "board", "hint_shut", 64, 64, (("", 1),), hint_shut
    yield "board", "hint_named", 72, 72, (("", 1),), hint_named

    for n in range(8):
        yield "houses", f"h{n + 1}", 72, 72, (("", 1),), house_look(n, False)
        yield "houses", f"h{n + 1}_on", 72, 72, (("", 1),), house_look(n, True)

    one = (("", 1),)
    yield "ui", "lvl_coal_power", 72, 72, TWINS, level_tile(False)
    yield "ui", "lvl_coal_power_current", 72, 72, TWINS, level_tile(True)
    yield "ui", "lock", 32, 32, one, lock_icon
    yield "ui", "score_holder", 72, 28, one, score_holder
    yield "ui", "coin", 40, 40, one, coin
    yield "ui", "star", 40, 40, one, star
    yield "ui", "par_mark", 24, 24, one, par_mark
    yield "ui", "sound_on", 64, 64, one, audio_icon("sound", True)
    yield "ui", "sound_off", 64, 64, one, audio_icon("sound", False)
    yield "ui", "music_on", 64, 64, one, audio_icon("music", True)
    yield "ui", "music_off", 64, 64, one, audio_icon("music", False)
    # The open tab is the pressed one: "btn_down" is the lit switch, "btn_up" the dark one.
    yield "ui", "btn_down", 64, 64, one, toggle(True)
    yield "ui", "btn_up", 64, 64, one, toggle(False)
    yield "ui", "shop_lock", 40, 40, one, shop_lock
    yield "ui", "shop_check", 40, 40, one, shop_check
    yield "ui", "shop_price", 40, 40, one, shop_price
    yield "ui", "day_cell", 48, 48, one, day_cell(False)
    yield "ui", "day_cell_solved", 48, 48, one, day_cell(True)
    yield "ui", "day_today", 48, 48, one, day_today
    yield "ui", "btn_play", 80, 80, (("", 2),), icon_button("play", "gold")
    for name, kind in (("btn_back", "back"), ("btn_next", "next"), ("btn_shop", "shop"),
                       ("btn_settings", "settings"), ("btn_leaderboard", "leaderboard"),
                       ("btn_achievements", "achievements"), ("btn_help", "help"),
                       ("btn_reshuffle", "reshuffle"), ("btn_clockwise", "counterclockwise"),
                       ("btn_share", "share"), ("btn_undo", "undo"), ("btn_stats", "stats")):
        yield "ui", name, 80, 80, one, icon_button(kind)
    yield "ui", "btn_close", 80, 80, (("", 0.7),), icon_button("close", "coral")
    yield "ui", "arrow_left", 80, 80, (("", 0.8),), icon_button("left")
    yield "ui", "arrow_right", 80, 80, (("", 0.8),), icon_button("right")
    yield "ui", "btn_wide", 240, 72, one, wide_button("gold")
    yield "ui", "btn_wide_alt", 240, 72, one, wide_button("blue")
    yield "ui", "panel", 400, 300, one, panel(400, 300)
    yield "ui", "panel_tall", 420, 600, one, panel(420, 600)
    yield "ui", "toast", 360, 64, one, toast
    # The focus ring's top-left corner and its top and left edges; the engine mirrors and
    # stretches them.
    yield "ui", "focus_corner", 32, 32, one, focus_corner
    yield "ui", "focus_edge", 32, 32, one, focus_edge(False)
    yield "ui", "focus_side", 32, 32, one, focus_edge(True)
    yield "ui", "fog", 16, 16, one, fog
    yield "ui", "pack_card", 420, 120, one, pack_card
    yield "ui", "tab_on", 200, 64, one, tab(True)
    yield "ui", "tab_off", 200, 64, one, tab(False)
    yield "ui", "stats_row", 440, 60, one, stats_row
    yield "ui", "stats_track", 16, 8, one, stats_track
    yield "ui", "stats_fill", 16, 8, one, stats_fill
    yield "ui", "chart_turns", 12, 64, one, chart_column(UI_BLUE_LIGHT, UI_BLUE_TOP, UI_BLUE_BOTTOM)
    yield "ui", "chart_par", 12, 64, one, chart_column(LIT_HOT, LIT_CORE, LIT_DEEP)
    yield "ui", "chart_fewest", 16, 4, one, chart_fewest
    yield "ui", "chart_axis", 16, 2, one, chart_axis

    for cells in (4, 5, 7, 9):
        yield "frames", f"frame{cells}", 430, 430, one, board_frame(cells, 1)
        yield "frames", f"frame{cells}_t2", 430, 430, one, board_frame(cells, 2)

    yield "decor", "theme1_bg", 500, 890, one, theme1_bg
    yield "decor", "theme1_decor", 500, 300, one, theme1_decor
    yield "decor", "theme2_bg", 500, 890, one, theme2_bg
    yield "decor", "theme2_decor", 500, 300, one, theme2_decor
    yield "decor", "logo", 400, 160, one, logo
    yield "decor", "app_icon", 256, 256, one, app_icon
    yield from eye_sprites()


def main(argv):
    default = Path(__file__).resolve().parents[2] / "assets" / "art"
    root = Path(argv[1]) if len(argv) > 1 else default
    written = 0
    for atlas, name, vw, vh, variants, drawer in sprites():
        doc = Svg(vw, vh)
        drawer(doc)
        folder = root / atlas
        folder.mkdir(parents=True, exist_ok=True)
        for suffix, scale in variants:
            width, height = round(vw * scale), round(vh * scale)
            (folder / f"{name}{suffix}.svg").write_text(doc.text(width, height), encoding="utf-8")
            written += 1
    print(f"wrote {written} sprites under {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
