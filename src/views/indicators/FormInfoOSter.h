#pragma once

#include "BrandViews.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TGuiInfoOSter;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLabelValue;
class TQMZefoLangTranslator;

// The controller information dialog: total running times and their shares,
// the running times since the last connection, the service time with the
// button to the service interval, the history grid and the serial number.
class TFormInfoOSter : public QDialog {
    Q_OBJECT

public:
    explicit TFormInfoOSter(QWidget* owner = nullptr);
    ~TFormInfoOSter() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    // The bound labels, the logic's refresh, then the shares.
    void Process();
    zefo::BrandView AsBrandView();

    TGuiInfoOSter& Gui() const { return *gui_; }
    // The service button's action: opens the service-interval dialog.
    std::function<void()> ShowServiceInterval;

    // Petrol and gas shares in whole percent, none shown as 0 while its time is above 0.
    static std::array<int, 2> Shares(double petrolSeconds, double gasSeconds);

    std::array<TQMZefoLabelValue*, 3> PetrolTotal{};
    std::array<TQMZefoLabelValue*, 3> GasTotal{};
    std::array<TQMZefoLabelValue*, 3> PetrolSinceConnection{};
    std::array<TQMZefoLabelValue*, 3> GasSinceConnection{};
    std::array<TQMZefoLabelValue*, 3> ServiceTime{};
    QLabel* LabelPercentTimeBenz = nullptr;
    QLabel* LabelPercentTimeGaz = nullptr;
    TQMZefoBitBtn* QMZefoBitBtn1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLabel* LabelNumerSeryjnySter = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void ShowShares();
    void FitGridToItsRows();

    std::unique_ptr<TGuiInfoOSter> gui_;
    std::shared_ptr<TAVirtualZefo> bound_;
    TAVirtualZefoScalarParam* petrolTime_ = nullptr;
    TAVirtualZefoScalarParam* gasTime_ = nullptr;
};
