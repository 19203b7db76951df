/*
 * Builds the indicator column's controls and keeps each caption's colour in its palette.
 * MakeCaption and MakeValue create child widgets with an object name, a translator and optional
 * translation keys. SetUpChannelBox does the same for a box the caller already made.
 * SetCaptionColour stores a colour through SetTextColour in the window-text role of the Active and
 * Inactive groups. CaptionColour reads it back from the Active group, so it returns the stored
 * colour whether or not the widget is enabled or focused.
 */
#include "IndicatorWidgets.h"

#include "QMZefoCheckBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"

namespace zefo::indicators {

void SetTextColour(QWidget* label, const QColor& colour)
{
    // The palette is copied, changed and set again, because a widget only takes a changed palette
    // through setPalette.
    QPalette palette = label->palette();
    // The disabled group is left to the style, whose greyed text tells a
    // disabled label.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

void SetCaptionColour(QWidget* caption, TColor colour) { SetTextColour(caption, ToQColor(colour)); }

TColor CaptionColour(const QWidget* caption)
{
    // The Active group is read because SetTextColour always writes it, while the Disabled group
    // keeps the style's grey.
    return FromQColor(caption->palette().color(QPalette::Active, QPalette::WindowText));
}

void MakeBold(QWidget* widget, int pointSize)
{
    QFont font = widget->font();
    font.setBold(true);
    font.setPointSize(pointSize);
    widget->setFont(font);
}

TQMZefoLabel* MakeCaption(QWidget* parent, const char* name, const char* captionKey, const char* hintKey,
                          TQMZefoLangTranslator* translator)
{
    auto* label = new TQMZefoLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The hand cursor marks the caption as clickable.
    label->setCursor(Qt::PointingHandCursor);
    label->SetShowHint(true);
    label->SetParentShowHint(false);
    label->SetLangTranslator(translator);
    // A null key leaves the caption or hint unset, so callers may pass nullptr for either.
    if (captionKey != nullptr)
        label->SetCaptionTranslate(QString::fromLatin1(captionKey));
    if (hintKey != nullptr)
        label->SetHintTranslate(QString::fromLatin1(hintKey));
    return label;
}

TQMZefoLabelValue* MakeValue(QWidget* parent, const char* name, int parameter, const char* format,
                             TQMZefoLangTranslator* translator)
{
    auto* value = new TQMZefoLabelValue(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->SetLangTranslator(translator);
    value->SetParameterNumber(parameter);
    value->SetFloatFormat(QString::fromLatin1(format));
    return value;
}

void SetUpChannelBox(TQMZefoCheckBox* box, const QString& name, const char* hintKey, TQMZefoLangTranslator* translator)
{
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    box->SetLangTranslator(translator);
    box->SetHintTranslate(QString::fromLatin1(hintKey));
}

} // namespace zefo::indicators
