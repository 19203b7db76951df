/*
 * Builds the error page: a hidden settings box, two error trees side by side under coloured
 * captions, the messages tree and a read-only help box below them, and the clear button at the
 * bottom. Widgets are placed by hand in FrameResize, which runs at construction and on every
 * resize. The trees, help box and button are handed to a TGuiFrameBledy that fills them.
 * SetVirtualZefo and Process pass first to the binding source and then to that view logic, and the
 * view logic is published through a global that lives only as long as this frame.
 */
#include "FrameBledy.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiFrameBledy.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Set by each new frame's constructor; the destructor clears it only if it still points at that
// frame's own view logic.
std::shared_ptr<TGuiFrameBledy> GuiFrameBledy;

namespace {

constexpr int kSettingsBoxHeight = 36;
constexpr int kClearPanelHeight = 30;
constexpr int kCaptionHeight = 20;
constexpr int kMessagesHeight = 116;
constexpr int kClearButtonPixelSize = 16;
// The parameter the settings box's check box is bound to.
constexpr unsigned kContinuousErrorSignal = 175;
// The share of the room left over that the error trees, and below them the
// messages, take.
constexpr double kUpperShare = 0.45;

// Truncates toward zero, so a room of 438 gives trunc(197.1) = 197; a negative room gives a
// negative share, which the callers clamp to 0.
int Share(int room)
{
    return static_cast<int>(std::trunc(room * kUpperShare));
}

// A layout of the given type on owner with no margins and no spacing, so the children fill it edge
// to edge.
template <typename Layout>
Layout* EdgeToEdge(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void SetFontColour(QWidget& widget, QRgb colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    widget.setPalette(palette);
}

// A plain tree carrying the object name; SetControls later sets up its look and behaviour.
QTreeWidget* Tree(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    return tree;
}

} // namespace

TFrameBledy::TFrameBledy(QWidget* owner)
    : QWidget(owner), gui_(std::make_shared<TGuiFrameBledy>())
{
    // Must run before any control is built, because the captions and the button are handed
    // LangTranslator and ServeControls relies on QMVirtualZefoSource1 existing.
    zefo::views::SetUpFrame(*this, "FrameBledy", LangTranslator, QMVirtualZefoSource1);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    resize(DesignWidth, DesignHeight);

    BuildSettingsBox();
    PanelTop = new QWidget(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    // Both error panels are built into PanelTop, so it has to exist first; the captions carry the
    // translation keys and the colours the view logic also uses for their nodes.
    PanelBledyAktualne = BuildErrorPanel({"PanelBledyAktualne", "LabelBledyAktualne", "BledyAktualne", "310",
                                          TGuiFrameBledy::CurrentErrorColour},
                                         LabelBledyAktualne, BledyAktualne);
    PanelBledyZarejestrowane =
        BuildErrorPanel({"PanelBledyZarejestrowane", "LabelBledyZarejestrowane", "BledyZarejestrowane", "312",
                         TGuiFrameBledy::RecordedErrorColour},
                        LabelBledyZarejestrowane, BledyZarejestrowane);
    BuildBottom();
    BuildClearButton();

    // Hands the view logic the trees, help box and button; this has to happen before
    // SetVirtualZefo or Process reach the view logic, since both dereference these controls.
    gui_->SetControls(BledyAktualne, BledyZarejestrowane, MemoPodpowiedz, ButtonKasuj, Komunikaty);
    GuiFrameBledy = gui_;
    // Places the panels now that all of them exist; FrameResize dereferences every one of them.
    FrameResize();
}

TFrameBledy::~TFrameBledy()
{
    // The view logic points at this frame's controls: it goes with them.
    if (GuiFrameBledy == gui_)
        GuiFrameBledy.reset();
}

void TFrameBledy::BuildSettingsBox()
{
    GroupBoxUstBledow = new TQMZefoGroupBox(this);
    GroupBoxUstBledow->setObjectName(QStringLiteral("GroupBoxUstBledow"));
    GroupBoxUstBledow->SetLangTranslator(LangTranslator);
    GroupBoxUstBledow->SetCaptionTranslate(QStringLiteral("301"));
    auto* row = new QHBoxLayout(GroupBoxUstBledow);
    row->setContentsMargins(4, 0, 4, 0);
    CheckBoxSygnalCiagly = new TQMZefoCheckBox(GroupBoxUstBledow);
    CheckBoxSygnalCiagly->setObjectName(QStringLiteral("CheckBoxSygnalCiagly"));
    // The check box writes 1 to its parameter when it is ticked.
    CheckBoxSygnalCiagly->SetCheckedValue(1);
    CheckBoxSygnalCiagly->SetParameterNumber(kContinuousErrorSignal);
    LabelSygnalCiagly = new TQMZefoLabel(GroupBoxUstBledow);
    LabelSygnalCiagly->setObjectName(QStringLiteral("LabelSygnalCiagly"));
    // The buddy makes the label's mnemonic move the focus to the check box.
    LabelSygnalCiagly->setBuddy(CheckBoxSygnalCiagly);
    LabelSygnalCiagly->SetLangTranslator(LangTranslator);
    LabelSygnalCiagly->SetCaptionTranslate(QStringLiteral("302"));
    row->addWidget(CheckBoxSygnalCiagly);
    row->addWidget(LabelSygnalCiagly, 1);
    // Hidden from the start: FrameResize leaves it unplaced while it is hidden, yet still reserves
    // its height in the share.
    GroupBoxUstBledow->hide();
}

TQMZefoPanel* TFrameBledy::CaptionPanel(QWidget* parent, const char* name, const char* key, QRgb colour)
{
    auto* caption = new TQMZefoPanel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setFixedHeight(kCaptionHeight);
    SetFontColour(*caption, colour);
    caption->SetLangTranslator(LangTranslator);
    caption->SetCaptionTranslate(QString::fromLatin1(key));
    return caption;
}

QWidget* TFrameBledy::BuildErrorPanel(const ErrorPanel& names, TQMZefoPanel*& caption, QTreeWidget*& tree)
{
    auto* panel = new QWidget(PanelTop);
    panel->setObjectName(QString::fromLatin1(names.panel));
    auto* column = EdgeToEdge<QVBoxLayout>(panel);
    caption = CaptionPanel(panel, names.caption, names.captionKey, names.colour);
    tree = Tree(panel, names.tree);
    column->addWidget(caption);
    column->addWidget(tree, 1);
    return panel;
}

void TFrameBledy::BuildBottom()
{
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* column = EdgeToEdge<QVBoxLayout>(PanelBottom);
    LabelKomunikaty = CaptionPanel(PanelBottom, "LabelKomunikaty", "311", TGuiFrameBledy::MessageColour);
    Komunikaty = Tree(PanelBottom, "Komunikaty");
    // A starting height only; every FrameResize sets a new fixed height from the room below the
    // trees.
    Komunikaty->setFixedHeight(kMessagesHeight);
    MemoPodpowiedz = new QPlainTextEdit(PanelBottom);
    MemoPodpowiedz->setObjectName(QStringLiteral("MemoPodpowiedz"));
    MemoPodpowiedz->setReadOnly(true);
    MemoPodpowiedz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = MemoPodpowiedz->palette();
    // The help box takes the button background instead of the usual editing white, which marks it
    // as read-only.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    MemoPodpowiedz->setPalette(palette);
    column->addWidget(LabelKomunikaty);
    column->addWidget(Komunikaty);
    column->addWidget(MemoPodpowiedz, 1);
}

void TFrameBledy::BuildClearButton()
{
    PanelKasujBledy = new QWidget(this);
    PanelKasujBledy->setObjectName(QStringLiteral("PanelKasujBledy"));
    auto* row = new QHBoxLayout(PanelKasujBledy);
    row->setContentsMargins(2, 2, 2, 2);
    ButtonKasuj = new TQMZefoBitBtn(PanelKasujBledy);
    ButtonKasuj->setObjectName(QStringLiteral("ButtonKasuj"));
    // The view logic clears the errors; the button sends no command of its own.
    ButtonKasuj->SetSendCommandOnClick(false);
    QFont buttonFont = ButtonKasuj->font();
    buttonFont.setBold(true);
    buttonFont.setPixelSize(kClearButtonPixelSize);
    ButtonKasuj->setFont(buttonFont);
    ButtonKasuj->SetLangTranslator(LangTranslator);
    ButtonKasuj->SetCaptionTranslate(QStringLiteral("313"));
    row->addWidget(ButtonKasuj);
}

void TFrameBledy::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then the panels are laid out again for the new size.
    QWidget::resizeEvent(event);
    FrameResize();
}

// The panels are placed as the frame's alignments would place them: the
// settings box (when shown) and the trees from the top, the button from the
// bottom, the messages and help in what is left.
void TFrameBledy::FrameResize()
{
    const int frameWidth = width();
    const int frameHeight = height();
    // The settings box counts even while it is hidden.
    const int topHeight = std::max(0, Share(frameHeight - kSettingsBoxHeight - kClearPanelHeight));
    int y = 0;
    if (GroupBoxUstBledow->isVisibleTo(this)) {
        GroupBoxUstBledow->setGeometry(0, 0, frameWidth, kSettingsBoxHeight);
        y = kSettingsBoxHeight;
    }
    PanelTop->setGeometry(0, y, frameWidth, topHeight);
    y += topHeight;
    // The clear button's panel is pinned to the bottom 30 pixels, at y = 474 for a height of 504.
    PanelKasujBledy->setGeometry(0, frameHeight - kClearPanelHeight, frameWidth, kClearPanelHeight);
    // With the box hidden, y is 197 at the design size, so the bottom panel gets 504 − 30 − 197 =
    // 277 pixels.
    const int bottomHeight = std::max(0, frameHeight - kClearPanelHeight - y);
    PanelBottom->setGeometry(0, y, frameWidth, bottomHeight);

    // PanelTop has just been given the frame's full width; 699 gives 699 / 2 − 1 = 348, so the
    // recorded panel starts at 351 and leaves a 3-pixel gap between the two trees.
    const int halfWidth = std::max(0, PanelTop->width() / 2 - 1);
    PanelBledyAktualne->setGeometry(0, 0, halfWidth, topHeight);
    PanelBledyZarejestrowane->setGeometry(frameWidth - halfWidth, 0, halfWidth, topHeight);
    // With the 20-pixel caption this is trunc(257 × 0.45) = 115 at the design size; the help box
    // stretches into whatever is left.
    Komunikaty->setFixedHeight(std::max(0, Share(bottomHeight - LabelKomunikaty->height())));
}

void TFrameBledy::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The frame holds a shared reference, so the raw pointer given to the binding source stays
    // valid for as long as the frame holds it.
    controller_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    // Initialize runs only after the source has its controller; the view logic then attaches its
    // own parameters.
    QMVirtualZefoSource1->Initialize();
    gui_->SetVirtualZefo(controller);
}

void TFrameBledy::Process()
{
    // The bound controls are refreshed first, then the view logic refreshes its trees.
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

namespace zefo {

BuiltFrame BuildFrameBledy(const FrameHost&)
{
    // Registers the page as the FrameBledy view, which passes on controllers, refreshes and
    // language-file changes while the frame exists.
    return views::RegisteredFrame(EBrandView::FrameBledy, std::make_unique<TFrameBledy>());
}

} // namespace zefo
