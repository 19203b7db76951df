#pragma once

#include <QDoubleSpinBox>
#include <QInputEvent>

// A number edit in the language's number format. A number is typed with the
// language's decimal separator; the other one of '.' and ',' is taken as that
// separator too, so that no keyboard's decimal key makes a number ten times
// larger by being read as a digit group mark. Digit groups are not typed.
// It takes the mouse wheel only while it has the focus. An arrow key, a notch
// or a click on a button steps one increment with Ctrl held as without it,
// where Qt's spin boxes step ten.
class TNumberSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit TNumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    // The edit's own menu: no Step up or Step down.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Runs `handle` on `event` as if the modifier with which Qt steps ten
    // increments (Ctrl in most styles) were not held.
    template <typename Handle>
    void AsOneIncrement(QInputEvent& event, Handle handle);
};
