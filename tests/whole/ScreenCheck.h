#pragma once

#include <QStringList>

class QWidget;

namespace whole {

// What a fitter would find wrong on a shown screen, one line per fault
// naming the widget by its object names from the screen down:
// - a visible text, window title, tool tip, tab, menu entry or item holding the
//   missing-text marker;
// - a visible push or tool button with neither text nor icon;
// - a visible tab bar, button, label or combo box narrower than its text (a
//   label's text, plain or rich, as it is laid out without word wrap, within
//   its margins and indent), or one whose text its ancestors cut at the
//   bottom, a wrapped label shorter than its lines, a tab beyond its bar's
//   ends, behind its scroll arrows or otherwise out of sight, a tab thinner
//   than the lines of its caption, a column heading wider than its column;
// - a visible side tab bar's tab outside the bar, out of sight or over
//   another tab, or whose caption is not drawn whole along and across it;
// - a button, spin box or edit partly outside what its ancestors show, where
//   no scroll bar can bring it into view;
// - a row of an item view below the view's bottom, or a column past its
//   right edge, where the view has no scroll bar;
// - a correction grid's painted axis headings running together, past the
//   grid's data columns or out of their cells.
QStringList FaultsOn(QWidget& screen);

// The faults of the screen's shown labels alone, as FaultsOn finds them.
QStringList LabelFaultsOn(QWidget& screen);

} // namespace whole
