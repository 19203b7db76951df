#pragma once

#include <QString>

namespace zefo::views {

// Gives a freshly made control the object name the forms and their tests
// find it by, and hands it back, so that making and naming read as one step.
template <class Widget>
Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    return Named(widget, QString::fromLatin1(name));
}

} // namespace zefo::views
