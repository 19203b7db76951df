/*
 * Builds a pressure-error flag's help by filling up to two "%s" placeholders of the translated
 * text with the current value name of parameter 164. When that parameter is absent the
 * placeholders become empty text, and without a TZefo_v2 owner the help is empty.
 */
#include "VZParBladZHelpem_13_14_16.h"

#include "KontrolerAplikacjiMarki.h"
#include "VirtualZefoParamWithString.h"
#include "Zefo_v2.h"

namespace {

constexpr unsigned kManifoldSensorType = 164;
constexpr int kPlaceholders = 2;

} // namespace

QString TVZPar_BladZHelpem_13_14_16::GetHelp() const
{
    const auto* const definition = dynamic_cast<const TZefo_v2*>(GetOwner());
    if (!definition)
        return {};
    QString text = _LANG(QStringLiteral("HelpForError_13_14_16"));
    const auto* const sensor = definition->FindParameter<TVirtualZefoParamWithString>(kManifoldSensorType);
    const QString name = sensor ? sensor->GetCurrentValueName() : QString();
    // Replaced one at a time, so a "%s" inside the name stays as it is.
    qsizetype from = 0;
    for (int i = 0; i < kPlaceholders; ++i) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, name);
        // The search resumes after the inserted name.
        from = at + name.size();
    }
    return text;
}
