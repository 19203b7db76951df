#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TFrameSekwencjaWtrysku;
class TQMVirtualZefoSource;
class TQMZefoGroupBox;
class TQMZefoImageSwitch;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TQMZefoRXSpinEdit;

// The injector settings tool window: one percentage correction per gas
// injector, the bank of each injector where the controller has banks, and
// the injection-sequence editor below them. The rows past the engine's
// cylinder count are disabled; the window sizes itself around what shows.
class TFormKorekcjeWtr : public QDialog {
    Q_OBJECT

public:
    static constexpr int kInjectors = 8;
    static constexpr unsigned kFirstCorrection = 300;
    static constexpr unsigned kFirstBank = 2011;
    static constexpr unsigned kCylinderCount = 102;

    explicit TFormKorekcjeWtr(QWidget* owner = nullptr);
    ~TFormKorekcjeWtr() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    void FormResize();

    // One row of injector N (index N - 1).
    struct TCorrectionRow {
        TQMZefoLabel* label = nullptr;
        TQMZefoRXSpinEdit* edit = nullptr;
        QLabel* percent = nullptr;
    };
    // The two bank switches of injector N: bank 1 column, bank 2 column.
    struct TBankRow {
        TQMZefoImageSwitch* bank1 = nullptr;
        TQMZefoImageSwitch* bank2 = nullptr;
    };

    TQMZefoGroupBox* QMZefoGroupBox1 = nullptr;
    TQMZefoGroupBox* QMZefoGroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<TCorrectionRow, kInjectors> Rows{};
    std::array<TBankRow, kInjectors> Banks{};
    TFrameSekwencjaWtrysku* Sekwencja = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildCorrections();
    void BuildBanks();
    void EnableRows(int cylinders);
    bool HasBanks() const;

    std::shared_ptr<TAVirtualZefo> Controller;
    TAVirtualZefoScalarParam* CylinderCountHandle = nullptr;
};
