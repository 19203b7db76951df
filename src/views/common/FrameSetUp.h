#pragma once

class QObject;
class QWidget;
class TQMVirtualZefoSource;
class TQMZefoLangTranslator;

namespace zefo::views {

// Names the frame and gives it its translator and binding source; a dialog
// has no default button and opens with the keys on no control a key acts
// through.
void SetUpFrame(QWidget& frame, const char* name, TQMZefoLangTranslator*& translator, TQMVirtualZefoSource*& source);
// Hands every bound control under the owner to the source (the frames call it
// before they build a frame of their own inside).
void ServeControls(QObject& owner, TQMVirtualZefoSource& source);

} // namespace zefo::views
