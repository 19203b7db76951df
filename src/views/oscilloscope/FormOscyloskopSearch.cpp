/*
 * Runs the recording search dialog, where every row of the conditions table is a TWarunekSzukania
 * with an enable box, a channel list built from the view's searchable keepers, an operator list
 * and a value field. Conditions[i] sits in grid row i because rows are only appended, or removed
 * at the same index from both. A search reads MatchAll from the radio buttons and turns each
 * enabled row into a ComparedRow over either the logger recording's stored columns or freshly
 * replayed values. It then hands one per-sample test to FindRuns. The runs found are listed,
 * marked on the view and their starts kept in RunStarts, and choosing a result row sends the view
 * to that run's start.
 */
#include "FormOscyloskopSearch.h"

#include "Clock.h"
#include "DialogEnterKey.h"
#include "FoundRunsModel.h"
#include "GuiOscyloskop.h"
#include "KeysAct.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerMarkiZefo.h"
#include "LeftButtonOnly.h"
#include "NoTypeAhead.h"
#include "NumberSpinBox.h"
#include "OpeningFocus.h"
#include "OpiekunWykresu.h"
#include "ReadOnlyItemView.h"
#include "StrukturaPlikuRejestratora.h"
#include "WheelWithFocus.h"
#include "Zefo_v7.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kValueLimit = 10000.0;
constexpr int kStartDecimals = 2;
constexpr double kStartIncrement = 0.1;
constexpr int kChannelsShown = 40;
constexpr int kDroppedListMargin = 30;
constexpr int kResultsWidth = 160;
constexpr QSize kSearchButtonSize(46, 46);
constexpr QSize kButtonIconSize(32, 32);
constexpr std::uint32_t kProgressRepaintMs = 50;
constexpr int kRowHeight = 23;
constexpr QSize kDesignSize(650, 444);
constexpr QSize kLeastSize(650, 410);

// Operator() reads the chosen text back through SearchOperatorOf, while SelectRemembered restores
// the operator by index, so this order must stay the same between refills.
const char* const kOperators[] = {">", "=", "<"};

// The keepers a controller's lists offer: plain ones always, adaptation ones with the adaptation,
// other OBD ones with the OBD adapter.
bool Offered(TOpiekunWykresu& keeper, bool hasObdAdapter, bool hasVlm2)
{
    // The VLM2 test comes first, so a keeper that is both kinds is offered only by hasVlm2.
    if (dynamic_cast<TOpiekunWykresuVLM2*>(&keeper) != nullptr)
        return hasVlm2;
    if (dynamic_cast<TOpiekunWykresuOBD*>(&keeper) != nullptr)
        return hasObdAdapter;
    return true;
}

void SelectRemembered(QComboBox& list, int remembered)
{
    // A list with nothing chosen (-1) falls back to its first entry, and an index past the new
    // list's end chooses nothing. Example: remembered 5 in a three-entry list gives -1; remembered
    // -1 in an empty list tries 0 and also gives -1.
    const int index = remembered < 0 ? 0 : remembered;
    list.setCurrentIndex(index < list.count() ? index : -1);
}

void WidenDroppedList(QComboBox& list)
{
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + kDroppedListMargin);
}

// The fewest decimals, up to `most`, that still write the value as it is.
int DecimalsToKeep(double value, int most)
{
    // Each try prints the value with that many decimals and reads it back. Example: 1.5 fails at 0
    // decimals and returns 1; 0.25 with most 2 fails at 0 and 1 and returns 2.
    for (int decimals = 0; decimals < most; ++decimals)
        if (QString::number(value, 'f', decimals).toDouble() == value)
            return decimals;
    return most;
}

// The list of results. Moving to a row with the keyboard or the mouse chooses it, and so does a
// click on the row already chosen.
class ResultsGrid final : public TNoTypeAhead<QTableView> {
public:
    using TNoTypeAhead::TNoTypeAhead;

    std::function<void()> OnChosen;
    bool PressMovedTheRow() const { return pressMoved_; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (current.row() == previous.row())
            return;
        // pressing_ is true only while a mouse press is being handled, so pressMoved_ tells the
        // clicked handler that this press already chose the row and must not choose it again;
        // keyboard moves leave it false.
        pressMoved_ = pressing_;
        if (OnChosen)
            OnChosen();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Reset on every press, so a click on the row already current, which fires no
        // currentChanged, reports no move and is chosen by the clicked handler.
        pressMoved_ = false;
        pressing_ = true;
        QTableView::mousePressEvent(event);
        pressing_ = false;
    }

private:
    bool pressing_ = false;
    bool pressMoved_ = false;
};

// Restores the arrow however the search ends.
class BusyCursor {
public:
    // Copies are deleted so the cursor set by one object is restored once, by that object's
    // destructor.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TWarunekSzukania::TWarunekSzukania(QTableWidget& grid, int row)
{
    // The controls are made without a parent; setCellWidget below hands them to the grid, which
    // then owns them, and the QPointer fields read null once the grid deletes them.
    CheckBoxEnabled = new QCheckBox;
    CheckBoxEnabled->setChecked(true);
    ComboBoxChannel = new QComboBox;
    ComboBoxChannel->setMaxVisibleItems(kChannelsShown);
    ComboBoxOperator = new QComboBox;
    for (QComboBox* list : {ComboBoxChannel.data(), ComboBoxOperator.data()}) {
        zefo::controls::TakeWheelOnlyWithFocus(*list);
        zefo::controls::TakeLeftButtonOnlyInList(*list);
    }
    SpinEditValue = new TNumberSpinBox;
    SpinEditValue->setRange(-kValueLimit, kValueLimit);
    SpinEditValue->setDecimals(kStartDecimals);
    SpinEditValue->setSingleStep(kStartIncrement);
    SpinEditValue->setValue(0.0);
    grid.setCellWidget(row, 0, CheckBoxEnabled);
    grid.setCellWidget(row, 1, ComboBoxChannel);
    grid.setCellWidget(row, 2, ComboBoxOperator);
    grid.setCellWidget(row, 3, SpinEditValue);
}

void TWarunekSzukania::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller, TGuiOscyloskop& view)
{
    const auto* definition = dynamic_cast<const TZefo_v7*>(controller.get());
    if (definition == nullptr)
        return;
    const int chosenOperator = ComboBoxOperator->currentIndex();
    ComboBoxOperator->clear();
    for (const char* text : kOperators)
        ComboBoxOperator->addItem(QString::fromLatin1(text));
    SelectRemembered(*ComboBoxOperator, chosenOperator);

    const auto* brand = dynamic_cast<const TKontrolerMarkiZefo_v7*>(definition->GetMarki());
    const bool hasObdAdapter = brand != nullptr && brand->HasObdAdapter();
    const bool hasVlm2 = brand != nullptr && brand->HasVlm2();
    const int chosenChannel = ComboBoxChannel->currentIndex();
    // Blocks the channel list's signals until this function returns, so clearing and refilling the
    // list notify no listener.
    const QSignalBlocker quiet(ComboBoxChannel);
    ComboBoxChannel->clear();
    ChannelMap.clear();
    // ChannelMap[k] is the index in view.Keepers of list entry k; keepers that are not searchable
    // or not offered for this controller get no entry.
    for (std::size_t i = 0; i < view.Keepers.size(); ++i) {
        TOpiekunWykresu& keeper = *view.Keepers[i];
        if (!keeper.Searchable || !Offered(keeper, hasObdAdapter, hasVlm2))
            continue;
        ComboBoxChannel->addItem(keeper.Name.isEmpty() ? QStringLiteral("???") : keeper.Name);
        ChannelMap.push_back(static_cast<int>(i));
    }
    WidenDroppedList(*ComboBoxChannel);
    SelectRemembered(*ComboBoxChannel, chosenChannel);
    // Keepers may have changed, so SelectedKeeper is looked up again from the restored list
    // position.
    SelectChannel(view);
}

void TWarunekSzukania::SelectChannel(TGuiOscyloskop& view)
{
    const int index = ComboBoxChannel->currentIndex();
    SelectedKeeper = index >= 0 && index < static_cast<int>(ChannelMap.size())
                         ? view.Keepers.at(static_cast<std::size_t>(ChannelMap[static_cast<std::size_t>(index)]))
                         : nullptr;
    // Without a channel the field has no limits of its own: it keeps those it started with.
    int decimals = 0;
    double increment = 1.0;
    double minimum = -kValueLimit;
    double maximum = kValueLimit;
    if (SelectedKeeper != nullptr) {
        const double step = SelectedKeeper->GetStep();
        // Nearest power of ten of the step, a half to the even neighbour.
        const int exponent = step == 0.0 ? 0 : static_cast<int>(std::nearbyint(std::log10(std::fabs(step))));
        decimals = exponent >= 0 ? 0 : -exponent;
        increment = std::pow(10.0, exponent);
        minimum = SelectedKeeper->GetMinValue();
        maximum = SelectedKeeper->GetMaxValue();
    }
    // The value stays as the fitter left it: a spin box would round it to fewer decimals and clamp
    // it into the channel's limits, so the field shows its digits and its limits reach it.
    const double value = SpinEditValue->value();
    SpinEditValue->setDecimals(std::max(decimals, DecimalsToKeep(value, SpinEditValue->decimals())));
    SpinEditValue->setSingleStep(increment);
    // Example: channel limits 0..100 and a value of 150 give the range 0..150, so the value is not
    // clamped to 100.
    SpinEditValue->setRange(std::min(minimum, value), std::max(maximum, value));
}

bool TWarunekSzukania::Enabled() const { return CheckBoxEnabled->isChecked(); }

zefo::ESearchOperator TWarunekSzukania::Operator() const
{
    return zefo::SearchOperatorOf(ComboBoxOperator->currentText());
}

double TWarunekSzukania::Value() const { return SpinEditValue->value(); }

bool TWarunekSzukania::HoldsFor(double channelValue) const
{
    return SelectedKeeper != nullptr && zefo::Satisfies(channelValue, Operator(), Value());
}

bool TWarunekSzukania::IsSatisfied() const
{
    if (!Enabled())
        return true;
    return SelectedKeeper != nullptr && HoldsFor(SelectedKeeper->GetRawValue());
}

bool TWarunekSzukania::HasFocus() const
{
    for (const QWidget* control : {static_cast<QWidget*>(CheckBoxEnabled), static_cast<QWidget*>(ComboBoxChannel),
                                   static_cast<QWidget*>(ComboBoxOperator), static_cast<QWidget*>(SpinEditValue)})
        if (control != nullptr && control->hasFocus())
            return true;
    return false;
}

TFormOscyloskopSearch::TFormOscyloskopSearch(TGuiOscyloskop& view, QWidget* parent) : QDialog(parent), view_(view)
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormOscyloskopSearch"));
    // Minimize and the system menu (with its close), no maximize.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    QFont bold = font();
    bold.setBold(true);
    // The bold font set on the dialog reaches every child control that sets no font of its own.
    setFont(bold);
    BuildControls();
    setMinimumSize(kLeastSize);
    resize(kDesignSize);
    // Opens with one condition row; VirtualZefo is still empty here, so that row's lists stay
    // unfilled until SetVirtualZefo gives it a controller.
    ButtonAddClick();
    // Runs after BuildControls because it sets texts on the widgets built there.
    Translate();
}

TFormOscyloskopSearch::~TFormOscyloskopSearch() = default;

void TFormOscyloskopSearch::BuildControls()
{
    auto* columns = new QHBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* left = new QVBoxLayout(group);
    auto* top = new QHBoxLayout;
    auto* modes = new QVBoxLayout;
    modes->addWidget(new QLabel(group));
    RadioButtonAND = new QRadioButton(group);
    RadioButtonAND->setChecked(true);
    RadioButtonOR = new QRadioButton(group);
    modes->addWidget(RadioButtonAND);
    modes->addWidget(RadioButtonOR);
    top->addLayout(modes, 1);
    const auto button = [group, top](const char* icon) {
        auto* made = new QToolButton(group);
        made->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        made->setFixedSize(kSearchButtonSize);
        made->setIconSize(kButtonIconSize);
        // The buttons take no focus, so clicking Delete leaves the focus in the condition row that
        // ButtonDeleteClick looks for.
        made->setFocusPolicy(Qt::NoFocus);
        top->addWidget(made);
        return made;
    };
    ButtonAdd = button("add");
    ButtonDelete = button("remove");
    ButtonSearch = button("search");
    left->addLayout(top);
    DrawGridWarunki = new TNoTypeAhead<QTableWidget>(0, 4, group);
    DrawGridWarunki->setObjectName(QStringLiteral("DrawGridWarunki"));
    // The grid only carries the rows' controls: Tab goes from one of them to
    // the next, and no cell under them takes typing. A key on the grid goes
    // on to the control of its current cell.
    zefo::controls::MakeReadOnlyItemView(*DrawGridWarunki);
    zefo::controls::MarkKeysAct(*DrawGridWarunki);
    DrawGridWarunki->horizontalHeader()->hide();
    DrawGridWarunki->verticalHeader()->hide();
    DrawGridWarunki->verticalHeader()->setDefaultSectionSize(kRowHeight);
    DrawGridWarunki->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1, the channel list, takes the spare width; the other columns fit their controls.
    DrawGridWarunki->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DrawGridWarunki->setSelectionMode(QAbstractItemView::NoSelection);
    left->addWidget(DrawGridWarunki, 1);
    columns->addWidget(group, 1);

    auto* results = new QVBoxLayout;
    ProgressBarSearch = new QProgressBar(this);
    ProgressBarSearch->setTextVisible(false);
    results->addWidget(ProgressBarSearch);
    results_ = new FoundRunsModel(this);
    auto* grid = new ResultsGrid(this);
    StringGridWynik = grid;
    StringGridWynik->setObjectName(QStringLiteral("StringGridWynik"));
    StringGridWynik->setModel(results_);
    StringGridWynik->verticalHeader()->hide();
    StringGridWynik->horizontalHeader()->setStretchLastSection(true);
    StringGridWynik->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridWynik->setSelectionMode(QAbstractItemView::SingleSelection);
    zefo::controls::MakeReadOnlyItemView(*StringGridWynik);
    StringGridWynik->setCursor(Qt::PointingHandCursor);
    StringGridWynik->setFixedWidth(kResultsWidth);
    results->addWidget(StringGridWynik, 1);
    columns->addLayout(results);

    connect(ButtonAdd, &QToolButton::clicked, this, [this] { ButtonAddClick(); });
    connect(ButtonDelete, &QToolButton::clicked, this, [this] { ButtonDeleteClick(); });
    connect(ButtonSearch, &QToolButton::clicked, this, [this] { ButtonSearchClick(); });
    // A change of current row, by keyboard or by a press, chooses the result at once; the clicked
    // handler below chooses only when the press did not move the row, so one click never goes to
    // the result twice.
    grid->OnChosen = [this] { StringGridWynikClick(); };
    connect(grid, &QTableView::clicked, this, [this, grid] {
        if (!grid->PressMovedTheRow())
            StringGridWynikClick();
    });
}

void TFormOscyloskopSearch::Translate()
{
    setWindowTitle(_LANG(QStringLiteral("1560")));
    // The mode caption is the QLabel added to modes in BuildControls, found here as the dialog's
    // QLabel child.
    findChild<QLabel*>()->setText(_LANG(QStringLiteral("1561")));
    results_->SetHeader(_LANG(QStringLiteral("1565")));
    RadioButtonAND->setText(_LANG(QStringLiteral("1562")));
    RadioButtonOR->setText(_LANG(QStringLiteral("1563")));
}

void TFormOscyloskopSearch::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Kept so rows added later by ButtonAddClick get the same controller.
    VirtualZefo = controller;
    Translate();
    for (const auto& condition : Conditions)
        condition->SetVirtualZefo(controller, view_);
}

void TFormOscyloskopSearch::ButtonAddClick()
{
    const int row = DrawGridWarunki->rowCount();
    // Rows are only appended here, so the new condition's index in Conditions matches its grid
    // row.
    DrawGridWarunki->insertRow(row);
    auto condition = std::make_unique<TWarunekSzukania>(*DrawGridWarunki, row);
    TWarunekSzukania* added = condition.get();
    // activated fires on a user's choice, not on the refills in SetVirtualZefo, which call
    // SelectChannel themselves.
    connect(added->ComboBoxChannel, &QComboBox::activated, this, [this, added] { added->SelectChannel(view_); });
    condition->SetVirtualZefo(VirtualZefo, view_);
    Conditions.push_back(std::move(condition));
}

void TFormOscyloskopSearch::ButtonDeleteClick()
{
    // Walks from the last row and removes only the first row found whose control has focus;
    // Conditions and the grid lose the same index together, so they stay aligned. With no focused
    // row nothing is removed.
    for (std::size_t i = Conditions.size(); i-- > 0;) {
        if (!Conditions[i]->HasFocus())
            continue;
        Conditions.erase(Conditions.begin() + static_cast<std::ptrdiff_t>(i));
        DrawGridWarunki->removeRow(static_cast<int>(i));
        return;
    }
}

bool TFormOscyloskopSearch::Combine(const std::function<bool(std::size_t)>& holds) const
{
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        if (!Conditions[i]->Enabled())
            continue;
        const bool held = holds(i);
        // AND stops at the first enabled row that fails, OR at the first that holds; with no
        // enabled rows the result is MatchAll itself, true for AND and false for OR. Example: OR
        // over rows holding false, then true returns true at the second row.
        if (MatchAll && !held)
            return false;
        if (!MatchAll && held)
            return true;
    }
    return MatchAll;
}

bool TFormOscyloskopSearch::IsSampleMatching() const
{
    // Uses the MatchAll of the last search, not the radio buttons' current state.
    return Combine([this](std::size_t i) { return Conditions[i]->IsSatisfied(); });
}

namespace {

// One enabled condition as the search compares it: the channel's value at each sample, or one
// value for every sample.
struct ComparedRow {
    const zefo::recordings::RecordValues* values;
    double constant;
    zefo::ESearchOperator op;
    double value;
    bool hasChannel;

    // A row with values reads the sample from them; otherwise the same constant is used for every
    // sample.
    double At(int sample) const { return values != nullptr ? values->At(static_cast<std::size_t>(sample)) : constant; }
};

std::vector<zefo::FoundRun> MatchingRuns(int count, const std::vector<ComparedRow>& rows, bool matchAll,
                                         const std::function<void(int)>& progress)
{
    return zefo::FindRuns(
        count,
        [&rows, matchAll](int sample) {
            for (const ComparedRow& row : rows) {
                // Same rule as Combine: a row whose result differs from matchAll decides the
                // sample, which means a failing row under AND or a holding row under OR. A row
                // without a channel never holds, and disabled rows are not in rows at all.
                const bool held = row.hasChannel && zefo::Satisfies(row.At(sample), row.op, row.value);
                if (held != matchAll)
                    return held;
            }
            return matchAll;
        },
        progress);
}

// The replayed parameter a keeper compares during the replay of a data-logger recording.
TAVirtualZefoScalarParam* ReplayedParameter(const TOpiekunWykresu* keeper)
{
    // Null unless the keeper is in playback.
    return keeper != nullptr && keeper->Playback ? keeper->PlaybackParam : nullptr;
}

} // namespace

std::vector<zefo::FoundRun> TFormOscyloskopSearch::SearchLoggerRecording(int count,
                                                                         const std::function<void(int)>& progress)
{
    // The values of the parameters compared are taken from the records once (by the first search
    // that compares them); each search then reads the values kept. The replay is left on the last
    // record, as stepping leaves it.
    zefo::recordings::LoggerRecordColumns& columns = view_.LoggerRecording->SearchColumns;
    // One entry per enabled condition, in order, null where the keeper has no replayed parameter.
    std::vector<TAVirtualZefoScalarParam*> replayed;
    for (const auto& condition : Conditions)
        if (condition->Enabled())
            replayed.push_back(ReplayedParameter(condition->SelectedKeeper));
    columns.Fill(*view_.LoggerRecording, count, replayed, [this](int record) { view_.SetSearchSample(record); },
                 progress);

    std::vector<ComparedRow> rows;
    for (const auto& condition : Conditions) {
        if (!condition->Enabled())
            continue;
        TOpiekunWykresu* keeper = condition->SelectedKeeper;
        const TAVirtualZefoScalarParam* parameter = ReplayedParameter(keeper);
        // Three cases: a replayed parameter reads its stored column; a keeper without one compares
        // its current raw value at every sample; no keeper makes a row that never holds.
        rows.push_back({parameter != nullptr ? columns.Column(parameter, count) : nullptr,
                        keeper != nullptr && parameter == nullptr ? keeper->GetRawValue() : 0.0, condition->Operator(),
                        condition->Value(), keeper != nullptr});
    }
    const auto runs = MatchingRuns(count, rows, MatchAll, progress);
    if (count > 0)
        view_.SetSearchSample(count - 1);
    return runs;
}

std::vector<zefo::FoundRun> TFormOscyloskopSearch::SearchLoadedValues(int count,
                                                                      const std::function<void(int)>& progress)
{
    // Each compared channel is taken through its replayed parameter once for the whole recording;
    // the replayed parameters then hold the last sample's values, as stepping leaves them.
    std::vector<zefo::recordings::RecordValues> replayed;
    // Rows keep pointers to replayed.back(); reserving for every condition means the at most
    // Conditions.size() emplaces never reallocate, so those pointers stay valid.
    replayed.reserve(Conditions.size());
    std::vector<ComparedRow> rows;
    for (const auto& condition : Conditions) {
        if (!condition->Enabled())
            continue;
        TOpiekunWykresu* keeper = condition->SelectedKeeper;
        replayed.emplace_back(keeper != nullptr ? zefo::ReplayedValues(*keeper, count) : std::vector<double>{});
        rows.push_back({&replayed.back(), 0.0, condition->Operator(), condition->Value(), keeper != nullptr});
    }
    const auto runs = MatchingRuns(count, rows, MatchAll, progress);
    if (count > 0)
        view_.SetSearchSample(count - 1);
    return runs;
}

void TFormOscyloskopSearch::ButtonSearchClick()
{
    const BusyCursor busy;
    view_.ClearFoundRanges();
    RunStarts.clear();
    // Read once per search; IsSampleMatching later uses this stored mode too.
    MatchAll = RadioButtonAND->isChecked();
    const int count = view_.GetSearchSampleCount();
    ClearResults();
    ProgressBarSearch->setVisible(true);
    // With no samples the range is still 0..1, so setting it to its maximum at the end shows a
    // full bar.
    ProgressBarSearch->setRange(0, std::max(count, 1));
    ProgressBarSearch->setValue(0);
    std::uint32_t lastRepaint = zefo::TickCount();
    const auto progress = [this, &lastRepaint](int sample) {
        // The search runs inside this call, so the bar is updated at most once per
        // kProgressRepaintMs and painted at once with repaint instead of waiting for the event
        // loop.
        if (zefo::TickCount() - lastRepaint < kProgressRepaintMs)
            return;
        lastRepaint = zefo::TickCount();
        ProgressBarSearch->setValue(sample);
        ProgressBarSearch->repaint();
    };
    const auto runs =
        view_.IsLoggerPlayback() ? SearchLoggerRecording(count, progress) : SearchLoadedValues(count, progress);
    ShowResults(runs);
    ProgressBarSearch->setValue(std::max(count, 1));
    // Goes to the first run; with no runs, any choice is stopped by the ResultCount check in
    // StringGridWynikClick.
    SelectResultRow(0);
}

void TFormOscyloskopSearch::ShowResults(const std::vector<zefo::FoundRun>& runs)
{
    ResultCount = static_cast<int>(runs.size());
    RunStarts.clear();
    // RunStarts[i] is the start of run i, shown as result row i, so StringGridWynikClick can index
    // it by row.
    RunStarts.reserve(runs.size());
    for (const zefo::FoundRun& run : runs)
        RunStarts.push_back(run.first);
    view_.MarkFoundRanges(runs);
    results_->SetRuns(runs);
}

void TFormOscyloskopSearch::ClearResults()
{
    ResultCount = 0;
    results_->SetRuns({});
}

void TFormOscyloskopSearch::SelectResultRow(int row)
{
    // Moving to another row chooses it; the row already chosen is chosen again.
    if (StringGridWynik->currentIndex().row() == row)
        StringGridWynikClick();
    else
        StringGridWynik->setCurrentIndex(results_->index(row, 0));
}

void TFormOscyloskopSearch::StringGridWynikClick()
{
    const int row = StringGridWynik->currentIndex().row();
    // Guards against no current row and against rows beyond the last search's runs.
    if (ResultCount <= 0 || row < 0 || row >= ResultCount)
        return;
    view_.GoToSample(RunStarts.at(static_cast<std::size_t>(row)));
}

void TFormOscyloskopSearch::SelectPreviousResult()
{
    // Stops at the first row; with no current row (-1) it goes to row 0.
    SelectResultRow(std::max(StringGridWynik->currentIndex().row() - 1, 0));
}

void TFormOscyloskopSearch::SelectNextResult()
{
    // Clamps to the last result and, when there are none, to 0. Example: current row 4 of 5
    // results stays at 4; with 0 results min gives -1 and max gives 0.
    SelectResultRow(std::max(std::min(StringGridWynik->currentIndex().row() + 1, ResultCount - 1), 0));
}
