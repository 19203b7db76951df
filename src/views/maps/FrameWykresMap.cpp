/*
 * Builds the map chart frame: the chart with one series per row of kSeries, view buttons and
 * indicator pictures laid over it, key catchers beneath it and a bottom panel of map controls and
 * the pointer readout. The constructor runs the build steps, makes a TGuiWykresMap, publishes it
 * through the program-wide GuiWykresMap pointer and hands it pointers to the controls. After that,
 * SetVirtualZefo and Process pass the controller and each cycle on to the frame's source and then
 * to that logic. BuildFrameWykresMap wraps the frame for the main window, registering the frame as
 * a view and the logic's settings load and save.
 */
#include "FrameWykresMap.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiWykresMap.h"
#include "KeyMark.h"
#include "MapChart.h"
#include "MapChartConstants.h"
#include "MapKeyCatcher.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

constexpr int kPanelHeight = 26;
constexpr QSize kViewButtonSize(28, 25);
constexpr QSize kWideButtonSize(60, 25);

enum class Kind { Point, Surface };

// The design look of one series of the chart; the templates replace most of it.
struct SeriesRow {
    // line and lineWidth set the line pen. pointer and pointerSize set the marker, with the size
    // used for both its width and its height. Surface rows use only the name, colour and axis.
    const char* name;
    Kind kind;
    ESeriesAxis axis;
    zefo::TColor colour;
    bool line;
    int lineWidth;
    bool pointer;
    EPointerStyle style;
    int pointerSize;
};

using zefo::maps::shared::kBlack;
using zefo::maps::shared::kWhite;
using zefo::maps::shared::kYellow;
using zefo::maps::shared::kRed;
using zefo::maps::shared::kGreen;
constexpr auto L = ESeriesAxis::Left;
constexpr auto R = ESeriesAxis::Right;
constexpr auto Rect = EPointerStyle::Rectangle;
constexpr auto Circle = EPointerStyle::Circle;
constexpr auto Hexagon = EPointerStyle::Hexagon;

// Each row becomes one series, added in this order by BuildChart; the names are the keys
// FindSeries looks series up by there.
const SeriesRow kSeries[] = {
    {"Wykres3DOsZLabel", Kind::Point, L, kBlack, false, 1, false, Rect, 3},
    {"Wykres3DOsZLinia", Kind::Point, L, kBlack, true, 1, false, Rect, 3},
    {"Wykres3DMapaKorekcji", Kind::Surface, L, 0x808080, false, 1, false, Rect, 3},
    {"Wykres3DZaznaczenie", Kind::Point, L, 0xFFFFFF, true, 3, true, Rect, 3},
    {"Wykres3DWskaznik", Kind::Point, L, kBlack, false, 1, true, Rect, 6},
    {"WykresOdchylka", Kind::Point, R, kRed, true, 2, false, Rect, 3},
    {"WykresOsOdchylki", Kind::Point, R, kBlack, true, 2, false, Rect, 3},
    {"WykresMapaBenz", Kind::Point, R, 0xFF0000, false, 1, true, Circle, 3},
    {"WykresMapaBenzAproksymacja", Kind::Point, R, 0xFF0000, true, 2, false, Rect, 3},
    {"WykresMapaGaz", Kind::Point, R, kGreen, false, 1, true, Circle, 3},
    {"WykresMapaGazAproksymacja", Kind::Point, R, kGreen, true, 2, false, Rect, 3},
    {"WykresMnoznik", Kind::Point, L, 0x0080FF, true, 3, false, Rect, 3},
    {"WykresPunktyMnoznika", Kind::Point, L, kYellow, false, 1, true, Circle, 5},
    {"WykresPunktMnoznikaAktywny", Kind::Point, L, kRed, false, 1, true, Circle, 5},
    {"WykresWskaznikX", Kind::Point, R, kBlack, true, 1, false, Rect, 3},
    {"WykresWskaznikY", Kind::Point, R, kBlack, true, 1, false, Rect, 3},
    {"WykresWskaznik", Kind::Point, R, 0xFF0000, false, 1, true, Rect, 3},
    {"WykresMapaWarunkowZebraniaBottom_3Dsurface", Kind::Surface, L, kRed, false, 1, false, Rect, 3},
    {"WykresMapaWarunkowZebraniaTop_3Dsurface", Kind::Surface, L, kYellow, false, 1, false, Rect, 3},
    {"WykresMapaBenz_3Dsurface", Kind::Surface, L, 0xFD9F02, false, 1, false, Rect, 3},
    {"WykresMapaGaz_3Dsurface", Kind::Surface, L, kGreen, false, 1, false, Rect, 3},
    {"WykresMapaOdchylka_3Dsurface", Kind::Surface, L, 0x0070DF, false, 1, false, Rect, 3},
    {"WykresMapaBenz_3Dpoint", Kind::Point, L, 0xFD9F02, false, 1, true, Rect, 3},
    {"WykresMapaGaz_3Dpoint", Kind::Point, L, 0x00B900, false, 1, true, Rect, 3},
    {"WykresMapa_3DwskaznikX", Kind::Point, L, kYellow, true, 2, false, Rect, 3},
    {"WykresMapa_3DwskaznikY", Kind::Point, L, kYellow, true, 2, false, Rect, 3},
    {"WykresMapa_3DwskaznikZ", Kind::Point, L, kYellow, true, 2, false, Rect, 3},
    {"WykresMapaBenz_3Dwskaznik", Kind::Point, L, kYellow, false, 1, true, Rect, 10},
    {"WykresMapaGaz_3Dwskaznik", Kind::Point, L, kYellow, false, 1, true, Rect, 10},
    {"Series1", Kind::Point, R, kRed, false, 1, true, Hexagon, 5},
    {"Series2", Kind::Point, R, 0x2F5E00, false, 1, true, Hexagon, 5},
};

void AddDesignSeries(TMapChart& chart, const SeriesRow& row)
{
    const QString name = QString::fromLatin1(row.name);
    if (row.kind == Kind::Surface) {
        auto& surface = chart.AddSeries<TSurfaceSeries>(name);
        surface.SetSeriesColor(row.colour);
        surface.SetVerticalAxis(row.axis);
        return;
    }
    // Example: WykresMapaBenz_3Dwskaznik gets no line and a visible 10 x 10 rectangle pointer.
    auto& series = chart.AddSeries<TPoint3DSeries>(name);
    series.SetSeriesColor(row.colour);
    series.SetVerticalAxis(row.axis);
    series.SetLinePen({row.line, row.colour, row.lineWidth});
    series.SetPointer({row.pointer, row.style, row.pointerSize, row.pointerSize});
}

// A key mark in the chart's top right corner, until the chart places it.
TKeyMark* KeyMark(TMapChart& chart, const char* name, std::function<void(QPainter&)> picture)
{
    auto* mark = new TKeyMark(chart, QString::fromLatin1(name), std::move(picture));
    // Uses the chart's width at this moment: TKeyMark::kGrid plus 15 pixels in from the right edge
    // and 5 down.
    mark->move(chart.width() - TKeyMark::kGrid - 15, 5);
    return mark;
}

} // namespace

TFrameWykresMap::TFrameWykresMap(QWidget* owner) : QWidget(owner)
{
    // The build steps below keep a fixed order. BuildChart makes the layout that BuildBottomPanel
    // appends to, and it makes the chart that BuildChartControls puts its marks and buttons on.
    zefo::views::SetUpFrame(*this, "FrameWykresMap", LangTranslator, QMVirtualZefoSource1);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    BuildKeyCatchers();
    BuildChart();
    BuildChartControls();
    BuildBottomPanel();
    // The logic is made only once every control exists, since HandControlsToView copies their
    // pointers into it. The program-wide GuiWykresMap then points at it, replacing any earlier
    // frame's logic.
    gui_ = std::make_shared<TGuiWykresMap>(1);
    GuiWykresMap = gui_;
    HandControlsToView();
}

// The logic keeps pointers to this frame's controls, so nobody may reach it
// through the program's pointer once they are gone. The logic goes before the
// controls do, and hiding them on their way out tells the chart its release
// is lost: the chart no longer calls into the logic by then.
TFrameWykresMap::~TFrameWykresMap()
{
    if (ChartMap)
        ChartMap->DropHandlers();
    // Clears the program pointer only while it still holds this frame's logic; a later frame that
    // replaced it keeps its own.
    if (GuiWykresMap == gui_)
        GuiWykresMap.reset();
}

void TFrameWykresMap::BuildKeyCatchers()
{
    // Made before the chart, so the chart covers them.
    KlawiaturaWykresuMapa = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa"), this);
    KlawiaturaWykresuMapa3D_2 = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa3D_2"), this);
    KlawiaturaWykresuMapa3D = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa3D"), this);
    KlawiaturaWykresuMapa3DObrot = new TMapKeyCatcher(QStringLiteral("KlawiaturaWykresuMapa3DObrot"), this);
}

void TFrameWykresMap::BuildChart()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChartMap = new TMapChart(this);
    ChartMap->setObjectName(QStringLiteral("ChartMap"));
    ChartMap->setCursor(Qt::PointingHandCursor);
    // Stretch 1 gives the chart all the height the fixed 26-pixel bottom panel leaves.
    column->addWidget(ChartMap, 1);
    for (const SeriesRow& row : kSeries)
        AddDesignSeries(*ChartMap, row);
    TAnnotationTool& legend = ChartMap->AddTool(QStringLiteral("Wykres3DLegenda"));
    legend.Left = 500;
    legend.Top = 5;
    legend.FontColor = kRed;
    ChartMap->BottomAxis().Increment = 1;
    ChartMap->LeftAxis().Increment = 0.1;
    ChartMap->RightAxis().Increment = 0.01;
    ChartMap->RightAxis().LabelsVisible = false;
    ChartMap->DepthAxis().Increment = 500;
    ChartMap->DepthAxis().LabelsColor = kRed;
    // The RPM labels are the marks of Wykres3DOsZLabel, beside the map's edge.
    // They stay where they are placed, so the 3D box keeps room for them.
    ChartMap->DepthAxis().LabelsVisible = false;
    // FindSeries can come back empty when a name is missing from kSeries, so each change is
    // guarded.
    if (TChartSeries* rpmLabels = TGuiWykresMap::FindSeries(ChartMap, QStringLiteral("Wykres3DOsZLabel"))) {
        rpmLabels->MarksVisible = true;
        rpmLabels->MarksKeepRoom = true;
    }
    if (TChartSeries* workingPoint = TGuiWykresMap::FindSeries(ChartMap, QStringLiteral("Wykres3DWskaznik")))
        workingPoint->MarksTransparent = false;
    // The correction map's cursor shows on the surface wherever it is, and
    // names its cell where the keys act, in a box of its own colour on white,
    // apart from the pale mouse readout.
    if (TChartSeries* cursor = TGuiWykresMap::FindSeries(ChartMap, QStringLiteral("Wykres3DZaznaczenie"))) {
        cursor->PaintedOnTop = true;
        cursor->MarksVisible = true;
        cursor->MarksTransparent = false;
        cursor->MarksBackColor = kWhite;
    }
    for (const EChartAxis axis : {EChartAxis::Left, EChartAxis::Right, EChartAxis::Bottom, EChartAxis::Depth})
        ChartMap->Axis(axis).TitleVisible = false;
}

void TFrameWykresMap::BuildChartControls()
{
    // The pictures: rotation, line editing and the two surface modes.
    ImageRotateIndicator = KeyMark(*ChartMap, "ImageRotateIndicator", [](QPainter& p) {
        p.drawArc(12, 12, 36, 36, 30 * 16, 300 * 16);
        p.drawLine(44, 14, 48, 24);
    });
    ImageLineEditionIndicator = KeyMark(*ChartMap, "ImageLineEditionIndicator", [](QPainter& p) {
        p.drawPolyline(QPolygon{{8, 48}, {24, 30}, {36, 36}, {52, 12}});
    });
    ImageSurfaceEditionIndicator = KeyMark(*ChartMap, "ImageSurfaceEditionIndicator", [](QPainter& p) {
        for (int i = 0; i < 4; ++i) {
            p.drawLine(8 + i * 14, 50, 20 + i * 10, 12);
            p.drawLine(8, 50 - i * 12, 52, 48 - i * 12);
        }
    });
    ImageSurfaceEditionIndicator_2 = KeyMark(*ChartMap, "ImageSurfaceEditionIndicator_2", [](QPainter& p) {
        p.drawEllipse(QPoint(30, 30), 20, 12);
        p.drawEllipse(QPoint(30, 30), 8, 4);
    });
    // Buttons are children of the chart, placed by fixed geometry over its top left corner, and a
    // click on them takes no keyboard focus.
    const auto button = [this](const char* name, const char* caption, QPoint at, QSize size) {
        auto* made = new QToolButton(ChartMap);
        made->setObjectName(QString::fromLatin1(name));
        made->setText(QString::fromLatin1(caption));
        made->setGeometry(QRect(at, size));
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    // The four one-letter buttons stack 25 pixels apart, their own height, at x = 2. The wide
    // buttons sit beside them at x = 30, two pixels right of the 28-wide column, with Kasuj in the
    // first row and Stan in the second.
    ButtonShowMapa = button("ButtonShowMapa", "M", {2, 2}, kViewButtonSize);
    ButtonShowBenz = button("ButtonShowBenz", "B", {2, 27}, kViewButtonSize);
    ButtonShowGaz = button("ButtonShowGaz", "G", {2, 52}, kViewButtonSize);
    ButtonShowOdchylka = button("ButtonShowOdchylka", "O", {2, 77}, kViewButtonSize);
    ButtonShowStan = button("ButtonShowStan", "Stan", {30, 27}, kWideButtonSize);
    ButtonKasujMapeOdObrotow = button("ButtonKasujMapeOdObrotow", "Kasuj", {30, 2}, kWideButtonSize);
    // The five view buttons are checkable and exclusive, so at most one is down.
    // ButtonKasujMapeOdObrotow stays out of the group as a plain button.
    auto* views = new QButtonGroup(this);
    views->setExclusive(true);
    for (QToolButton* view : {ButtonShowMapa, ButtonShowBenz, ButtonShowGaz, ButtonShowOdchylka, ButtonShowStan}) {
        view->setCheckable(true);
        views->addButton(view);
    }
}

void TFrameWykresMap::BuildBottomPanel()
{
    // The panel goes under the chart in the column BuildChart made, which is why this step comes
    // after it.
    PanelDolny = new QWidget(this);
    PanelDolny->setObjectName(QStringLiteral("PanelDolny"));
    PanelDolny->setFixedHeight(kPanelHeight);
    layout()->addWidget(PanelDolny);
    auto* row = new QHBoxLayout(PanelDolny);
    row->setContentsMargins(0, 0, 0, 0);

    PanelObslugiWykresu2D = new QWidget(PanelDolny);
    PanelObslugiWykresu2D->setObjectName(QStringLiteral("PanelObslugiWykresu2D"));
    auto* mapPanel = new QHBoxLayout(PanelObslugiWykresu2D);
    mapPanel->setContentsMargins(4, 0, 0, 0);
    const auto label = [this](const char* name, const char* caption, const char* key) {
        auto* made = new TQMZefoLabel(PanelObslugiWykresu2D);
        made->setObjectName(QString::fromLatin1(name));
        made->setText(QString::fromLatin1(caption));
        made->setAlignment(Qt::AlignCenter);
        made->SetLangTranslator(LangTranslator);
        made->SetCaptionTranslate(QString::fromLatin1(key));
        return made;
    };
    // Takes a parent because Button3DView sits on PanelDolny, not on the map panel.
    const auto bitButton = [this](QWidget* parent, const char* name, const char* caption, const char* key) {
        auto* made = new TQMZefoBitBtn(parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setText(QString::fromLatin1(caption));
        made->setFocusPolicy(Qt::NoFocus);
        made->SetVirtualZefoSource(QMVirtualZefoSource1);
        made->SetSendCommandOnClick(false);
        made->SetLangTranslator(LangTranslator);
        made->SetCaptionTranslate(QString::fromLatin1(key));
        return made;
    };
    QMZefoLabelBenz = label("QMZefoLabelBenz", "Benzyna", "415");
    ButtonKasujMapeBenz = bitButton(PanelObslugiWykresu2D, "ButtonKasujMapeBenz", "Kasuj", "416");
    Bevel5 = new QFrame(PanelObslugiWykresu2D);
    Bevel5->setObjectName(QStringLiteral("Bevel5"));
    Bevel5->setFrameShape(QFrame::VLine);
    QMZefoLabelGaz = label("QMZefoLabelGaz", "Gaz", "420");
    ButtonKasujMapeGaz = bitButton(PanelObslugiWykresu2D, "ButtonKasujMapeGaz", "Kasuj", "421");
    for (QWidget* control : std::initializer_list<QWidget*>{QMZefoLabelBenz, ButtonKasujMapeBenz, Bevel5,
                                                            QMZefoLabelGaz, ButtonKasujMapeGaz})
        mapPanel->addWidget(control);
    row->addWidget(PanelObslugiWykresu2D);
    Button3DView = bitButton(PanelDolny, "Button3DView", "Widok 3D", "425_V1");
    Button3DView->setMinimumWidth(120);
    row->addWidget(Button3DView);
    // The stretch pushes the pointer readout to the right end of the panel.
    row->addStretch(1);

    AktualneWskazanie = new QWidget(PanelDolny);
    AktualneWskazanie->setObjectName(QStringLiteral("AktualneWskazanie"));
    auto* readout = new QHBoxLayout(AktualneWskazanie);
    readout->setContentsMargins(0, 0, 8, 0);
    // With width 0 a text keeps its natural size. With a width it is fixed and right-aligned, so
    // 0.0 and 0.00 sit at the right of 30 and 45 pixels. Only the two value labels are kept as
    // members.
    const auto text = [this, readout](const char* name, const char* caption, int width) {
        auto* made = new QLabel(QString::fromLatin1(caption), AktualneWskazanie);
        made->setObjectName(QString::fromLatin1(name));
        if (width > 0) {
            made->setFixedWidth(width);
            made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        readout->addWidget(made);
        return made;
    };
    text("Label1", "X:", 0);
    LebelPozycjaWskX = text("LebelPozycjaWskX", "0.0", 30);
    text("Label3", "[ms]", 0);
    text("Label5", "Y:", 0);
    LebelPozycjaWskY = text("LebelPozycjaWskY", "0.00", 45);
    row->addWidget(AktualneWskazanie);
}

void TFrameWykresMap::HandControlsToView()
{
    // Copies each control pointer as it stands now, so it must run after every Build step.
    TGuiWykresMap& gui = *gui_;
    gui.ChartMap = ChartMap;
    gui.frame = this;
    gui.ButtonShowBenz = ButtonShowBenz;
    gui.ButtonShowStan = ButtonShowStan;
    gui.ButtonShowGaz = ButtonShowGaz;
    gui.ButtonShowOdchylka = ButtonShowOdchylka;
    gui.ButtonShowMapa = ButtonShowMapa;
    // Bevel5 and both fuel labels are registered as map panel controls; the labels are also set by
    // name below.
    gui.RegisterMapPanelControl(Bevel5);
    gui.RegisterMapPanelControl(QMZefoLabelBenz);
    gui.RegisterMapPanelControl(QMZefoLabelGaz);
    gui.ButtonKasujMapeBenz = ButtonKasujMapeBenz;
    gui.ButtonKasujMapeGaz = ButtonKasujMapeGaz;
    gui.QMZefoLabelBenz = QMZefoLabelBenz;
    gui.QMZefoLabelGaz = QMZefoLabelGaz;
    gui.Button3DView = Button3DView;
    gui.ButtonKasujMapeOdObrotow = ButtonKasujMapeOdObrotow;
    gui.LebelPozycjaWskX = LebelPozycjaWskX;
    gui.LebelPozycjaWskY = LebelPozycjaWskY;
    gui.KlawiaturaWykresuMapa = KlawiaturaWykresuMapa;
    gui.KlawiaturaWykresuMapa3D = KlawiaturaWykresuMapa3D;
    gui.KlawiaturaWykresuMapa3DObrot = KlawiaturaWykresuMapa3DObrot;
    gui.KlawiaturaWykresuMapa3D_2 = KlawiaturaWykresuMapa3D_2;
    gui.ImageRotateIndicator = ImageRotateIndicator;
    gui.ImageLineEditionIndicator = ImageLineEditionIndicator;
    gui.ImageSurfaceEditionIndicator = ImageSurfaceEditionIndicator;
    gui.ImageSurfaceEditionIndicator_2 = ImageSurfaceEditionIndicator_2;
}

void TFrameWykresMap::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The source gets the controller as a plain pointer and is initialized before the logic gets
    // the shared one.
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    gui_->SetVirtualZefo(controller);
}

void TFrameWykresMap::Process()
{
    // Each cycle the source is processed before the logic.
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

namespace zefo {

BuiltFrame BuildFrameWykresMap(const FrameHost&)
{
    auto frame = std::make_unique<TFrameWykresMap>();
    TFrameWykresMap* built = frame.get();
    BrandView view = views::FrameView(built);
    BrandView logic;
    // The settings hooks go through the program-wide GuiWykresMap, not this frame's own, and do
    // nothing while it is empty.
    logic.loadSettings = [](IniFile& ini) {
        if (GuiWykresMap)
            GuiWykresMap->LoadSettings(ini);
    };
    logic.saveSettings = [](IniFile& ini) {
        if (GuiWykresMap)
            GuiWykresMap->SaveSettings(ini);
    };
    // built was taken before the frame moved into result, so the view registration points at the
    // frame result now owns.
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameWykresMap, std::move(view));
    result.registrations.emplace_back(EBrandView::GuiWykresMap, std::move(logic));
    return result;
}

} // namespace zefo
