/*
 * Sets the text from the translated caption key, and the tooltip from the hint key only when the
 * label shows its own hint.
 */
#include "QMZefoLabel.h"

TQMZefoLabel::TQMZefoLabel(QWidget* parent)
    : QLabel(parent)
{
}

void TQMZefoLabel::Initialize()
{
    if (auto caption = TranslateKey(GetCaptionTranslate()))
        setText(*caption);
    if (!parentShowHint_ && showHint_) {
        if (auto hint = TranslateKey(GetHintTranslate()))
            setToolTip(*hint);
    }
}
