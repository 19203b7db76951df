#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class TAVirtualZefo;
class TZefo_v4;

// The OBD freeze-frame dialog: a heading, a six-column grid for the frame's
// values, the magnifier and question-mark pictures of a small animation and
// an exit button. The program opens none yet; an attach sets the texts, the
// column widths and the magnifier's path.
class TFormRamkaZamrozona : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kDesignWidth = 782;
    static constexpr int kDesignHeight = 516;
    static constexpr int kGridWidth = 775;
    static constexpr int kGridSideMargin = (kDesignWidth - kGridWidth) / 2;
    static constexpr int kRowHeight = 27;
    static constexpr int kAnimationInterval = 200;

    struct Point {
        int x;
        int y;
        bool operator==(const Point&) const = default;
    };

    explicit TFormRamkaZamrozona(QWidget* owner = nullptr);
    ~TFormRamkaZamrozona() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo);
    void Process() {}
    // Keeps the file-name part of the path.
    void SetLanguageFileName(const QString& path);

    QString GetLanguageFile() const { return languageFile_; }
    TZefo_v4* GetZefoV4() const { return zefoV4_; }
    const std::vector<Point>& AnimationPath() const { return animationPath_; }
    int AnimationStep() const { return animationStep_; }

    QLabel* Label1 = nullptr;
    QTableWidget* StringGridParametry = nullptr;
    QPushButton* ButtonExit = nullptr;
    QLabel* ImageLupka = nullptr;
    QLabel* ZnakZapytania = nullptr;
    QTimer* TimerAnimate = nullptr;

private:
    void TranslateTexts();
    void LayOutGrid();
    void PreparePath();

    std::shared_ptr<TAVirtualZefo> zefo_;
    TZefo_v4* zefoV4_ = nullptr;
    int animationStep_ = 0;
    std::vector<Point> animationPath_;
    QString languageFile_;
};

// The freeze-frame form while one exists; the program creates none.
extern QPointer<TFormRamkaZamrozona> FormRamkaZamrozona;
