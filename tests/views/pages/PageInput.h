#pragma once

// The fitter's hand on the parameter pages, through the window.

#include "FrameTabParametry.h"
#include "InputEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace pagestest {

// A control of the pages clicked as the fitter clicks it: the frame on the
// screen, the page that holds the control chosen and scrolled to it.
inline void ClickOnPage(TFrameTabParametry& frame, QAbstractButton& control)
{
    ASSERT_TRUE(testinput::ShowActive(frame));
    for (QWidget* inner = &control; inner != &frame && inner->parentWidget() != nullptr; inner = inner->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(inner->parentWidget()))
            pages->setCurrentWidget(inner);
    QApplication::processEvents();
    for (QWidget* inner = &control; inner != &frame && inner->parentWidget() != nullptr; inner = inner->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(inner->parentWidget()->parentWidget()))
            scroll->ensureWidgetVisible(&control);
    QApplication::processEvents();
    if (qobject_cast<QCheckBox*>(&control) != nullptr || qobject_cast<QRadioButton*>(&control) != nullptr)
        testinput::ClickBox(control);
    else
        testinput::Click(control);
}

} // namespace pagestest
