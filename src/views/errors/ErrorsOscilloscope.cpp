/*
 * Gives the error page's view logic a lookup from a parameter number to the name and series colour
 * of the oscilloscope channel that shows that parameter.
 */
#include "ErrorsOscilloscope.h"

#include "ChartSeries.h"
#include "FrameBledy.h"
#include "FrameOscyloskop.h"
#include "GuiFrameBledy.h"
#include "GuiOscyloskop.h"
#include "OpiekunWykresu.h"
#include "TColor.h"

#include <QPointer>

namespace zefo {

void ConnectErrorsToOscilloscope(TFrameBledy& errors, TFrameOscyloskop& oscilloscope)
{
    // The oscilloscope is held through QPointer, so once it is destroyed the lookup returns
    // nothing instead of touching it. The first keeper with a matching parameter number and a
    // series wins; with no match the lookup gives nullopt.
    errors.Gui().SetChannelLookup(
        [frame = QPointer<TFrameOscyloskop>(&oscilloscope)](unsigned number)
            -> std::optional<std::pair<QString, QColor>> {
            if (!frame)
                return std::nullopt;
            for (const TOpiekunWykresu* keeper : frame->Gui().Keepers)
                if (keeper->ParamNumber == static_cast<std::int32_t>(number) && keeper->Series != nullptr)
                    return std::pair{keeper->Name, ToQColor(keeper->Series->SeriesColor())};
            return std::nullopt;
        });
}

} // namespace zefo
