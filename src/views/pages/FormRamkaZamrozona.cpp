/*
 * Builds a fixed-size dialog with a bold caption, a read-only parameter table, an exit button and
 * two pictures over the table. It also creates an animation timer that it does not start.
 * SetVirtualZefo runs the setup that needs the controller, in this order: store it along with a
 * TZefo_v4 view of it, translate the texts, size the columns, place the pictures, then build the
 * magnifier's path from where the magnifier now sits.
 */
#include "FormRamkaZamrozona.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "FixedBorder.h"
#include "KontrolerAplikacjiMarki.h"
#include "LanguageFile.h"
#include "NoTypeAhead.h"
#include "ReadOnlyItemView.h"
#include "Zefo_v4.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

// The QPointer becomes null again once the form is deleted, so holders can test it before use.
QPointer<TFormRamkaZamrozona> FormRamkaZamrozona;

namespace {

constexpr std::array kHeaderKeys{"1971", "1972", "1973", "1974", "1975", "1976"};
// Shares of the grid's width of the first five columns; the last takes the rest.
constexpr std::array kColumnShares{0.075, 0.075, 0.075, 0.4, 0.23};
constexpr int kRestMargin = 30;
constexpr TFormRamkaZamrozona::Point kMagnifier{390, 200};
constexpr TFormRamkaZamrozona::Point kQuestionMark{390, 170};
// The magnifier's path around its place.
constexpr std::array<TFormRamkaZamrozona::Point, 5> kPathOffsets{{{0, 0}, {3, 3}, {6, 6}, {3, 9}, {-3, 6}}};

} // namespace

TFormRamkaZamrozona::TFormRamkaZamrozona(QWidget* owner) : QDialog(owner)
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormRamkaZamrozona"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: rgb(100, 100, 255)"));

    // The table starts with one row; TranslateTexts sets the column count again along with the
    // headers.
    StringGridParametry = new TNoTypeAhead<QTableWidget>(1, kColumns, this);
    StringGridParametry->setObjectName(QStringLiteral("StringGridParametry"));
    zefo::controls::MakeReadOnlyItemView(*StringGridParametry);
    // This fixed width is what LayOutGrid later reads as the grid's width.
    StringGridParametry->setFixedWidth(kGridWidth);
    StringGridParametry->verticalHeader()->setVisible(false);
    StringGridParametry->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Columns are sized from that fixed width in LayOutGrid, which is why horizontal scrolling is
    // turned off.
    StringGridParametry->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridParametry->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGridParametry->setShowGrid(true);

    // The pictures sit over the grid at their designed places.
    ImageLupka = new QLabel(this);
    ImageLupka->setObjectName(QStringLiteral("ImageLupka"));
    ImageLupka->setFixedSize(30, 45);
    ImageLupka->setScaledContents(true);
    ZnakZapytania = new QLabel(this);
    ZnakZapytania->setObjectName(QStringLiteral("ZnakZapytania"));
    ZnakZapytania->setFixedSize(47, 87);
    ZnakZapytania->setScaledContents(true);
    // The question mark starts hidden, while the magnifier shows from the start.
    ZnakZapytania->hide();

    ButtonExit = new QPushButton(this);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    ButtonExit->setFont(bold);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::close);

    TimerAnimate = new QTimer(this);
    TimerAnimate->setObjectName(QStringLiteral("TimerAnimate"));
    // Only the interval is set here; nothing in this code starts the timer.
    TimerAnimate->setInterval(kAnimationInterval);

    auto* column = new QVBoxLayout(this);
    // The grid spans the window but for a few pixels each side, so that the
    // window keeps its design width and fits a screen 800 pixels wide.
    const QMargins margins = column->contentsMargins();
    column->setContentsMargins(kGridSideMargin, margins.top(), kGridSideMargin, margins.bottom());
    column->addWidget(Label1);
    column->addWidget(StringGridParametry, 1, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonExit);
    column->addLayout(buttons);
    zefo::GiveFixedBorder(*this, QSize(kDesignWidth, kDesignHeight));
}

TFormRamkaZamrozona::~TFormRamkaZamrozona() = default;

void TFormRamkaZamrozona::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    zefo_ = zefo;
    // zefoV4_ is null when the controller is not a TZefo_v4.
    zefoV4_ = dynamic_cast<TZefo_v4*>(zefo.get());
    TranslateTexts();
    LayOutGrid();
    // The pictures have to be placed before PreparePath runs, because it builds the path from the
    // magnifier's position.
    ImageLupka->move(kMagnifier.x, kMagnifier.y);
    ZnakZapytania->move(kQuestionMark.x, kQuestionMark.y);
    PreparePath();
}

void TFormRamkaZamrozona::TranslateTexts()
{
    setWindowTitle(_LANG(QStringLiteral("1900")));
    Label1->setText(_LANG(QStringLiteral("1970")));
    ButtonExit->setText(_LANG(QStringLiteral("1960")));
    QStringList headers;
    for (const char* key : kHeaderKeys)
        headers << _LANG(QString::fromLatin1(key));
    StringGridParametry->setColumnCount(kColumns);
    StringGridParametry->setHorizontalHeaderLabels(headers);
}

void TFormRamkaZamrozona::LayOutGrid()
{
    StringGridParametry->verticalHeader()->setDefaultSectionSize(kRowHeight);
    const int width = StringGridParametry->width();
    int used = 0;
    for (int column = 0; column < static_cast<int>(kColumnShares.size()); ++column) {
        // Each of the first five columns gets its share of the width minus 2 pixels, truncated.
        // With a width of 700, the three 0.075 columns get 50 each, the 0.4 column 278 and the
        // 0.23 column 159, 587 in all.
        const int columnWidth = static_cast<int>(width * kColumnShares[static_cast<std::size_t>(column)] - 2);
        StringGridParametry->setColumnWidth(column, columnWidth);
        used += columnWidth;
    }
    // The last column takes what is left minus 30; in the example that is 700 - 30 - 587 = 83.
    StringGridParametry->setColumnWidth(kColumns - 1, width - kRestMargin - used);
}

void TFormRamkaZamrozona::PreparePath()
{
    // The path is rebuilt from step 0 on every call, so the animation begins again at its first
    // point.
    animationStep_ = 0;
    animationPath_.clear();
    const QPoint place = ImageLupka->pos();
    for (const Point& offset : kPathOffsets)
        animationPath_.push_back({place.x() + offset.x, place.y() + offset.y});
}

void TFormRamkaZamrozona::SetLanguageFileName(const QString& path)
{
    // Only the part of the path that LanguageFileNamePart returns is stored.
    languageFile_ = zefo::LanguageFileNamePart(path);
}
