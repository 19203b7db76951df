/*
 * Builds the correction frames and pairs each with the brand-view keys it is registered under. The
 * temperature and pressure frames take one registration each through views::RegisteredFrame. The
 * RPM table registers its attached view and its settings view under two keys, and the
 * lambda-emulation map registers its attached view only.
 */
#include "CorrectionFrameBuilders.h"

#include "FrameKorekcjaKrzywej.h"
#include "FrameKorekcjaOdObrotow.h"
#include "FrameMapaEmulacjiLambda.h"
#include "FrameView.h"
#include "GuiWykresMap.h"

namespace zefo {

BuiltFrame BuildFrameKorekcjaOdTemperatury(const FrameHost&)
{
    return views::RegisteredFrame(EBrandView::FrameKorekcjaOdTemperatury,
                                  std::make_unique<TFrameKorekcjaOdTemperatury>());
}

BuiltFrame BuildFrameKorekcjaOdCisnienia(const FrameHost&)
{
    return views::RegisteredFrame(EBrandView::FrameKorekcjaOdCisnienia,
                                  std::make_unique<TFrameKorekcjaOdCisnienia>());
}

BuiltFrame BuildFrameKorekcjaOdObrotow(const FrameHost&)
{
    using maps::TFrameKorekcjaOdObrotow;
    auto frame = std::make_unique<TFrameKorekcjaOdObrotow>();
    frame->setObjectName(QStringLiteral("FrameKorekcjaOdObrotow"));
    // Without a map chart, the RPM frame gets no correction map to edit.
    if (GuiWykresMap)
        frame->SetMap(GuiWykresMap->GetCorrectionMap());
    // Both views are taken while frame still owns the object; after the move into result, frame is
    // empty.
    BrandView settings = views::SettingsView(frame.get());
    BrandView view = views::AttachedView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameKorekcjaOdObrotow, std::move(view));
    result.registrations.emplace_back(EBrandView::GuiKorekcjaOdObrotow, std::move(settings));
    return result;
}

BuiltFrame BuildFrameMapaEmulacjiLambda(const FrameHost&)
{
    auto frame = std::make_unique<maps::TFrameMapaEmulacjiLambda>();
    BrandView view = views::AttachedView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameMapaEmulacjiLambda, std::move(view));
    return result;
}

} // namespace zefo
