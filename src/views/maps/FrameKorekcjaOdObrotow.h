#pragma once

#include "GridMapEditing.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMouseEvent;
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
class TCorrectionGridView;
class TRpmCorrectionDelegate;
class TRpmCorrectionModel;

// The RPM correction table's frame: the colour-coded grid filling the frame
// above a strip with the "change neighbours" and "show values" boxes and the
// clear button. The columns and rows share the grid's size out, the cell
// font is fitted to the cells.
//
// A click on an editable axis header opens an editor over it; Enter or a
// resize of the frame sends the breakpoint, leaving the editor drops the
// entry. A right click opens the menu that locks the
// selected cells against the controller's automatic adaptation or frees them.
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
    QTableView* StringGrid() const;
    QCheckBox* CheckBoxZmieniajSasiednie() const { return changeNeighbours; }
    QCheckBox* CheckBoxWyswietlWartosci() const { return showValues; }
    QPushButton* ButtonKasujMape() const { return clearButton; }
    bool SmallHeaderFont() const;
    bool HomeKeyDown() const;
    QLineEdit* HeaderEditor() const { return headerEditor; }
    QMenu* PopupMenu() const { return popupMenu; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Translate();
    void LayOutGrid();
    void Repaint();
    bool GridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool GridMouseDown(const QMouseEvent& event);
    std::optional<TGridSelection> GridSelection() const;
    void BeginHeaderEdit(int column, int row);
    void ApplyHeaderEdit();
    void CloseHeaderEditor();
    void SetSelectionLocked(bool locked);

    std::unique_ptr<TGuiKorekcjaOdObrotow> gui;
    TCorrectionGridView* grid = nullptr;
    TRpmCorrectionModel* model = nullptr;
    TRpmCorrectionDelegate* delegate = nullptr;
    QCheckBox* changeNeighbours = nullptr;
    QCheckBox* showValues = nullptr;
    QPushButton* clearButton = nullptr;
    THomeKeyTracker* homeKey = nullptr;
    QLineEdit* headerEditor = nullptr;
    int editColumn = 0;
    int editRow = 0;
    QMenu* popupMenu = nullptr;
    QAction* turnOnItem = nullptr;
    QAction* turnOffItem = nullptr;
};

} // namespace zefo::maps
