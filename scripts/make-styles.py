#!/usr/bin/env python3
"""Writes the style files of assets/Styles from the palette table below.

Each style is a Qt style sheet that the program applies to the whole application. The outline
tree (TreeView1) is coloured like every other list: its background, text and selection come from
the palette, so a dark style has a dark tree. Item texts are drawn in the font colour chosen in the
options wherever it reads on the row, and in the style's text colour where it would not.

Run from anywhere: python3 scripts/make-styles.py
"""
from pathlib import Path

# name: (look, window, base, text, button, highlight, border, bars)
#   window  background of windows and panels     base     background of fields and lists
#   text    text colour                           button   background of buttons and tabs
#   highlight  selection and chosen tab           border   frames
#   bars    tool bar and status bar of the main window
PALETTES = {
    "Air.Style":              ("light", "#f3f7fb", "#ffffff", "#1f2933", "#e4edf6", "#3d8fd8", "#b8c9da", "#dbe8f4"),
    "Amakrits.Style":         ("dark",  "#2b2233", "#382c42", "#ece4f3", "#4a3a57", "#b06ad8", "#5f4b70", "#221a29"),
    "AquaGraphite.style":     ("dark",  "#2e3338", "#3a4047", "#e6edf3", "#48505a", "#2fb3c6", "#59626d", "#262a2e"),
    "Blend.Style":            ("dark",  "#33404d", "#3e4d5c", "#eef3f7", "#4c5e70", "#5fa8d3", "#61768b", "#2a3540"),
    "Dark.style":             ("dark",  "#202124", "#2b2c30", "#e8eaed", "#3a3b40", "#5e97f6", "#4a4c52", "#18191b"),
    "Platform.iOS.style":     ("light", "#f2f2f7", "#ffffff", "#1c1c1e", "#e5e5ea", "#0a84ff", "#c6c6cc", "#f9f9fb"),
    "Platform.Mac.style":     ("light", "#ececec", "#ffffff", "#222222", "#f6f6f6", "#2f7cf6", "#bdbdbd", "#e2e2e2"),
    "Platform.Win.style":     ("light", "#f0f0f0", "#ffffff", "#000000", "#e1e1e1", "#0078d7", "#adadad", "#f0f0f0"),
    "GoldenGraphite.style":   ("dark",  "#2f2d2a", "#3b3834", "#f1ebe0", "#4a4640", "#d4a52c", "#5d5850", "#262421"),
    "iOS.Style":              ("light", "#efeff4", "#ffffff", "#111111", "#ffffff", "#007aff", "#c8c7cc", "#f7f7f7"),
    "iOSNative.Style":        ("light", "#f7f7f7", "#ffffff", "#000000", "#eeeeef", "#34aadc", "#d1d1d6", "#ffffff"),
    "Light.Style":            ("light", "#fafafa", "#ffffff", "#202020", "#eeeeee", "#4a90e2", "#cfcfcf", "#f0f0f0"),
    "Mac.Style":              ("light", "#e8e8e8", "#ffffff", "#1a1a1a", "#f4f4f4", "#3b99fc", "#b5b5b5", "#d9d9d9"),
    "MacBlue.Style":          ("light", "#e3ebf5", "#ffffff", "#13243a", "#cddcf0", "#2a6fd6", "#9fb6d6", "#c4d6ee"),
    "MacGraphite.Style":      ("dark",  "#3a3c3f", "#46484c", "#eceeef", "#55585c", "#8e9aa6", "#65686d", "#303235"),
    "RubyGraphite.style":     ("dark",  "#2f2a2b", "#3b3435", "#f2e6e7", "#4b4142", "#d0394f", "#5e5253", "#262223"),
    "Windows7.Style":         ("light", "#e9eff7", "#ffffff", "#1e1e1e", "#eef3fa", "#3399ff", "#a0b4cf", "#d3e1f2"),
    "CoralCrystal.Style":     ("light", "#fff1ec", "#fffaf8", "#3a1f18", "#ffd9cc", "#f26b4f", "#eab3a3", "#ffe1d6"),
    "CoralDark.Style":        ("dark",  "#2e2220", "#3a2b28", "#fbe9e4", "#4d3833", "#ff7f61", "#674a44", "#241a18"),
    "EmeraldCrystal.Style":   ("light", "#ecf8f1", "#fafffc", "#12301f", "#cdeedb", "#1fa463", "#9fd4b6", "#d6f1e1"),
    "EmeraldDark.Style":      ("dark",  "#1c2b24", "#24362d", "#e3f4ea", "#2f473b", "#2ecc71", "#3f5d4d", "#15211b"),
    "Diamond.Style":          ("light", "#f4f8fc", "#ffffff", "#1d2a36", "#e6eef6", "#6aa7d9", "#c3d3e2", "#e9f1f8"),
    "Jet.Style":              ("dark",  "#111111", "#1b1b1b", "#f0f0f0", "#2a2a2a", "#e0a100", "#3a3a3a", "#000000"),
    "Radiant.Style":          ("dark",  "#2a2520", "#352e27", "#fff1dd", "#473c31", "#ff9f1c", "#5c4d3e", "#201b17"),
    "Sterling.Style":         ("light", "#e6e8eb", "#f8f9fa", "#1f2326", "#d7dbdf", "#6c7a89", "#aeb5bd", "#cfd4d9"),
    "Vapor.Style":            ("light", "#f4f1fa", "#fdfcff", "#2a2338", "#e6dff4", "#8c6bd1", "#c9bde3", "#ebe4f7"),
    "Transparent.Style":      ("light", "#fbfcfd", "#ffffff", "#333333", "#f7f8fa", "#9db4c8", "#e3e7eb", "#fbfcfd"),
    "Blue.Style":             ("light", "#dce9f8", "#f5f9ff", "#0d2240", "#b9d3f2", "#1f5fbf", "#8db0dc", "#a9c8ef"),
    "Gray.Style":             ("light", "#d9d9d9", "#f2f2f2", "#1a1a1a", "#c4c4c4", "#6b6b6b", "#9c9c9c", "#c8c8c8"),
    "Green.Style":            ("light", "#dcefd9", "#f6fcf4", "#14300f", "#bfe0b8", "#3c8d2f", "#93c389", "#b5dcab"),
    "Purple.Style":           ("light", "#ebe0f5", "#fcf8ff", "#2b1440", "#d7c1ec", "#7b3fb5", "#b497d2", "#d2b9ea"),
    "Modern.Style":           ("light", "#f5f6f8", "#ffffff", "#22252a", "#ffffff", "#00a3a3", "#d5d9de", "#2e3440"),
    "Calypso.Style":          ("light", "#e0f4f4", "#f7fdfd", "#0f3333", "#bfe6e6", "#0e9aa7", "#8ccaca", "#a8dddd"),
    "PuertoRico.Style":       ("light", "#fdf5e1", "#fffdf6", "#33260b", "#f9e3a8", "#1b9c85", "#e0c77f", "#f6d77e"),
    "Stellar.Style":          ("dark",  "#141a2e", "#1c2440", "#e6ebff", "#28325a", "#7aa2ff", "#364273", "#0e1322"),
    "WedgeWoodLight.Style":   ("light", "#e4ecf2", "#f8fbfd", "#1b2e3c", "#cddbe6", "#5a86a8", "#a7bccd", "#c5d6e3"),
}

TEMPLATE = """/* {name} - a {look} look. Generated by scripts/make-styles.py; edit the palette there. */

QWidget {{
    background-color: {window};
    color: {text};
    selection-background-color: {highlight};
    selection-color: {highlight_text};
}}
QLabel, QCheckBox, QRadioButton, QSizeGrip {{
    background-color: transparent;
}}
QWidget:disabled {{
    color: {disabled};
}}
QToolTip {{
    background-color: {base};
    color: {text};
    border: 1px solid {border};
    padding: 2px;
}}

/* Fields and lists */
QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox, QListView, QTreeView, QTableView {{
    background-color: {base};
    color: {text};
    border: 1px solid {border};
    border-radius: 3px;
}}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus {{
    border: 1px solid {highlight};
}}
QAbstractItemView {{
    alternate-background-color: {alt_base};
}}
QComboBox QAbstractItemView {{
    background-color: {base};
    color: {text};
    border: 1px solid {border};
    selection-background-color: {highlight};
    selection-color: {highlight_text};
}}
QHeaderView::section {{
    background-color: {button};
    color: {text};
    border: 1px solid {border};
    padding: 2px 4px;
}}

/* Buttons */
QPushButton, QToolButton {{
    background-color: {button};
    color: {text};
    border: 1px solid {border};
    border-radius: 3px;
    padding: 2px 8px;
}}
QToolButton {{
    padding: 1px;
}}
QPushButton:hover, QToolButton:hover {{
    background-color: {button_hover};
    border: 1px solid {highlight};
}}
QPushButton:pressed, QToolButton:pressed {{
    background-color: {highlight};
    color: {highlight_text};
}}

/* Check boxes and radio buttons */
QCheckBox::indicator, QRadioButton::indicator {{
    width: 12px;
    height: 12px;
    border: 1px solid {indicator_border};
    background-color: {base};
}}
QCheckBox::indicator {{
    border-radius: 2px;
}}
QRadioButton::indicator {{
    border-radius: 7px;
}}
QCheckBox::indicator:checked {{
    background-color: {highlight};
    border: 1px solid {highlight};
}}
QRadioButton::indicator:checked {{
    background-color: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5,
                                      stop: 0 {highlight}, stop: 0.5 {highlight}, stop: 0.6 {base}, stop: 1 {base});
}}

/* Spin box buttons */
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {{
    subcontrol-origin: border;
    width: 16px;
    background-color: {button};
    border-left: 1px solid {border};
}}
QAbstractSpinBox::up-button {{
    subcontrol-position: top right;
    border-top-right-radius: 3px;
}}
QAbstractSpinBox::down-button {{
    subcontrol-position: bottom right;
    border-bottom-right-radius: 3px;
}}
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover {{
    background-color: {button_hover};
}}
QAbstractSpinBox::up-arrow {{
    image: url(:/arrows/up-{arrows}.png);
    width: 9px;
    height: 5px;
}}
QAbstractSpinBox::down-arrow {{
    image: url(:/arrows/down-{arrows}.png);
    width: 9px;
    height: 5px;
}}

/* Tabs and frames */
QTabWidget::pane {{
    border: 1px solid {border};
    background-color: {window};
}}
QTabBar::tab {{
    background-color: {button};
    color: {text};
    border: 1px solid {border};
    padding: 4px 10px;
}}
QTabBar::tab:selected {{
    background-color: {highlight};
    color: {highlight_text};
}}
QTabBar::tab:hover:!selected {{
    background-color: {button_hover};
}}
QGroupBox {{
    border: 1px solid {border};
    border-radius: 4px;
    margin-top: 12px;
    padding-top: 4px;
}}
QGroupBox::title {{
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 3px;
}}
QSplitter::handle {{
    background-color: {bars};
}}

/* Scroll bars */
QScrollBar:vertical {{
    background-color: {window};
    width: 14px;
    margin: 0;
}}
QScrollBar:horizontal {{
    background-color: {window};
    height: 14px;
    margin: 0;
}}
QScrollBar::handle {{
    background-color: {button};
    border: 1px solid {border};
    border-radius: 4px;
}}
QScrollBar::handle:vertical {{
    min-height: 24px;
}}
QScrollBar::handle:horizontal {{
    min-width: 24px;
}}
QScrollBar::handle:hover {{
    background-color: {button_hover};
}}
QScrollBar::add-line, QScrollBar::sub-line {{
    width: 0;
    height: 0;
}}
QScrollBar::add-page, QScrollBar::sub-page {{
    background: none;
}}

/* The main window's tool bar and status bar; the size grip draws its ridges in the text colour. */
QWidget#ToolBar1, QWidget#StatusBar1 {{
    background-color: {bars};
}}
QWidget#ToolBar1 QLabel, QWidget#StatusBar1 QLabel, QWidget#StatusBar1 QSizeGrip {{
    color: {bars_text};
}}

/* The panel photo: a frame, with "No photo" in it while there is none. */
QLabel#Image1 {{
    background-color: {base};
    color: {disabled};
    border: 1px solid {border};
}}

/* The outline tree, coloured as the other lists. */
QTreeView#TreeView1 {{
    background-color: {base};
    alternate-background-color: {alt_base};
    color: {text};
    selection-background-color: {highlight};
    selection-color: {highlight_text};
}}
QTreeView#TreeView1::item:selected {{
    background-color: {highlight};
    color: {highlight_text};
}}
QTreeView#TreeView1::item:hover:!selected {{
    background-color: {hover};
}}
"""


def rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def hex_colour(values):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in values)


def mix(a, b, share_of_b):
    ra, rb = rgb(a), rgb(b)
    return hex_colour(x + (y - x) * share_of_b for x, y in zip(ra, rb))


def luminance(colour):
    r, g, b = (v / 255 for v in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def relative_luminance(colour):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = relative_luminance(a), relative_luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readable_on(background):
    """Black or white, whichever contrasts more with the background."""
    return "#000000" if contrast("#000000", background) >= contrast("#ffffff", background) else "#ffffff"


def style_sheet(name, palette):
    look, window, base, text, button, highlight, border, bars = palette
    values = {
        "name": name,
        "look": look,
        "window": window,
        "base": base,
        "text": text,
        "button": button,
        "highlight": highlight,
        "border": border,
        "bars": bars,
        "bars_text": readable_on(bars) if luminance(bars) < 0.35 or luminance(bars) > 0.75 else text,
        "alt_base": mix(base, text, 0.05),
        "button_hover": mix(button, highlight, 0.25),
        "highlight_text": readable_on(highlight),
        "disabled": mix(text, window, 0.55),
        "indicator_border": mix(border, text, 0.4),
        "hover": mix(base, highlight, 0.15),
        # The spin box arrows are pictures built into the program (a style sheet draws no
        # triangles): dark ones on light buttons, light ones on dark buttons.
        "arrows": "dark" if readable_on(button) == "#000000" else "light",
    }
    return TEMPLATE.format(**values)


def main():
    folder = Path(__file__).resolve().parent.parent / "assets" / "Styles"
    folder.mkdir(parents=True, exist_ok=True)
    for name, palette in PALETTES.items():
        (folder / name).write_text(style_sheet(name, palette), encoding="utf-8", newline="\n")
    print(f"wrote {len(PALETTES)} style files to {folder}")


if __name__ == "__main__":
    main()
