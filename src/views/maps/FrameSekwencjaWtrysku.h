#pragma once

#include "SekwencjaCheckBox.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QGroupBox;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TVZPar_SekwencjaWtrysku;

// The drawing area of the sequence grid: its background colour and the two
// titles, the one of the columns along the top and the one of the rows
// reading upwards down the left.
class TSekwencjaDrawArea : public QWidget {
public:
    explicit TSekwencjaDrawArea(int cellSize, QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cellSize_;
    QColor colour_;
};

// The injection-sequence editor: an 8 x 8 grid of checks, column = the
// number a position carries, row = the sequence position. One check per row
// and per column; what lies beyond the controller's cylinder count is greyed;
// an incomplete grid shows the area yellow, a complete one in the button
// colour, and the click that completes it sends the whole sequence. Hidden without a controller that has the
// sequence parameter.
class TFrameSekwencjaWtrysku : public QWidget {
public:
    static constexpr unsigned kSequenceNumber = 2240;
    static constexpr unsigned kCylinderCountNumber = 48;
    static constexpr int kGrid = 9; // the header row and column, then eight cells

    explicit TFrameSekwencjaWtrysku(QWidget* owner = nullptr);
    ~TFrameSekwencjaWtrysku() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    // Reloads the grid when the sequence or the cylinder count changed in
    // this cycle.
    void Process();
    // Recomputes every cell's state; true while the grid is incomplete.
    bool UpdateCellStates();
    bool HasController() const { return sequence_ != nullptr; }

    // The check of column i and row j, both 1 to 8.
    TSekwencjaCheckBox* Cell(int column, int row) const;

    QGroupBox* GroupBox = nullptr;
    TSekwencjaDrawArea* Draw3D = nullptr;
    const int CellSize = 20;

private:
    void BuildCells();
    void PlaceCells();
    void LoadSequence();
    // The area's colour: the button colour for a complete grid, else yellow.
    void ShowCompleteness(bool complete);
    void CellClick();
    std::vector<double> CheckedSequence() const;
    int CylinderCount() const;

    TSekwencjaPictures ImageList1;
    std::array<std::array<QWidget*, kGrid>, kGrid> Cells{};
    std::shared_ptr<TAVirtualZefo> controller_;
    TVZPar_SekwencjaWtrysku* sequence_ = nullptr;
    TAVirtualZefoScalarParam* CylinderCountHandle = nullptr;
};
