#include "RecordingRowDelegate.h"

#include <QPainter>
#include <QPixmap>

// Fills the cell with the model's background brush, or white without one, then draws either the
// model's pixmap or its display text inside a one-pixel margin; the painter's state is saved and
// restored around all of it.
void RecordingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, background.canConvert<QBrush>() ? background.value<QBrush>() : QBrush(Qt::white));
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QPixmap>()) {
        painter->drawPixmap(inner.left() + inner.width() / 2, inner.top(), decoration.value<QPixmap>());
    } else {
        const QVariant font = index.data(Qt::FontRole);
        // The model's font wins; without one the view's option font is used.
        painter->setFont(font.canConvert<QFont>() ? font.value<QFont>() : option.font);
        painter->setPen(Qt::black);
        painter->drawText(inner, static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap),
                          index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}
