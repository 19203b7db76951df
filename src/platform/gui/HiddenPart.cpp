/*
 * Forgets the part's remembered focus control, unless it has focus now, then hides the part.
 */
#include "HiddenPart.h"

#include <QWidget>

namespace zefo {

void HidePart(QWidget& part)
{
    if (QWidget* const remembered = part.focusWidget(); remembered && !remembered->hasFocus())
        remembered->clearFocus();
    part.hide();
}

} // namespace zefo
