#pragma once

#include "ObdCodeTexts.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class TAVirtualZefo;
class TQMZefoBitBtn;
class TVZAdapterOBDPacket;
class TZefo_v4;

// The OBD trouble-code window: registered and pending codes side by side,
// each beside its text from the language's code list, a magnifier that
// moves over each list while it is searched, and the clear, refresh,
// freeze-frame and exit buttons. The program opens none; an attach sets the
// texts and scales the grids and pictures by the grids' width. Refresh asks
// the OBD adapter behind a generation-4 or later controller for both lists.
class TFormBledyOBD : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDesignGridWidth = 370;
    static constexpr int kDesignGridHeight = 424;
    static constexpr int kDesignRowHeight = 27;
    static constexpr int kColumns = 3;
    static constexpr int kRows = 15;
    static constexpr int kAnimationInterval = 200;

    explicit TFormBledyOBD(QWidget* owner = nullptr);
    ~TFormBledyOBD() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process() {}
    // Passes the language on to the freeze-frame window, when there is one,
    // and rebuilds the code texts from the language's list.
    void SetLanguageFileName(const QString& path);
    static std::optional<int> CodeToIndex(QStringView code) { return zefo::obd::CodeToIndex(code); }

    // Asks the adapter for the stored and the pending codes; each list is
    // shown when its answer comes, a failed read leaves its list empty.
    void ReadCodes();
    bool IsReadingCodes() const { return storedAwaited_ || pendingAwaited_; }

    const zefo::obd::CodeTextTable& CodeTexts() const { return codeTexts_; }
    TZefo_v4* GetZefoV4() const { return zefoV4_; }
    double GetScale() const { return scale_; }
    const std::vector<QPoint>& AnimationPath() const { return animationPath_; }
    int AnimationStep() const { return animationStep_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* StringGridBledyZarejestrowane = nullptr;
    QTableWidget* StringGridBledyOczekujace = nullptr;
    QLabel* ImageLupkaBledyZarejestrowane = nullptr;
    QLabel* ImageLupkaBledyOczekujace = nullptr;
    QLabel* ZnakZapytania1 = nullptr;
    QLabel* ZnakZapytania2 = nullptr;
    TQMZefoBitBtn* ButtonKasujBledy = nullptr;
    TQMZefoBitBtn* ButtonRamkaZamrozona = nullptr;
    QPushButton* ButtonRefresh = nullptr;
    QPushButton* ButtonExit = nullptr;
    QTimer* TimerAnimate = nullptr;

private:
    struct GridPictures {
        QTableWidget* grid;
        QLabel* magnifier;
        QLabel* questionMark;
        int baseWidth;
    };

    std::vector<GridPictures> Grids() const;
    void TranslateTexts();
    void LayOutGrid(const GridPictures& grid) const;
    void PreparePath();
    void TimerAnimateTimer();
    void FormClose();
    void BindCodePackets(TZefo_v4* definition);
    void OnStoredCodes();
    void OnPendingCodes();
    void TakeCodes(bool& awaited, TVZAdapterOBDPacket& packet, QTableWidget& grid);
    void ShowCodes(QTableWidget& grid, const QStringList& codes) const;
    void EndAnimation();

    std::shared_ptr<TAVirtualZefo> zefo_;
    TZefo_v4* zefoV4_ = nullptr;
    TZefo_v4* subscribed_ = nullptr;
    bool storedAwaited_ = false;
    bool pendingAwaited_ = false;
    double scale_ = 1.0;
    int animationStep_ = 0;
    std::vector<QPoint> animationPath_;
    zefo::obd::CodeTextTable codeTexts_;
};

// The trouble-code window while one exists; the program creates none.
extern QPointer<TFormBledyOBD> FormBledyOBD;
