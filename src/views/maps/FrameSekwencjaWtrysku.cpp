/*
 * Edits the injection sequence as a grid of checks held in Cells, a 9 x 9 table indexed
 * [column][row] whose row 0 and column 0 hold number labels. SetVirtualZefo binds the sequence
 * parameter and the cylinder count. Process, called each cycle, reloads the grid through
 * LoadSequence only when either of them has changed. LoadSequence turns each sequence value into a
 * check, and UpdateCellStates then allows one check per column and row and greys what lies past
 * the count. A click reruns UpdateCellStates and, once every column and row up to the count is
 * taken, CheckedSequence turns the checks back into values for SetSequence.
 */
#include "FrameSekwencjaWtrysku.h"

#include "KontrolerAplikacjiMarki.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v11_Parameters.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kColumnColour(0, 128, 0);
const QColor kRowColour(0, 0, 255);
const QColor kIncompleteColour(255, 255, 0);
constexpr int kPositions = 8;

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel* HeaderLabel(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Bold(label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setFixedSize(16, 16);
    return label;
}

} // namespace

TSekwencjaDrawArea::TSekwencjaDrawArea(int cellSize, QWidget* parent)
    : QWidget(parent), cellSize_(cellSize), colour_(palette().color(QPalette::Button))
{
    setFixedSize(10 * cellSize, 10 * cellSize);
}

void TSekwencjaDrawArea::SetColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void TSekwencjaDrawArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.setFont(Bold(font()));
    const QFontMetrics metrics(painter.font());
    // The centre of the eight data columns: with cellSize 20 the cells sit at 40 to 180, so 5.5 x
    // 20 = 110. The column title is centred on it across, and the row title is centred on it
    // downwards.
    const int middle = static_cast<int>(5.5 * cellSize_);

    const QString columns = _LANG(QStringLiteral("75_V1"));
    painter.setPen(kColumnColour);
    painter.drawText(middle - metrics.horizontalAdvance(columns) / 2, metrics.ascent(), columns);

    const QString rows = _LANG(QStringLiteral("75_V0"));
    painter.setPen(kRowColour);
    // Moving the origin to the lower end of the row title and turning a quarter turn anticlockwise
    // makes the text run upwards, centred on middle.
    painter.translate(0, middle + metrics.horizontalAdvance(rows) / 2);
    painter.rotate(-90.0);
    painter.drawText(0, metrics.ascent(), rows);
}

TFrameSekwencjaWtrysku::TFrameSekwencjaWtrysku(QWidget* owner)
    : QWidget(owner), ImageList1(BuildSekwencjaPictures())
{
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    GroupBox = new QGroupBox(this);
    GroupBox->setFont(Bold(GroupBox->font()));
    frameLayout->addWidget(GroupBox);
    auto* boxLayout = new QVBoxLayout(GroupBox);
    Draw3D = new TSekwencjaDrawArea(CellSize, GroupBox);
    boxLayout->addWidget(Draw3D);
    BuildCells();
    // PlaceCells reads each widget's size, so it has to follow BuildCells.
    PlaceCells();
    setVisible(false);
}

TFrameSekwencjaWtrysku::~TFrameSekwencjaWtrysku() = default;

void TFrameSekwencjaWtrysku::BuildCells()
{
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // i is the column and j the row, as PlaceCells shows. The top row numbers the columns
            // in the column colour, the left column numbers the rows in the row colour, and the
            // corner gets an empty label.
            QWidget*& cell = Cells[i][j];
            if (i == 0 && j == 0) {
                cell = HeaderLabel({}, kColumnColour, Draw3D);
            } else if (j == 0) {
                cell = HeaderLabel(QString::number(i), kColumnColour, Draw3D);
            } else if (i == 0) {
                cell = HeaderLabel(QString::number(j), kRowColour, Draw3D);
            } else {
                auto* check = new TSekwencjaCheckBox(Draw3D);
                connect(check, &QAbstractButton::clicked, this, &TFrameSekwencjaWtrysku::CellClick);
                check->SetImageList(&ImageList1);
                cell = check;
            }
        }
    }
}

void TFrameSekwencjaWtrysku::PlaceCells()
{
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            QWidget* cell = Cells[i][j];
            cell->move((i + 1) * CellSize - cell->width() / 2, (j + 1) * CellSize - cell->height() / 2);
        }
    }
}

TSekwencjaCheckBox* TFrameSekwencjaWtrysku::Cell(int column, int row) const
{
    // Header labels are never returned, so callers such as LoadSequence can pass any index and
    // test for null.
    if (column < 1 || column > kPositions || row < 1 || row > kPositions)
        return nullptr;
    return static_cast<TSekwencjaCheckBox*>(Cells[column][row]);
}

void TFrameSekwencjaWtrysku::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_.reset();
    sequence_ = nullptr;
    CylinderCountHandle = nullptr;
    if (controller) {
        TAVirtualZefoParamHandler* handler = nullptr;
        controller->GetParamHandler(kSequenceNumber, handler);
        sequence_ = dynamic_cast<TVZPar_SekwencjaWtrysku*>(handler);
        controller->GetScalarParam(kCylinderCountNumber, CylinderCountHandle);
    }
    if (sequence_)
        controller_ = controller;
    setVisible(HasController());
    setEnabled(HasController());
    GroupBox->setTitle(_LANG(QStringLiteral("75")));
    // A controller bound while it runs has its flags settled already: show
    // its sequence now rather than at its next change.
    if (HasController())
        LoadSequence();
}

void TFrameSekwencjaWtrysku::Process()
{
    if (!HasController())
        return;
    const bool countChanged = CylinderCountHandle && CylinderCountHandle->IsChanged();
    if (!sequence_->IsChanged() && !countChanged)
        return;
    LoadSequence();
}

void TFrameSekwencjaWtrysku::LoadSequence()
{
    const std::vector<double> sequence = sequence_->GetSequence();
    for (int i = 1; i <= kPositions; ++i)
        for (int j = 1; j <= kPositions; ++j)
            Cell(i, j)->SetChecked(false);
    for (int k = 0; k < static_cast<int>(sequence.size()) && k < kPositions; ++k) {
        // Position k (row k + 1) checks the column of its truncated value plus one: {2, 0, ...}
        // checks column 3 in row 1 and column 1 in row 2. A value of -1 or below, or 8 or above,
        // gives a column Cell rejects, so that row stays empty.
        if (TSekwencjaCheckBox* cell = Cell(static_cast<int>(std::trunc(sequence[k])) + 1, k + 1))
            cell->SetChecked(true);
    }
    // The colour tells of the grid now shown, whatever the fitter's clicks
    // had left on it.
    ShowCompleteness(!UpdateCellStates());
}

void TFrameSekwencjaWtrysku::ShowCompleteness(bool complete)
{
    Draw3D->SetColour(complete ? palette().color(QPalette::Button) : kIncompleteColour);
}

int TFrameSekwencjaWtrysku::CylinderCount() const
{
    // Truncated and not clamped: 4.7 gives 4, and 8 or more leaves every cell in range.
    if (!CylinderCountHandle)
        return kPositions;
    return static_cast<int>(std::trunc(CylinderCountHandle->GetValue()));
}

bool TFrameSekwencjaWtrysku::UpdateCellStates()
{
    std::array<bool, kGrid> columnFree{}, rowFree{};
    columnFree.fill(true);
    rowFree.fill(true);
    columnFree[0] = rowFree[0] = false;
    const int c = CylinderCount();
    // Beyond the cylinder count every column and row counts as taken; a check
    // takes its column and row wherever it stands.
    for (int i = 1; i <= kPositions; ++i) {
        for (int j = 1; j <= kPositions; ++j) {
            // With c = 4 every pair with both i and j in 5 to 8 takes columns and rows 5 to 8.
            // With a count of 0 or less every column and row is taken, so an empty grid counts as
            // complete.
            if (Cell(i, j)->IsChecked() || (i > c && j > c))
                columnFree[i] = rowFree[j] = false;
        }
    }
    for (int i = 1; i <= kPositions; ++i) {
        for (int j = 1; j <= kPositions; ++j) {
            TSekwencjaCheckBox* cell = Cell(i, j);
            if (i > c || j > c) {
                cell->SetOutOfRange(true);
                cell->SetEnabled(false);
            } else {
                cell->SetOutOfRange(false);
                // A checked cell stays enabled so it can be cleared. With c = 4 and checks at
                // (1,1), (2,2) and (3,3), (4,4) is the only empty cell left enabled, and column 4
                // and row 4 stay free, so the method returns true.
                cell->SetEnabled(cell->IsChecked() || (columnFree[i] && rowFree[j]));
            }
        }
    }
    const auto anyFree = [](const std::array<bool, kGrid>& free) {
        return std::find(free.begin(), free.end(), true) != free.end();
    };
    return anyFree(columnFree) || anyFree(rowFree);
}

std::vector<double> TFrameSekwencjaWtrysku::CheckedSequence() const
{
    std::vector<double> sequence(kPositions, 0.0);
    for (int j = 1; j <= kPositions; ++j) {
        for (int i = 1; i <= kPositions; ++i) {
            if (Cell(i, j)->IsChecked()) {
                // Column i gives value i - 1, the reverse of LoadSequence: checks at (3,1), (1,2),
                // (4,3), (2,4) give {2, 0, 3, 1, 0, 0, 0, 0}. Rows with no check keep 0.
                sequence[static_cast<std::size_t>(j - 1)] = i - 1;
                break;
            }
        }
    }
    return sequence;
}

void TFrameSekwencjaWtrysku::CellClick()
{
    if (!HasController())
        return;
    // Each click updates the enabled states and the colour; the sequence goes out only when the
    // grid is complete.
    const bool complete = !UpdateCellStates();
    ShowCompleteness(complete);
    if (!complete)
        return;
    // A refused sequence is dropped without a word; the user's checks stay
    // until the sequence or the cylinder count next changes.
    sequence_->SetSequence(CheckedSequence());
}
