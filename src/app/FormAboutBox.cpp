/*
 * Builds the about dialog by hand. The left column holds the fixed brand texts, a translated
 * version caption with the file version, and two clickable link labels; the right column holds an
 * image panel. Clicks on the links go through the replaceable OpenUrl function. RegisterIn hands
 * the brand controller callbacks to attach a controller, run processing and change the language
 * file, and these reach the translator and virtual source passed to SetUpFrame.
 */
#include "FormAboutBox.h"

#include "ApplicationServices.h"
#include "BrandViews.h"
#include "DialogEnterKey.h"
#include "FixedBorder.h"
#include "FrameSetUp.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoLabel.h"
#include "QMZefoLangTranslator.h"
#include "WindowPlace.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TFormAboutBox> FormAboutBox;

namespace {

// The brand's fixed texts.
const char* const kTitle = "Quorvantel Nolar";
const char* const kModel = "Service program for sequential LPG/CNG injection controllers";
const char* const kContactLines[] = {"Quorvantel", "1 Example Street, 00-000 Example", "Tel. +00 000 000 000"};

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A label styled as a link, with a pointing-hand cursor and an underlined font; the caller sets
// its OnClick.
zefo::ClickableLabel* LinkLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new zefo::ClickableLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

} // namespace

void zefo::ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Fires only for a left-button release inside the label, so moving off the label before
    // releasing cancels the click; a label without OnClick ignores it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

TFormAboutBox::TFormAboutBox(QWidget* owner)
    : QDialog(owner), OpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    zefo::views::SetUpFrame(*this, "FormAboutBox", LangTranslator, QMVirtualZefoSource1);
    zefo::controls::KeepOpenOnEscape(*this);

    Label1 = NamedLabel("Label1", QString::fromLatin1(kTitle), this);
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    // The title is bold and 1.5 times the inherited point size, for example 8 pt becomes 12 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    Label1->setFont(titleFont);
    Label2 = NamedLabel("Label2", QString::fromLatin1(kModel), this);
    QString contact;
    // Every contact line ends with a newline, the last one included, so the label ends with an
    // empty line.
    for (const char* line : kContactLines)
        contact += QString::fromLatin1(line) + QLatin1Char('\n');
    Label3 = NamedLabel("Label3", contact, this);

    QMZefoLabel1 = new TQMZefoLabel(this);
    QMZefoLabel1->setObjectName(QStringLiteral("QMZefoLabel1"));
    QMZefoLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QMZefoLabel1->SetLangTranslator(LangTranslator);
    // This label's caption is given only as a translation key through a property, not as text.
    QMZefoLabel1->setProperty("vzCaptionTranslate", QStringLiteral("901"));
    LabelExeVersion = NamedLabel("LabelExeVersion", zefo::ApplicationServices::GetFileVersion(), this);

    // Only the host part of WebAddress is shown, without its scheme; a click still opens the full
    // address.
    LabelWWW = LinkLabel("LabelWWW", QUrl(QString::fromLatin1(WebAddress)).host(), this);
    LabelWWW->OnClick = [this] { LabelWWWClick(); };
    Label7 = LinkLabel("Label7", QString::fromLatin1(EmailAddress), this);
    Label7->OnClick = [this] { Label7Click(); };

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Label2);
    text->addWidget(Label3);
    auto* version = new QHBoxLayout;
    version->addWidget(QMZefoLabel1);
    version->addWidget(LabelExeVersion);
    version->addStretch(1);
    text->addLayout(version);
    text->addWidget(LabelWWW);
    text->addWidget(Label7);
    text->addStretch(1);
    text->addWidget(bevel);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setStyleSheet(QStringLiteral("background: white"));
    panel1->setFixedWidth(120);
    Image1 = NamedLabel("Image1", QString(), panel1);
    // The SVG is rendered to a pixmap no larger than 100 by 140 pixels.
    Image1->setPixmap(QIcon(QStringLiteral(":/brand/about.svg")).pixmap(QSize(100, 140)));
    Image1->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(panel1))->addWidget(Image1);

    auto* row = new QHBoxLayout(this);
    // The image column has a fixed width of 120 pixels, so any extra width goes to the text column
    // through its stretch factor of 1.
    row->addLayout(text, 1);
    row->addWidget(panel1);
    setLayout(row);
    zefo::GiveFixedBorder(*this);
}

TFormAboutBox::~TFormAboutBox() = default;

void TFormAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show that the program asks for recentres the box; spontaneous shows from the window
    // system leave it where it is.
    if (!event->spontaneous())
        zefo::CentreOnScreen(*this);
}

void TFormAboutBox::RegisterIn(zefo::BrandViews& views)
{
    zefo::BrandView view;
    view.widget = this;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.process = [this] { Process(); };
    view.setLanguageFile = [this](const QString& fileName) { SetLanguageFile(fileName); };
    views.Register(zefo::EBrandView::FormAboutBox, std::move(view));
}

void TFormAboutBox::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // Only the raw pointer is passed on; this method keeps no shared_ptr of its own.
    QMVirtualZefoSource1->SetVirtualZefo(zefo.get());
    QMVirtualZefoSource1->Initialize();
    setWindowTitle(LangTranslator->Translate(QStringLiteral("900")));
}

void TFormAboutBox::Process()
{
    QMVirtualZefoSource1->Process();
}

void TFormAboutBox::SetLanguageFile(const QString& fileName)
{
    LangTranslator->SetLanguageFileName(fileName);
}

QString TFormAboutBox::GetWebAddress() const
{
    // This is the shown host text, not the full WebAddress.
    return LabelWWW->text();
}

void TFormAboutBox::LabelWWWClick()
{
    OpenUrl(QUrl(QString::fromLatin1(WebAddress)));
}

void TFormAboutBox::Label7Click()
{
    // The mailto URL hands the address to the desktop's mail client when OpenUrl has its default
    // handler.
    OpenUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(EmailAddress)));
}
