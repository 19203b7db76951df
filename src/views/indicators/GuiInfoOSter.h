#pragma once


#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTableWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;

// The kind of a history row, which gives its colours.
enum class EtypKomunikatu : std::uint8_t {
    None = 0,                // filled by no entry
    LastConnection = 1,      // green
    FirstConnection = 2,     // navy
    FirstChange = 3,         // navy
    UnknownChange = 4,       // red, once it has a date
    Change = 5,              // blue
};

// What the controller information dialog shows beside its bound labels: the
// serial number, the service time, the running times since the last
// connection and the history of connections and settings changes, one fixed
// row per entry.
class TGuiInfoOSter {
public:
    static constexpr int kHistoryRows = 9;
    static constexpr int kColumns = 4;

    TGuiInfoOSter();
    virtual ~TGuiInfoOSter();
    TGuiInfoOSter(const TGuiInfoOSter&) = delete;
    TGuiInfoOSter& operator=(const TGuiInfoOSter&) = delete;

    void SetForm(QDialog* form) { form_ = form; }
    void SetPetrolLabels(QLabel* hours, QLabel* minutes, QLabel* seconds);
    void SetGasLabels(QLabel* hours, QLabel* minutes, QLabel* seconds);
    void SetServiceLabels(QLabel* hours, QLabel* minutes, QLabel* seconds);
    void SetSerialNumberLabel(QLabel* label) { serialNumber_ = label; }
    // The history rows are the grid's rows 0 to 8 under its header. The
    // grid comes at its design width and row height; its rows, the header
    // with them, keep that height scaled to the width it is laid out at.
    void SetGrid(QTableWidget* grid);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    // The application's connected event: the next refresh fills the
    // running times since the connection and the history.
    void OnConnected() { connected_ = true; }
    void FillHistory();

    EtypKomunikatu KindOf(int row) const;
    // The colours of a history cell: background and text; invalid colours
    // leave the grid's own.
    struct CellColours {
        QColor background;
        QColor text;
    };
    CellColours ColoursOf(int row, int column) const;

    // The serial number as the dialog shows it: two upper-case hexadecimal
    // digits per byte, ending before the first 255.
    static QString SerialNumberText(const TAVirtualZefoScalarParam& serial);
    // A history entry's date, time and code cells; empty without a date.
    static std::array<QString, 3> HistoryCells(const TAVirtualZefoScalarParam& entry);

private:
    using Triple = std::array<QPointer<QLabel>, 3>;
    static void ShowTime(const Triple& labels, int hours, int minutes, int seconds);
    void FillHistoryRow(unsigned number, int row);

    std::array<EtypKomunikatu, kHistoryRows> kinds_{};
    std::shared_ptr<TAVirtualZefo> controller_;
    TAVirtualZefoScalarParam* serviceTime_ = nullptr;
    bool connected_ = false;
    Triple petrol_, gas_, service_;
    QPointer<QTableWidget> grid_;
    QPointer<QLabel> serialNumber_;
    QPointer<QDialog> form_;
};
