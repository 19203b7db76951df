#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;
class QTableView;
class TAVirtualZefo;

namespace zefo::maps {

class TGuiMapaEmulacjiLambda;
class TLambdaMapModel;
class TCorrectionGridView;
class TRpmCorrectionDelegate;

// The lambda-emulation map as a colour-coded grid filling the frame, the
// working point's cell in blue; keys and the clipboard edit it. The strip
// below with the neighbour box and the clear button stays hidden, so a step
// always spreads to the neighbouring cells.
class TFrameMapaEmulacjiLambda : public QWidget {
public:
    explicit TFrameMapaEmulacjiLambda(QWidget* owner = nullptr);
    ~TFrameMapaEmulacjiLambda() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    TGuiMapaEmulacjiLambda& Gui() { return *gui; }
    QTableView* StringGrid() const;
    QWidget* Panel2() const { return strip; }
    QCheckBox* CheckBoxZmieniajSasiednie() const { return changeNeighbours; }
    QPushButton* ButtonKasujMape() const { return clearButton; }
    bool SmallHeaderFont() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Translate();
    void Repaint();
    bool GridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ClearAfterAsking();

    std::unique_ptr<TGuiMapaEmulacjiLambda> gui;
    TCorrectionGridView* grid = nullptr;
    TLambdaMapModel* model = nullptr;
    TRpmCorrectionDelegate* delegate = nullptr;
    QWidget* strip = nullptr;
    QCheckBox* changeNeighbours = nullptr;
    QPushButton* clearButton = nullptr;
};

} // namespace zefo::maps
