/*
 * Builds a box that stays on top without being modal, with a two-colour message, a link label and
 * an OK button, and watches the controller's 3D petrol map for its not-collected event.
 * SetVirtualZefo rebinds the source, drops the old map subscription and looks up the map and the
 * adaptation and assistant settings. OnMapBlocksReceived then checks those settings, the open port
 * and the shown_ flag, and ShowMapState picks the text from the map's approximation and status
 * flags. ShowParts writes the parts as centred lines and shows the box; the link closes it and
 * hands over to ShowMapStateView.
 */
#include "FormMsgBoxMapaNieZebrana.h"

#include "ClickWatcher.h"
#include "ControllerParameters.h"
#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GenerationNumbers.h"
#include "IndicatorWidgets.h"
#include "KontrolerAplikacjiMarki.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "VZParMapa3D.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using zefo::maps::ScalarOf;

namespace {

using zefo::gen::kPetrolMap3D;
using zefo::gen::kAdaptation3D;
using zefo::gen::kAdaptationAssistant;
constexpr int kLinkWidth = 436;

} // namespace

TFormMsgBoxMapaNieZebrana::TFormMsgBoxMapaNieZebrana(QWidget* owner) : MainWindowLockingDialog(owner)
{
    // Runs before any control is made, since the controls below take LangTranslator and
    // ServeControls uses QMVirtualZefoSource1.
    zefo::views::SetUpFrame(*this, "FormMsgBoxMapaNieZebrana", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* column = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setFixedHeight(111);
    RichEdit1->viewport()->setAutoFillBackground(false);
    QFont bold = RichEdit1->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    RichEdit1->setFont(bold);

    LabelLink = new TQMZefoLabel(this);
    LabelLink->setObjectName(QStringLiteral("LabelLink"));
    LabelLink->SetLangTranslator(LangTranslator);
    LabelLink->SetCaptionTranslate(QStringLiteral("1893"));
    // With a fixed width and word wrap, a long translated caption wraps onto more lines instead of
    // widening the box.
    LabelLink->setWordWrap(true);
    LabelLink->setFixedWidth(kLinkWidth);
    LabelLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelLink->setCursor(Qt::PointingHandCursor);
    QFont link = LabelLink->font();
    link.setUnderline(true);
    link.setPixelSize(16);
    LabelLink->setFont(link);
    LabelLink->setStyleSheet(QStringLiteral("color: #000080"));
    // A QLabel has no clicked signal, so the watcher turns a click on the label into
    // LabelLinkClick.
    auto* watcher = new ClickWatcher(this);
    watcher->Watch(LabelLink, [this](QObject*) { LabelLinkClick(); });

    ButtonOK = new TQMZefoBitBtn(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->SetLangTranslator(LangTranslator);
    ButtonOK->SetCaptionTranslate(QStringLiteral("1303"));
    ButtonOK->SetSendCommandOnClick(false);
    zefo::indicators::MakeBold(ButtonOK, ButtonOK->font().pointSize());
    // The OK button only closes the box; it sends nothing to the controller.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::close);

    column->addWidget(Panel1);
    column->addWidget(RichEdit1);
    column->addWidget(LabelLink, 0, Qt::AlignRight);
    column->addWidget(ButtonOK, 0, Qt::AlignCenter);
    zefo::views::ServeControls(*this, *QMVirtualZefoSource1);
    // The box grows where a wrapped link needs more lines than its design has.
    zefo::GiveFixedBorder(*this, QSize(592, 173));
}

TFormMsgBoxMapaNieZebrana::~TFormMsgBoxMapaNieZebrana() { Unsubscribe(); }

void TFormMsgBoxMapaNieZebrana::Unsubscribe()
{
    // Removing the handler keeps the map's event from calling into a box that is destroyed or
    // bound to another controller.
    if (petrolMap_)
        petrolMap_->notCollectedEvent.Remove(this, &TFormMsgBoxMapaNieZebrana::OnMapBlocksReceived);
    petrolMap_ = nullptr;
}

void TFormMsgBoxMapaNieZebrana::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    // Drops the old map's subscription before the new controller replaces it, so only one map ever
    // calls OnMapBlocksReceived.
    Unsubscribe();
    controller_ = controller;
    setWindowTitle(_LANG(QStringLiteral("1402")));
    adaptation3d_ = nullptr;
    assistant_ = nullptr;
    // With no controller, all three lookups stay null, and OnMapBlocksReceived and ShowMapState
    // return at once.
    if (!controller_)
        return;
    TAVirtualZefoParamHandler* map = nullptr;
    if (controller_->GetParamHandler(kPetrolMap3D, map))
        petrolMap_ = dynamic_cast<TVZPar_template3DMap*>(map);
    adaptation3d_ = ScalarOf(*controller_, kAdaptation3D);
    assistant_ = ScalarOf(*controller_, kAdaptationAssistant);
    if (petrolMap_)
        petrolMap_->notCollectedEvent.Add(this, &TFormMsgBoxMapaNieZebrana::OnMapBlocksReceived);
}

void TFormMsgBoxMapaNieZebrana::Process() { QMVirtualZefoSource1->Process(); }

zefo::BrandView TFormMsgBoxMapaNieZebrana::AsBrandView() { return zefo::views::FrameView(this); }

void TFormMsgBoxMapaNieZebrana::OnMapBlocksReceived()
{
    // Both settings must be exactly 1; a value of 0 or 2 keeps the box hidden. shown_ is set
    // before ShowMapState, so even when the map turns out collected, the box is not tried again
    // until OnConnected clears the flag.
    if (shown_ || !adaptation3d_ || !assistant_ || adaptation3d_->GetValue() != 1.0f ||
        assistant_->GetValue() != 1.0f || !controller_ || !controller_->IsPortOpen())
        return;
    shown_ = true;
    ShowMapState();
}

void TFormMsgBoxMapaNieZebrana::ShowMapState()
{
    if (!petrolMap_)
        return;
    const bool approximationAllowed = petrolMap_->IsApproximationAllowed();
    // Approximation allowed with the status flag set counts as collected: no box.
    if (approximationAllowed && petrolMap_->IsStatusFlagSet())
        return;
    if (approximationAllowed)
        ShowParts({{_LANG(QStringLiteral("1891_1")), kBlue}, {_LANG(QStringLiteral("1891_2")), kRed}});
    else
        ShowParts({{_LANG(QStringLiteral("1890_1")), kRed}, {_LANG(QStringLiteral("1890_2")), kBlue}});
}

void TFormMsgBoxMapaNieZebrana::ShowText(const QString& text) { ShowParts({{text, kBlue}}); }

void TFormMsgBoxMapaNieZebrana::ShowParts(const std::vector<Part>& parts)
{
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    bool first = true;
    // The first part goes into the cleared document's own centred block, and each later part opens
    // a new centred block, so two parts give two centred lines in their own colours.
    for (const Part& part : parts) {
        if (!first)
            cursor.insertBlock(centred);
        first = false;
        QTextCharFormat colour;
        colour.setForeground(zefo::ToQColor(part.colour));
        cursor.insertText(part.text, colour);
    }
    // raise brings an already open box to the front when new text arrives.
    show();
    raise();
}

void TFormMsgBoxMapaNieZebrana::LabelLinkClick()
{
    // Closes before opening the state view; with no ShowMapStateView set, the link only closes the
    // box.
    close();
    if (ShowMapStateView)
        ShowMapStateView();
}
