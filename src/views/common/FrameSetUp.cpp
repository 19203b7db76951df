/*
 * Names the frame and creates its translator and binding source as its children, returning them
 * through the reference arguments; a frame that is a dialog also gets its Enter-key and
 * opening-key behaviour. ServeControls later hands that source to every bound control found
 * beneath an owner.
 */
#include "FrameSetUp.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBoundControl.h"
#include "QMZefoLangTranslator.h"

#include <QDialog>
#include <QWidget>

namespace zefo::views {

void SetUpFrame(QWidget& frame, const char* name, TQMZefoLangTranslator*& translator, TQMVirtualZefoSource*& source)
{
    frame.setObjectName(QString::fromLatin1(name));
    translator = new TQMZefoLangTranslator(&frame);
    translator->setObjectName(QStringLiteral("LangTranslator"));
    source = new TQMVirtualZefoSource(&frame);
    source->setObjectName(QStringLiteral("QMVirtualZefoSource1"));
    if (auto* dialog = qobject_cast<QDialog*>(&frame)) {
        zefo::controls::LeaveEnterToDefaultButton(*dialog);
        zefo::controls::OpenWithTheKeysWhereNoKeyActs(*dialog);
    }
}

void ServeControls(QObject& owner, TQMVirtualZefoSource& source)
{
    // findChildren searches recursively, so controls nested inside panels or group boxes are
    // reached as well; any child that is not a bound control is passed over.
    for (QObject* child : owner.findChildren<QObject*>())
        if (auto* control = dynamic_cast<TQMZefoBoundControl*>(child))
            control->SetVirtualZefoSource(&source);
}

} // namespace zefo::views
