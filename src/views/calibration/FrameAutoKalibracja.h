#pragma once

#include "FrameBuilder.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class TAVirtualZefo;
class TGuiAutoKalibracja;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoCheckBox;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TQMZefoPanel;

// The auto-calibration tab: START and STOP, the step texts, the progress of
// a run and the all-injectors option. The procedure behind it is the
// program's one (GuiAutoKalibracja), made by the frame.
class TFrameAutoKalibracja : public QWidget {
    Q_OBJECT

public:
    explicit TFrameAutoKalibracja(QWidget* owner = nullptr);
    ~TFrameAutoKalibracja() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    TGuiAutoKalibracja& Gui() const { return *gui_; }

    QWidget* Panel2 = nullptr;
    QLabel* LabelInfoKalibracji = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelStatusKalibracji = nullptr;
    TQMZefoPanel* PanelOpcji = nullptr;
    TQMZefoLabel* QMZefoLabel1 = nullptr;
    TQMZefoCheckBox* CheckBoxWszystkieWtrJedn = nullptr;
    TQMZefoBitBtn* ButtonStart = nullptr;
    TQMZefoBitBtn* ButtonStop = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void BuildStatusArea();
    void BuildOptions();
    void BuildButtons();

    std::shared_ptr<TAVirtualZefo> controller_;
    std::shared_ptr<TGuiAutoKalibracja> gui_;
};

// The program's one calibration procedure; empty while no frame exists.
extern std::shared_ptr<TGuiAutoKalibracja> GuiAutoKalibracja;

namespace zefo {
BuiltFrame BuildFrameAutoKalibracja(const FrameHost& host);
} // namespace zefo
