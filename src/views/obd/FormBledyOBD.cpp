/*
 * Builds the OBD trouble-code dialog and runs its two code reads. SetVirtualZefo rebinds the form
 * to the new controller's two fault-code packets, retranslates, and then scales the grids' rows,
 * columns and pictures by the ratio of the grid's actual width to its 370-pixel design width.
 * ReadCodes clears both grids, sends both packets and starts the magnifier timer. Each packet's
 * success or failure event reaches TakeCodes, which fills its grid once and stops the animation
 * when neither list is awaited any more. Handlers are added and removed only in BindCodePackets,
 * which the destructor calls with null.
 */
#include "FormBledyOBD.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "FixedBorder.h"
#include "FormRamkaZamrozona.h"
#include "KontrolerAplikacjiMarki.h"
#include "NoTypeAhead.h"
#include "QMZefoBitBtn.h"
#include "ReadOnlyItemView.h"
#include "VZAdapterOBDPacket.h"
#include "Zefo_v4.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// The QPointer becomes null by itself once the window is destroyed.
QPointer<TFormBledyOBD> FormBledyOBD;

namespace {

// Where the pictures sit over their grid at the design width.
constexpr QPoint kMagnifier{160, 190};
constexpr QPoint kQuestionMark{160, 160};
// The magnifier's path around its place, in design pixels.
constexpr std::array<QPoint, 5> kPathOffsets{{{0, 0}, {3, 3}, {6, 6}, {3, 9}, {-3, 6}}};
// The first two columns of each grid are a share of this width; the text
// column takes the rest.
constexpr int kBaseWidth = TFormBledyOBD::kDesignGridWidth;
// Example at scale 1: 370 * 0.16 - 2 = 57.2, truncated to 57 pixels for each narrow column.
constexpr double kNarrowColumnShare = 0.16;
constexpr int kTextColumnMargin = 7;

int Scaled(int value, double scale)
{
    // The cast truncates toward zero, for example 27 * 1.5 = 40.5 gives 40.
    return static_cast<int>(value * scale);
}

QTableWidget* MakeGrid(QWidget* owner, const char* name)
{
    auto* grid = new TNoTypeAhead<QTableWidget>(TFormBledyOBD::kRows, TFormBledyOBD::kColumns, owner);
    grid->setObjectName(QString::fromLatin1(name));
    // The width is fixed at the design width here; SetVirtualZefo later derives the scale from
    // whatever width the grid has at that point.
    grid->setFixedWidth(TFormBledyOBD::kDesignGridWidth);
    grid->setMinimumHeight(TFormBledyOBD::kDesignGridHeight);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(TFormBledyOBD::kDesignRowHeight);
    grid->horizontalHeader()->setDefaultSectionSize(100);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // ShowCodes can add rows beyond the 15 shown here, so the vertical scroll bar appears as soon
    // as they overflow.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    zefo::controls::MakeReadOnlyItemView(*grid);
    grid->setShowGrid(true);
    return grid;
}

QLabel* MakePicture(QWidget* grid, const char* name, QSize size)
{
    // The pictures are children of the grid, so their positions are in grid coordinates and they
    // move with the grid.
    auto* picture = new QLabel(grid);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setFixedSize(size);
    picture->setScaledContents(true);
    // A translucent background lets the grid show around the picture's opaque pixels.
    picture->setAttribute(Qt::WA_TranslucentBackground);
    return picture;
}

TQMZefoBitBtn* MakeBitBtn(QWidget* owner, const char* name)
{
    auto* button = new TQMZefoBitBtn(owner);
    button->setObjectName(QString::fromLatin1(name));
    button->SetSendCommandOnClick(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TFormBledyOBD::TFormBledyOBD(QWidget* owner) : QDialog(owner)
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormBledyOBD"));
    setWindowTitle(QStringLiteral("Bledy OBD"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFixedWidth(373);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFixedWidth(380);

    StringGridBledyZarejestrowane = MakeGrid(this, "StringGridBledyZarejestrowane");
    StringGridBledyOczekujace = MakeGrid(this, "StringGridBledyOczekujace");
    ImageLupkaBledyZarejestrowane = MakePicture(StringGridBledyZarejestrowane, "ImageLupkaBledyZarejestrowane", {30, 45});
    ImageLupkaBledyOczekujace = MakePicture(StringGridBledyOczekujace, "ImageLupkaBledyOczekujace", {30, 45});
    ZnakZapytania1 = MakePicture(StringGridBledyZarejestrowane, "ZnakZapytania1", {47, 87});
    ZnakZapytania2 = MakePicture(StringGridBledyOczekujace, "ZnakZapytania2", {47, 87});
    // Nothing in this file shows the question marks again.
    ZnakZapytania1->hide();
    ZnakZapytania2->hide();

    ButtonKasujBledy = MakeBitBtn(this, "ButtonKasujBledy");
    ButtonRamkaZamrozona = MakeBitBtn(this, "ButtonRamkaZamrozona");
    ButtonRefresh = new QPushButton(this);
    ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    ButtonExit = new QPushButton(this);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    // close() rejects the dialog, which emits finished and so runs FormClose.
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonRefresh, &QPushButton::clicked, this, [this] { ReadCodes(); });

    TimerAnimate = new QTimer(this);
    TimerAnimate->setObjectName(QStringLiteral("TimerAnimate"));
    TimerAnimate->setInterval(kAnimationInterval);
    connect(TimerAnimate, &QTimer::timeout, this, [this] { TimerAnimateTimer(); });
    // finished only stops the timer; the awaited flags stay set, so answers that arrive after
    // closing still fill their grids and end the animation.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0, Qt::AlignHCenter);
    lists->addWidget(Label2, 0, 1, Qt::AlignHCenter);
    lists->addWidget(StringGridBledyZarejestrowane, 1, 0);
    lists->addWidget(StringGridBledyOczekujace, 1, 1);
    lists->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonKasujBledy);
    buttons->addWidget(ButtonRamkaZamrozona);
    buttons->addStretch(1);
    buttons->addWidget(ButtonRefresh);
    buttons->addWidget(ButtonExit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(lists, 1);
    column->addLayout(buttons);
    zefo::GiveFixedBorder(*this, QSize(752, 491));
}

// Unbinding here removes the form's handlers from the packets before the form is destroyed.
TFormBledyOBD::~TFormBledyOBD() { BindCodePackets(nullptr); }

std::vector<TFormBledyOBD::GridPictures> TFormBledyOBD::Grids() const
{
    // Both entries use the same base width, so the two grids get identical column layouts.
    return {{StringGridBledyZarejestrowane, ImageLupkaBledyZarejestrowane, ZnakZapytania1, kBaseWidth},
            {StringGridBledyOczekujace, ImageLupkaBledyOczekujace, ZnakZapytania2, kBaseWidth}};
}

void TFormBledyOBD::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // A controller that is not a TZefo_v4, or a null one, yields null; the form then stays unbound
    // and ReadCodes sends nothing.
    auto* const definition = dynamic_cast<TZefo_v4*>(zefo.get());
    // The old controller is let go of only after its packets are.
    BindCodePackets(definition);
    // zefo_ keeps the controller alive, and zefoV4_ is a raw view into that same object.
    zefo_ = zefo;
    zefoV4_ = definition;
    TranslateTexts();
    // Example: a grid 555 pixels wide gives a scale of 1.5, rows 40 pixels high and the magnifier
    // at (240, 285).
    scale_ = static_cast<double>(StringGridBledyZarejestrowane->width()) / kDesignGridWidth;
    for (const GridPictures& grid : Grids()) {
        LayOutGrid(grid);
        grid.magnifier->move(Scaled(kMagnifier.x(), scale_), Scaled(kMagnifier.y(), scale_));
        grid.questionMark->move(Scaled(kQuestionMark.x(), scale_), Scaled(kQuestionMark.y(), scale_));
    }
    // The path is built after the magnifiers have moved, because it starts from the registered
    // grid's magnifier position; the step is also reset to 0.
    PreparePath();
}

void TFormBledyOBD::TranslateTexts()
{
    setWindowTitle(_LANG(QStringLiteral("1900")));
    Label1->setText(_LANG(QStringLiteral("1950")));
    Label2->setText(_LANG(QStringLiteral("1951")));
    ButtonKasujBledy->setText(_LANG(QStringLiteral("1952")));
    ButtonRefresh->setText(_LANG(QStringLiteral("1958")));
    ButtonExit->setText(_LANG(QStringLiteral("1960")));
    // The text column gets an empty heading.
    const QStringList headers{_LANG(QStringLiteral("1953")), _LANG(QStringLiteral("1954")), QString()};
    for (const GridPictures& grid : Grids())
        grid.grid->setHorizontalHeaderLabels(headers);
}

void TFormBledyOBD::LayOutGrid(const GridPictures& grid) const
{
    grid.grid->verticalHeader()->setDefaultSectionSize(Scaled(kDesignRowHeight, scale_));
    const int narrow = static_cast<int>(grid.baseWidth * scale_ * kNarrowColumnShare - 2);
    grid.grid->setColumnWidth(0, narrow);
    grid.grid->setColumnWidth(1, narrow);
    // At scale 1 in a 370-pixel grid, the text column gets 370 - 2 * 57 - 7 = 249 pixels.
    grid.grid->setColumnWidth(2, grid.grid->width() - 2 * narrow - kTextColumnMargin);
}

void TFormBledyOBD::PreparePath()
{
    animationStep_ = 0;
    animationPath_.clear();
    // Both grids place their magnifier at the same point, so one path serves both. At scale 1 from
    // (160, 190) it runs (160,190), (163,193), (166,196), (163,199), (157,196).
    const QPoint place = ImageLupkaBledyZarejestrowane->pos();
    for (const QPoint& offset : kPathOffsets)
        animationPath_.emplace_back(static_cast<int>(place.x() + offset.x() * scale_),
                                    static_cast<int>(place.y() + offset.y() * scale_));
}

void TFormBledyOBD::TimerAnimateTimer()
{
    // The path stays empty until the first attach, so the timer moves nothing before then.
    if (animationPath_.empty())
        return;
    // With five points the step wraps from 4 back to 0.
    animationStep_ = (animationStep_ + 1) % static_cast<int>(animationPath_.size());
    const QPoint place = animationPath_[static_cast<std::size_t>(animationStep_)];
    for (const GridPictures& grid : Grids())
        grid.magnifier->move(place);
}

void TFormBledyOBD::FormClose()
{
    // Only the animation stops here; any reads already sent still complete.
    TimerAnimate->stop();
}

void TFormBledyOBD::BindCodePackets(TZefo_v4* definition)
{
    // Binding the same definition again, null included, changes nothing.
    if (subscribed_ == definition)
        return;
    // An answer the old controller still owes goes to no list.
    if (IsReadingCodes()) {
        storedAwaited_ = pendingAwaited_ = false;
        // Without this the magnifier would stay wherever the last tick left it, since no answer
        // will arrive to stop it.
        EndAnimation();
    }
    // Each packet getter is paired with its handler, so one loop binds both lists. Each handler
    // listens to both success and failure, so a failed read also ends its wait.
    const struct {
        std::shared_ptr<TVZAdapterOBDPacket> (TZefo_v4::*packet)() const;
        void (TFormBledyOBD::*handler)();
    } lists[] = {{&TZefo_v4::GetFaultCodePacket3, &TFormBledyOBD::OnStoredCodes},
                 {&TZefo_v4::GetFaultCodePacket7, &TFormBledyOBD::OnPendingCodes}};
    // A definition not set up yet has no packets to follow.
    if (definition && !definition->GetFaultCodePacket3())
        definition = nullptr;
    for (const auto& list : lists) {
        // Handlers are removed from the old packets before any are added to the new ones.
        if (subscribed_) {
            (subscribed_->*list.packet)()->SuccessEvent.Remove(this, list.handler);
            (subscribed_->*list.packet)()->FailureEvent.Remove(this, list.handler);
        }
        if (definition) {
            (definition->*list.packet)()->SuccessEvent.Add(this, list.handler);
            (definition->*list.packet)()->FailureEvent.Add(this, list.handler);
        }
    }
    // subscribed_ can stay null while zefoV4_ is set, when the controller has no packets yet.
    subscribed_ = definition;
}

void TFormBledyOBD::ReadCodes()
{
    // Binding again here picks up packets that the controller set up after attach; while it still
    // has none, nothing is sent.
    BindCodePackets(zefoV4_);
    // A second press of Refresh while a read is running is ignored.
    if (!subscribed_ || IsReadingCodes())
        return;
    for (const GridPictures& grid : Grids())
        grid.grid->clearContents();
    // Both flags are set before either packet is sent, so TakeCodes accepts an answer whenever it
    // arrives.
    storedAwaited_ = pendingAwaited_ = true;
    TimerAnimate->start();
    zefoV4_->GetFaultCodePacket3()->Send();
    zefoV4_->GetFaultCodePacket7()->Send();
}

void TFormBledyOBD::OnStoredCodes()
{
    TakeCodes(storedAwaited_, *zefoV4_->GetFaultCodePacket3(), *StringGridBledyZarejestrowane);
}

void TFormBledyOBD::OnPendingCodes()
{
    TakeCodes(pendingAwaited_, *zefoV4_->GetFaultCodePacket7(), *StringGridBledyOczekujace);
}

// Each read's outcome is taken once, however often its events fire.
void TFormBledyOBD::TakeCodes(bool& awaited, TVZAdapterOBDPacket& packet, QTableWidget& grid)
{
    // A late or repeated event finds its flag already cleared and is dropped.
    if (!awaited)
        return;
    awaited = false;
    // On a failure the grid stays as ReadCodes cleared it.
    if (packet.WasSuccessful())
        ShowCodes(grid, zefo::obd::DecodeTroubleCodes(packet.GetReplyData()));
    // The animation stops only after both lists have had their answer.
    if (!IsReadingCodes())
        EndAnimation();
}

void TFormBledyOBD::ShowCodes(QTableWidget& grid, const QStringList& codes) const
{
    // The grid keeps at least 15 rows. For example, 3 codes leave 12 empty rows, and 20 codes give
    // 20 rows and a scroll bar.
    grid.setRowCount(std::max(kRows, static_cast<int>(codes.size())));
    for (int row = 0; row < codes.size(); ++row) {
        const QString& code = codes[row];
        // Each row holds its number counted from 1, the code itself, and the code's text from the
        // language's list.
        const QStringList cells{QString::number(row + 1), code, codeTexts_.TextOf(code)};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The flags leave out editing, so the cells can be selected but not changed.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grid.setItem(row, column, item);
        }
    }
}

void TFormBledyOBD::EndAnimation()
{
    TimerAnimate->stop();
    animationStep_ = 0;
    // Before the first attach there is no path, so the magnifier stays where it is.
    if (animationPath_.empty())
        return;
    for (const GridPictures& grid : Grids())
        grid.magnifier->move(animationPath_.front());
}

void TFormBledyOBD::SetLanguageFileName(const QString& path)
{
    if (FormRamkaZamrozona)
        FormRamkaZamrozona->SetLanguageFileName(path);
    codeTexts_.LoadForLanguage(path);
}
