/*
 * A dialog with one row per injector (label, spin edit limited to -25 to 25, percent sign), a
 * second group with two image switches per injector that put it on bank 1 or bank 2, and an
 * injection sequence frame below. The constructor builds both groups and binds every bound control
 * then present to the form's source and translator. SetVirtualZefo connects the controller, shows
 * the bank group only when the controller has the first bank parameter, and lays the window out.
 * Process polls the source, enables as many rows as the cylinder count allows and passes on to the
 * sequence frame. FormResize sizes the window and places the groups and the frame.
 */
#include "FormKorekcjeWtr.h"

#include "ControllerParameters.h"
#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSekwencjaWtrysku.h"
#include "FrameSetUp.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoRXSpinEdit.h"
#include "VirtualZefoInterfaces.h"
#include "WindowPlace.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include <cmath>

namespace {

constexpr int kMargin = 10;
constexpr int kRowHeight = 30;
constexpr int kCorrectionsTop = 8;
constexpr int kBanksTop = 2;
constexpr int kFrameGap = 5;
const QRect kGroupBox1(10, 10, 176, 266);
const QRect kGroupBox2(195, 10, 120, 266);
const QSize kInjectorPicture(15, 30);

// Takes the font by value, so the caller passes a widget's font and gets a bold copy back.
QFont Emboldened(QFont font)
{
    font.setBold(true);
    return font;
}

// Copy, change one role, set back: the widget's other colours stay as they were.
void SetPalette(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// A gas injector standing upright: connector on top, body, nozzle below.
// Coloured, it marks the bank the injector is on; as a grey outline the other.
QPixmap InjectorPicture(bool coloured)
{
    QPixmap picture(kInjectorPicture);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor outline = coloured ? Qt::black : QColor(160, 160, 160);
    painter.setPen(outline);
    painter.setBrush(coloured ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    // On the 15 x 30 picture: connector 6 x 6 at the top, body 10 x 16 from y 7, nozzle 2 x 5 from
    // y 24; when coloured, the nozzle takes the body's green brush.
    painter.drawRect(4, 0, 6, 6);
    painter.setBrush(coloured ? QBrush(QColor(0, 160, 0)) : QBrush(Qt::NoBrush));
    painter.drawRect(2, 7, 10, 16);
    painter.drawRect(6, 24, 2, 5);
    return picture;
}

} // namespace

TFormKorekcjeWtr::TFormKorekcjeWtr(QWidget* owner) : QDialog(owner)
{
    zefo::views::SetUpFrame(*this, "FormKorekcjeWtr", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    BuildCorrections();
    BuildBanks();
    // Only children existing at this point are bound, so the order matters: the sequence frame
    // created below is not covered by this loop.
    for (QObject* child : findChildren<QObject*>())
        if (auto* control = dynamic_cast<TQMZefoBoundControl*>(child)) {
            control->SetVirtualZefoSource(QMVirtualZefoSource1);
            control->SetLangTranslator(LangTranslator);
        }
    Sekwencja = new TFrameSekwencjaWtrysku(this);
    Sekwencja->setObjectName(QStringLiteral("FrameSekwencjaWtrysku"));
    Sekwencja->adjustSize();
    // Initial size fits group 1 with margins: 176 + 20 = 196 wide and 275 + 1 + 10 = 286 high; the
    // banks and the frame are added by FormResize.
    resize(kGroupBox1.width() + 2 * kMargin, kGroupBox1.bottom() + 1 + kMargin);
    // Its controls stand where FormResize puts them, which also sizes the window.
    zefo::GiveFixedBorder(*this);
}

TFormKorekcjeWtr::~TFormKorekcjeWtr() = default;

void TFormKorekcjeWtr::BuildCorrections()
{
    QMZefoGroupBox1 = new TQMZefoGroupBox(this);
    QMZefoGroupBox1->setObjectName(QStringLiteral("QMZefoGroupBox1"));
    QMZefoGroupBox1->setGeometry(kGroupBox1);
    QMZefoGroupBox1->setFont(Emboldened(QMZefoGroupBox1->font()));
    QMZefoGroupBox1->SetCaptionTranslate(QStringLiteral("72"));
    QMZefoGroupBox1->SetHintTranslate(QStringLiteral("70_H"));
    // Rows stack under the group's title: top = 8 + font height + (n - 1) x 30; with a font height
    // of 13, row 3 starts at 81.
    for (int n = 1; n <= kInjectors; ++n) {
        auto* panel = new QWidget(QMZefoGroupBox1);
        panel->setObjectName(QStringLiteral("QMZefoPanel%1").arg(n));
        panel->setGeometry(0, kCorrectionsTop + QMZefoGroupBox1->fontMetrics().height() + (n - 1) * kRowHeight,
                           kGroupBox1.width(), kRowHeight);
        TCorrectionRow& row = Rows[static_cast<std::size_t>(n - 1)];
        row.label = new TQMZefoLabel(panel);
        row.label->setObjectName(QStringLiteral("QMZefoLabel%1").arg(n));
        row.label->move(15, 5);
        row.label->setText(QStringLiteral("W%1").arg(n));
        row.label->setFont(Emboldened(row.label->font()));
        row.label->SetCaptionTranslate(QStringLiteral("73_V%1").arg(n));
        row.edit = new TQMZefoRXSpinEdit(panel);
        row.edit->setObjectName(QStringLiteral("QMZefoRXSpinEdit%1").arg(n));
        row.edit->setGeometry(60, 0, 60, 21);
        row.edit->setFont(Emboldened(row.edit->font()));
        SetPalette(*row.edit, QPalette::Text, QColor(0, 0, 128));
        row.edit->SetMinValue(-25);
        row.edit->SetMaxValue(25);
        row.edit->SetPageUpDownIncrement(10);
        // Row n edits parameter kFirstCorrection + n - 1, so the rows cover consecutive
        // parameters.
        row.edit->SetParameterNumber(static_cast<std::int32_t>(kFirstCorrection) + n - 1);
        row.edit->SetHintTranslate(QStringLiteral("70_H"));
        row.percent = new QLabel(QStringLiteral("[%]"), panel);
        row.percent->setObjectName(QStringLiteral("LabelProcent%1").arg(n));
        row.percent->move(125, 3);
        row.percent->setFont(Emboldened(row.percent->font()));
    }
}

void TFormKorekcjeWtr::BuildBanks()
{
    QMZefoGroupBox2 = new TQMZefoGroupBox(this);
    QMZefoGroupBox2->setObjectName(QStringLiteral("QMZefoGroupBox2"));
    QMZefoGroupBox2->setGeometry(kGroupBox2);
    // Hidden until SetVirtualZefo decides, and set to hide itself while its parameter is not
    // available.
    QMZefoGroupBox2->SetHideIfParamNotAvaible(true);
    QMZefoGroupBox2->SetParameterNumber(kFirstBank);
    QMZefoGroupBox2->setVisible(false);
    Label1 = new QLabel(QStringLiteral("Bank1 / Bank2"), QMZefoGroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(5, 0, 110, 13);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(Emboldened(Label1->font()));
    const QPixmap coloured = InjectorPicture(true);
    const QPixmap grey = InjectorPicture(false);
    for (int n = 1; n <= kInjectors; ++n) {
        auto* panel = new QWidget(QMZefoGroupBox2);
        panel->setObjectName(QStringLiteral("PanelB%1").arg(n));
        // Panels start below the caption label: label height + 2 + (n - 1) x 30.
        panel->setGeometry(0, Label1->height() + kBanksTop + (n - 1) * kRowHeight, kGroupBox2.width(), kRowHeight);
        TBankRow& row = Banks[static_cast<std::size_t>(n - 1)];
        // Each switch shows the coloured injector while the injector is on
        // its bank; a click moves the injector to the other bank.
        const auto makeSwitch = [&](int left, double onThisBank, double onTheOther) {
            auto* bank = new TQMZefoImageSwitch(panel);
            bank->setGeometry(left, 0, kInjectorPicture.width(), kInjectorPicture.height());
            bank->setCursor(Qt::PointingHandCursor);
            bank->setAlignment(Qt::AlignCenter);
            bank->setScaledContents(true);
            bank->SetValue1(onThisBank);
            bank->SetValue2(onTheOther);
            bank->SetValue1Picture(coloured);
            bank->SetValue2Picture(grey);
            bank->SetParameterNumber(static_cast<std::int32_t>(kFirstBank) + n - 1);
            return bank;
        };
        // Both switches of a row are bound to the same parameter with opposite values, so they
        // always show opposite pictures: a value of 1 colours the left switch and greys the right,
        // 0 the reverse.
        row.bank1 = makeSwitch(25, 1.0, 0.0);
        row.bank2 = makeSwitch(75, 0.0, 1.0);
    }
}

void TFormKorekcjeWtr::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // With a null controller the cylinder handle stays null, so Process never changes which rows
    // are enabled.
    Controller = controller;
    Sekwencja->SetVirtualZefo(controller);
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    setWindowTitle(LangTranslator->Translate(QStringLiteral("71")));
    CylinderCountHandle = controller ? zefo::maps::ScalarOf(*controller, kCylinderCount) : nullptr;
    const QString bank = LangTranslator->Translate(QStringLiteral("1915_1"));
    // The translated bank word is used twice, giving a caption of the form "word1 / word2".
    Label1->setText(bank + QStringLiteral("1 / ") + bank + QStringLiteral("2"));
    // Visibility is set before FormResize, which reads it both through HasBanks and through
    // isVisibleTo.
    QMZefoGroupBox2->setVisible(HasBanks());
    FormResize();
}

void TFormKorekcjeWtr::Process()
{
    QMVirtualZefoSource1->Process();
    // Rows change only when the cylinder count changes; the value is truncated, so 4.0 enables
    // rows 1 to 4.
    if (CylinderCountHandle && CylinderCountHandle->IsChanged())
        EnableRows(static_cast<int>(std::trunc(CylinderCountHandle->GetValue())));
    Sekwencja->Process();
}

void TFormKorekcjeWtr::EnableRows(int cylinders)
{
    // Row n is enabled only while the cylinder count is at least n; a count of 0 or less disables
    // every row.
    for (int n = kInjectors; n >= 1; --n) {
        const TCorrectionRow& row = Rows[static_cast<std::size_t>(n - 1)];
        const bool enabled = cylinders >= n;
        row.label->setEnabled(enabled);
        row.edit->setEnabled(enabled);
        row.percent->setEnabled(enabled);
    }
}

bool TFormKorekcjeWtr::HasBanks() const { return Controller && Controller->HasParameter(kFirstBank); }

void TFormKorekcjeWtr::FormResize()
{
    // Example: group 1 ends at 10 + 266 = 276, giving height 286; width is 176 + 20 = 196 without
    // banks, and 176 + 120 + 30 = 326 with them.
    const int groupBottom = QMZefoGroupBox1->y() + QMZefoGroupBox1->height();
    int height = groupBottom + kMargin;
    int width = HasBanks() ? QMZefoGroupBox1->width() + QMZefoGroupBox2->width() + 3 * kMargin
                           : QMZefoGroupBox1->width() + 2 * kMargin;
    // The frame sits 5 below group 1; the window grows to the frame's width plus 20 if that is
    // wider, and down to 10 below the frame.
    if (Sekwencja->HasController()) {
        // The frame takes the size its grid and title need.
        Sekwencja->adjustSize();
        Sekwencja->move(Sekwencja->x(), groupBottom + kFrameGap);
        width = std::max(width, Sekwencja->width() + 2 * kMargin);
        height = Sekwencja->y() + Sekwencja->height() + kMargin;
    }
    setFixedSize(width, height);
    // The frame is centred on the final width whether it has a controller or not.
    Sekwencja->move(width / 2 - Sekwencja->width() / 2, Sekwencja->y());
    // Group 1 is centred only when the frame shows and the bank group does not; otherwise group 1
    // sits at the margin with group 2 beside it.
    if (Sekwencja->isVisibleTo(this) && !QMZefoGroupBox2->isVisibleTo(this)) {
        QMZefoGroupBox1->move(width / 2 - QMZefoGroupBox1->width() / 2, QMZefoGroupBox1->y());
    } else {
        QMZefoGroupBox1->move(kMargin, QMZefoGroupBox1->y());
        QMZefoGroupBox2->move(QMZefoGroupBox1->x() + QMZefoGroupBox1->width() + kMargin, QMZefoGroupBox2->y());
    }
}

void TFormKorekcjeWtr::showEvent(QShowEvent* event)
{
    // Laid out before the base class shows the window, so it appears at its final size.
    FormResize();
    QDialog::showEvent(event);
    // Sized first: the window opens in the middle of the screen the main
    // window stands on, not over the main window.
    if (!event->spontaneous())
        zefo::CentreOnScreen(*this);
}
