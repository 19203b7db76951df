#include "SideTabBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr QTabBar::Shape kShape = QTabBar::RoundedEast;
// The length a bar that has no height yet gives its tabs: one column.
constexpr int kUnbounded = std::numeric_limits<int>::max() / 2;

} // namespace

SideTabBar::SideTabBar(QWidget* parent)
    : QWidget(parent)
{
    // A click on a tab gives the bar the keys, as a tab control takes them.
    setFocusPolicy(Qt::StrongFocus);
    // As wide as its columns; as high as the room it is given.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

int SideTabBar::addTab(const QString& text)
{
    captions_.append(text);
    const bool first = current_ < 0;
    if (first)
        current_ = 0;
    Relayout();
    if (first)
        emit currentChanged(current_);
    return count() - 1;
}

void SideTabBar::clear()
{
    const bool hadCurrent = current_ >= 0;
    captions_.clear();
    current_ = -1;
    Relayout();
    if (hadCurrent)
        emit currentChanged(current_);
}

int SideTabBar::count() const
{
    return static_cast<int>(captions_.size());
}

QString SideTabBar::tabText(int index) const
{
    return captions_.value(index);
}

void SideTabBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == current_)
        return;
    TakeKeysFromPage();
    current_ = index;
    // The columns change places; the bar keeps its width.
    if (laidOut_)
        PlaceColumns(layout_);
    update();
    emit currentChanged(current_);
}

void SideTabBar::TakeKeysFromPage()
{
    // The page beside the bar shares its parent. When the tab changes, the
    // part of the page that holds the keys is hidden, and Qt would hand them
    // on to the next control in the focus chain: a command button, maybe.
    // The window's own holder counts, active or not.
    const QWidget* const tabControl = parentWidget();
    const QWidget* const holder = window()->focusWidget();
    if (tabControl && holder && holder != this && tabControl->isAncestorOf(holder))
        setFocus(Qt::OtherFocusReason);
}

QRect SideTabBar::tabRect(int index) const
{
    return index >= 0 && index < count() ? Laid().tabs[static_cast<std::size_t>(index)].rect : QRect();
}

QStringList SideTabBar::tabLines(int index) const
{
    return index >= 0 && index < count() ? Laid().tabs[static_cast<std::size_t>(index)].lines : QStringList();
}

int SideTabBar::tabAt(const QPoint& position) const
{
    const std::vector<LaidTab>& tabs = Laid().tabs;
    const auto under = std::find_if(tabs.cbegin(), tabs.cend(), [&](const LaidTab& tab) { return tab.rect.contains(position); });
    return under == tabs.cend() ? -1 : static_cast<int>(under - tabs.cbegin());
}

int SideTabBar::columnCount() const
{
    return static_cast<int>(Laid().columnWidths.size());
}

QSize SideTabBar::sizeHint() const
{
    int oneColumn = 0;
    for (const QString& caption : captions_)
        oneColumn += SizeFor({caption}).height();
    return {Width(Laid()), oneColumn};
}

QSize SideTabBar::minimumSizeHint() const
{
    int longestWord = 0;
    for (const QString& caption : captions_) {
        for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, SizeFor({word}).height());
    }
    return {sizeHint().width(), longestWord};
}

void SideTabBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

void SideTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Another height may need another number of columns, and another width.
    if (event->size().height() != event->oldSize().height())
        updateGeometry();
}

void SideTabBar::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = kShape;
    base.rect = QRect(0, 0, style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this), height());
    base.tabBarRect = rect();
    base.selectedTabRect = tabRect(current_);
    painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    // The current tab last, over its neighbours.
    for (int index = 0; index < count(); ++index) {
        if (index != current_)
            DrawTab(painter, index);
    }
    if (current_ >= 0)
        DrawTab(painter, current_);
}

void SideTabBar::DrawTab(QStylePainter& painter, int index) const
{
    QStyleOptionTab option;
    InitStyleOption(option, index);
    // Styles draw a tab on the right as if it stood at the bar's left edge,
    // as a bar of one column has it: the outer columns are moved there.
    const int left = option.rect.left();
    option.rect.moveLeft(0);
    painter.translate(left, 0);
    painter.drawControl(QStyle::CE_TabBarTab, option);
    painter.translate(-left, 0);
}

void SideTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setCurrentIndex(tabAt(event->position().toPoint()));
}

void SideTabBar::keyPressEvent(QKeyEvent* event)
{
    int index = -1;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        index = current_ - 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        index = current_ + 1;
        break;
    case Qt::Key_Home:
        index = 0;
        break;
    case Qt::Key_End:
        index = count() - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    setCurrentIndex(index);
}

QSize SideTabBar::SizeFor(const QStringList& lines) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = kShape;
    option.text = lines.join(QLatin1Char('\n'));
    const QFontMetrics metrics = fontMetrics();
    const QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    const int along = text.width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int across = std::max(text.height(), metrics.height()) + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(across, along), this);
}

QStringList SideTabBar::LinesWithin(const QString& text, int length) const
{
    if (SizeFor({text}).height() <= length)
        return {text};
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && SizeFor({lines.back() + QLatin1Char(' ') + word}).height() <= length)
            lines.back() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    return lines;
}

int SideTabBar::TabLength() const
{
    return testAttribute(Qt::WA_Resized) ? height() : kUnbounded;
}

const SideTabBar::Layout& SideTabBar::Laid() const
{
    if (!laidOut_ || layout_.length != TabLength()) {
        layout_ = LaidAlong(TabLength());
        laidOut_ = true;
    }
    return layout_;
}

SideTabBar::Layout SideTabBar::LaidAlong(int length) const
{
    // Each caption on one line where it fits; broken at its blanks where
    // that leaves the page more room.
    Layout narrowest = LaidAlong(length, length);
    for (const int lineLength : BrokenTabLengths(length)) {
        Layout broken = LaidAlong(length, lineLength);
        if (Width(broken) < Width(narrowest))
            narrowest = std::move(broken);
    }
    return narrowest;
}

std::vector<int> SideTabBar::BrokenTabLengths(int length) const
{
    std::vector<int> lengths;
    for (const QString& caption : captions_) {
        const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype at = 1; at < words.size(); ++at) {
            const int broken = std::max(SizeFor({words.first(at).join(QLatin1Char(' '))}).height(),
                                        SizeFor({words.sliced(at).join(QLatin1Char(' '))}).height());
            if (broken < length)
                lengths.push_back(broken);
        }
    }
    return lengths;
}

int SideTabBar::Width(const Layout& layout)
{
    return std::accumulate(layout.columnWidths.cbegin(), layout.columnWidths.cend(), 0);
}

SideTabBar::Layout SideTabBar::LaidAlong(int length, int lineLength) const
{
    Layout layout;
    layout.length = length;
    int used = 0;
    for (const QString& caption : captions_) {
        LaidTab tab;
        tab.lines = LinesWithin(caption, std::min(lineLength, length));
        const QSize size = SizeFor(tab.lines);
        // A tab that would run past the bar's end starts the next column.
        if (layout.columnWidths.empty() || (used > 0 && used + size.height() > length)) {
            layout.columnWidths.push_back(0);
            used = 0;
        }
        tab.column = static_cast<int>(layout.columnWidths.size()) - 1;
        tab.rect = QRect(0, used, 0, size.height());
        used += size.height();
        layout.columnWidths.back() = std::max(layout.columnWidths.back(), size.width());
        layout.tabs.push_back(tab);
    }
    if (layout.columnWidths.size() > 1)
        FillColumns(layout, length);
    PlaceColumns(layout);
    return layout;
}

void SideTabBar::FillColumns(Layout& layout, int length)
{
    // As in a tab control with several rows, the tabs of each column share
    // out what is left of its length.
    std::vector<LaidTab>& tabs = layout.tabs;
    for (auto first = tabs.begin(); first != tabs.end();) {
        const int column = first->column;
        const auto end = std::find_if(first, tabs.end(), [column](const LaidTab& tab) { return tab.column != column; });
        const int tabsHere = static_cast<int>(end - first);
        const int spare = std::max(length - ((end - 1)->rect.bottom() + 1), 0);
        int top = 0;
        for (auto tab = first; tab != end; ++tab) {
            const int extra = spare / tabsHere + (tab - first < spare % tabsHere ? 1 : 0);
            tab->rect = QRect(0, top, 0, tab->rect.height() + extra);
            top = tab->rect.bottom() + 1;
        }
        first = end;
    }
}

void SideTabBar::PlaceColumns(Layout& layout) const
{
    // The current tab's column next to the page, the others outward in their order.
    const std::vector<int>& widths = layout.columnWidths;
    const std::size_t currentColumn = current_ >= 0 ? static_cast<std::size_t>(layout.tabs[static_cast<std::size_t>(current_)].column) : 0;
    std::vector<int> lefts(widths.size(), 0);
    int left = currentColumn < widths.size() ? widths[currentColumn] : 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (column == currentColumn)
            continue;
        lefts[column] = left;
        left += widths[column];
    }
    for (LaidTab& tab : layout.tabs) {
        const auto column = static_cast<std::size_t>(tab.column);
        tab.rect = QRect(lefts[column], tab.rect.top(), widths[column], tab.rect.height());
    }
}

void SideTabBar::Relayout()
{
    laidOut_ = false;
    updateGeometry();
    update();
}

void SideTabBar::InitStyleOption(QStyleOptionTab& option, int index) const
{
    const std::vector<LaidTab>& tabs = Laid().tabs;
    const LaidTab& tab = tabs[static_cast<std::size_t>(index)];
    option.initFrom(this);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.shape = kShape;
    option.rect = tab.rect;
    option.text = tab.lines.join(QLatin1Char('\n'));
    option.tabIndex = index;
    option.documentMode = false;
    // Its place within its column, which is the row the style draws.
    const bool first = index == 0 || tabs[static_cast<std::size_t>(index - 1)].column != tab.column;
    const bool last = index == count() - 1 || tabs[static_cast<std::size_t>(index + 1)].column != tab.column;
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
        : first                     ? QStyleOptionTab::Beginning
        : last                      ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    option.selectedPosition = QStyleOptionTab::NotAdjacent;
    if (!first && current_ == index - 1)
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (!last && current_ == index + 1)
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    if (index == current_) {
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
    }
}
