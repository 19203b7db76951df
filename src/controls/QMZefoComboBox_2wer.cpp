/*
 * Implements the value-name combo box. Initialize rebuilds the items from the parameter's value
 * names. Each item's data holds the address of a TQMZefoComboBoxValue owned by values_.
 * GetItemValue maps an item back to that object, which Przerysuj uses to select by value and
 * OnSelectEvent uses to offer the picked value. Opening the list installs the item delegate once
 * and widens the list. In the owner-draw styles, both the delegate and paintEvent draw through
 * ComboBoxDrawItem.
 */
#include "QMZefoComboBox_2wer.h"

#include "LeftButtonOnly.h"
#include "WheelWithFocus.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <utility>

// Sizes and draws the rows of the open list. The drop-down style keeps the standard look; the
// owner-draw styles use the box's drawing and heights.
class TQMZefoComboBox_2wer::TItemDelegate : public QStyledItemDelegate {
public:
    explicit TItemDelegate(TQMZefoComboBox_2wer& box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (box_.style_ == EStyle::DropDownList) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // option.state carries the row's selection, which ComboBoxDrawItem turns into highlight
        // and contrast colours.
        box_.ComboBoxDrawItem(*painter, index.row(), option.rect, option.state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The fixed style takes GetItemHt, which includes the tallest item font. The variable
        // style overrides only when a positive height was set.
        if (box_.style_ == EStyle::OwnerDrawFixed)
            size.setHeight(box_.GetItemHt());
        else if (box_.style_ == EStyle::OwnerDrawVariable && box_.itemHeight_ > 0)
            size.setHeight(box_.itemHeight_);
        return size;
    }

private:
    TQMZefoComboBox_2wer& box_;
};

TQMZefoComboBox_2wer::TQMZefoComboBox_2wer(QWidget* parent)
    : QComboBox(parent), TQMZefoScalarControl(static_cast<QWidget&>(*this)), vzOnValueSet(binding_.vzOnValueSet),
      delegate_(new TItemDelegate(*this))
{
    setEditable(false);
    // Eight is the default DropDownCount. DropDownWidth adds the scroll-bar width only beyond this
    // count.
    setMaxVisibleItems(8);
    zefo::controls::TakeWheelOnlyWithFocus(*this);
    // The delegate goes to the drop-down list when it first opens: setting it
    // now would make the list and its view for every box of every page.
    connect(this, &QComboBox::activated, this, [this](int) { OnSelectEvent(); });
}

TQMZefoComboBox_2wer::~TQMZefoComboBox_2wer() = default;

void TQMZefoComboBox_2wer::ClearItems()
{
    clear();
    values_.clear();
}

void TQMZefoComboBox_2wer::AddItem(const QString& text, const QVariant& data)
{
    if (!sorted_) {
        addItem(text, data);
        return;
    }
    // One alphabetical order on every machine and in every language: the
    // Unicode collation (Latin before Cyrillic), whatever the case.
    static const QCollator collator = [] {
        QCollator alphabetical{QLocale(QLocale::English)};
        alphabetical.setCaseSensitivity(Qt::CaseInsensitive);
        return alphabetical;
    }();
    // After the items that sort equal to it, as a sorted list adds them.
    int first = 0;
    int last = count();
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (collator.compare(text, itemText(middle)) < 0)
            last = middle;
        else
            first = middle + 1;
    }
    insertItem(first, text, data);
}

void TQMZefoComboBox_2wer::SetSorted(bool sorted)
{
    // Setting the same value returns here, so an already sorted box is not rebuilt.
    if (sorted == sorted_)
        return;
    sorted_ = sorted;
    // Turning sorting off keeps the present order, and fewer than two items are already in order.
    if (!sorted_ || count() < 2)
        return;
    // The current item is remembered by its data because re-adding moves items; the selection is
    // restored with findData below.
    const QVariant current = currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
    std::vector<std::pair<QString, QVariant>> items;
    for (int i = 0; i < count(); ++i)
        items.emplace_back(itemText(i), itemData(i));
    // The blocker stops clear and the re-adding from emitting index-change signals while the list
    // is rebuilt.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& [text, data] : items)
        AddItem(text, data);
    setCurrentIndex(current.isValid() ? findData(current) : -1);
}

void TQMZefoComboBox_2wer::Initialize()
{
    if (binding_.Bind(BoundController())) {
        // Only a parameter offering value names fills the list. Any other parameter is unbound
        // below and the old items stay.
        auto* names = dynamic_cast<TAVirtualZefoParamWithString*>(binding_.Handler());
        if (names != nullptr) {
            std::vector<double> values;
            std::vector<QString> texts;
            names->GetValueNames(values, texts);
            // Updates are disabled so the box does not repaint once for each added item.
            setUpdatesEnabled(false);
            // values_ is emptied together with the items, so no item keeps an address of a
            // destroyed value object.
            ClearItems();
            // Only pairs present in both lists are added; the longer list's extra entries are
            // dropped.
            for (std::size_t j = 0; j < values.size() && j < texts.size(); ++j) {
                values_.push_back(std::make_unique<TQMZefoComboBoxValue>(this, font(), TextColor(),
                                                                         binding_.Handler(), texts[j], values[j]));
                // The item data is the object's address as an integer. GetItemValue only trusts it
                // after finding a match in values_.
                AddItem(texts[j], QVariant::fromValue(reinterpret_cast<quintptr>(values_.back().get())));
            }
            // A rebuilt list selects nothing until the next redraw.
            setCurrentIndex(-1);
            setUpdatesEnabled(true);
        } else {
            binding_.Unbind();
        }
    }
    TranslateHint();
    if (vzOnValuesRefresh)
        vzOnValuesRefresh(this);
}

void TQMZefoComboBox_2wer::Process()
{
    if (!binding_.IsChanged())
        return;
    Przerysuj();
    if (vzOnValuesRefresh)
        vzOnValuesRefresh(this);
}

void TQMZefoComboBox_2wer::Przerysuj()
{
    if (binding_.IsBound())
        parameterValue_ = binding_.Read();
    // The first item with an exactly equal value wins. If no item matches, the previous selection
    // stays.
    for (int i = 0; i < count(); ++i) {
        const TQMZefoComboBoxValue* item = GetItemValue(i);
        if (item != nullptr && item->Value == parameterValue_) {
            setCurrentIndex(i);
            return;
        }
    }
}

TQMZefoComboBoxValue* TQMZefoComboBox_2wer::GetItemValue(int index) const
{
    // An item without this data converts to 0, which matches no owned object.
    const auto address = itemData(index).value<quintptr>();
    for (const auto& value : values_) {
        if (reinterpret_cast<quintptr>(value.get()) == address)
            return value.get();
    }
    return nullptr;
}

void TQMZefoComboBox_2wer::OnSelectEvent()
{
    if (vzOnSelect)
        vzOnSelect(this);
    // When activated fires, currentIndex already holds the picked item.
    const TQMZefoComboBoxValue* item = GetItemValue(currentIndex());
    if (item == nullptr)
        return;
    if (!binding_.Offer(item->Value)) {
        Przerysuj();
        return;
    }
    // Process redraws and calls vzOnValuesRefresh only if the parameter already reports the write
    // as a change.
    if (binding_.IsBound())
        Process();
}

int TQMZefoComboBox_2wer::DropDownWidth(const std::vector<int>& textWidths, int dropDownCount)
{
    int width = 0;
    // Each text is compared against the width so far, which already includes the 10. For widths
    // 40, 45 and 60: 40 gives 50, 45 is not more than 50, and 60 gives 70. With DropDownCount 8,
    // three items add nothing, so the result is 70.
    for (const int textWidth : textWidths) {
        if (textWidth > width)
            width = textWidth + 10;
    }
    if (static_cast<int>(textWidths.size()) > dropDownCount)
        width += 15;
    return width;
}

QColor TQMZefoComboBox_2wer::ContrastColor(const QColor& color)
{
    // For example, (200, 100, 128) becomes (0, 255, 255).
    auto contrast = [](int component) { return component <= 128 ? 255 : 0; };
    return QColor(contrast(color.red()), contrast(color.green()), contrast(color.blue()));
}

void TQMZefoComboBox_2wer::MakeWideDropDown()
{
    const QFontMetrics metrics(font());
    std::vector<int> widths;
    for (int i = 0; i < count(); ++i) {
        const TQMZefoComboBoxValue* item = GetItemValue(i);
        // Items with a value object are measured by their own Text; plain items are measured by
        // their item text.
        widths.push_back(metrics.horizontalAdvance(item != nullptr ? item->Text : itemText(i)));
    }
    view()->setMinimumWidth(DropDownWidth(widths, maxVisibleItems()));
    if (vzOnDropDown)
        vzOnDropDown(this);
}

void TQMZefoComboBox_2wer::showPopup()
{
    // The delegate is set when the list first opens; later openings find it already installed.
    if (view()->itemDelegate() != delegate_)
        setItemDelegate(delegate_);
    zefo::controls::TakeLeftButtonOnlyInList(*this);
    // The width is set before QComboBox::showPopup, so the list opens at its widened size.
    MakeWideDropDown();
    QComboBox::showPopup();
}

void TQMZefoComboBox_2wer::paintEvent(QPaintEvent* event)
{
    if (style_ == EStyle::DropDownList) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // This draws the frame and arrow only; the item text comes from ComboBoxDrawItem below.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A box with the focus shows its item selected, as a list box does.
    QStyle::State state = EditFieldState | (option.state & QStyle::State_Enabled);
    if (hasFocus())
        state |= QStyle::State_Selected | QStyle::State_HasFocus;
    ComboBoxDrawItem(painter, currentIndex(), field, state);
}

void TQMZefoComboBox_2wer::SetStyle(EStyle style)
{
    style_ = style;
    update();
}

int TQMZefoComboBox_2wer::GetItemHt() const
{
    if (style_ != EStyle::OwnerDrawFixed)
        return itemHeight_ > 0 ? itemHeight_ : QFontMetrics(font()).height();
    int height = QFontMetrics(font()).height();
    // For example, a box font 13 pixels high with one item font 15 pixels high gives 15 + 2 = 17.
    for (const auto& value : values_)
        height = std::max(height, QFontMetrics(value->Font).height());
    return height + 2;
}

void TQMZefoComboBox_2wer::SetItemHeight(int height)
{
    // In the fixed style the height is always computed, so a set value would have no effect.
    if (style_ != EStyle::OwnerDrawFixed)
        itemHeight_ = height;
}

QColor TQMZefoComboBox_2wer::TextColor() const { return palette().color(QPalette::Text); }

void TQMZefoComboBox_2wer::ComboBoxDrawItem(QPainter& painter, int index, const QRect& rect, QStyle::State state)
{
    const TQMZefoComboBoxValue* item = GetItemValue(index);
    const bool selected = state.testFlag(QStyle::State_Selected);
    painter.save();
    painter.fillRect(rect, palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    QColor color = TextColor();
    if (item != nullptr) {
        painter.setFont(item->Font);
        color = item->FontColor;
    }
    // Selected rows sit on the highlight brush, so their text takes the contrasting colour.
    if (selected)
        color = ContrastColor(color);
    painter.setPen(color);
    const QString text = item != nullptr ? item->Text : itemText(index);
    // The text starts one pixel below the rectangle's top edge.
    painter.drawText(rect.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
    // The event runs after restore, so a handler draws over the item with the painter as it was
    // before.
    if (vzOnDrawItem)
        vzOnDrawItem(this, index, rect, state);
}
