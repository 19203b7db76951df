#pragma once

#include <QProxyStyle>

namespace zefo {

// The application's style with three changes:
// - the arrows of a menu bar's or tool bar's extension button are read as the
//   PNG pictures they are. Asked for by file name, Qt's image reader would
//   first load every image-format plugin on the system (and their libraries)
//   to ask each whether it reads PNG, while the main window's menu bar is made;
// - a hint (tool tip) is framed by a raised 1-pixel edge, light on its top and
//   left, dark on its bottom and right, in place of the style's flat frame;
// - a control that holds the keys always shows its focus mark, however the
//   keys came to it (the plain style shows it only after the Tab key; a tab
//   of a tab bar included), and a
//   button's mark is a 2-pixel frame inside its edge, in the highlight colour
//   or, where that would not stand out against the button's face, in the
//   colour of its caption.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    void DrawFocusMark(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    static void DrawButtonFocusMark(const QStyleOption& option, QPainter& painter);
};

// Makes ProgramStyle the application's style unless it is already.
void UseProgramStyle();

} // namespace zefo
