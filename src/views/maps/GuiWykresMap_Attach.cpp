/*
 * Attaches a controller to the map chart view and fits the chart's controls to it. SetVirtualZefo
 * is the entry point: it drops unsent edits, binds the chart on the first attach only, looks up
 * the controller's parameters by number, then rebinds the multiplier line and the correction map,
 * empties both collected maps, recaptions the view buttons, sizes the legend and moves off any
 * view the controller cannot fill. The 3D view is offered only when the controller reports RPM
 * correction. OnChartResize and ApplyCharset keep the indicators, the legend and the axis font in
 * step with the window and the language.
 */
#include "GuiWykresMap.h"

#include "3DViewChanger.h"
#include "FrameWykresMap.h"
#include "KeyMark.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"
#include "VZParMapa3D.h"
#include "VZTransmissionCombinedPacket_v2.h"
#include "VirtualZefoInterfaces.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Widening of the view buttons when they carry full captions: a base width of 30 px gives
// lround(54.0) = 54 px.
constexpr double kChineseButtonScale = 1.8;
// Room added around the widest axis title to give the legend's width.
constexpr int kLegendPadding = 60;
constexpr int kLegendGap = 10;
// Side of each key mark as a share of the chart width: an 800 px chart gives lround(60.0) = 60 px.
constexpr double kIndicatorShare = 0.075;
constexpr int kIndicatorGap = 5;
// The request of the clear-petrol-map command (parameter 1204).

void PlaceRightOf(QWidget* widget, const QWidget* neighbour)
{
    if (widget && neighbour)
        widget->move(neighbour->x() + neighbour->width(), widget->y());
}

// Null when the controller has no such parameter; later code tests these pointers to decide which
// views exist.
TAVirtualZefoScalarParam* Scalar(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    return zefo.GetScalarParam(number, scalar) ? scalar : nullptr;
}

// Null also when the handler found is not a 3D map.
TVZPar_template3DMap* Map3D(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoParamHandler* handler = nullptr;
    return zefo.GetParamHandler(number, handler) ? dynamic_cast<TVZPar_template3DMap*>(handler) : nullptr;
}

} // namespace

void TGuiWykresMap::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // Nothing meant for the controller attached before may reach this one.
    StopPendingWrites();
    // The base button width is read once, before CaptionViewButtons changes it, so repeated
    // attaches scale from the same width instead of compounding.
    if (!seriesBound) {
        seriesBound = true;
        viewButtonWidth = ButtonShowBenz ? ButtonShowBenz->width() : 0;
        BindChart();
    }
    controller = zefo;
    // Null for a controller that is not a TZefo_v2; every later use of definition checks for that.
    definition = dynamic_cast<TZefo_v2*>(zefo.get());
    // Must come before the calls below, which read the parameter pointers it sets.
    BindParameters();
    viewChanger->UpdateAxisTitles();
    ApplyCharset();
    PlaceWorkingPointSeries();
    BindMultiplier();
    BindCorrectionMap();
    ResetPetrolMap();
    ResetGasMap();
    CaptionViewButtons();
    SizeLegend();
    CheckViewForController();
    const bool rpmCorrection = definition && definition->GetKontrolerZefo() &&
                               definition->GetKontrolerZefo()->HasRpmCorrection();
    if (rpmCorrection) {
        viewChanger->Enable3D();
        if (Button3DView)
            Button3DView->setVisible(true);
    } else {
        viewChanger->Disable3D();
        if (Button3DView)
            Button3DView->setVisible(false);
        // Without RPM correction the 3D correction map is unavailable, so the flat maps view is
        // forced.
        ShowMapsView();
    }
    UpdateViewButtons();
    RebuildSeries();
    // Called after the rebinding and redraw above, so the correction editor ends the attach with
    // its writes stopped.
    correctionEditor.StopWrites();
    // Runs last, once definition points at the new controller's packets.
    SubscribeClearPetrolMap();
}

void TGuiWykresMap::BindParameters()
{
    // Precondition: a controller is attached.
    TAVirtualZefo& zefo = *controller;
    parTurbo = Scalar(zefo, 173);
    parLpgValve = Scalar(zefo, 1310);
    parPetrolMap3D = Map3D(zefo, 1220);
    parGasMap3D = Map3D(zefo, 1221);
    parRpm = Scalar(zefo, 1030);
    parPressure = Scalar(zefo, 1051);
    parPetrolTime = Scalar(zefo, 1001);
    parAdaptationEnabled = Scalar(zefo, 720);
    parAdaptation3D = Scalar(zefo, 1232);
    parAdaptMinPressure = Scalar(zefo, 1360);
    parAdaptMaxPressure = Scalar(zefo, 1361);
    parAdaptFillRow = Scalar(zefo, 1362);
}

void TGuiWykresMap::PlaceWorkingPointSeries()
{
    if (WykresWskaznik) {
        WykresWskaznik->Clear();
        WykresWskaznik->AddXYZ(0, 0, 0);
    }
    // Each crosshair line needs two points; both start at the origin.
    for (TPoint3DSeries* line : {WykresWskaznikX, WykresWskaznikY}) {
        if (!line)
            continue;
        line->Clear();
        line->AddXYZ(0, 0, 0);
        line->AddXYZ(0, 0, 0);
    }
}

void TGuiWykresMap::CaptionViewButtons()
{
    const QString languageFile =
        frame && frame->LangTranslator ? frame->LangTranslator->GetLanguageFileName() : QString();
    // Only the Chinese language file gets whole captions at the widened width; any other language
    // gets the caption's first letter at the base width.
    const bool fullCaptions = languageFile.contains(QLatin1String("Chinese.lng"));
    const std::pair<QToolButton*, const char*> captions[] = {
        {ButtonShowBenz, "430"}, {ButtonShowGaz, "431"}, {ButtonShowOdchylka, "432"}, {ButtonShowMapa, "433"}};
    for (const auto& [button, key] : captions) {
        if (!button)
            continue;
        const QString text = _LANG(QString::fromLatin1(key));
        // An empty text leaves an empty caption.
        button->setText(fullCaptions ? text : text.left(1));
        button->setFixedWidth(fullCaptions ? static_cast<int>(std::lround(viewButtonWidth * kChineseButtonScale))
                                           : viewButtonWidth);
        button->setToolTip(_LANG(QString::fromLatin1(key) + QStringLiteral("_H")));
    }
    // The view buttons may have widened: the state button stays right of the
    // petrol button, the correction clear right of the map button.
    PlaceRightOf(ButtonShowStan, ButtonShowBenz);
    PlaceRightOf(ButtonKasujMapeOdObrotow, ButtonShowMapa);
    const QFontMetrics metrics(LebelPozycjaWskX ? LebelPozycjaWskX->font() : QFont());
    if (ButtonShowStan) {
        ButtonShowStan->setText(_LANG(QStringLiteral("434")));
        ButtonShowStan->setToolTip(_LANG(QStringLiteral("434_H")));
        // Width fitted to the caption's text plus a fixed margin.
        ButtonShowStan->setFixedWidth(metrics.horizontalAdvance(ButtonShowStan->text()) + 2 + 8);
    }
    if (ButtonKasujMapeOdObrotow) {
        ButtonKasujMapeOdObrotow->setText(_LANG(QStringLiteral("421")));
        ButtonKasujMapeOdObrotow->setToolTip(_LANG(QStringLiteral("485_H")));
        ButtonKasujMapeOdObrotow->setFixedWidth(metrics.horizontalAdvance(ButtonKasujMapeOdObrotow->text()) + 4 + 8);
    }
}

void TGuiWykresMap::SizeLegend()
{
    if (!Wykres3DLegenda || !ChartMap)
        return;
    QFont font = ChartMap->font();
    font.setPointSize(std::max(1, Wykres3DLegenda->FontSize));
    const QFontMetrics metrics(font);
    int widest = 0;
    // The legend must fit the widest title among the four axes.
    for (const EChartAxis axis : {EChartAxis::Right, EChartAxis::Left, EChartAxis::Bottom, EChartAxis::Depth})
        widest = std::max(widest, metrics.horizontalAdvance(ChartMap->Axis(axis).Title));
    legendWidth = widest + kLegendPadding;
    Wykres3DLegenda->Width = legendWidth;
    if (ImageRotateIndicator)
        Wykres3DLegenda->Left = ImageRotateIndicator->x() - legendWidth - kLegendGap;
}

void TGuiWykresMap::CheckViewForController()
{
    const bool rpmCorrection = definition && definition->GetKontrolerZefo() &&
                               definition->GetKontrolerZefo()->HasRpmCorrection();
    const bool anyAdaptation = parAdaptation3D || parAdaptationEnabled;
    // A view is not allowed when its data is missing: the state view without parameter 1232, the
    // petrol, gas or deviation views without any adaptation parameter, or the correction map
    // without RPM correction.
    const bool notAllowed = (viewChanger->IsStateView() && !parAdaptation3D) ||
                            ((viewChanger->IsDeviationView() || viewChanger->IsPetrolView() ||
                              viewChanger->IsGasView()) &&
                             !anyAdaptation) ||
                            (viewChanger->IsCorrectionMapActive() && !rpmCorrection);
    if (!notAllowed)
        return;
    // Falls back to the petrol view, else the correction map; with neither available the view
    // stays as it is.
    if (anyAdaptation)
        OnShowBenzClick();
    else if (rpmCorrection)
        OnShowMapaClick();
}

void TGuiWykresMap::SubscribeClearPetrolMap()
{
    TVZTransmissionCombinedPacket_v2* clear = definition ? definition->FindPacket(zefo::request::ClearPetrolMap) : nullptr;
    if (!clear)
        return;
    // Removing before adding keeps one subscription however many times the same controller is
    // attached.
    clear->SuccessEvent.Remove(this, &TGuiWykresMap::OnPetrolMapCleared);
    clear->SuccessEvent.Add(this, &TGuiWykresMap::OnPetrolMapCleared);
}

void TGuiWykresMap::OnChartResize()
{
    if (!ChartMap || !ImageRotateIndicator)
        return;
    // Inside the plot's top right corner: in the flat view the multiplier
    // line's mark stays clear of the pressure axis' numbers beside the plot.
    const int side = static_cast<int>(std::lround(ChartMap->width() * kIndicatorShare));
    const QRect plot = ChartMap->PlotArea();
    // Aligned to the plot's right edge rather than the widget's, so the marks stay inside the
    // plot.
    const int left = plot.right() - side - kIndicatorGap;
    for (TKeyMark* image :
         {ImageRotateIndicator, ImageLineEditionIndicator, ImageSurfaceEditionIndicator, ImageSurfaceEditionIndicator_2})
        if (image)
            image->setGeometry(left, plot.top() + kIndicatorGap, side, side);
    // The legend follows the rotate mark to its new position.
    if (Wykres3DLegenda)
        Wykres3DLegenda->Left = ImageRotateIndicator->x() - legendWidth - kLegendGap;
}

void TGuiWykresMap::ApplyCharset()
{
    // Qt fonts carry every script; the chart's axis texts follow the key
    // catcher's font so a language change reaches both alike.
    if (ChartMap && KlawiaturaWykresuMapa)
        ChartMap->setFont(KlawiaturaWykresuMapa->font());
}
