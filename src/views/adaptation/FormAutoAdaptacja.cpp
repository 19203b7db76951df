/*
 * Builds the adaptation window's rows in code, then passes the widgets to a TGuiAutoAdaptacja
 * (gui_) in its Controls structure and in two named lists. The constructor's order matters: frame
 * set-up, Build, serving the controls to QMVirtualZefoSource1, giving gui_ the form, then
 * HandOverControls. SetVirtualZefo binds the source and gui_ to a controller and retranslates the
 * captions. While the oscilloscope plays back, the playback handlers bind the playback controller
 * instead, rerun Process on each cursor move, and rebind the live controller when playback ends.
 * Button clicks confirm and clear the adaptation, show the OBD codes or preview a sound.
 */
#include "FormAutoAdaptacja.h"

#include "AdaptationShape.h"
#include "DialogBox.h"
#include "DialogEnterKey.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiAutoAdaptacja.h"
#include "GuiOscyloskop.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"
#include "QMZefoRXSpinEdit.h"
#include "WidgetNaming.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Height of each panel that Builder::Row makes; the row showing the map state raises its own
// height to 26.
constexpr int kRowHeight = 20;
// Width of each chart check box's panel; rows without a chart box get a spacer this wide, so their
// values line up with the charted rows.
constexpr int kChartPanelWidth = 60;
// The fixed size that DopasujCaptionDoRozmiaru gives a long caption while it still fits at 10 or 8
// points.
constexpr int kFittedWidth = 280;
constexpr int kFittedHeight = 16;

// Format for the percentage values (fuel trims and the VLM2 deviation); kCountFormat is for
// counts, range bounds and other unitless values.
const QString kTrimFormat = QStringLiteral("0.0;-0.0;0.0");
const QString kCountFormat = QStringLiteral("0;-0;0");
// The OBD data row with this parameter number is the one switched to thousands by ShowInThousands.
constexpr int kObdRpmParameter = 655;

// The OBD engine speed's caption reads it in thousands ("[x1000]"), as the
// oscilloscope draws it, so its value is shown in thousands too.
void ShowInThousands(TQMZefoLabelValue& value)
{
    // Two decimals, so that 2500 at a scale of 0.001 shows as 2.50.
    value.SetFloatFormat(QStringLiteral("0.00;-0.00;0.00"));
    value.SetShownScale(0.001);
}

// The languages whose range sign reads better as a dash.
constexpr std::array kDashLanguages{"Chinese.lng", "Greek.lng", "Russian.lng", "Thai.lng"};

// An arrow for the advanced-options button.
QIcon Arrow(bool up)
{
    // Draws a filled black triangle on a transparent 12×12 picture: the up arrow has its apex at
    // (6,2) above a base at y=9, and the down arrow has its base at y=3 above an apex at (6,10).
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    QPainterPath path;
    if (up) {
        path.moveTo(6, 2);
        path.lineTo(11, 9);
        path.lineTo(1, 9);
    } else {
        path.moveTo(1, 3);
        path.lineTo(11, 3);
        path.lineTo(6, 10);
    }
    path.closeSubpath();
    painter.drawPath(path);
    return QIcon(picture);
}

// A loudspeaker for the preview buttons.
QIcon Speaker()
{
    // A 16×16 transparent picture: a speaker body from x=2 to x=9, then two sound arcs to its
    // right.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 40, 40));
    painter.setPen(Qt::NoPen);
    QPainterPath path;
    path.moveTo(2, 6);
    path.lineTo(5, 6);
    path.lineTo(9, 2);
    path.lineTo(9, 14);
    path.lineTo(5, 10);
    path.lineTo(2, 10);
    path.closeSubpath();
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    // Qt arc angles are in sixteenths of a degree counted from three o'clock, so a start of -60°
    // and a span of 120° give an arc from -60° to +60° that opens to the right.
    painter.drawArc(QRectF(7, 4, 6, 8), -60 * 16, 120 * 16);
    painter.drawArc(QRectF(7, 1.5, 9, 13), -60 * 16, 120 * 16);
    return QIcon(picture);
}

// The bank captions and the key each is made of.
struct BankCaption {
    const char* label;
    const char* key;
    char bank;
};
// SetBankCaptions sets each label's text to the translated key, then a space, the translated bank
// word and the bank digit. One key serves both banks, and labels the window lacks are skipped. The
// first kBankHints entries must stay the ones that take a bank suffix in their tooltip too.
constexpr std::array<BankCaption, 14> kBankCaptions{{
    {"LabelOBD_STFT_B1", "1911", '1'},
    {"LabelOBD_LTFT_B1", "1912", '1'},
    {"LabelOBD_STFT_B2", "1911", '2'},
    {"LabelOBD_LTFT_B2", "1912", '2'},
    {"LabelSTFT_B1", "1911", '1'},
    {"LabelLTFT_B1", "1912", '1'},
    {"LabelSTFT_B2", "1911", '2'},
    {"LabelLTFT_B2", "1912", '2'},
    {"QMZefoLabel2", "1914", '1'},
    {"QMZefoLabel3", "1914", '2'},
    {"QMZefoLabelS3_0", "1923", '1'},
    {"QMZefoLabelS4_0", "1923", '2'},
    {"QMZefoLabelS5_0", "1924", '1'},
    {"QMZefoLabelS6_0", "1924", '2'},
}};
// The first eight carry the bank in their hints too; each value label shows
// its row label's hint.
constexpr std::size_t kBankHints = 8;
// Pairs a value label with its row's caption label. SetBankCaptions copies the caption's finished
// tooltip onto the value, so this loop must run after the captions are set.
constexpr std::array<std::pair<const char*, const char*>, kBankHints> kValueHints{{
    {"QMZefoLabelValue8", "LabelOBD_STFT_B1"},
    {"QMZefoLabelValue9", "LabelOBD_LTFT_B1"},
    {"QMZefoLabelValue11", "LabelOBD_STFT_B2"},
    {"QMZefoLabelValue6", "LabelOBD_LTFT_B2"},
    {"QMZefoLabelValue1", "LabelSTFT_B1"},
    {"QMZefoLabelValue2", "LabelLTFT_B1"},
    {"QMZefoLabelValue3", "LabelSTFT_B2"},
    {"QMZefoLabelValue4", "LabelLTFT_B2"},
}};

// Tooltip keys for the preview buttons: entry i goes with ButtonAudio[i] and kAdaptationSounds[i].
constexpr std::array<const char*, zefo::kAdaptationSounds.size()> kPreviewHints{"1834", "1833", "1832", "1831"};

} // namespace

// Lays the rows out: each row a panel with its caption, value, unit and, for
// a charted value, a 60-pixel panel holding the chart check box.
class TFormAutoAdaptacja::Builder {
public:
    // Holds the form only for its LangTranslator; it is used inside Build alone.
    explicit Builder(TFormAutoAdaptacja& form) : form_(form) {}

    // Makes a fixed-height row panel with a horizontal layout and adds it to the parent's layout,
    // so the parent needs a layout already. A presence above 0 turns on the panel's
    // hide-if-parameter-not-available setting for that parameter number.
    TQMZefoPanel* Row(QWidget* parent, const char* name, int presence = 0, const char* hintKey = nullptr)
    {
        auto* row = zefo::views::Named(new TQMZefoPanel(parent), name);
        row->setFixedHeight(kRowHeight);
        if (presence > 0) {
            row->SetHideIfParamNotAvaible(true);
            row->SetParameterNumber(presence);
        }
        if (hintKey)
            row->SetHintTranslate(QString::fromLatin1(hintKey));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 0, 2, 0);
        line->setSpacing(4);
        parent->layout()->addWidget(row);
        return row;
    }
    // The caption takes stretch 1, so it soaks up the row's spare width and pushes the value, unit
    // and chart box to the right edge. A hint key turns on the caption's own hint instead of its
    // parent's.
    TQMZefoLabel* Caption(QWidget* row, const char* name, const char* key = nullptr, const char* hintKey = nullptr)
    {
        auto* label = zefo::views::Named(new TQMZefoLabel(row), name);
        label->SetLangTranslator(form_.LangTranslator);
        if (key)
            label->SetCaptionTranslate(QString::fromLatin1(key));
        if (hintKey) {
            label->SetShowHint(true);
            label->SetParentShowHint(false);
            label->SetHintTranslate(QString::fromLatin1(hintKey));
        }
        Add(row, label, 1);
        return label;
    }
    // Binds a right-aligned read-out to `parameter`, at least 40 pixels wide, with the given float
    // format.
    TQMZefoLabelValue* Value(QWidget* row, const char* name, int parameter, const QString& format)
    {
        auto* value = zefo::views::Named(new TQMZefoLabelValue(row), name);
        value->SetLangTranslator(form_.LangTranslator);
        value->SetParameterNumber(parameter);
        value->SetFloatFormat(format);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(40);
        Add(row, value);
        return value;
    }
    QLabel* Unit(QWidget* row, const char* name, const QString& text)
    {
        auto* unit = zefo::views::Named(new QLabel(text, row), name);
        unit->setMinimumWidth(24);
        Add(row, unit);
        return unit;
    }
    // With 0 decimals the spin keeps its default value type; above 0 it becomes a float with that
    // many decimals, as for the lambda threshold with 1 decimal and a 0.1 step.
    TQMZefoRXSpinEdit* Spin(QWidget* row, const char* name, int parameter, int decimals, double step,
                            double pageStep)
    {
        auto* spin = zefo::views::Named(new TQMZefoRXSpinEdit(row), name);
        spin->SetLangTranslator(form_.LangTranslator);
        if (decimals > 0) {
            spin->SetValueType(TQMZefoRXSpinEdit::EValueType::Float);
            spin->SetDecimal(decimals);
        }
        spin->SetIncrement(step);
        spin->SetPageUpDownIncrement(pageStep);
        spin->SetParameterNumber(parameter);
        spin->setFixedWidth(64);
        Add(row, spin);
        return spin;
    }
    // A check box bound to `parameter` that writes 1.0 when checked.
    TQMZefoCheckBox* Bound(QWidget* row, const char* name, int parameter)
    {
        auto* box = zefo::views::Named(new TQMZefoCheckBox(row), name);
        box->SetLangTranslator(form_.LangTranslator);
        box->SetCheckedValue(1.0);
        box->SetParameterNumber(parameter);
        Add(row, box);
        return box;
    }
    // The chart check box of legend item `item`, alone in its small panel.
    TQMZefoCheckBox* ChartBox(QWidget* row, const char* item)
    {
        // Both names come from the item: item "STFT_B1" gives the panel "PanelCheckBoxSTFT_B1" and
        // the box "CheckBoxSTFT_B1". No parameter number is set on the box.
        auto* panel = new QWidget(row);
        panel->setObjectName(QStringLiteral("PanelCheckBox") + QString::fromLatin1(item));
        panel->setFixedWidth(kChartPanelWidth);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        auto* box = new TQMZefoCheckBox(panel);
        box->setObjectName(QStringLiteral("CheckBox") + QString::fromLatin1(item));
        box->SetLangTranslator(form_.LangTranslator);
        box->SetCheckedValue(1.0);
        box->SetHintTranslate(QStringLiteral("1910_H"));
        line->addWidget(box);
        Add(row, panel);
        return box;
    }
    void Spacer(QWidget* row, int width)
    {
        // An empty fixed-width widget that holds a column's place.
        auto* spacer = new QWidget(row);
        spacer->setFixedWidth(width);
        Add(row, spacer);
    }
    TQMZefoBitBtn* Button(QWidget* parent, const char* name, const char* key = nullptr)
    {
        // It is not added to any layout; the caller places it. Clicks are handled by the form's
        // own connections, since sending a command on click is turned off.
        auto* button = zefo::views::Named(new TQMZefoBitBtn(parent), name);
        button->SetLangTranslator(form_.LangTranslator);
        button->SetSendCommandOnClick(false);
        if (key)
            button->SetCaptionTranslate(QString::fromLatin1(key));
        return button;
    }
    static void Add(QWidget* row, QWidget* widget, int stretch = 0)
    {
        // Assumes the row's layout is a box layout, as Row, ChartBox and the sound panel all make;
        // a row with any other layout cannot go through here.
        static_cast<QBoxLayout*>(row->layout())->addWidget(widget, stretch);
    }

private:
    TFormAutoAdaptacja& form_;
};

// Build needs LangTranslator, so the frame is set up first. Serving the controls and handing them
// to gui_ both come after Build, so that every widget they look for already exists.
TFormAutoAdaptacja::TFormAutoAdaptacja(QWidget* owner)
    : QDialog(owner), gui_(std::make_unique<TGuiAutoAdaptacja>())
{
    zefo::views::SetUpFrame(*this, "FormAutoAdaptacja", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    // A free-standing window that stays on top, can be minimised and does not block the rest of
    // the program.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    Build();
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    gui_->SetForm(this);
    HandOverControls();
}

TFormAutoAdaptacja::~TFormAutoAdaptacja()
{
    // Removes the playback handlers only if SetVirtualZefo subscribed them.
    if (TGuiOscyloskop* oscilloscope = oscilloscope_.Gui(); oscilloscope && subscribedToPlayback_) {
        oscilloscope->OnPlaybackStarted.Remove(this, &TFormAutoAdaptacja::HandlePlaybackStarted);
        oscilloscope->OnPlaybackEnded.Remove(this, &TFormAutoAdaptacja::HandlePlaybackEnded);
        oscilloscope->OnCursorMoved.Remove(this, &TFormAutoAdaptacja::Process);
    }
    // Qt deletes the child widgets only after this body has run, so gui_ is destroyed while the
    // controls it was given still exist.
    gui_.reset();
}

void TFormAutoAdaptacja::Build()
{
    Builder b(*this);
    // One column: the switch group on top, then the constrained panel holding the groups.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    // The panel's size limits are the window's.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    // The enable switch on the left, then the OBD/VLM2 choice pushed to the right by a stretch;
    // OBD starts checked.
    GroupBoxWybor = zefo::views::Named(new QGroupBox(this), "GroupBoxWybor");
    auto* choice = new QHBoxLayout(GroupBoxWybor);
    CheckBoxAdaptacjaWlaczona = zefo::views::Named(new QCheckBox(GroupBoxWybor), "CheckBoxAdaptacjaWlaczona");
    RadioButtonAdaptacjaOBD = zefo::views::Named(new QRadioButton(GroupBoxWybor), "RadioButtonAdaptacjaOBD");
    RadioButtonAdaptacjaVLM2 = zefo::views::Named(new QRadioButton(GroupBoxWybor), "RadioButtonAdaptacjaVLM2");
    RadioButtonAdaptacjaOBD->setChecked(true);
    choice->addWidget(CheckBoxAdaptacjaWlaczona);
    choice->addStretch(1);
    choice->addWidget(RadioButtonAdaptacjaOBD);
    choice->addWidget(RadioButtonAdaptacjaVLM2);
    // As high as its switches need: height the window is given beyond its rows
    // goes to the rows, not above the switch.
    GroupBoxWybor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(GroupBoxWybor);

    PanelWithConstraints = zefo::views::Named(new QWidget(this), "PanelWithConstraints");
    // The window's width stays between 165 and 450 pixels, through the panel and the
    // SetMinAndMaxSize constraint.
    PanelWithConstraints->setMinimumWidth(165);
    PanelWithConstraints->setMaximumWidth(450);
    // The panel's width limit is the window's: the row above it may not widen
    // the window beside it.
    GroupBoxWybor->setMaximumWidth(PanelWithConstraints->maximumWidth());
    auto* groups = new QVBoxLayout(PanelWithConstraints);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    column->addWidget(PanelWithConstraints, 1);

    GroupBoxAdaptacja = zefo::views::Named(new TQMZefoGroupBox(PanelWithConstraints), "GroupBoxAdaptacja");
    auto* modes = new QVBoxLayout(GroupBoxAdaptacja);
    modes->setContentsMargins(2, 2, 2, 2);
    PanelAdaptacjaOBD = zefo::views::Named(new QWidget(GroupBoxAdaptacja), "PanelAdaptacjaOBD");
    PanelAdaptacjaVLM2 = zefo::views::Named(new QWidget(GroupBoxAdaptacja), "PanelAdaptacjaVLM2");
    // Hidden at the start to match the OBD radio button checked above.
    PanelAdaptacjaVLM2->setVisible(false);
    // Both mode panels sit in the same layout with stretch 1; with one of them hidden, the other
    // takes the group's height.
    for (QWidget* panel : {PanelAdaptacjaOBD, PanelAdaptacjaVLM2}) {
        auto* rows = new QVBoxLayout(panel);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(1);
        modes->addWidget(panel, 1);
    }
    // The group takes the window's spare height: the rows stay at the top.
    groups->addWidget(GroupBoxAdaptacja, 1);

    // OBD adaptation rows.
    QWidget* const obd = PanelAdaptacjaOBD;
    struct Trim {
        const char* panel;
        const char* label;
        const char* value;
        int parameter;
        const char* unit;
        const char* item;
    };
    // Each trim row has a caption, a read-out bound to the trim's parameter, a [%] unit and a
    // chart box named after `item`.
    for (const Trim& trim : {Trim{"PanelSTFT_B1", "LabelSTFT_B1", "QMZefoLabelValue1", 800, "Label1", "STFT_B1"},
                             Trim{"PanelLTFT_B1", "LabelLTFT_B1", "QMZefoLabelValue2", 801, "Label2", "LTFT_B1"},
                             Trim{"PanelSTFT_B2", "LabelSTFT_B2", "QMZefoLabelValue3", 803, "Label3", "STFT_B2"},
                             Trim{"PanelLTFT_B2", "LabelLTFT_B2", "QMZefoLabelValue4", 804, "Label4", "LTFT_B2"}}) {
        TQMZefoPanel* row = b.Row(obd, trim.panel);
        // The label is compared by its text, not by pointer: the two STFT labels get hint
        // "1911_H", and both LTFT labels get "1912_H".
        b.Caption(row, trim.label, nullptr, trim.label == QStringLiteral("LabelSTFT_B1") ||
                                                    trim.label == QStringLiteral("LabelSTFT_B2")
                                                ? "1911_H"
                                                : "1912_H");
        b.Value(row, trim.value, trim.parameter, kTrimFormat);
        b.Unit(row, trim.unit, QStringLiteral("[%]"));
        b.ChartBox(row, trim.item);
    }
    // The rows the advanced button unfolds.
    auto* advanced = zefo::views::Named(new QWidget(obd), "AdvancedOptions");
    auto* advancedRows = new QVBoxLayout(advanced);
    advancedRows->setContentsMargins(0, 0, 0, 0);
    advancedRows->setSpacing(1);
    obd->layout()->addWidget(advanced);
    // The presence number equals the bound parameter, so the row is hidden exactly when its check
    // box would have no parameter to write.
    TQMZefoPanel* row = b.Row(advanced, "PanelOdwrotnaKorekcjaOBD", 1336);
    b.Caption(row, "QMZefoLabel1", "1940");
    b.Bound(row, "QMZefoCheckBoxOdwrotnaKorekcjaOBD", 1336);
    row = b.Row(advanced, "PanelAdaptacjaPrzyPetliOtwartej", 1357);
    b.Caption(row, "QMZefoLabel9", "1942");
    b.Bound(row, "QMZefoCheckBox1", 1357);
    row = b.Row(advanced, "PanelRedukcjaKorekcjiOBD", 2120, "1943_H");
    b.Caption(row, "QMZefoLabel13", "1943");
    b.Bound(row, "QMZefoCheckBox2", 2120);
    row = b.Row(advanced, "PanelProgWlaczeniaAdaptacjiOBD", 730);
    b.Caption(row, "QMZefoLabelS2_0", "1922");
    // A whole-number spin with step 1 and page step 10; it is kept in a member for gui_.
    RxSpinEditProgWlaczeniaAdaptacjiOBD = b.Spin(row, "RxSpinEditProgWlaczeniaAdaptacjiOBD", 730, 0, 1, 10);
    b.Unit(row, "LabelS2_1", QStringLiteral("[%]"));
    row = b.Row(advanced, "PanelProgRPMWlaczeniaAdaptacjiOBD", 1324);
    b.Caption(row, "QMZefoLabel5", "1941");
    // Engine speed threshold: step 100, page step 10.
    b.Spin(row, "RXSpinEditProgRPMWlaczeniaAdaptacji", 1324, 0, 100, 10);
    b.Unit(row, "LabelRpmUnit", QStringLiteral("[rpm]"));
    // No key here: SetBankCaptions gives QMZefoLabelS3_0 its text from key "1923" with bank 1, and
    // QMZefoLabelS4_0 the same key with bank 2.
    row = b.Row(advanced, "PanelZadanaKorekcjaB1");
    b.Caption(row, "QMZefoLabelS3_0");
    b.Spin(row, "RXSpinEditZadanaKorekcjaWypadkowa1", 910, 0, 1, 10);
    b.Unit(row, "LabelS3_1", QStringLiteral("[%]"));
    row = b.Row(advanced, "PanelZadanaKorekcjaB2");
    b.Caption(row, "QMZefoLabelS4_0");
    b.Spin(row, "RXSpinEditZadanaKorekcjaWypadkowa2", 911, 0, 1, 10);
    b.Unit(row, "LabelS4_1", QStringLiteral("[%]"));
    struct Range {
        const char* panel;
        const char* caption;
        const char* minimum;
        int minimumParameter;
        const char* separator;
        const char* maximum;
        int maximumParameter;
        const char* unit;
    };
    // Each range row shows the lower bound, a separator, the upper bound and a unit. The captions
    // are set by SetBankCaptions, and SetLanguageFileName replaces the separator text.
    for (const Range& range :
         {Range{"PanelAkceptowanyZakresB1", "QMZefoLabelS5_0", "QMZefoLabelValueS5_1", 914, "LabelS5_2",
                "QMZefoLabelValueS5_3", 915, "LabelS5_4"},
          Range{"PanelAkceptowanyZakresB2", "QMZefoLabelS6_0", "QMZefoLabelValueS6_1", 916, "LabelS6_2",
                "QMZefoLabelValueS6_3", 917, "LabelS6_4"}}) {
        row = b.Row(advanced, range.panel);
        b.Caption(row, range.caption);
        b.Value(row, range.minimum, range.minimumParameter, kCountFormat);
        QLabel* separator = b.Unit(row, range.separator, QStringLiteral("\u00F7"));
        // Narrower than the 24 pixels that Unit sets, because it holds a single sign.
        separator->setMinimumWidth(8);
        separator->setAlignment(Qt::AlignCenter);
        b.Value(row, range.maximum, range.maximumParameter, kCountFormat);
        b.Unit(row, range.unit, QStringLiteral("[%]"));
    }
    // Looked up by name because the loop keeps no pointers. SetLanguageFileName writes to both
    // labels, so it relies on Build having run.
    LabelS5_2 = findChild<QLabel*>(QStringLiteral("LabelS5_2"));
    LabelS6_2 = findChild<QLabel*>(QStringLiteral("LabelS6_2"));
    // The button sits in its own plain row, not a Row panel, so this row has no fixed height and
    // no presence check.
    auto* clearRow = zefo::views::Named(new QWidget(advanced), "PanelButtonKasujAdaptacje");
    auto* clearLine = new QHBoxLayout(clearRow);
    clearLine->setContentsMargins(4, 2, 4, 2);
    BitBtnKasujAdaptacje = b.Button(clearRow, "BitBtnKasujAdaptacje");
    clearLine->addWidget(BitBtnKasujAdaptacje);
    advancedRows->addWidget(clearRow);
    connect(BitBtnKasujAdaptacje, &QPushButton::clicked, this, [this] { BitBtnKasujAdaptacjeClick(); });
    // At the panel's bottom, below the rows, across its width.
    static_cast<QVBoxLayout*>(obd->layout())->addStretch(1);
    auto* advancedRow = zefo::views::Named(new QWidget(obd), "PanelButtonZaawansowane");
    auto* advancedLine = new QHBoxLayout(advancedRow);
    advancedLine->setContentsMargins(0, 0, 0, 0);
    // No icon is set here: the two arrow icons go to gui_ with the button in HandOverControls. It
    // stretches across the row at a fixed height of 14.
    ButtonZaawansowane = zefo::views::Named(new QToolButton(advancedRow), "ButtonZaawansowane");
    ButtonZaawansowane->setAutoRaise(true);
    ButtonZaawansowane->setFixedHeight(14);
    ButtonZaawansowane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    advancedLine->addWidget(ButtonZaawansowane);
    obd->layout()->addWidget(advancedRow);

    // VLM2 adaptation rows.
    QWidget* const vlm2 = PanelAdaptacjaVLM2;
    row = b.Row(vlm2, "PanelVLM2_STFT");
    b.Caption(row, "LabelSTFT_VLM2", "1911", "1911_H");
    // The shape gets a layout from its own constructor, which the "CL" label below is added to.
    auto* loop = zefo::views::Named(new TAdaptationShape(TAdaptationShape::EForm::RoundRect, row), "ShapeVLM2PetlaOtwarta");
    loop->setFixedSize(26, 16);
    auto* loopLetters = zefo::views::Named(new QLabel(QStringLiteral("CL"), loop), "LabelOfShapeVLM2PetlaOtwarta");
    loop->layout()->addWidget(loopLetters);
    Builder::Add(row, loop);
    // Hidden at the start; gui_ receives it as LabelRozgrzewanieSilnika.
    b.Caption(row, "LabelRozgrzewanieSilnika", "1916", "1916_H")->setVisible(false);
    b.Value(row, "QMZefoLabelValue14", 806, kTrimFormat);
    b.Unit(row, "LabelVlm2StftUnit", QStringLiteral("[%]"));
    b.ChartBox(row, "VLM2_STFT");
    row = b.Row(vlm2, "PanelChwilowaOdchylkaVLM2");
    b.Caption(row, "QMZefoLabel7", "1823", "1823_H");
    // Its parameter number is 0; gui_ receives this read-out as the label LabelValueIOdchylkaVLM2.
    auto* deviation = b.Value(row, "LabelValueIOdchylkaVLM2", 0, kTrimFormat);
    deviation->SetHintTranslate(QStringLiteral("1823_H"));
    b.Unit(row, "LabelDeviationUnit", QStringLiteral("[%]"));
    b.ChartBox(row, "VLM2_Odchylka");
    // This row and the map-state row further down both use parameter 1328 for their presence
    // check, the parameter the spin in this row edits.
    row = b.Row(vlm2, "PanelOdchylkaAktywujacaAdaptacjeVLM2", 1328, "1820_H");
    b.Caption(row, "QMZefoLabel8", "1820");
    b.Unit(row, "LabelDeviationSign", QStringLiteral("+/-"));
    b.Spin(row, "QMZefoRXSpinEdit1", 1328, 0, 1, 10);
    b.Unit(row, "LabelActivatingDeviationUnit", QStringLiteral("[%]"));
    row = b.Row(vlm2, "PanelProgMieszankiSondyLambda", 823, "1825_H");
    b.Caption(row, "QMZefoLabel4", "1825");
    // One decimal with a step of 0.1, e.g. 0.4 steps to 0.5.
    EditProgMieszankiSondyLambda = b.Spin(row, "EditProgMieszankiSondyLambda", 823, 1, 0.1, 10);
    b.Unit(row, "LabelLambdaUnit", QStringLiteral("[V]"));
    row = b.Row(vlm2, "PanelAsystentAdaptacjiVLM2", 813, "1824_H");
    b.Caption(row, "QMZefoLabel12", "1824");
    CheckBoxAsystentAdaptacji = b.Bound(row, "CheckBoxAsystentAdaptacji", 813);
    row = b.Row(vlm2, "PanelAutoStop", 825, "1827_H");
    b.Caption(row, "QMZefoLabel11", "1827");
    b.Bound(row, "CheckBoxAutoStop", 825);
    row = b.Row(vlm2, "PanelStanZebraniaMapyBenzynowej", 1328, "1821_H");
    // Taller than kRowHeight so the map-state button fits.
    row->setFixedHeight(26);
    b.Caption(row, "QMZefoLabel6", "1821");
    auto* mapState = zefo::views::Named(new TAdaptationShape(TAdaptationShape::EForm::Circle, row), "ShapeStanZebraniaMapy");
    mapState->setFixedSize(16, 16);
    Builder::Add(row, mapState);
    ButtonPokazStanZebraniaMapyBenz = b.Button(row, "ButtonPokazStanZebraniaMapyBenz", "1822");
    Builder::Add(row, ButtonPokazStanZebraniaMapyBenz);
    // A plain widget, not a Row panel: it has no fixed height and no presence check.
    auto* sounds = zefo::views::Named(new QWidget(vlm2), "PanelDzwiekiVLM2");
    auto* soundLine = new QHBoxLayout(sounds);
    soundLine->setContentsMargins(4, 0, 2, 0);
    soundLine->addWidget(b.Caption(sounds, "QMZefoLabel10", "1830"), 1);
    // Button i plays kAdaptationSounds[i] and is named ButtonAudio1 to ButtonAudio4. The sound is
    // captured by value, so each lambda keeps its own sound.
    for (std::size_t i = 0; i < ButtonAudio.size(); ++i) {
        ButtonAudio[i] = new QToolButton(sounds);
        ButtonAudio[i]->setObjectName(QStringLiteral("ButtonAudio%1").arg(i + 1));
        ButtonAudio[i]->setIcon(Speaker());
        ButtonAudio[i]->setAutoRaise(true);
        soundLine->addWidget(ButtonAudio[i]);
        const zefo::EAdaptationSound sound = zefo::kAdaptationSounds[i];
        connect(ButtonAudio[i], &QToolButton::clicked, this, [this, sound] { ButtonAudioClick(sound); });
    }
    vlm2->layout()->addWidget(sounds);
    // Keeps the VLM2 rows at the top when the panel is taller than they are.
    static_cast<QVBoxLayout*>(vlm2->layout())->addStretch(1);

    // OBD data.
    GroupBoxDaneOBD = zefo::views::Named(new TQMZefoGroupBox(PanelWithConstraints), "GroupBoxDaneOBD");
    GroupBoxDaneOBD->SetLangTranslator(LangTranslator);
    GroupBoxDaneOBD->SetCaptionTranslate(QStringLiteral("1901"));
    auto* data = new QVBoxLayout(GroupBoxDaneOBD);
    data->setContentsMargins(2, 2, 2, 2);
    data->setSpacing(1);
    row = b.Row(GroupBoxDaneOBD, "QMZefoPanel1");
    b.Caption(row, "LabelOBDLiczbaBledow", "1910");
    ButtonPokarzBledyOBD = b.Button(row, "ButtonPokarzBledyOBD");
    Builder::Add(row, ButtonPokarzBledyOBD);
    // ShowObdCodes may be left unset; a click then does nothing.
    connect(ButtonPokarzBledyOBD, &QPushButton::clicked, this, [this] {
        if (ShowObdCodes)
            ShowObdCodes();
    });
    b.Value(row, "QMZefoLabelValue7", 651, kCountFormat);
    b.ChartBox(row, "OBDLiczbaBledow");
    row = b.Row(GroupBoxDaneOBD, "QMZefoPanel14");
    b.Caption(row, "LabelOBDPetlaOtwarta");
    // The same kind of rounded shape with "CL" letters as the VLM2 loop indicator, here on a row
    // that has no read-out.
    auto* obdLoop = zefo::views::Named(new TAdaptationShape(TAdaptationShape::EForm::RoundRect, row), "ShapeOBDPetlaOtwarta");
    obdLoop->setFixedSize(26, 16);
    obdLoop->layout()->addWidget(
        zefo::views::Named(new QLabel(QStringLiteral("CL"), obdLoop), "LabelOfShapeOBDPetlaOtwarta"));
    Builder::Add(row, obdLoop);
    b.ChartBox(row, "OBDPetlaZamknieta");
    struct Datum {
        const char* panel;
        const char* label;
        const char* key;
        const char* value;
        int parameter;
        const char* unit;
        const char* item;
    };
    // Rows with a null `unit` use kCountFormat and no unit label, and rows with a null `item` get
    // a spacer instead of a chart box, which keeps the column aligned.
    for (const Datum& datum :
         {Datum{"QMZefoPanel2", "LabelOBD_STFT_B1", nullptr, "QMZefoLabelValue8", 653, "Label5", "OBD_STFT_B1"},
          Datum{"QMZefoPanel3", "LabelOBD_LTFT_B1", nullptr, "QMZefoLabelValue9", 654, "Label6", "OBD_LTFT_B1"},
          Datum{"QMZefoPanel11", "QMZefoLabel2", nullptr, "QMZefoLabelValue5", 665, "Label10", nullptr},
          Datum{"QMZefoPanel9", "LabelOBD_STFT_B2", nullptr, "QMZefoLabelValue11", 660, "Label7", "OBD_STFT_B2"},
          Datum{"QMZefoPanel10", "LabelOBD_LTFT_B2", nullptr, "QMZefoLabelValue6", 661, "Label8", "OBD_LTFT_B2"},
          Datum{"QMZefoPanel13", "QMZefoLabel3", nullptr, "QMZefoLabelValue12", 666, "Label12", nullptr},
          Datum{"QMZefoPanel4", "LabelOBDObroty", "1913", "QMZefoLabelValue10", 655, nullptr, "OBDObroty"}}) {
        row = b.Row(GroupBoxDaneOBD, datum.panel);
        // Only bank rows captioned from SetBankCaptions take a hint. LabelOBD_STFT_B1 gives
        // "1911_H" and LabelOBD_LTFT_B2 gives "1912_H"; QMZefoLabel2 does not start with
        // LabelOBD_, and LabelOBDObroty has a key, so neither gets a hint.
        const bool bank = !datum.key && QString::fromLatin1(datum.label).startsWith(QStringLiteral("LabelOBD_"));
        b.Caption(row, datum.label, datum.key,
                  bank ? (QString::fromLatin1(datum.label).contains(QStringLiteral("STFT")) ? "1911_H" : "1912_H")
                       : nullptr);
        auto* value = b.Value(row, datum.value, datum.parameter, datum.unit ? kTrimFormat : kCountFormat);
        // The engine-speed row first gets kCountFormat, then ShowInThousands replaces its format
        // and scale.
        if (datum.parameter == kObdRpmParameter)
            ShowInThousands(*value);
        if (datum.unit)
            b.Unit(row, datum.unit, QStringLiteral("[%]"));
        if (datum.item)
            b.ChartBox(row, datum.item);
        else
            b.Spacer(row, kChartPanelWidth);
    }
    groups->addWidget(GroupBoxDaneOBD);

    // The bottom status line: a small circle shape and a label that takes the remaining width.
    PanelStatus = zefo::views::Named(new QWidget(PanelWithConstraints), "PanelStatus");
    PanelStatus->setFixedHeight(22);
    auto* status = new QHBoxLayout(PanelStatus);
    status->setContentsMargins(4, 2, 4, 2);
    ShapeOBDNowaRamka = zefo::views::Named(new TAdaptationShape(TAdaptationShape::EForm::Circle, PanelStatus),
                                      "ShapeOBDNowaRamka");
    ShapeOBDNowaRamka->setFixedSize(14, 14);
    LabelStatus = zefo::views::Named(new QLabel(PanelStatus), "LabelStatus");
    status->addWidget(ShapeOBDNowaRamka);
    status->addWidget(LabelStatus, 1);
    groups->addWidget(PanelStatus);
}

// Looks each name up recursively among the form's children and keeps the given order. Names not
// found are skipped, so the result can be shorter than the list.
std::vector<QWidget*> TFormAutoAdaptacja::Named(std::initializer_list<const char*> names) const
{
    std::vector<QWidget*> widgets;
    for (const char* name : names)
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
            widgets.push_back(widget);
    return widgets;
}

// Calls SetControls twice. First only the layout panels go in, so ArrangeHeights runs on them;
// then the same structure, now filled out, is passed again. Lookups by a name the form lacks give
// a null pointer.
void TFormAutoAdaptacja::HandOverControls()
{
    const auto widget = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    const auto label = [this](const char* name) { return findChild<QLabel*>(QString::fromLatin1(name)); };
    const auto shape = [this](const char* name) { return findChild<TAdaptationShape*>(QString::fromLatin1(name)); };
    TGuiAutoAdaptacja::Controls c;
    c.PanelStatus = PanelStatus;
    c.ShapeOBDNowaRamka = ShapeOBDNowaRamka;
    c.LabelStatus = LabelStatus;
    c.PanelWithConstraints = PanelWithConstraints;
    c.GroupBoxWybor = GroupBoxWybor;
    c.GroupBoxAdaptacja = GroupBoxAdaptacja;
    c.GroupBoxDaneOBD = GroupBoxDaneOBD;
    gui_->SetControls(c);
    gui_->ArrangeHeights();

    c.LabelOBDPetlaOtwarta = label("LabelOBDPetlaOtwarta");
    c.ShapeOBDPetlaOtwarta = shape("ShapeOBDPetlaOtwarta");
    c.LabelOfShapeOBDPetlaOtwarta = label("LabelOfShapeOBDPetlaOtwarta");
    c.LabelSTFT_VLM2 = label("LabelSTFT_VLM2");
    c.LabelRozgrzewanieSilnika = label("LabelRozgrzewanieSilnika");
    c.ShapeVLM2PetlaOtwarta = shape("ShapeVLM2PetlaOtwarta");
    c.LabelOfShapeVLM2PetlaOtwarta = label("LabelOfShapeVLM2PetlaOtwarta");
    c.LabelValueIOdchylkaVLM2 = label("LabelValueIOdchylkaVLM2");
    c.ShapeStanZebraniaMapy = shape("ShapeStanZebraniaMapy");
    c.CheckBoxAdaptacjaWlaczona = CheckBoxAdaptacjaWlaczona;
    c.RadioButtonAdaptacjaOBD = RadioButtonAdaptacjaOBD;
    c.RadioButtonAdaptacjaVLM2 = RadioButtonAdaptacjaVLM2;
    c.ButtonZaawansowane = ButtonZaawansowane;
    // Arrow(false) points down and Arrow(true) points up.
    c.ImageStrzalkaDoDolu = Arrow(false);
    c.ImageStrzalkaDoGory = Arrow(true);
    c.CheckBoxAsystentAdaptacji = CheckBoxAsystentAdaptacji;
    c.ButtonPokazStanZebraniaMapyBenz = ButtonPokazStanZebraniaMapyBenz;
    c.RxSpinEditProgWlaczeniaAdaptacjiOBD = RxSpinEditProgWlaczeniaAdaptacjiOBD;
    c.EditProgMieszankiSondyLambda = EditProgMieszankiSondyLambda;
    c.PanelAdaptacjaOBD = PanelAdaptacjaOBD;
    c.PanelAdaptacjaVLM2 = PanelAdaptacjaVLM2;
    c.PanelSTFT_B1 = widget("PanelSTFT_B1");
    c.PanelLTFT_B1 = widget("PanelLTFT_B1");
    c.PanelSTFT_B2 = widget("PanelSTFT_B2");
    c.PanelLTFT_B2 = widget("PanelLTFT_B2");
    c.PanelZadanaKorekcjaB1 = widget("PanelZadanaKorekcjaB1");
    c.PanelZadanaKorekcjaB2 = widget("PanelZadanaKorekcjaB2");
    c.PanelAkceptowanyZakresB1 = widget("PanelAkceptowanyZakresB1");
    c.PanelAkceptowanyZakresB2 = widget("PanelAkceptowanyZakresB2");
    c.PanelAdaptacjaPrzyPetliOtwartej = widget("PanelAdaptacjaPrzyPetliOtwartej");
    c.PanelRedukcjaKorekcjiOBD = widget("PanelRedukcjaKorekcjiOBD");
    c.PanelProgWlaczeniaAdaptacjiOBD = widget("PanelProgWlaczeniaAdaptacjiOBD");
    c.PanelOdwrotnaKorekcjaOBD = widget("PanelOdwrotnaKorekcjaOBD");
    c.PanelProgRPMWlaczeniaAdaptacjiOBD = widget("PanelProgRPMWlaczeniaAdaptacjiOBD");
    c.PanelButtonKasujAdaptacje = widget("PanelButtonKasujAdaptacje");
    c.PanelButtonZaawansowane = widget("PanelButtonZaawansowane");
    c.AdvancedOptions = widget("AdvancedOptions");
    c.PanelVLM2_STFT = widget("PanelVLM2_STFT");
    c.PanelChwilowaOdchylkaVLM2 = widget("PanelChwilowaOdchylkaVLM2");
    c.PanelOdchylkaAktywujacaAdaptacjeVLM2 = widget("PanelOdchylkaAktywujacaAdaptacjeVLM2");
    c.PanelProgMieszankiSondyLambda = widget("PanelProgMieszankiSondyLambda");
    c.PanelAsystentAdaptacjiVLM2 = widget("PanelAsystentAdaptacjiVLM2");
    c.PanelAutoStop = widget("PanelAutoStop");
    c.PanelStanZebraniaMapyBenzynowej = widget("PanelStanZebraniaMapyBenzynowej");
    c.PanelDzwiekiVLM2 = widget("PanelDzwiekiVLM2");
    gui_->SetControls(c);

    // The two lists overlap, e.g. LabelSTFT_B1 and its read-out are in both, so one widget can be
    // handled under either list.
    gui_->SetObdDataControls(Named(
        {"LabelOBDLiczbaBledow", "ButtonPokarzBledyOBD", "LabelOBDPetlaOtwarta", "LabelOfShapeOBDPetlaOtwarta",
         "QMZefoLabelValue7", "LabelOBD_STFT_B1", "QMZefoLabelValue8", "LabelOBD_LTFT_B1", "QMZefoLabelValue9",
         "LabelOBD_STFT_B2", "QMZefoLabelValue11", "LabelOBD_LTFT_B2", "QMZefoLabelValue6", "LabelOBDObroty",
         "QMZefoLabelValue10", "LabelSTFT_B1", "QMZefoLabelValue1", "LabelLTFT_B1", "QMZefoLabelValue2",
         "LabelSTFT_B2", "QMZefoLabelValue3", "LabelLTFT_B2", "QMZefoLabelValue4", "Label1", "Label2", "Label3",
         "Label4", "Label5", "Label6", "Label7", "Label8", "QMZefoLabel2", "QMZefoLabelValue5", "Label10",
         "QMZefoLabel3", "QMZefoLabelValue12", "Label12"}));
    gui_->SetObdAdaptationControls(Named(
        {"LabelOBDPetlaOtwarta", "LabelOfShapeOBDPetlaOtwarta", "QMZefoLabelS2_0",
         "RxSpinEditProgWlaczeniaAdaptacjiOBD", "LabelS2_1", "QMZefoLabelS3_0", "RXSpinEditZadanaKorekcjaWypadkowa1",
         "LabelS3_1", "QMZefoLabelS4_0", "RXSpinEditZadanaKorekcjaWypadkowa2", "LabelS4_1", "QMZefoLabelS5_0",
         "QMZefoLabelValueS5_1", "LabelS5_2", "QMZefoLabelValueS5_3", "LabelS5_4", "QMZefoLabelS6_0",
         "QMZefoLabelValueS6_1", "LabelS6_2", "QMZefoLabelValueS6_3", "LabelS6_4", "LabelSTFT_B1",
         "QMZefoLabelValue1", "LabelLTFT_B1", "QMZefoLabelValue2", "LabelSTFT_B2", "QMZefoLabelValue3",
         "LabelLTFT_B2", "QMZefoLabelValue4", "Label1", "Label2", "Label3", "Label4", "BitBtnKasujAdaptacje"}));
}

void TFormAutoAdaptacja::SetOscilloscope(zefo::OscilloscopePlayback oscilloscope)
{
    // Stored before the argument is moved into gui_, because a moved-from value is left
    // unspecified.
    oscilloscope_ = oscilloscope;
    gui_->SetOscilloscope(std::move(oscilloscope));
}

void TFormAutoAdaptacja::SetMapBox(TFormMsgBoxMapaNieZebrana* box) { gui_->SetMapBox(box); }

// ---------------------------------------------------------------- binding

void TFormAutoAdaptacja::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // While a playback is bound, the source, controller_, zefoV7_ and definition_ stay on the
    // playback controller and the argument is ignored; gui_ is still given controller_. zefoV7_
    // and definition_ are null when the controller is not of that type, and definition_ is a raw
    // pointer kept valid by controller_.
    if (!boundToPlayback_) {
        QMVirtualZefoSource1->SetVirtualZefo(controller.get());
        QMVirtualZefoSource1->Initialize();
        controller_ = controller;
        zefoV7_ = std::dynamic_pointer_cast<TZefo_v7>(controller_);
        definition_ = dynamic_cast<TZefo_v2*>(controller_.get());
    }
    gui_->SetVirtualZefo(controller_);
    // Runs on every call that finds an oscilloscope, and marks the handlers for removal in the
    // destructor.
    if (TGuiOscyloskop* oscilloscope = oscilloscope_.Gui()) {
        oscilloscope->OnPlaybackStarted.Add(this, &TFormAutoAdaptacja::HandlePlaybackStarted);
        oscilloscope->OnPlaybackEnded.Add(this, &TFormAutoAdaptacja::HandlePlaybackEnded);
        subscribedToPlayback_ = true;
    }
    SetCaptions();
}

void TFormAutoAdaptacja::SetCaptions()
{
    ButtonPokarzBledyOBD->setText(_LANG(QStringLiteral("1910_1")));
    BitBtnKasujAdaptacje->setText(_LANG(QStringLiteral("1921")));
    SetBankCaptions();
    // Empty without a definition or its controller, in which case the group title is the
    // translated text followed by a space.
    QString model;
    if (definition_)
        if (TKontrolerZefo_v2* kontroler = definition_->GetKontrolerZefo())
            model = kontroler->GetModelName();
    GroupBoxAdaptacja->setTitle(_LANG(QStringLiteral("1815")) + QLatin1Char(' ') + model);
    setWindowTitle(_LANG(QStringLiteral("1800")));
    GroupBoxWybor->setTitle(_LANG(QStringLiteral("1800")));
    CheckBoxAdaptacjaWlaczona->setText(_LANG(QStringLiteral("1810")));
    RadioButtonAdaptacjaOBD->setText(_LANG(QStringLiteral("1811")));
    RadioButtonAdaptacjaVLM2->setText(_LANG(QStringLiteral("1812")));
    for (std::size_t i = 0; i < ButtonAudio.size(); ++i)
        ButtonAudio[i]->setToolTip(_LANG(QString::fromLatin1(kPreviewHints[i])));
    // Rechecks these four long captions against the fitted size in the language just loaded.
    for (const char* name : {"QMZefoLabelS2_0", "QMZefoLabel6", "QMZefoLabel5", "QMZefoLabel4"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            DopasujCaptionDoRozmiaru(*label);
}

void TFormAutoAdaptacja::SetBankCaptions()
{
    // Example: entry {"LabelSTFT_B2", "1911", '2'} gets the text translated "1911", then " ",
    // translated "1915_2" and "2".
    const QString bank = QLatin1Char(' ') + _LANG(QStringLiteral("1915_2"));
    for (std::size_t i = 0; i < kBankCaptions.size(); ++i) {
        auto* label = findChild<TQMZefoLabel*>(QString::fromLatin1(kBankCaptions[i].label));
        if (!label)
            continue;
        const QString suffix = bank + QLatin1Char(kBankCaptions[i].bank);
        label->setText(_LANG(QString::fromLatin1(kBankCaptions[i].key)) + suffix);
        // From the hint's key, so the suffix stands once however often the window is bound.
        if (i < kBankHints)
            label->setToolTip(LangTranslator->Translate(label->GetHintTranslate()) + suffix);
    }
    // Runs after the caption loop, so each value copies the tooltip that already carries the bank
    // suffix.
    for (const auto& [value, row] : kValueHints) {
        auto* target = findChild<QWidget*>(QString::fromLatin1(value));
        const auto* source = findChild<QWidget*>(QString::fromLatin1(row));
        if (target && source)
            target->setToolTip(source->toolTip());
    }
}

void TFormAutoAdaptacja::Process()
{
    // The source is processed before gui_, and this method is also the handler for cursor moves
    // during playback.
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

void TFormAutoAdaptacja::ShowRestored()
{
    show();
    // Clears only the minimised bit and keeps any other window state, such as maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    // Shown by itself before, the window takes the keys once the fitter asks for it.
    activateWindow();
}

void TFormAutoAdaptacja::SetLanguageFileName(const QString& fileName)
{
    LangTranslator->SetLanguageFileName(fileName);
    // E.g. a path ending in "Russian.lng" gives "-", while "russian.lng" keeps "÷" because the
    // match is case-sensitive.
    const bool dash = std::any_of(kDashLanguages.begin(), kDashLanguages.end(), [&fileName](const char* name) {
        return fileName.contains(QLatin1String(name), Qt::CaseSensitive);
    });
    const QString separator = dash ? QStringLiteral("-") : QStringLiteral("\u00F7");
    LabelS5_2->setText(separator);
    LabelS6_2->setText(separator);
}

// ---------------------------------------------------------------- playback

void TFormAutoAdaptacja::HandlePlaybackStarted()
{
    // Without an oscilloscope the window stays on its current controller.
    TGuiOscyloskop* const oscilloscope = oscilloscope_.Gui();
    if (!oscilloscope)
        return;
    // Binds the playback controller before boundToPlayback_ is set; with the flag set first,
    // SetVirtualZefo would ignore the argument.
    SetVirtualZefo(oscilloscope_.PlaybackZefo());
    // Processes once, so the window shows the cursor's data before the first cursor move.
    Process();
    oscilloscope->OnCursorMoved.Add(this, &TFormAutoAdaptacja::Process);
    gui_->UpdateAdaptationMode();
    boundToPlayback_ = true;
}

void TFormAutoAdaptacja::HandlePlaybackEnded()
{
    // Cleared first so that SetVirtualZefo accepts the live controller. Without CurrentController,
    // the form falls back to controller_.
    boundToPlayback_ = false;
    SetVirtualZefo(CurrentController ? CurrentController() : controller_);
    if (TGuiOscyloskop* oscilloscope = oscilloscope_.Gui())
        oscilloscope->OnCursorMoved.Remove(this, &TFormAutoAdaptacja::Process);
    gui_->OnPlaybackEnded();
    // The controller is refreshed before the final Process, which then shows its current values.
    if (controller_)
        controller_->Refresh();
    Process();
}

// ---------------------------------------------------------------- commands

void TFormAutoAdaptacja::BitBtnKasujAdaptacjeClick()
{
    // With no dialog box set, the adaptation is never cleared.
    if (!DialogBox)
        return;
    // Yes/No with No as the default button; any answer other than Yes leaves everything unchanged.
    const int answer = DialogBox->Show(3, _LANG(QStringLiteral("1921_1")), zefo::mb::YesNo | zefo::mb::DefaultButton2);
    if (answer != zefo::mb::IdYes)
        return;
    // Only a controller that is a TZefo_v4 can clear its adaptation; for any other controller the
    // confirmed click does nothing.
    if (auto* zefoV4 = dynamic_cast<TZefo_v4*>(controller_.get()))
        zefoV4->ClearAdaptation();
}

// Uses the injected player if there is one, otherwise the program's player; either way a new sound
// stops the one before.
void TFormAutoAdaptacja::ButtonAudioClick(zefo::EAdaptationSound sound)
{
    (player_ ? *player_ : zefo::ProgramSoundPlayer()).Play(sound);
}

void TFormAutoAdaptacja::DopasujCaptionDoRozmiaru(QLabel& label)
{
    // Sets the font on the label itself, so the label keeps the last size tried.
    const auto widthAt = [&label](int pointSize) {
        QFont font = label.font();
        font.setPointSize(pointSize);
        label.setFont(font);
        return QFontMetrics(font).horizontalAdvance(label.text());
    };
    label.setFixedSize(kFittedWidth, kFittedHeight);
    // Tries 10 points, then 8. A caption 250 px wide at 10 points stays at 10; one 300 px wide at
    // 10 and 260 at 8 ends at 8; both fit the fixed 280×16 size. The 8-point try runs only when 10
    // fails.
    if (widthAt(10) <= kFittedWidth || widthAt(8) <= kFittedWidth)
        return;
    // Neither size fits: the label takes the caption's width.
    label.setMinimumSize(0, 0);
    label.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// ---------------------------------------------------------------- events

void TFormAutoAdaptacja::showEvent(QShowEvent* event)
{
    // The base class handles the event first; gui_ is then told on every show, not just the first.
    QDialog::showEvent(event);
    gui_->OnFormShow();
}

// ---------------------------------------------------------------- brand

zefo::BrandView TFormAutoAdaptacja::AsBrandView()
{
    zefo::BrandView view = zefo::views::FrameView(this);
    // The callbacks may outlive the window; the QPointer becomes null when it is deleted, so late
    // calls do nothing.
    const QPointer<TFormAutoAdaptacja> guarded = this;
    view.setLanguageFile = [guarded](const QString& fileName) {
        if (guarded)
            guarded->SetLanguageFileName(fileName);
    };
    view.run = [guarded] {
        if (guarded)
            guarded->ShowRestored();
    };
    return view;
}

zefo::BrandView TFormAutoAdaptacja::AsGuiBrandView() { return zefo::views::GuiSettingsView(this); }
