/*
 * Builds the choice box shown after an auto-calibration, with two rows of a label and a check box
 * and an apply button, and subscribes to the calibration procedure's completed event.
 * SetVirtualZefo binds the controller, adopts the program's calibration if none is bound, and
 * looks up the adaptation and assistant settings and the 3D petrol map. A completed calibration
 * loads both check boxes from the settings, refreshes their tooltips and shows the box; done()
 * writes both ticks back when the shown box closes. Without both settings, the box neither shows
 * itself nor writes.
 */
#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"

#include "ControllerParameters.h"
#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameAutoKalibracja.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GenerationNumbers.h"
#include "GuiAutoKalibracja.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "VZParMapa3D.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QVBoxLayout>

using zefo::maps::ScalarOf;

namespace {

using zefo::gen::kPetrolMap3D;
using zefo::gen::kAdaptation3D;
using zefo::gen::kAdaptationAssistant;

// Object names of a row's panel, label and check box, and the translation key of the label's
// caption.
struct RowNames {
    const char* panel;
    const char* label;
    const char* checkBox;
    const char* captionKey;
};

// Returns the row panel and hands the new label and check box back through the references. The
// label takes the stretch, so the check box stays at the right edge.
QWidget* Row(QWidget* parent, const RowNames& names, TQMZefoLabel*& label, QCheckBox*& checkBox,
             TQMZefoLangTranslator* translator)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(names.panel));
    auto* line = new QHBoxLayout(row);
    label = new TQMZefoLabel(row);
    label->setObjectName(QString::fromLatin1(names.label));
    label->SetLangTranslator(translator);
    label->SetCaptionTranslate(QString::fromLatin1(names.captionKey));
    label->setWordWrap(true);
    checkBox = new QCheckBox(row);
    checkBox->setObjectName(QString::fromLatin1(names.checkBox));
    checkBox->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold"));
    line->addWidget(label, 1);
    line->addWidget(checkBox);
    return row;
}

} // namespace

TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji(QWidget* owner) : MainWindowLockingDialog(owner)
{
    zefo::views::SetUpFrame(*this, "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji", LangTranslator,
                                 QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    setModal(false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto* column = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* rows = new QVBoxLayout(GroupBox1);
    PanelAdaptacja = Row(GroupBox1, {"PanelAdaptacja", "QMZefoLabel1", "CheckBoxAutoAdaptacja", "231"}, QMZefoLabel1,
                         CheckBoxAutoAdaptacja, LangTranslator);
    PanelAsystentAdaptacji =
        Row(GroupBox1, {"PanelAsystentAdaptacji", "QMZefoLabel2", "CheckBoxAsystentAdaptacji", "232"}, QMZefoLabel2,
            CheckBoxAsystentAdaptacji, LangTranslator);
    rows->addWidget(PanelAdaptacja);
    rows->addWidget(PanelAsystentAdaptacji);
    QMZefoBitBtn1 = new TQMZefoBitBtn(this);
    QMZefoBitBtn1->setObjectName(QStringLiteral("QMZefoBitBtn1"));
    QMZefoBitBtn1->SetLangTranslator(LangTranslator);
    QMZefoBitBtn1->SetCaptionTranslate(QStringLiteral("235"));
    QMZefoBitBtn1->SetSendCommandOnClick(false);
    QMZefoBitBtn1->setFixedSize(135, 36);
    column->addWidget(GroupBox1);
    column->addWidget(QMZefoBitBtn1, 0, Qt::AlignRight | Qt::AlignBottom);

    connect(CheckBoxAutoAdaptacja, &QCheckBox::clicked, this, [this] { CheckBoxAutoAdaptacjaClick(); });
    connect(CheckBoxAsystentAdaptacji, &QCheckBox::clicked, this, [this] { CheckBoxAsystentAdaptacjiClick(); });
    connect(QMZefoBitBtn1, &QPushButton::clicked, this, [this] { QMZefoBitBtn1Click(); });
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    zefo::GiveFixedBorder(*this, QSize(594, 184));
}

TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::~TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji() { Unsubscribe(); }

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::Unsubscribe()
{
    // lock() yields null once the procedure is gone; then there is nothing to remove from, and the
    // pointer is only reset.
    if (const std::shared_ptr<TGuiAutoKalibracja> calibration = calibration_.lock())
        calibration->OnCompleted.Remove(this, &TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::OnCalibrationCompleted);
    calibration_.reset();
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::SetCalibration(const std::shared_ptr<TGuiAutoKalibracja>& calibration)
{
    // Binding the same procedure again returns here, so its completed event never gets the handler
    // twice.
    if (calibration_.lock() == calibration)
        return;
    Unsubscribe();
    calibration_ = calibration;
    if (calibration)
        calibration->OnCompleted.Add(this, &TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::OnCalibrationCompleted);
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    controller_ = controller;
    setWindowTitle(_LANG(QStringLiteral("230")));
    // The program's procedure is adopted only when none is bound, so a procedure set earlier, for
    // instance by a test, is kept.
    if (calibration_.expired() && GuiAutoKalibracja)
        SetCalibration(GuiAutoKalibracja);
    // With no controller, both settings are null: OnCalibrationCompleted then never shows the box,
    // and WriteChoice writes nothing.
    adaptation3d_ = controller_ ? ScalarOf(*controller_, kAdaptation3D) : nullptr;
    assistant_ = controller_ ? ScalarOf(*controller_, kAdaptationAssistant) : nullptr;
    CheckBoxAutoAdaptacja->setToolTip(_LANG(QStringLiteral("1892")));
    petrolMap_ = nullptr;
    TAVirtualZefoParamHandler* map = nullptr;
    // With no map, CheckBoxAsystentAdaptacjiClick returns early and leaves the assistant's tooltip
    // as it is.
    if (controller_ && controller_->GetParamHandler(kPetrolMap3D, map))
        petrolMap_ = dynamic_cast<TVZPar_template3DMap*>(map);
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::Process() { QMVirtualZefoSource1->Process(); }

zefo::BrandView TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::AsBrandView()
{
    return zefo::views::FrameView(this);
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::OnCalibrationCompleted()
{
    if (!adaptation3d_ || !assistant_)
        return;
    // Any non-zero setting counts as on; 2 ticks the box just as 1 does.
    CheckBoxAutoAdaptacja->setChecked(adaptation3d_->GetValue() != 0.0);
    // setChecked does not emit clicked, so the handler is called directly to set the tooltip a
    // user's click would set.
    CheckBoxAutoAdaptacjaClick();
    CheckBoxAsystentAdaptacji->setChecked(assistant_->GetValue() != 0.0);
    CheckBoxAsystentAdaptacjiClick();
    show();
    raise();
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::CheckBoxAutoAdaptacjaClick()
{
    // Asked for as the pointer resting there asks, so that the application's
    // hint handling decides: with hints switched off nothing shows.
    const QPoint at = QCursor::pos();
    QHelpEvent hint(QEvent::ToolTip, CheckBoxAutoAdaptacja->mapFromGlobal(at), at);
    QCoreApplication::sendEvent(CheckBoxAutoAdaptacja, &hint);
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::CheckBoxAsystentAdaptacjiClick()
{
    if (!petrolMap_)
        return;
    // An unticked assistant gets its own hint, whatever the map's state.
    if (!CheckBoxAsystentAdaptacji->isChecked()) {
        CheckBoxAsystentAdaptacji->setToolTip(_LANG(QStringLiteral("1824_1")));
        return;
    }
    // The same three cases as the petrol map box: collected gives no tooltip; otherwise the two
    // 1891 or 1890 parts are joined as two lines. setToolTip only stores the text, which shows
    // when the pointer rests on the box.
    if (petrolMap_->IsApproximationAllowed() && petrolMap_->IsStatusFlagSet())
        CheckBoxAsystentAdaptacji->setToolTip(QString());
    else if (petrolMap_->IsApproximationAllowed())
        CheckBoxAsystentAdaptacji->setToolTip(_LANG(QStringLiteral("1891_1")) + QLatin1Char('\n') +
                                              _LANG(QStringLiteral("1891_2")));
    else
        CheckBoxAsystentAdaptacji->setToolTip(_LANG(QStringLiteral("1890_1")) + QLatin1Char('\n') +
                                              _LANG(QStringLiteral("1890_2")));
}

// close() passes through done(), which writes the choice.
void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::QMZefoBitBtn1Click() { close(); }

// Every close of the shown box passes here: the apply button, the title
// bar's close button and Esc alike.
void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::done(int result)
{
    // The check runs before the base class hides the box; after it, isVisible would be false and
    // nothing would be written. A done() on a hidden box leaves the settings untouched.
    if (isVisible())
        WriteChoice();
    MainWindowLockingDialog::done(result);
}

void TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji::WriteChoice()
{
    // Ticked writes 1, unticked writes 0; a setting that was not found is skipped.
    if (adaptation3d_)
        adaptation3d_->SetValue(CheckBoxAutoAdaptacja->isChecked() ? 1.0 : 0.0);
    if (assistant_)
        assistant_->SetValue(CheckBoxAsystentAdaptacji->isChecked() ? 1.0 : 0.0);
}
