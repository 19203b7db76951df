#pragma once

#include "KeyCodes.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class T3DViewChanger;
class TAVirtualZefo;

namespace zefo {
class IniFile;
}

// The logic of the program options dialog: the look of the 3D map chart, the
// map chart's position marks, mouse readout and legend, and the gas/petrol
// switch key. Every choice acts at once; the choices are kept in the settings
// section "ProgramOptions". No option depends on the controller.
class TGuiOpcjeProgramu {
public:
    struct Controls {
        QWidget* form = nullptr;
        QPushButton* ok = nullptr;
        QListWidget* looks = nullptr;
        QCheckBox* mapCursor = nullptr;
        QCheckBox* mouseCursor = nullptr;
        QCheckBox* legend = nullptr;
        QLineEdit* switchKey = nullptr;
    };

    // The chart looks, in list order.
    static constexpr int LookCount = 5;

    TGuiOpcjeProgramu();
    virtual ~TGuiOpcjeProgramu();
    TGuiOpcjeProgramu(const TGuiOpcjeProgramu&) = delete;
    TGuiOpcjeProgramu& operator=(const TGuiOpcjeProgramu&) = delete;

    // The controls stay the form's; the look list takes its entries at once,
    // so settings read before the first attach find them.
    void SetControls(const Controls& controls);
    // The first call binds the handlers; every call takes the texts again.
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process() {}

    void LoadSettings(zefo::IniFile& ini);
    void SaveSettings(zefo::IniFile& ini) const;

    void OnOkClick();
    void ApplyTheme();
    void ApplyShowMapCursor();
    void ApplyShowMouseCursor();
    void ApplyShowLegend();
    // A key pressed in the switch-key edit, `held` the modifiers its event
    // reports: a held Shift, Ctrl or Alt is recorded in its place, by side.
    // A key without a virtual-key code changes nothing.
    void OnSwitchKeyDown(std::uint16_t virtualKey, Qt::KeyboardModifiers held);

    // The name a key is shown with, as in "` (192)".
    static QString KeyName(std::uint16_t virtualKey);

    // Where the chart options act: the program's map chart unless set.
    std::function<T3DViewChanger*()> MapViewChanger;

private:
    void BindHandlers();
    void TranslateTexts();
    void FillLooks();

    bool handlersBound_ = false;
    std::shared_ptr<TAVirtualZefo> controller_;
    Controls controls_;
    // Set while the logic changes the look list itself.
    bool fillingLooks_ = false;
    zefo::HeldModifierSides heldSides_;
    std::unique_ptr<QObject> switchKeyFilter_;
};

// The program's options logic; empty while no options form exists.
extern std::shared_ptr<TGuiOpcjeProgramu> GuiOpcjeProgramu;
