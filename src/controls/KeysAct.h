#pragma once

class QWidget;

namespace zefo::controls {

// Whether a single key pressed where `control` holds the keys (Space, Enter,
// an arrow, a character) changes something through it: a button is pressed,
// a box ticked, a number stepped, another value picked or a text typed.
// Lists, grids, tab bars and read-only texts only move or look, unless they
// are marked.
bool KeysAct(const QWidget& control);

// Marks a control whose keys act although its kind only moves or looks: a
// list whose current item is applied at once, a read-only field that takes
// any key pressed in it as its value.
void MarkKeysAct(QWidget& control);

} // namespace zefo::controls
