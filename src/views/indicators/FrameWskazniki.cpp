/*
 * Builds the live-values column inside a vertical scroll area: grouped value rows with captions
 * and channel boxes, an injection-time panel, a load gauge and one switch per injector. The
 * widgets are handed to two logic objects, TGuiWskazniki and TGuiPrzelacznikiWtryskiwaczy, and to
 * an embedded injection-times frame. When an oscilloscope is set, its playback start and end
 * events only raise flags. The next Process then rebinds the frame from the live controller to the
 * replayed one, or back again, and follows the replay's cursor while it lasts.
 */
#include "FrameWskazniki.h"

#include "FrameOscyloskop.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "FittedFont.h"
#include "FrameWskaznikiCzasuWtr.h"
#include "GuiOscyloskop.h"
#include "GuiPrzelacznikiWtryskiwaczy.h"
#include "GuiWskazniki.h"
#include "IndicatorWidgets.h"
#include "InjectorPictures.h"
#include "NiceGauge.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoCheckBox.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Point size of the row captions and values before any fitting.
constexpr int kCaptionPointSize = 13;
// A caption shrinks no further than this to fit beside its value.
constexpr qreal kSmallestCaptionPointSize = 8;
// The widest value of the column (13,78 volts, 6500 rpm) keeps its room.
const QString kWidestValue = QStringLiteral("00,00");
constexpr int kGroupPointSize = 8;
// Parameter bound to the injector group box.
constexpr int kCylinderCountParameter = 102;
// Base parameter number: injector n binds to kInjectorActiveFirst + n, so injector 1 is 1061.
constexpr int kInjectorActiveFirst = 1060;
const QColor kValueColour(0, 0, 128);

} // namespace

using namespace zefo::indicators;

// One live value: its caption, bound value label and channel box.
struct TFrameWskazniki::ValueRow {
    const char* caption;
    const char* captionKey;
    const char* hintKey;
    const char* value;
    int parameter;
    const char* format;
    const char* box;
    const char* boxHintKey;
    zefo::TColor designedColour;
    // Member pointers into TGuiWskazniki; the build stores the created caption and box into the
    // fields these name.
    QPointer<TQMZefoLabel> TGuiWskazniki::*captionMember;
    QPointer<TQMZefoCheckBox> TGuiWskazniki::*boxMember;
};

namespace {

using G = TGuiWskazniki;

constexpr int kScrollBarWidth = 8;
constexpr int kRowSpacing = 2;

struct ValueGroup {
    const char* name;
    const char* captionKey;
    std::vector<int> rows; // indices into the row table
};

} // namespace

TFrameWskazniki::TFrameWskazniki(QWidget* owner)
    : QWidget(owner), wskazniki_(std::make_unique<TGuiWskazniki>()),
      przelaczniki_(std::make_unique<TGuiPrzelacznikiWtryskiwaczy>())
{
    zefo::views::SetUpFrame(*this, "FrameWskazniki", LangTranslator, QMVirtualZefoSource1);

    auto* frameLayout = new QHBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // A column taller than the window scrolls rather than squeezing its rows
    // into each other or running out of sight below the switch panel.
    auto* scrollBox = new QScrollArea(this);
    scrollBox->setObjectName(QStringLiteral("ScrollBoxMain"));
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A slim bar: the values keep their room beside it.
    scrollBox->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kScrollBarWidth));
    // PanelMain follows the viewport's width; with the horizontal bar off, the column never
    // scrolls sideways.
    scrollBox->setWidgetResizable(true);
    frameLayout->addWidget(scrollBox);
    PanelMain = new QWidget(scrollBox);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    scrollBox->setWidget(PanelMain);
    auto* column = new QVBoxLayout(PanelMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Built top to bottom. BuildValueGroups also creates PanelCzasWtr, which the end of this
    // constructor needs.
    BuildValueGroups(PanelMain);
    BuildLoadGroup(PanelMain);
    BuildInjectorGroup(PanelMain);
    column->addStretch(1);

    // Runs after BuildLoadGroup, which creates the gauge and its group box.
    wskazniki_->SetLoadGauge(GaugeObciazenia, GaugeOwner);
    przelaczniki_->GroupBoxAktyWtr = GroupBoxAktyWtr;
    for (std::size_t i = 0; i < QMZefoPanelWtr.size(); ++i) {
        przelaczniki_->QMZefoPanelWtr[i] = QMZefoPanelWtr[i];
        przelaczniki_->QMZefoImageSwitchWtr[i] = QMZefoImageSwitchWtr[i];
    }
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    // Created last, once PanelCzasWtr exists. The times frame works with the same TGuiWskazniki as
    // this frame.
    czasyWtrysku_ = new TFrameWskaznikiCzasuWtr(*wskazniki_, PanelCzasWtr);
    PanelCzasWtr->layout()->addWidget(czasyWtrysku_);
}

TFrameWskazniki::~TFrameWskazniki()
{
    // The three handlers are removed, so the oscilloscope's events no longer call into a destroyed
    // frame.
    if (TGuiOscyloskop* gui = oscilloscope_.Gui()) {
        gui->OnPlaybackStarted.Remove(this, &TFrameWskazniki::OnPlaybackStarted);
        gui->OnPlaybackEnded.Remove(this, &TFrameWskazniki::OnPlaybackEnded);
        gui->OnCursorMoved.Remove(this, &TFrameWskazniki::Process);
    }
}

void TFrameWskazniki::BuildValueGroups(QWidget* column)
{
    // Static tables built once. Each group lists its rows by index into rows; for example, group 3
    // takes rows 4 to 6: supply voltage, Lambda 2 and Lambda 1.
    static const std::vector<ValueRow> rows{
        {"LabelCisnienieMAP", "603", "603_H", "LabelValueCisnienieMAP", 1051, "0.00;-0.00;0.00", "CheckBoxCisnienieMAP",
         "603_H2", 0x008080, &G::LabelCisnienieMAP, &G::CheckBoxCisnienieMAP},
        {"LabelCisnienieGazu", "602", "602_H", "LabelValueCisnienieGazu", 1050, "0.00;-0.00;0.00",
         "CheckBoxCisnienieGazu", "602_H2", 0x008000, &G::LabelCisnienieGazu, &G::CheckBoxCisnienieGazu},
        {"LabelTemperaturaReduktora", "627", "627_H", "LabelValueTemperaturaReduktora", 1110, "0;-0;0",
         "CheckBoxTemperaturaReduktora", "612_H2", 0x4080FF, &G::LabelTemperaturaReduktora,
         &G::CheckBoxTemperaturaReduktora},
        {"LabelTemperaturaGaz", "626", "626_H", "LabelValueTemperaturaGaz", 1111, "0;-0;0", "CheckBoxTemperaturaGaz",
         "612_H2", 0x000080, &G::LabelTemperaturaGaz, &G::CheckBoxTemperaturaGaz},
        {"LabelNapiecieZasilanie", "633", "633_H", "LabelValueNapiecieZasilanie", 1080, "0.00;-0.00;0.00",
         "CheckBoxNapiecieZasilanie", "612_H2", 0x008080, &G::LabelNapiecieZasilanie, &G::CheckBoxNapiecieZasilanie},
        {"LabelNapiecieLambda2", nullptr, "632_H", "LabelValueNapiecieLambda2", 1041, "0.00;-0.00;0.00",
         "CheckBoxNapiecieLambda2", "612_H2", 0x800080, &G::LabelNapiecieLambda2, &G::CheckBoxNapiecieLambda2},
        {"LabelNapiecieLambda1", "631", "631_H", "LabelValueNapiecieLambda1", 1040, "0.00;-0.00;0.00",
         "CheckBoxNapiecieLambda1", "612_H2", 0xFF00FF, &G::LabelNapiecieLambda1, &G::CheckBoxNapiecieLambda1},
        {"LabelRPM", "641", "641_H", "LabelValueRPM", 1030, "0;-0;0", "CheckBoxRPM", "612_H2", 0x0000FF, &G::LabelRPM,
         &G::CheckBoxRPM},
    };
    static const std::vector<ValueGroup> groups{
        {"QMZefoGroupBox1", "601", {0, 1}},
        {"QMZefoGroupBox2", "625", {2, 3}},
        {"QMZefoGroupBox3", "630", {4, 5, 6}},
        // Not "640", the oscilloscope's RPM channel in thousands: this group shows plain rpm.
        {"QMZefoGroupBox4", "640_1", {7}},
    };

    // The cast relies on the column's layout being the QVBoxLayout made in the constructor.
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    for (const ValueGroup& group : groups) {
        auto* box = new TQMZefoGroupBox(column);
        box->setObjectName(QString::fromLatin1(group.name));
        box->SetLangTranslator(LangTranslator);
        box->SetCaptionTranslate(QString::fromLatin1(group.captionKey));
        MakeBold(box, kGroupPointSize);
        auto* groupLayout = new QVBoxLayout(box);
        groupLayout->setContentsMargins(2, 0, 2, 0);
        groupLayout->setSpacing(0);
        for (const int index : group.rows) {
            const ValueRow& row = rows[static_cast<std::size_t>(index)];
            auto* panel = new TQMZefoPanel(box);
            auto* line = new QHBoxLayout(panel);
            line->setContentsMargins(0, 0, 0, 0);
            // Close together: the column keeps its width where its scroll bar shows.
            line->setSpacing(kRowSpacing);
            TQMZefoLabel* caption = MakeCaption(panel, row.caption, row.captionKey, row.hintKey, LangTranslator);
            MakeBold(caption, kCaptionPointSize);
            SetCaptionColour(caption, row.designedColour);
            // The caption takes what the value and its box leave and fits its font to it.
            caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            zefo::indicators::FittedFont::Fit(*caption, kSmallestCaptionPointSize);
            TQMZefoLabelValue* value = MakeValue(panel, row.value, row.parameter, row.format, LangTranslator);
            MakeBold(value, kCaptionPointSize);
            // The value keeps at least the width of "00,00" in its own font, so changing values do
            // not shift the caption.
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(kWidestValue));
            SetTextColour(value, kValueColour);
            auto* check = new TQMZefoCheckBox(panel);
            SetUpChannelBox(check, QString::fromLatin1(row.box), row.boxHintKey, LangTranslator);
            line->addWidget(caption, 1);
            line->addWidget(value);
            line->addWidget(check);
            groupLayout->addWidget(panel);
            // Writes the caption and the box into the TGuiWskazniki fields named by the row.
            wskazniki_.get()->*row.captionMember = caption;
            wskazniki_.get()->*row.boxMember = check;
            // Only these two value labels are kept on the frame; the Lambda 2 label is also handed
            // to the logic after the loop.
            if (row.parameter == 1041)
                LabelValueNapiecieLambda2 = value;
            if (row.parameter == 1030)
                LabelValueRPM = value;
        }
        layout->addWidget(box);
        // Only the pressures group holds row 0, so the injection-time panel is inserted directly
        // after it.
        if (group.rows.front() == 0) {
            // The injection times sit between the pressures and the temperatures.
            PanelCzasWtr = new QWidget(column);
            PanelCzasWtr->setObjectName(QStringLiteral("PanelCzasWtr"));
            auto* host = new QVBoxLayout(PanelCzasWtr);
            host->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(PanelCzasWtr);
        }
    }
    wskazniki_->LabelValueNapiecieLambda2 = LabelValueNapiecieLambda2;
}

void TFrameWskazniki::BuildLoadGroup(QWidget* column)
{
    GaugeOwner = new TQMZefoGroupBox(column);
    GaugeOwner->setObjectName(QStringLiteral("GaugeOwner"));
    GaugeOwner->SetLangTranslator(LangTranslator);
    GaugeOwner->SetCaptionTranslate(QStringLiteral("660"));
    MakeBold(GaugeOwner, kGroupPointSize);
    auto* line = new QHBoxLayout(GaugeOwner);
    line->setContentsMargins(2, 0, 2, 2);
    GaugeObciazenia = new TNiceGauge(GaugeOwner);
    GaugeObciazenia->setObjectName(QStringLiteral("GaugeObciazenia"));
    // A starting value shown until the logic drives the gauge.
    GaugeObciazenia->SetProgress(20);
    GaugeObciazenia->setCursor(Qt::PointingHandCursor);
    auto* check = new TQMZefoCheckBox(GaugeOwner);
    SetUpChannelBox(check, QStringLiteral("CheckBoxObciazenie"), "612_H2", LangTranslator);
    line->addWidget(GaugeObciazenia, 1);
    line->addWidget(check);
    wskazniki_->CheckBoxObciazenie = check;
    static_cast<QVBoxLayout*>(column->layout())->addWidget(GaugeOwner);
}

void TFrameWskazniki::BuildInjectorGroup(QWidget* column)
{
    GroupBoxAktyWtr = new TQMZefoGroupBox(column);
    GroupBoxAktyWtr->setObjectName(QStringLiteral("GroupBoxAktyWtr"));
    GroupBoxAktyWtr->SetLangTranslator(LangTranslator);
    // The group box binds this parameter, while each cell and switch binds its own injector
    // parameter.
    GroupBoxAktyWtr->SetParameterNumber(kCylinderCountParameter);
    GroupBoxAktyWtr->SetCaptionTranslate(QStringLiteral("650"));
    // The injector switches set the weight by their mode; the size stays the groups'.
    MakeBold(GroupBoxAktyWtr, kGroupPointSize);
    auto* line = new QHBoxLayout(GroupBoxAktyWtr);
    line->setContentsMargins(2, 0, 2, 2);
    line->setSpacing(2);
    const QPixmap inactive = zefo::InjectorPicture(zefo::EInjectorPicture::Inactive);
    const QPixmap active = zefo::InjectorPicture(zefo::EInjectorPicture::Active);
    // For injector n the number label is named Label(8+n), so injector 1 gets Label9. The switch
    // shows the active picture at value 1.0 and the inactive picture otherwise.
    for (int n = 1; n <= kCylinders; ++n) {
        auto* cell = new TQMZefoPanel(GroupBoxAktyWtr);
        cell->setObjectName(QStringLiteral("QMZefoPanelWtr%1").arg(n));
        cell->SetParameterNumber(kInjectorActiveFirst + n);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(0);
        auto* number = new QLabel(QString::number(n), cell);
        number->setObjectName(QStringLiteral("Label%1").arg(8 + n));
        number->setAlignment(Qt::AlignCenter);
        MakeBold(number, 10);
        auto* image = new TQMZefoImageSwitch(cell);
        image->setObjectName(QStringLiteral("QMZefoImageSwitchWtr%1").arg(n));
        image->SetLangTranslator(LangTranslator);
        image->SetParameterNumber(kInjectorActiveFirst + n);
        image->SetValue1(1.0);
        image->SetValue1Picture(active);
        image->SetValue2Picture(inactive);
        image->SetHintTranslate(QStringLiteral("650_H"));
        image->setCursor(Qt::PointingHandCursor);
        image->setAlignment(Qt::AlignCenter);
        cellLayout->addWidget(number);
        cellLayout->addWidget(image);
        line->addWidget(cell);
        cell->setVisible(n > 5);
        QMZefoPanelWtr[static_cast<std::size_t>(n - 1)] = cell;
        QMZefoImageSwitchWtr[static_cast<std::size_t>(n - 1)] = image;
    }
    line->addStretch(1);
    static_cast<QVBoxLayout*>(column->layout())->addWidget(GroupBoxAktyWtr);
}

// Must run before SetVirtualZefo for the playback handlers to be hooked. Both logic objects
// receive the oscilloscope frame, and the times frame receives the whole playback.
void TFrameWskazniki::SetOscilloscope(const zefo::OscilloscopePlayback& oscilloscope)
{
    oscilloscope_ = oscilloscope;
    wskazniki_->SetOscilloscope(oscilloscope.frame);
    przelaczniki_->SetOscilloscope(oscilloscope.frame);
    czasyWtrysku_->SetOscilloscope(oscilloscope);
}

void TFrameWskazniki::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Hooked only when an oscilloscope with a GUI was set beforehand.
    if (TGuiOscyloskop* gui = oscilloscope_.Gui()) {
        gui->OnPlaybackStarted.Add(this, &TFrameWskazniki::OnPlaybackStarted);
        gui->OnPlaybackEnded.Add(this, &TFrameWskazniki::OnPlaybackEnded);
    }
    live_ = controller;
    // While a recording is replayed the values stay the recording's; the texts follow the language.
    Bind(boundToPlayback_ ? bound_ : controller);
}

// Rebinds the source and then both logic objects to one controller, which bound_ keeps alive.
void TFrameWskazniki::Bind(const std::shared_ptr<TAVirtualZefo>& controller)
{
    bound_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    wskazniki_->SetVirtualZefo(controller);
    przelaczniki_->SetVirtualZefo(controller);
}

// The handlers only raise flags; the rebinding waits for the next Process.
void TFrameWskazniki::OnPlaybackStarted() { playbackStartedPending_ = true; }

void TFrameWskazniki::OnPlaybackEnded() { playbackEndedPending_ = true; }

void TFrameWskazniki::Process()
{
    // Process is also subscribed to cursor moves, so a call made during a pass returns at once
    // instead of recursing; the rollback clears busy_ on every exit.
    if (busy_)
        return;
    const QScopedValueRollback<bool> busy(busy_, true);
    TGuiOscyloskop* const gui = oscilloscope_.Gui();
    // The end is handled before the start. If both are pending, the frame binds to live values and
    // then to the playback, ending on the playback if it still exists.
    if (playbackEndedPending_) {
        playbackEndedPending_ = false;
        boundToPlayback_ = false;
        Bind(live_);
        if (gui)
            gui->OnCursorMoved.Remove(this, &TFrameWskazniki::Process);
    }
    if (playbackStartedPending_) {
        playbackStartedPending_ = false;
        // Never bind to a playback that is gone again: the live values stay.
        if (const std::shared_ptr<TAVirtualZefo> replaying = oscilloscope_.PlaybackZefo()) {
            // boundToPlayback_ becomes true only after the binding and the cursor subscription are
            // both done.
            boundToPlayback_ = false;
            Bind(replaying);
            if (gui)
                gui->OnCursorMoved.Add(this, &TFrameWskazniki::Process);
            boundToPlayback_ = true;
        }
    }
    // After any rebinding, the source and both logic objects refresh from the controller now
    // bound.
    QMVirtualZefoSource1->Process();
    wskazniki_->Process();
    przelaczniki_->Process();
}

namespace zefo {

// One frame yields three registrations: the frame itself, its embedded injection-times frame, and
// a settings view that reaches the frame's TGuiWskazniki.
BuiltFrame BuildFrameWskazniki(const FrameHost&)
{
    auto frame = std::make_unique<TFrameWskazniki>();
    const QPointer<TFrameWskazniki> built = frame.get();
    BrandView view = views::FrameView(built.data());
    BrandView times = views::FrameView(&built->CzasyWtrysku());
    BrandView settings =
        views::SettingsView(built.data(), [](TFrameWskazniki& self) -> TGuiWskazniki& { return self.Wskazniki(); });
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameWskazniki, std::move(view));
    result.registrations.emplace_back(EBrandView::FrameWskaznikiCzasuWtr, std::move(times));
    result.registrations.emplace_back(EBrandView::GuiWskazniki, std::move(settings));
    return result;
}

} // namespace zefo
