#pragma once

#include "BrandViews.h"
#include "MainWindowLockingDialog.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TGuiAutoKalibracja;
class TQMVirtualZefoSource;
class TQMZefoBitBtn;
class TQMZefoLabel;
class TQMZefoLangTranslator;
class TVZPar_template3DMap;

// Asked after a completed auto-calibration on a controller with the VLM2
// adaptation: shall the adaptation (1232) and its assistant (813) be on? Both
// check boxes start from the controller's settings; however the box is
// closed (the apply button, the title bar, Esc), both are written once as
// they are ticked. Not modal; the main window is disabled while it shows.
class TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji : public MainWindowLockingDialog {
    Q_OBJECT

public:
    explicit TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji(QWidget* owner = nullptr);
    ~TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();
    zefo::BrandView AsBrandView();

    // The procedure whose completed runs open the box; the program's one
    // unless a test gives another.
    void SetCalibration(const std::shared_ptr<TGuiAutoKalibracja>& calibration);
    void OnCalibrationCompleted();
    void CheckBoxAutoAdaptacjaClick();
    void CheckBoxAsystentAdaptacjiClick();
    void QMZefoBitBtn1Click();
    // Writes the choice, however the box is closed.
    void done(int result) override;

    QGroupBox* GroupBox1 = nullptr;
    QWidget* PanelAdaptacja = nullptr;
    TQMZefoLabel* QMZefoLabel1 = nullptr;
    QCheckBox* CheckBoxAutoAdaptacja = nullptr;
    QWidget* PanelAsystentAdaptacji = nullptr;
    TQMZefoLabel* QMZefoLabel2 = nullptr;
    QCheckBox* CheckBoxAsystentAdaptacji = nullptr;
    TQMZefoBitBtn* QMZefoBitBtn1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;

private:
    void Unsubscribe();
    void WriteChoice();

    std::shared_ptr<TAVirtualZefo> controller_;
    std::weak_ptr<TGuiAutoKalibracja> calibration_;
    TAVirtualZefoScalarParam* adaptation3d_ = nullptr;
    TAVirtualZefoScalarParam* assistant_ = nullptr;
    TVZPar_template3DMap* petrolMap_ = nullptr;
};
