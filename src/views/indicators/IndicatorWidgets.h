#pragma once

#include "TColor.h"

#include <QString>

class QColor;
class QWidget;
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
// The font colour of a caption, which is also its channel's colour. A
// disabled caption is painted greyed, as every disabled label is, and keeps
// its channel's colour for when it is enabled again.
void SetCaptionColour(QWidget* caption, TColor colour);
TColor CaptionColour(const QWidget* caption);
// The colour a label's text is painted in while the label is enabled.
void SetTextColour(QWidget* label, const QColor& colour);
// The bold caption font of the column.
void MakeBold(QWidget* widget, int pointSize);

} // namespace zefo::indicators
