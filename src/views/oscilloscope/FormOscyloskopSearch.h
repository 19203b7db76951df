#pragma once

#include "RecordingSearch.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QProgressBar;
class QRadioButton;
class QTableView;
class QTableWidget;
class QToolButton;
class TAVirtualZefo;
class TGuiOscyloskop;
class TOpiekunWykresu;
class FoundRunsModel;

// One condition of the search: enable box, channel, operator and value, shown in one row of the
// conditions table (which owns the four controls).
class TWarunekSzukania {
public:
    TWarunekSzukania(QTableWidget& grid, int row);

    // Fills the channel and operator lists for a controller of generation 7 or later, keeping the
    // chosen positions; other controllers leave the lists as they are.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller, TGuiOscyloskop& view);
    // Takes the chosen channel and gives the value field its limits and step.
    void SelectChannel(TGuiOscyloskop& view);

    bool Enabled() const;
    zefo::ESearchOperator Operator() const;
    double Value() const;
    // A row with no channel chosen has nothing to compare and never holds.
    bool HoldsFor(double channelValue) const;
    // The condition at the sample the view holds now; a row that is not enabled holds.
    bool IsSatisfied() const;
    bool HasFocus() const;

    TOpiekunWykresu* SelectedKeeper = nullptr;
    std::vector<int> ChannelMap;
    QPointer<QCheckBox> CheckBoxEnabled;
    QPointer<QComboBox> ComboBoxChannel;
    QPointer<QComboBox> ComboBoxOperator;
    QPointer<QDoubleSpinBox> SpinEditValue;
};

// The recording search: conditions on channel values, combined with AND or OR, stepped over every
// sample of the replayed recording; each run of matching samples is listed, shaded on the chart
// and reached by a click. Non-modal, stays on top.
class TFormOscyloskopSearch : public QDialog {
    Q_OBJECT

public:
    explicit TFormOscyloskopSearch(TGuiOscyloskop& view, QWidget* parent = nullptr);
    ~TFormOscyloskopSearch() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void ClearResults();
    void SelectPreviousResult();
    void SelectNextResult();
    int GetResultCount() const { return ResultCount; }
    bool IsSampleMatching() const;

    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonSearchClick();
    void StringGridWynikClick();

    QRadioButton* RadioButtonAND = nullptr;
    QRadioButton* RadioButtonOR = nullptr;
    QToolButton* ButtonAdd = nullptr;
    QToolButton* ButtonDelete = nullptr;
    QToolButton* ButtonSearch = nullptr;
    QTableWidget* DrawGridWarunki = nullptr;
    QProgressBar* ProgressBarSearch = nullptr;
    QTableView* StringGridWynik = nullptr;

    std::shared_ptr<TAVirtualZefo> VirtualZefo;
    int ResultCount = 0;
    bool MatchAll = false;
    std::vector<int> RunStarts;
    std::vector<std::unique_ptr<TWarunekSzukania>> Conditions;

private:
    void BuildControls();
    void Translate();
    // Combines the rows by the chosen mode, each row asked through `holds`.
    bool Combine(const std::function<bool(std::size_t)>& holds) const;
    std::vector<zefo::FoundRun> SearchLoggerRecording(int count, const std::function<void(int)>& progress);
    std::vector<zefo::FoundRun> SearchLoadedValues(int count, const std::function<void(int)>& progress);
    void ShowResults(const std::vector<zefo::FoundRun>& runs);
    // Moves the selection to a row and goes to its result, once.
    void SelectResultRow(int row);

    TGuiOscyloskop& view_;
    FoundRunsModel* results_ = nullptr;
};
