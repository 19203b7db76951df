#pragma once

#include <QStyledItemDelegate>

// Paints a data cell of the recordings grid as the logger tab shows it: the
// row's own background (white, grey while selected, green while opened)
// rather than the style's selection highlight, then, one pixel inside the
// cell, a marker's arrow with its left edge at the cell's horizontal middle
// and its top at the cell's top, or the text in black, centred across the
// cell and wrapped.
class RecordingRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
