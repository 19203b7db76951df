#include "ScreenCheck.h"

#include "CorrectionGridHeadingCheck.h"
#include "LanguageFile.h"
#include "SideTabBar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QRegion>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace whole {

namespace {

const QString kMarker = QString::fromLatin1(zefo::MissingTranslationSuffix).trimmed();
// Rows of an item view looked at; the tables of the program are smaller.
constexpr int kMaxRows = 300;

// The widget's object name after those of its named ancestors in its window.
QString PathOf(const QWidget& widget)
{
    QStringList names;
    for (const QWidget* at = &widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QStringLiteral("qt_")))
            names.prepend(at->objectName());
        else if (at == &widget)
            names.prepend(QString::fromLatin1(at->metaObject()->className()));
    }
    return names.join(QLatin1Char('/'));
}

// The text as it is drawn: without accelerator marks, and plain for rich text.
QString Shown(const QString& text)
{
    QString plain = Qt::mightBeRichText(text) ? [&] {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }()
                                              : text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

// Whether a scroll area lets its content be scrolled along the direction.
bool Scrolls(const QAbstractScrollArea& area, Qt::Orientation direction)
{
    return (direction == Qt::Horizontal ? area.horizontalScrollBarPolicy() : area.verticalScrollBarPolicy())
        != Qt::ScrollBarAlwaysOff;
}

// The part of the widget, in its own coordinates, that its ancestors up to
// its window leave on screen. A scroll area that can scroll its content
// along a direction does not cut it there: the content is reached by
// scrolling.
QRect UnclippedPart(const QWidget& widget)
{
    QRect part = widget.rect();
    QPoint offset;
    bool clipAcross = true;
    bool clipDown = true;
    for (const QWidget* at = &widget; !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
        offset += at->pos();
        const QWidget& parent = *at->parentWidget();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent.parentWidget());
            area && area->viewport() == &parent) {
            clipAcross = clipAcross && !Scrolls(*area, Qt::Horizontal);
            clipDown = clipDown && !Scrolls(*area, Qt::Vertical);
        }
        const QRect room = parent.rect().translated(-offset);
        if (clipAcross) {
            part.setLeft(std::max(part.left(), room.left()));
            part.setRight(std::min(part.right(), room.right()));
        }
        if (clipDown) {
            part.setTop(std::max(part.top(), room.top()));
            part.setBottom(std::min(part.bottom(), room.bottom()));
        }
    }
    return part;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool IsRichText(const QLabel& label)
{
    return label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// The width of a label's text laid out on one line per paragraph, as the
// label lays it out without word wrap: rich text as a document in the
// label's font without margins, plain text line by line.
int LaidOutWidth(const QLabel& label)
{
    if (!IsRichText(label))
        return WidestLine(label.fontMetrics(), label.buddy() ? Shown(label.text()) : label.text());
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setHtml(label.text());
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    document.rootFrame()->setFrameFormat(frame);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::ManualWrap);
    document.setDefaultTextOption(option);
    document.setTextWidth(-1);
    return static_cast<int>(std::ceil(document.size().width()));
}

// The width a label leaves its text: its contents less its margin on both
// sides and its indent on the side the text is aligned to (half an "x" where
// a framed label sets none).
int TextRoom(const QLabel& label)
{
    int room = label.contentsRect().width() - 2 * label.margin();
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    if (indent > 0) {
        const Qt::Alignment aligned = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
        room -= (aligned & Qt::AlignLeft ? indent : 0) + (aligned & Qt::AlignRight ? indent : 0);
    }
    return room;
}

class Inspection {
public:

    void Widget(const QWidget& widget)
    {
        Marker(widget, QStringLiteral("tool tip"), widget.toolTip());
        if (widget.isWindow())
            Marker(widget, QStringLiteral("title"), widget.windowTitle());
        if (const auto* bar = qobject_cast<const QMenuBar*>(&widget))
            Actions(*bar, bar->actions());
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            Button(*button);
        else if (const auto* label = qobject_cast<const QLabel*>(&widget))
            Label(*label);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
            Tabs(*tabs);
        else if (const auto* sideTabs = qobject_cast<const SideTabBar*>(&widget))
            SideTabs(*sideTabs);
        else if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            Combo(*combo);
        else if (qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget))
            Outside(widget);
        else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
            Group(*group);
        // A header view shows its table's headings, which the table reports.
        if (const auto* header = qobject_cast<const QHeaderView*>(&widget))
            Headings(*header);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget))
            Items(*view);
    }

    QStringList faults;

private:
    void Fault(const QWidget& widget, const QString& what)
    {
        faults.append(PathOf(widget) + QStringLiteral(": ") + what);
    }

    void Marker(const QWidget& widget, const QString& where, const QString& text)
    {
        if (text.contains(kMarker))
            Fault(widget, QStringLiteral("missing text in %1 \"%2\"").arg(where, text));
    }

    // `room` within the widget; a widget its ancestors clip has less. A line
    // of text is cut at the bottom where less than its height shows.
    void Cut(const QWidget& widget, const QString& text, int needed, int room)
    {
        const QRect shown = UnclippedPart(widget);
        room -= widget.width() - std::max(shown.width(), 0);
        if (needed > room) {
            Fault(widget, QStringLiteral("cut text \"%1\" (%2 px in %3 px)").arg(text).arg(needed).arg(room));
            return;
        }
        const int lineHeight = std::min(widget.fontMetrics().height(), widget.height());
        if (shown.height() < lineHeight)
            Fault(widget, QStringLiteral("text \"%1\" cut at the bottom (%2 px of %3 px shown)")
                              .arg(text)
                              .arg(std::max(shown.height(), 0))
                              .arg(lineHeight));
    }

    // A control partly outside what its ancestors show cannot be used whole.
    void Outside(const QWidget& widget)
    {
        const QRect shown = UnclippedPart(widget);
        if (shown != widget.rect())
            Fault(widget, QStringLiteral("runs outside the visible area of its parent (%1x%2 of %3x%4 shown)")
                              .arg(std::max(shown.width(), 0))
                              .arg(std::max(shown.height(), 0))
                              .arg(widget.width())
                              .arg(widget.height()));
    }

    void Button(const QAbstractButton& button)
    {
        Marker(button, QStringLiteral("text"), button.text());
        const QString text = Shown(button.text());
        const auto* tool = qobject_cast<const QToolButton*>(&button);
        const bool pushOrTool = qobject_cast<const QPushButton*>(&button) || tool;
        const bool arrow = tool && tool->arrowType() != Qt::NoArrow;
        if (pushOrTool && !arrow && text.trimmed().isEmpty() && button.icon().isNull())
            Fault(button, QStringLiteral("button without text or icon"));
        if (text.isEmpty()) {
            Outside(button);
            return;
        }
        const QFontMetrics metrics = button.fontMetrics();
        int needed = WidestLine(metrics, text);
        if (!button.icon().isNull())
            needed += button.iconSize().width() + 4;
        int room = button.contentsRect().width();
        if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
            QStyleOptionButton option;
            option.initFrom(push);
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        } else if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
            QStyleOptionButton option;
            option.initFrom(&button);
            const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(&button)
                ? QStyle::SE_CheckBoxContents
                : QStyle::SE_RadioButtonContents;
            room = button.style()->subElementRect(contents, &option, &button).width();
        }
        Cut(button, text, needed, room);
    }

    void Label(const QLabel& label)
    {
        Marker(label, QStringLiteral("text"), label.text());
        if (label.text().isEmpty())
            return;
        if (label.wordWrap()) {
            // Wrapped text needs its lines' height.
            const int needed = label.heightForWidth(label.width());
            const int shown = UnclippedPart(label).height();
            if (needed > shown)
                Fault(label, QStringLiteral("wrapped text \"%1\" cut at the bottom (%2 px in %3 px)")
                                 .arg(Shown(label.text()))
                                 .arg(needed)
                                 .arg(shown));
            return;
        }
        const QString text = IsRichText(label) || label.buddy() ? Shown(label.text()) : label.text();
        Cut(label, text, LaidOutWidth(label), TextRoom(label));
    }

    // A tab lies inside its bar and in sight.
    void InsideAndInSight(const QWidget& bar, const QString& text, const QRect& rect, const QRegion& inSight)
    {
        if (!bar.rect().contains(rect))
            Fault(bar, QStringLiteral("tab \"%1\" outside the bar (%2,%3 %4x%5 in %6x%7)")
                           .arg(text)
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height())
                           .arg(bar.width())
                           .arg(bar.height()));
        else if (!QRegion(rect).subtracted(inSight).isEmpty())
            Fault(bar, QStringLiteral("tab \"%1\" out of sight").arg(text));
    }

    void Tabs(const QTabBar& tabs)
    {
        // A tab behind the bar's scroll arrows, beyond its ends or hidden by
        // its ancestors is not read whole: arrows show the tabs only in turns.
        QRegion inSight = tabs.visibleRegion();
        for (const QObject* child : tabs.children()) {
            const auto* arrow = qobject_cast<const QToolButton*>(child);
            if (arrow && arrow->isVisible())
                inSight -= arrow->geometry();
        }
        for (int i = 0; i < tabs.count(); ++i) {
            if (!tabs.isTabVisible(i))
                continue;
            const QString text = Shown(tabs.tabText(i));
            Marker(tabs, QStringLiteral("tab"), tabs.tabText(i));
            Marker(tabs, QStringLiteral("tab tool tip"), tabs.tabToolTip(i));
            if (text.isEmpty())
                continue;
            // The style's tab padding is about a quarter of the text height on each side.
            const int padding = tabs.fontMetrics().height() / 2;
            // Tabs on a side run their text along their height.
            const QTabBar::Shape shape = tabs.shape();
            const bool sideways = shape == QTabBar::RoundedEast || shape == QTabBar::RoundedWest
                || shape == QTabBar::TriangularEast || shape == QTabBar::TriangularWest;
            const QRect rect = tabs.tabRect(i);
            InsideAndInSight(tabs, text, rect, inSight);
            Cut(tabs, text, WidestLine(tabs.fontMetrics(), text) + padding, sideways ? rect.height() : rect.width());
            // Across the tab, every line of its caption.
            const int lines = tabs.fontMetrics().size(0, text).height();
            const int across = sideways ? rect.width() : rect.height();
            if (lines > across)
                Fault(tabs, QStringLiteral("cut text \"%1\" (%2 px of lines in a %3 px tab)").arg(text).arg(lines).arg(across));
        }
    }

    // Side tabs laid in columns scroll nowhere: each tab lies inside the bar,
    // in sight and clear of the others, with its whole caption in the lines
    // drawn along it.
    void SideTabs(const SideTabBar& tabs)
    {
        const QRegion inSight = tabs.visibleRegion();
        const QFontMetrics metrics = tabs.fontMetrics();
        // The style's tab padding is about a quarter of the text height on each side.
        const int padding = metrics.height() / 2;
        for (int i = 0; i < tabs.count(); ++i) {
            const QString text = Shown(tabs.tabText(i));
            Marker(tabs, QStringLiteral("tab"), tabs.tabText(i));
            if (text.trimmed().isEmpty())
                continue;
            const QRect rect = tabs.tabRect(i);
            InsideAndInSight(tabs, text, rect, inSight);
            for (int other = 0; other < i; ++other) {
                if (rect.intersects(tabs.tabRect(other)))
                    Fault(tabs, QStringLiteral("tab \"%1\" over tab \"%2\"").arg(text, Shown(tabs.tabText(other))));
            }
            const QString drawn = Shown(tabs.tabLines(i).join(QLatin1Char('\n')));
            if (QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')) != text.simplified())
                Fault(tabs, QStringLiteral("cut text \"%1\" (drawn \"%2\")").arg(text, drawn));
            const int along = WidestLine(metrics, drawn) + padding;
            if (along > rect.height())
                Fault(tabs, QStringLiteral("cut text \"%1\" (%2 px in a %3 px tab)").arg(text).arg(along).arg(rect.height()));
            const int lines = metrics.size(0, drawn).height();
            if (lines > rect.width())
                Fault(tabs, QStringLiteral("cut text \"%1\" (%2 px of lines in a %3 px tab)").arg(text).arg(lines).arg(rect.width()));
        }
    }

    void Group(const QGroupBox& group)
    {
        Marker(group, QStringLiteral("title"), group.title());
        const QString text = Shown(group.title());
        if (text.isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(&group);
        option.text = group.title();
        option.subControls = QStyle::SC_GroupBoxLabel | (group.isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        Cut(group, text, group.fontMetrics().horizontalAdvance(text), group.width() - label.left());
    }

    // A menu bar's entries and, down every menu, the entries a click shows.
    void Actions(const QWidget& bar, const QList<QAction*>& actions)
    {
        for (const QAction* action : actions) {
            if (!action->isVisible())
                continue;
            Marker(bar, QStringLiteral("menu entry"), action->text());
            if (const QMenu* menu = action->menu())
                Actions(bar, menu->actions());
        }
    }

    void Combo(const QComboBox& combo)
    {
        for (int i = 0; i < combo.count(); ++i)
            Marker(combo, QStringLiteral("item"), combo.itemText(i));
        const QString text = combo.currentText();
        if (text.isEmpty())
            return;
        // An edit's maximum length cuts the chosen item's text.
        if (combo.isEditable() && combo.currentIndex() >= 0 && combo.lineEdit()
            && combo.lineEdit()->text() != combo.itemText(combo.currentIndex()))
            Fault(combo, QStringLiteral("cut text \"%1\" (shown \"%2\")")
                             .arg(combo.itemText(combo.currentIndex()), combo.lineEdit()->text()));
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                          &combo);
        int needed = combo.fontMetrics().horizontalAdvance(text);
        if (!combo.itemIcon(combo.currentIndex()).isNull())
            needed += combo.iconSize().width() + 4;
        Cut(combo, text, needed, field.width());
    }

    // Each heading across the top within its column, with the style's margins.
    void Headings(const QHeaderView& header)
    {
        const QAbstractItemModel* const model = header.model();
        if (!model || header.orientation() != Qt::Horizontal)
            return;
        const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
                continue;
            const QString text = model->headerData(section, Qt::Horizontal).toString();
            if (text.isEmpty())
                continue;
            QFont font = header.font();
            if (const QVariant role = model->headerData(section, Qt::Horizontal, Qt::FontRole); role.isValid())
                font = role.value<QFont>();
            const int needed = WidestLine(QFontMetrics(font), text) + margin;
            if (needed > header.sectionSize(section))
                Fault(header, QStringLiteral("cut heading \"%1\" (%2 px in %3 px)")
                                  .arg(text)
                                  .arg(needed)
                                  .arg(header.sectionSize(section)));
        }
    }

    void Items(const QAbstractItemView& view)
    {
        const QAbstractItemModel* const model = view.model();
        if (!model)
            return;
        const int rows = std::min(model->rowCount(view.rootIndex()), kMaxRows);
        const int columns = model->columnCount(view.rootIndex());
        // Without a scroll bar, a row below the view's bottom cannot be seen.
        if (rows > 0 && columns > 0 && !Scrolls(view, Qt::Vertical)) {
            const QRect last = view.visualRect(model->index(rows - 1, 0, view.rootIndex()));
            if (last.isValid() && last.bottom() >= view.viewport()->height())
                Fault(view, QStringLiteral("row %1 cut at the bottom of a view without a scroll bar").arg(rows));
        }
        // Nor a column past its right edge.
        if (rows > 0 && columns > 0 && !Scrolls(view, Qt::Horizontal)) {
            const QRect last = view.visualRect(model->index(0, columns - 1, view.rootIndex()));
            if (last.isValid() && last.right() >= view.viewport()->width())
                Fault(view, QStringLiteral("column %1 cut at the right of a view without a scroll bar").arg(columns));
        }
        // A correction grid paints its axis headings into its cells.
        if (const auto* table = qobject_cast<const QTableView*>(&view)) {
            for (const QString& fault : maptest::HeadingFaults(*table))
                Fault(view, fault);
        }
        for (int column = 0; column < columns; ++column)
            Marker(view, QStringLiteral("column heading"), model->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < rows; ++row) {
            Marker(view, QStringLiteral("row heading"), model->headerData(row, Qt::Vertical).toString());
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, view.rootIndex());
                Marker(view, QStringLiteral("item"), index.data(Qt::DisplayRole).toString());
                Marker(view, QStringLiteral("item tool tip"), index.data(Qt::ToolTipRole).toString());
            }
        }
    }
};

// The faults of the screen and of its shown widgets of type W in its window.
template <typename W>
QStringList FaultsOf(QWidget& screen)
{
    Inspection inspection;
    if (const W* const shown = qobject_cast<const W*>(&screen))
        inspection.Widget(*shown);
    for (const W* widget : screen.findChildren<W*>()) {
        if (widget->isVisible() && widget->window() == screen.window())
            inspection.Widget(*widget);
    }
    return inspection.faults;
}

} // namespace

QStringList FaultsOn(QWidget& screen) { return FaultsOf<QWidget>(screen); }

QStringList LabelFaultsOn(QWidget& screen) { return FaultsOf<QLabel>(screen); }

} // namespace whole
