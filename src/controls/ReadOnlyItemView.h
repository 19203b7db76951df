#pragma once

class QAbstractItemView;

namespace zefo::controls {

// A grid, list or tree of texts that the fitter reads and picks a row from:
// only the left button picks (TakeLeftButtonOnly), Ctrl takes the picked row
// off neither with a click nor with Space, a click or a drag on the blank area
// beside or below the rows leaves the picked row picked, Tab moves the focus
// on to the next control instead of walking the cells, and typing opens no
// editor over a cell. The other keys the view knows move as they do.
void MakeReadOnlyItemView(QAbstractItemView& view);

} // namespace zefo::controls
