/*
 * Builds the oscilloscope frame's widgets and hands them to a TGuiOscyloskop, which does the work.
 * The constructor puts the chart above a hidden scroll bar, adds the channels and buttons, creates
 * the view, gives it pointers to the controls and then installs the view's search-window
 * callbacks. SearchForm creates the search window on first use. Every binding the view makes is
 * kept in searchBinding_, so a window created later starts bound the same way.
 * BuildFrameOscyloskop registers the frame together with a sampling step that adds one live sample
 * each time it runs, as long as the frame exists.
 */
#include "FrameOscyloskop.h"

#include "FormOscyloskopSearch.h"
#include "FrameSetUp.h"
#include "FrameView.h"
#include "GuiOscyloskop.h"
#include "Zefo_v2.h"
#include "OscilloscopeChart.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoLangTranslator.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr QSize kButtonSize(24, 25);
constexpr QSize kIconSize(16, 16);
constexpr int kButtonRowIndent = 39;
constexpr int kSearchButtonsGap = 18;
constexpr int kFrameScrollLargeChange = 20;
constexpr int kFrameScrollSmallChange = 10;
} // namespace

TFrameOscyloskop::TFrameOscyloskop(QWidget* owner) : QWidget(owner)
{
    // Runs before BuildButtons, which passes LangTranslator to every button.
    zefo::views::SetUpFrame(*this, "FrameOscyloskop", LangTranslator, QMVirtualZefoSource1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChartOscyloskop = new zefo::OscilloscopeChart(this);
    ChartOscyloskop->setObjectName(QStringLiteral("ChartOscyloskop"));
    // Stretch factor 1 gives the chart all the spare height, while the scroll bar keeps its
    // natural height.
    column->addWidget(ChartOscyloskop, 1);
    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    ScrollBar->setPageStep(kFrameScrollLargeChange);
    ScrollBar->setSingleStep(kFrameScrollSmallChange);
    ScrollBar->hide();
    column->addWidget(ScrollBar);

    // The order matters. The channels and buttons must exist before HandControlsToView copies
    // their pointers into the view, and gui_ must exist before ConnectSearchForm installs
    // callbacks on it.
    BuildChannels();
    BuildButtons();
    gui_ = std::make_unique<TGuiOscyloskop>();
    HandControlsToView();
    ConnectSearchForm();
}

TFrameOscyloskop::~TFrameOscyloskop() = default;

TFormOscyloskopSearch& TFrameOscyloskop::SearchForm()
{
    // Created on the first request. If the view has already bound a definition, the new window
    // gets that same binding.
    if (!searchForm_) {
        searchForm_ = std::make_unique<TFormOscyloskopSearch>(*gui_);
        // An engaged optional that holds a null pointer still counts: it means the view bound
        // nothing, and that is passed on. Only a view that has never bound anything leaves the new
        // window unbound.
        if (searchBinding_)
            searchForm_->SetVirtualZefo(*searchBinding_);
    }
    return *searchForm_;
}

// Until the window is first shown there is nothing in it to close, step or clear.
void TFrameOscyloskop::ConnectSearchForm()
{
    // Records the binding first so that a window created later gets it. It differs from
    // BindSearchForm only in also clearing the results of a window that already exists.
    gui_->SearchForm = [this](const std::shared_ptr<TZefo_v2>& definition) {
        searchBinding_ = definition;
        if (searchForm_) {
            searchForm_->SetVirtualZefo(definition);
            searchForm_->ClearResults();
        }
    };
    gui_->BindSearchForm = [this](const std::shared_ptr<TZefo_v2>& definition) {
        searchBinding_ = definition;
        if (searchForm_)
            searchForm_->SetVirtualZefo(definition);
    };
    gui_->CloseSearchForm = [this] {
        if (searchForm_)
            searchForm_->close();
    };
    // Creates the window if needed. raise brings a window that is already open to the front.
    gui_->ShowSearchForm = [this] {
        TFormOscyloskopSearch& form = SearchForm();
        form.show();
        form.raise();
    };
    gui_->SelectPreviousResult = [this] {
        if (searchForm_)
            searchForm_->SelectPreviousResult();
    };
    gui_->SelectNextResult = [this] {
        if (searchForm_)
            searchForm_->SelectNextResult();
    };
}

void TFrameOscyloskop::BuildChannels()
{
    // Adds one chart channel per ChannelTable row. The last argument is true for every channel
    // whose keeper kind is not Plain.
    for (const ChannelRow& row : ChannelTable())
        ChartOscyloskop->AddChannel(QString::fromLatin1(row.name), {row.colour, row.style, row.width},
                                    row.activeAtStart, KindOf(row.channel) != EKeeperKind::Plain);
}

void TFrameOscyloskop::BuildButtons()
{
    // The layout is placed on the chart itself, so the buttons sit over the plot. The left margin
    // indents the row, and the stretch above pushes it to the bottom.
    auto* overlay = new QVBoxLayout(ChartOscyloskop);
    overlay->setContentsMargins(kButtonRowIndent, 0, 0, 0);
    overlay->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    overlay->addLayout(row);
    // Each button takes no focus and does not send a command on click. A hint is set only when a
    // key is given, so the three search buttons have none.
    const auto button = [this, row](const char* name, const char* icon, const char* hintKey) {
        auto* made = new TQMZefoBitBtn(ChartOscyloskop);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedSize(kButtonSize);
        made->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        made->setIconSize(kIconSize);
        made->setFocusPolicy(Qt::NoFocus);
        made->SetSendCommandOnClick(false);
        made->SetLangTranslator(LangTranslator);
        if (hintKey != nullptr)
            made->SetHintTranslate(QString::fromLatin1(hintKey));
        row->addWidget(made);
        return made;
    };
    ButtonPlay = button("ButtonPlay", "play", "1510_H");
    ButtonStop = button("ButtonStop", "stop", "1515_H");
    ButtonRec = button("ButtonRec", "record", "1520_H");
    ButtonEject = button("ButtonEject", "eject", "1525_H");
    ButtonZmniejsz = button("ButtonZmniejsz", "narrow", "1530_H");
    ButtonZwieksz = button("ButtonZwieksz", "widen", "1535_H");
    // A fixed gap separates the search buttons from the playback and zoom buttons. The trailing
    // stretch keeps the whole row to the left.
    row->addSpacing(kSearchButtonsGap);
    ButtonLupka = button("ButtonLupka", "search", nullptr);
    ButtonSearchWTyl = button("ButtonSearchWTyl", "previous", nullptr);
    ButtonSearchWPrzod = button("ButtonSearchWPrzod", "next", nullptr);
    row->addStretch(1);
    // Both zoom buttons start disabled; BindFirstTime disables them again when the view is first
    // bound.
    ButtonZmniejsz->setEnabled(false);
    ButtonZwieksz->setEnabled(false);
}

void TFrameOscyloskop::HandControlsToView()
{
    TGuiOscyloskop& gui = *gui_;
    gui.ChartOscyloskop = ChartOscyloskop;
    for (const ChannelRow& row : ChannelTable())
        gui.Keeper(row.channel).Series = &ChartOscyloskop->Channel(static_cast<int>(row.channel));
    gui.KursorOscyloskopu = ChartOscyloskop->Cursor();
    gui.Series1 = ChartOscyloskop->HighlightBand();
    gui.ButtonPlay = ButtonPlay;
    gui.ButtonStop = ButtonStop;
    gui.ButtonRec = ButtonRec;
    gui.ButtonEject = ButtonEject;
    gui.ButtonZmniejsz = ButtonZmniejsz;
    gui.ButtonZwieksz = ButtonZwieksz;
    gui.ButtonLupka = ButtonLupka;
    gui.ButtonSearchWTyl = ButtonSearchWTyl;
    gui.ButtonSearchWPrzod = ButtonSearchWPrzod;
    gui.ScrollBar = ScrollBar;
}

void TFrameOscyloskop::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The source receives only a raw pointer and is initialized before the view gets the shared
    // pointer. Shared ownership stays with the caller and the view.
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    gui_->SetVirtualZefo(controller);
}

void TFrameOscyloskop::Process()
{
    // The source is processed before the view on every call.
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

namespace zefo {

BuiltFrame BuildFrameOscyloskop(const FrameHost&)
{
    auto frame = std::make_unique<TFrameOscyloskop>();
    TFrameOscyloskop* built = frame.get();
    BrandView view = views::FrameView(built);
    BrandView sampling;
    // The QPointer turns the sampling step into a no-op once the frame has been destroyed, instead
    // of reaching a deleted frame.
    sampling.process = [shown = QPointer<TFrameOscyloskop>(built)] {
        if (shown)
            shown->Gui().AddSample();
    };
    // Two registrations come back: the frame's own view, and the sampling step under the
    // GuiOscyloskop key.
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameOscyloskop, std::move(view));
    result.registrations.emplace_back(EBrandView::GuiOscyloskop, std::move(sampling));
    return result;
}

} // namespace zefo
