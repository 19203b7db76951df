/*
 * Exercises the injection-sequence frame against a TZefo_v2 controller given the sequence
 * parameter. Report writes a cylinder count and sequence as raw bytes, latches and decodes the
 * registry, and calls Process, as a polling cycle would. Clicks use real mouse input on the 8 x 8
 * grid of cells, and cell pictures show which cells are checked, disabled or out of range. Writes
 * are locked as successful, so each send only builds its frame. RecordWrite captures that frame
 * from the F0 81 packet's success event, and tests compare it with frames that WriteOf packs and
 * checksums.
 */
#include "FrameSekwencjaWtrysku.h"
#include "InputEvents.h"

#include "PortlessGen2TestSupport.h"
#include "ExtraParameterTestSupport.h"
#include "VirtualZefoTransmissionQueue.h"
#include "WireLayout.h"
#include "Zefo_v11_Parameters.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Sequence = std::vector<double>;
using Cell = std::pair<int, int>; // column, row, both from 1


using SequenceZefo = maptest::WithSequence<TZefo_v2>;
using maptest::PackSequence;

class SequenceEditor : public ::testing::Test {
protected:
    SequenceEditor()
    {
        zefo_->Setup(nullptr);
        zefo_->GetQueue().LockAsSuccess(); // a write only builds its frame
        // The handler is attached before any test binds, so every send is recorded.
        zefo_->Packet({0xF0, 0x81}).SuccessEvent.Add(this, &SequenceEditor::RecordWrite);
    }

    TVirtualZefoScalarParam& Scalar(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number); }
    TVZPar_SekwencjaWtrysku& SequenceParam() { return gentest::ParameterOf<TVZPar_SekwencjaWtrysku>(*zefo_, 2240); }

    // The controller reports its cylinder count and sequence; the next
    // cycle decodes them, and the frame refreshes.
    void Report(int cylinders, const Sequence& sequence)
    {
        Scalar(48).SetRawByte(0, static_cast<std::uint8_t>(cylinders));
        const Bytes raw = PackSequence(sequence);
        for (unsigned b = 0; b < raw.size(); ++b)
            SequenceParam().SetRawByte(b, raw[b]);
        // Flags are latched before decoding, as in a cycle. With unchanged bytes, Process then
        // leaves the grid alone, as RefreshesOnlyWhenTheSequenceOrCountChanged shows.
        zefo_->GetRegistry().LatchChangeFlags();
        zefo_->GetRegistry().DecodeAll();
        frame_.Process();
    }
    void Bind(int cylinders, const Sequence& sequence)
    {
        frame_.SetVirtualZefo(zefo_);
        Report(cylinders, sequence);
    }
    void Click(int column, int row)
    {
        ASSERT_TRUE(testinput::ShowActive(frame_));
        testinput::Click(*frame_.Cell(column, row));
    }
    // Scans column i and row j from 1 to 8 and returns the cells whose current picture matches.
    std::set<Cell> CellsShowing(int picture) const
    {
        std::set<Cell> cells;
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j)
                if (frame_.Cell(i, j)->PictureIndex() == picture)
                    cells.insert({i, j});
        return cells;
    }
    static std::set<Cell> Diagonal(int from, int to)
    {
        std::set<Cell> cells;
        for (int k = from; k <= to; ++k)
            cells.insert({k, k});
        return cells;
    }
    void RecordWrite()
    {
        auto& packet = zefo_->Packet({0xF0, 0x81});
        // The frame is rebuilt before reading, so the recorded request holds the sequence just
        // sent.
        packet.BuildFrame();
        writes_.push_back(packet.GetRequest());
    }
    // The frame F0 81 of a sequence, checksum included.
    static Bytes WriteOf(const Sequence& sequence)
    {
        Bytes frame = {0xF0, 0x81};
        for (const std::uint8_t byte : PackSequence(sequence))
            frame.push_back(byte);
        // The checksum is the byte sum of the header and the packed sequence, wrapping at 256
        // through the uint8 cast.
        std::uint8_t sum = 0;
        for (const std::uint8_t byte : frame)
            sum = static_cast<std::uint8_t>(sum + byte);
        frame.push_back(sum);
        return frame;
    }

    std::shared_ptr<SequenceZefo> zefo_ = std::make_shared<SequenceZefo>();
    TFrameSekwencjaWtrysku frame_;
    std::vector<Bytes> writes_;
};

// Position k holds k, so the loaded grid checks exactly the diagonal.
const Sequence kIdentity = {0, 1, 2, 3, 4, 5, 6, 7};

} // namespace

TEST_F(SequenceEditor, HiddenWithoutTheSequenceParameter)
{
    EXPECT_FALSE(frame_.isVisibleTo(nullptr));
    // A controller without the sequence parameter keeps the frame hidden and disabled.
    frame_.SetVirtualZefo(std::make_shared<gentest::PortlessGen2>());
    EXPECT_FALSE(frame_.HasController());
    EXPECT_FALSE(frame_.isVisibleTo(nullptr));
    EXPECT_FALSE(frame_.isEnabled());
    frame_.SetVirtualZefo(zefo_);
    EXPECT_TRUE(frame_.isVisibleTo(nullptr));
    EXPECT_TRUE(frame_.isEnabled());
    frame_.SetVirtualZefo(nullptr);
    EXPECT_FALSE(frame_.isVisibleTo(nullptr));
    // Process with nothing bound must return quietly.
    frame_.Process(); // nothing bound: nothing to do
}

TEST_F(SequenceEditor, ALoadedIdentityLeavesOnlyTheDiagonalClickable)
{
    Bind(8, kIdentity);
    EXPECT_EQ(CellsShowing(TSekwencjaPictures::Checked), Diagonal(1, 8));
    // The other 64 - 8 = 56 cells are disabled, because each row and column already has its check.
    EXPECT_EQ(CellsShowing(TSekwencjaPictures::Disabled).size(), 56u);
    Click(3, 3);
    // Yellow marks an incomplete grid, so nothing is sent.
    EXPECT_EQ(frame_.Draw3D->Colour(), QColor(Qt::yellow));
    EXPECT_EQ(CellsShowing(TSekwencjaPictures::Unchecked), (std::set<Cell>{{3, 3}}));
    EXPECT_TRUE(writes_.empty());
}

TEST_F(SequenceEditor, TheClickThatCompletesTheGridSendsTheWholeSequenceOnce)
{
    Bind(8, kIdentity);
    Click(3, 3);
    Click(5, 5);
    // Unchecking (3, 3) and (5, 5) frees their crossed cells (3, 5) and (5, 3) for clicking.
    EXPECT_EQ(CellsShowing(TSekwencjaPictures::Unchecked), (std::set<Cell>{{3, 3}, {3, 5}, {5, 3}, {5, 5}}));
    Click(5, 3);
    EXPECT_EQ(frame_.Draw3D->Colour(), QColor(Qt::yellow));
    EXPECT_TRUE(writes_.empty());
    Click(3, 5);
    EXPECT_NE(frame_.Draw3D->Colour(), QColor(Qt::yellow));
    ASSERT_EQ(writes_.size(), 1u);
    // The completing click swaps the values at positions 3 and 5, counted from 1, giving 0, 1, 4,
    // 3, 2, 5, 6, 7.
    EXPECT_EQ(writes_[0], WriteOf({0, 1, 4, 3, 2, 5, 6, 7}));
}

TEST_F(SequenceEditor, CellsBeyondTheCylinderCountAreGreyAndKeepTheirNumbers)
{
    Bind(4, kIdentity);
    std::set<Cell> outside;
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j)
            if (i > 4 || j > 4)
                outside.insert({i, j});
    // With four cylinders, 64 - 16 = 48 cells lie past the count in a column or a row.
    EXPECT_EQ(CellsShowing(TSekwencjaPictures::OutOfRange), outside);
    Click(6, 6); // disabled: takes no click
    EXPECT_TRUE(frame_.Cell(6, 6)->IsChecked());
    Click(1, 1);
    Click(2, 2);
    Click(2, 1);
    Click(1, 2);
    ASSERT_EQ(writes_.size(), 1u);
    // Swapping positions 1 and 2 gives 1, 0, 2, 3; the positions past four go out unchanged.
    EXPECT_EQ(writes_[0], WriteOf({1, 0, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SequenceEditor, ARefusedSequenceIsDroppedAndTheGridKeepsTheUsersChecks)
{
    // Positions past four cylinders loaded as 4, 4, 5, 6 name one number
    // twice: a grid completed over them is refused by the parameter.
    Bind(4, {3, 2, 1, 0, 4, 4, 5, 6});
    Click(4, 1);
    Click(1, 4);
    Click(1, 1);
    Click(4, 4);
    // The completed grid was refused, so nothing was sent, yet the cells stay as the user clicked
    // them.
    EXPECT_TRUE(writes_.empty());
    EXPECT_FALSE(frame_.Cell(4, 1)->IsChecked());
    EXPECT_FALSE(frame_.Cell(1, 4)->IsChecked());
    EXPECT_TRUE(frame_.Cell(1, 1)->IsChecked());
    EXPECT_TRUE(frame_.Cell(4, 4)->IsChecked());
}

TEST_F(SequenceEditor, RefreshesOnlyWhenTheSequenceOrCountChanged)
{
    Bind(8, kIdentity);
    Click(3, 3);
    // The same bytes decode again, so Process must not reload the grid and undo the user's
    // uncheck.
    zefo_->GetRegistry().LatchChangeFlags();
    zefo_->GetRegistry().DecodeAll();
    frame_.Process();
    EXPECT_FALSE(frame_.Cell(3, 3)->IsChecked()); // the user's edit stays
    // A changed sequence reloads the grid, dropping the user's edit.
    Report(8, {1, 0, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(frame_.Cell(2, 1)->IsChecked());
    EXPECT_TRUE(frame_.Cell(3, 3)->IsChecked());
}

TEST_F(SequenceEditor, WithoutACylinderCountEveryCellCounts)
{
    frame_.Cell(1, 1)->SetChecked(true);
    // No controller is bound, so there is no count and no cell can fall out of range.
    EXPECT_TRUE(frame_.UpdateCellStates());
    EXPECT_TRUE(CellsShowing(TSekwencjaPictures::OutOfRange).empty());
}

TEST_F(SequenceEditor, PaintsItsTitlesAndPictures)
{
    Bind(4, kIdentity);
    frame_.resize(frame_.sizeHint());
    const QImage image = frame_.grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QImage checked = frame_.Cell(1, 1)->grab().toImage();
    // Each cell paints a 13 x 13 picture.
    EXPECT_EQ(checked.size(), QSize(13, 13));
    EXPECT_EQ(checked.pixelColor(0, 0), QColor(28, 81, 128));
    const QImage grey = frame_.Cell(8, 8)->grab().toImage();
    EXPECT_EQ(grey.pixelColor(0, 0), QColor(202, 200, 187));
    EXPECT_NE(grey.pixelColor(6, 6), QColor(Qt::white));
}
