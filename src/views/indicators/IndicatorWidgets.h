#pragma once

#include "TColor.h"

#include <QString>

class QObject;
class QWidget;
class TQMVirtualZefoSource;
class TQMZefoCheckBox;
class TQMZefoLabel;
class TQMZefoLabelValue;
class TQMZefoLangTranslator;

// The controls the indicator frames are made of, named and translated as the
// frames need them.
namespace zefo::indicators {

TQMZefoLabel* MakeCaption(QWidget* parent, const char* name, const char* captionKey, const char* hintKey,
                          TQMZefoLangTranslator* translator);
TQMZefoLabelValue* MakeValue(QWidget* parent, const char* name, int parameter, const char* format,
                             TQMZefoLangTranslator* translator);
// A channel box: no tab stop, its hint shown.
void SetUpChannelBox(TQMZefoCheckBox* box, const QString& name, const char* hintKey,
                     TQMZefoLangTranslator* translator);
// Names the frame and gives it its translator and binding source.
void SetUpFrame(QWidget& frame, const char* name, TQMZefoLangTranslator*& translator, TQMVirtualZefoSource*& source);
// Hands every bound control under the owner to the source (the frames call it
// before they build a frame of their own inside).
void ServeControls(QObject& owner, TQMVirtualZefoSource& source);
// The font colour of a caption, which is also its channel's colour.
void SetCaptionColour(QWidget* caption, TColor colour);
// The bold caption font of the column.
void MakeBold(QWidget* widget, int pointSize);

} // namespace zefo::indicators
