/*
 * Builds the service-interval dialog as a three-row grid: the distance combo and the per-hour edit
 * with their unit labels, then the green hour, minute and second results, then the button centred
 * below them. SetVirtualZefo binds the source and hands the combo, button, edit, result labels and
 * controller to the TGuiUstawCzas logic, and picks km or miles from the GUI unit system. Process
 * advances the source and then the logic. Each time the dialog is shown, the logic's OnFormShow
 * runs before Qt's own show handling.
 */
#include "FormUstawCzas.h"

#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiUstawCzas.h"
#include "LeftButtonOnly.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "ValueUnits.h"
#include "WheelWithFocus.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Digits the distance field may hold. It sets the regex bound, so the validator becomes
// [0-9]{0,6}.
constexpr int kDistanceLength = 6;
// Maximum length of the per-hour edit. The edit shares the six-digit validator, so this length is
// what stops it at three digits.
constexpr int kSpeedLength = 3;
// The value of TValueUnits::GetGuiUnitSystem() that selects km; any other value shows miles.
constexpr std::uint8_t kMetricSystem = 1;
const QColor kResultColour(0, 128, 0);

// Creates a right-aligned result label with the given object name and placeholder text, drawn in
// the same green as the result caption.
QLabel* ResultLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kResultColour);
    label->setPalette(palette);
    return label;
}

} // namespace

TFormUstawCzas::TFormUstawCzas(QWidget* owner) : QDialog(owner), gui_(std::make_unique<TGuiUstawCzas>())
{
    zefo::views::SetUpFrame(*this, "FormUstawCzas", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    auto* grid = new QGridLayout(this);

    QMZefoLabel1 = new TQMZefoLabel(this);
    QMZefoLabel1->setObjectName(QStringLiteral("QMZefoLabel1"));
    QMZefoLabel1->SetLangTranslator(LangTranslator);
    QMZefoLabel1->SetCaptionTranslate(QStringLiteral("1201"));
    // At most six digits, typed or pasted. The validator holds the length,
    // not the edit's maximum, which would cut the items' texts when chosen.
    const auto* digits = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kDistanceLength)), this);
    // Editable so any distance can be typed. NoInsert keeps typed values out of the preset list.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setValidator(digits);
    // What is typed stays as typed: no preset is completed from its first
    // digits ("500" is not "5000").
    ComboBox1->setCompleter(nullptr);
    zefo::controls::TakeWheelOnlyWithFocus(*ComboBox1);
    zefo::controls::TakeLeftButtonOnlyInList(*ComboBox1);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LabelKilometer1 = new QLabel(this);
    LabelKilometer1->setObjectName(QStringLiteral("LabelKilometer1"));
    Label4 = new QLabel(QStringLiteral("1 h ="), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    EditKilometry = new QLineEdit(this);
    EditKilometry->setObjectName(QStringLiteral("EditKilometry"));
    EditKilometry->setMaxLength(kSpeedLength);
    // The same validator object as the combo's, so both accept only digits.
    EditKilometry->setValidator(digits);
    LabelKilometer2 = new QLabel(this);
    LabelKilometer2->setObjectName(QStringLiteral("LabelKilometer2"));

    QMZefoLabel2 = new TQMZefoLabel(this);
    QMZefoLabel2->setObjectName(QStringLiteral("QMZefoLabel2"));
    QMZefoLabel2->SetLangTranslator(LangTranslator);
    QMZefoLabel2->SetCaptionTranslate(QStringLiteral("1203"));
    QPalette green = QMZefoLabel2->palette();
    green.setColor(QPalette::WindowText, kResultColour);
    // The result caption takes the result colour so it matches the three value labels beside it.
    QMZefoLabel2->setPalette(green);
    // Placeholder texts that show until the logic writes a computed time.
    LabelH = ResultLabel(this, "LabelH", "--- H");
    LabelM = ResultLabel(this, "LabelM", "--- M");
    LabelS = ResultLabel(this, "LabelS", "--- S");

    UstawButton = new TQMZefoBitBtn(this);
    UstawButton->setObjectName(QStringLiteral("UstawButton"));
    UstawButton->SetLangTranslator(LangTranslator);
    UstawButton->SetCaptionTranslate(QStringLiteral("1204"));
    UstawButton->SetSendCommandOnClick(false);

    // Row 0 fills all six columns. In row 1 the minute and second labels span two columns each, so
    // they sit under the unit/"1 h =" pair and the edit/unit pair. The button spans the full
    // width.
    grid->addWidget(QMZefoLabel1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(LabelKilometer1, 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(EditKilometry, 0, 4);
    grid->addWidget(LabelKilometer2, 0, 5);
    grid->addWidget(QMZefoLabel2, 1, 0);
    grid->addWidget(LabelH, 1, 1);
    grid->addWidget(LabelM, 1, 2, 1, 2);
    grid->addWidget(LabelS, 1, 4, 1, 2);
    grid->addWidget(UstawButton, 2, 0, 1, 6, Qt::AlignCenter);
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    zefo::GiveFixedBorder(*this);
}

TFormUstawCzas::~TFormUstawCzas() = default;

void TFormUstawCzas::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Shared ownership keeps the controller alive while the binding source holds only its raw
    // pointer.
    bound_ = controller;
    // The source is bound and initialized before the logic receives its controls and the
    // controller.
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    setWindowTitle(LangTranslator->Translate(QStringLiteral("1200")));
    gui_->SetControls(this, ComboBox1, UstawButton, EditKilometry);
    gui_->SetLabels(LabelH, LabelM, LabelS);
    gui_->SetVirtualZefo(controller);
    // Both unit labels show the same unit, so the distance and the per-hour value are read in one
    // system.
    const QString unit = TValueUnits::GetGuiUnitSystem() == kMetricSystem ? QStringLiteral("km") : QStringLiteral("miles");
    LabelKilometer1->setText(unit);
    LabelKilometer2->setText(unit);
}

void TFormUstawCzas::Process()
{
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

void TFormUstawCzas::showEvent(QShowEvent* event)
{
    // The logic's show handler runs first, so its work is done before the dialog finishes showing.
    gui_->OnFormShow();
    QDialog::showEvent(event);
}

zefo::BrandView TFormUstawCzas::AsBrandView() { return zefo::views::FrameView(this); }
