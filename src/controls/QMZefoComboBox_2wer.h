#pragma once

#include "QMZefoScalarControl.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QStyle>

#include <functional>
#include <memory>
#include <vector>

class TQMZefoComboBox_2wer;

// The object behind one item of the value-name combo box: the value the item
// stands for, its text and a font (with colour) of its own, which a form may
// change to colour items one by one.
class TQMZefoComboBoxValue {
public:
    TQMZefoComboBoxValue(TQMZefoComboBox_2wer* comboBox, const QFont& font, const QColor& fontColor,
                         TAVirtualZefoScalarParam* handler, const QString& text, double value)
        : ComboBox(comboBox), Font(font), FontColor(fontColor), Handler(handler), Text(text), Value(value)
    {
    }

    TQMZefoComboBox_2wer* ComboBox;
    QFont Font;
    QColor FontColor;
    TAVirtualZefoScalarParam* Handler;
    QString Text;
    double Value;
};

// Picks the value of a parameter by name: the list holds the parameter's
// value names (rebuilt by Initialize only, so a new language or controller
// takes effect there), the box selects the name of the current value, and
// picking a name offers that value through vzOnValueSet and writes it.
//
// Every item the box makes carries its TQMZefoComboBoxValue; an item that
// other code added as a plain string has none: it is drawn and measured by
// its text and picking it writes nothing.
//
// The box takes the mouse wheel only while it has the focus; a notch then
// picks the next or previous name, as the arrow keys do. A name of the open
// list is picked with the left button alone, as in the program's other lists.
class TQMZefoComboBox_2wer : public QComboBox, public TQMZefoScalarControl {
    Q_OBJECT
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(int vzParameterNumber READ GetParameterNumber WRITE SetParameterNumber)
    Q_PROPERTY(int vzParameterScalarIndex READ GetParameterScalarIndex WRITE SetParameretValueNumber)
    Q_PROPERTY(double vzParameterValue READ GetParameterValue WRITE SetValue)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)

public:
    // Drop-down list (the default) and the two styles in which the box draws
    // its items itself.
    enum class EStyle { DropDownList, OwnerDrawFixed, OwnerDrawVariable };
    // The state flag with which the closed box's own field is drawn, as
    // against an item of the open list.
    static constexpr QStyle::StateFlag EditFieldState = QStyle::State_Editing;
    using TDrawItemEvent =
        std::function<void(TQMZefoComboBox_2wer* Control, int Index, const QRect& Rect, QStyle::State State)>;

    TDrawItemEvent vzOnDrawItem;
    TQMZefoNotifyEvent vzOnDropDown;
    TQMZefoValueSetEvent& vzOnValueSet;
    TQMZefoNotifyEvent vzOnSelect;
    // After every Initialize and every redraw caused by a change of the parameter.
    TQMZefoNotifyEvent vzOnValuesRefresh;

    explicit TQMZefoComboBox_2wer(QWidget* parent = nullptr);
    ~TQMZefoComboBox_2wer() override;

    EQMZefoKind GetKind() const override { return EQMZefoKind::ComboBox_2wer; }
    // Fetches the parameter; when it has value names rebuilds the list from
    // them, else stays unbound with the list untouched; translates the hint;
    // calls vzOnValuesRefresh.
    void Initialize() override;
    // Redraws and calls vzOnValuesRefresh when the parameter changed.
    void Process() override;
    // Takes the parameter's value when bound and selects the first item of
    // that value; no such item leaves the selection as it is.
    void Przerysuj() override;

    void SetParameretValueNumber(std::int32_t index) { SetParameterScalarIndex(index); }
    double GetParameterValue() const { return parameterValue_; }
    // vzParameterValue: writes into the parameter; shows on its next change.
    void SetValue(double value) { binding_.Write(value); }

    // The item object of an item; null for an item without one.
    TQMZefoComboBoxValue* GetItemValue(int index) const;

    // A sorted box keeps its items in alphabetical order of their texts,
    // whatever the case (items that sort equal keep the order they came in);
    // an item keeps its value wherever it stands. Sorting takes effect on the
    // items there are and on every item added later.
    void SetSorted(bool sorted);
    bool GetSorted() const { return sorted_; }

    void SetStyle(EStyle style);
    EStyle GetStyle() const { return style_; }
    // Item height: in the fixed owner-draw style the tallest item font's
    // text height plus 2, and setting it is ignored.
    int GetItemHt() const;
    void SetItemHeight(int height);

    // The user's pick of the current item.
    void OnSelectEvent();
    // Widens the list to its longest text before it drops down.
    void MakeWideDropDown();
    // Draws one item in the owner-draw styles.
    void ComboBoxDrawItem(QPainter& painter, int index, const QRect& rect, QStyle::State state);

    // The list width for item texts of these widths: each text wider than
    // the width so far makes it that text's width plus 10; 15 more for the
    // scroll bar when there are more items than the list shows.
    static int DropDownWidth(const std::vector<int>& textWidths, int dropDownCount);
    // What a selected item's text colour becomes: each of red, green and
    // blue 255 when it is 128 or less, else 0.
    static QColor ContrastColor(const QColor& color);

    void showPopup() override;

protected:
    // In the owner-draw styles the closed box's field shows the current item
    // as the open list draws it.
    void paintEvent(QPaintEvent* event) override;

private:
    class TItemDelegate;
    void ClearItems();
    // Adds an item at the end, or at its place in a sorted box.
    void AddItem(const QString& text, const QVariant& data);
    // The item's text colour when no item object gives one.
    QColor TextColor() const;

    double parameterValue_ = 0.0;
    EStyle style_ = EStyle::DropDownList;
    bool sorted_ = false;
    int itemHeight_ = 0;
    std::vector<std::unique_ptr<TQMZefoComboBoxValue>> values_;
    // Owned by the box as its Qt child.
    TItemDelegate* delegate_ = nullptr;
};
