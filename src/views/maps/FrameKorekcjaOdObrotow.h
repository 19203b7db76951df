#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;
class QTableView;
class TAVirtualZefo;
class TEditableMap_v2;

namespace zefo {
class IniFile;
}

namespace zefo::maps {

class TGuiKorekcjaOdObrotow;
class THomeKeyTracker;
class TRpmCorrectionDelegate;
class TRpmCorrectionModel;

// The RPM correction table's frame: the colour-coded grid filling the frame
// above a strip with the "change neighbours" and "show values" boxes and the
// clear button. The columns and rows share the grid's size out, the cell
// font is fitted to the cells.
class TFrameKorekcjaOdObrotow : public QWidget {
public:
    explicit TFrameKorekcjaOdObrotow(QWidget* owner = nullptr);
    ~TFrameKorekcjaOdObrotow() override;

    void SetMap(TEditableMap_v2* correctionMap);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    // Section "FormRPMCorrection" of the settings file.
    void LoadSettings(const zefo::IniFile& ini);
    void SaveSettings(zefo::IniFile& ini) const;

    TGuiKorekcjaOdObrotow& Gui() { return *gui; }
    QTableView* StringGrid() const { return grid; }
    QCheckBox* CheckBoxZmieniajSasiednie() const { return changeNeighbours; }
    QCheckBox* CheckBoxWyswietlWartosci() const { return showValues; }
    QPushButton* ButtonKasujMape() const { return clearButton; }
    bool SmallHeaderFont() const;
    bool HomeKeyDown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Translate();
    void LayOutGrid();
    void Repaint();
    bool GridKeyDown(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<TGuiKorekcjaOdObrotow> gui;
    QTableView* grid = nullptr;
    TRpmCorrectionModel* model = nullptr;
    TRpmCorrectionDelegate* delegate = nullptr;
    QCheckBox* changeNeighbours = nullptr;
    QCheckBox* showValues = nullptr;
    QPushButton* clearButton = nullptr;
    THomeKeyTracker* homeKey = nullptr;
};

} // namespace zefo::maps
