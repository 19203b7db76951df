#include "MyHintWindow.h"

#include <QFontMetrics>

TMyHintWindow::TMyHintWindow(QObject* owner) : QObject(owner) {}
TMyHintWindow::~TMyHintWindow() = default;
QRect TMyHintWindow::CalcHintRect(int, const QString&, const QFontMetrics&) { return {}; }
QString TMyHintWindow::WrapHint(int, const QString& hint, const QFontMetrics&) { return hint; }
bool TMyHintWindow::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
