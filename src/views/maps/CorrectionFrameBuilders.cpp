#include "CorrectionFrameBuilders.h"

#include "FrameKorekcjaKrzywej.h"
#include "FrameKorekcjaOdObrotow.h"
#include "FrameMapaEmulacjiLambda.h"
#include "GuiWykresMap.h"
#include "QMZefoLangTranslator.h"

#include <QPointer>

namespace zefo {

namespace {

// The attach and refresh of a frame, reached only while it exists.
template <typename Frame>
BrandView FrameView(Frame* frame)
{
    BrandView view;
    view.widget = frame;
    view.setVirtualZefo = [shown = QPointer<Frame>(frame)](const std::shared_ptr<TAVirtualZefo>& zefo) {
        if (shown)
            shown->SetVirtualZefo(zefo);
    };
    view.process = [shown = QPointer<Frame>(frame)] {
        if (shown)
            shown->Process();
    };
    return view;
}

template <typename Frame>
BuiltFrame BuildCurveFrame(EBrandView which)
{
    auto frame = std::make_unique<Frame>();
    BrandView view = FrameView(frame.get());
    view.setLanguageFile = [shown = QPointer<Frame>(frame.get())](const QString& languageFile) {
        if (shown)
            shown->LangTranslator->SetLanguageFileName(languageFile);
    };
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(which, std::move(view));
    return result;
}

} // namespace

BuiltFrame BuildFrameKorekcjaOdTemperatury(const FrameHost&)
{
    return BuildCurveFrame<TFrameKorekcjaOdTemperatury>(EBrandView::FrameKorekcjaOdTemperatury);
}

BuiltFrame BuildFrameKorekcjaOdCisnienia(const FrameHost&)
{
    return BuildCurveFrame<TFrameKorekcjaOdCisnienia>(EBrandView::FrameKorekcjaOdCisnienia);
}

BuiltFrame BuildFrameKorekcjaOdObrotow(const FrameHost&)
{
    using maps::TFrameKorekcjaOdObrotow;
    auto frame = std::make_unique<TFrameKorekcjaOdObrotow>();
    frame->setObjectName(QStringLiteral("FrameKorekcjaOdObrotow"));
    if (GuiWykresMap)
        frame->SetMap(GuiWykresMap->GetCorrectionMap());
    const QPointer<TFrameKorekcjaOdObrotow> shown(frame.get());
    BrandView settings;
    settings.loadSettings = [shown](IniFile& ini) {
        if (shown)
            shown->LoadSettings(ini);
    };
    settings.saveSettings = [shown](IniFile& ini) {
        if (shown)
            shown->SaveSettings(ini);
    };
    BrandView view = FrameView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameKorekcjaOdObrotow, std::move(view));
    result.registrations.emplace_back(EBrandView::GuiKorekcjaOdObrotow, std::move(settings));
    return result;
}

BuiltFrame BuildFrameMapaEmulacjiLambda(const FrameHost&)
{
    auto frame = std::make_unique<maps::TFrameMapaEmulacjiLambda>();
    BrandView view = FrameView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameMapaEmulacjiLambda, std::move(view));
    return result;
}

} // namespace zefo
