#pragma once

#include <QProxyStyle>

namespace zefo {

// The application's style with two changes:
// - the arrows of a menu bar's or tool bar's extension button are read as the
//   PNG pictures they are. Asked for by file name, Qt's image reader would
//   first load every image-format plugin on the system (and their libraries)
//   to ask each whether it reads PNG, while the main window's menu bar is made;
// - a hint (tool tip) is framed by a raised 1-pixel edge, light on its top and
//   left, dark on its bottom and right, in place of the style's flat frame.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style unless it is already.
void UseProgramStyle();

} // namespace zefo
