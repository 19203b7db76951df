/*
 * Exercises the injector corrections form bound to controllers that have no port: how the window
 * sizes itself for the bank switches and the sequence frame, that the sequence grid stays inside
 * the window, which rows the cylinder count enables, and how a bank switch shows and moves an
 * injector. Each controller is built by Portless, optionally given banks by WithBanks, and fed
 * values through Report and NextCycle before form.Process reads them.
 */
#include "FormKorekcjeWtr.h"

#include "FrameSekwencjaWtrysku.h"
#include "ParameterRules.h"
#include "PortlessGen2TestSupport.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoLabel.h"
#include "QMZefoRXSpinEdit.h"
#include "ExtraParameterTestSupport.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v4.h"

#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

template <typename Z>
std::shared_ptr<Z> Portless()
{
    // Setup runs before the queue is locked, and each call makes a fresh controller, so no test
    // sees another's writes.
    auto zefo = std::make_shared<Z>();
    zefo->Setup(nullptr);
    zefo->GetQueue().LockAsSuccess(); // writes only build their frames
    return zefo;
}

// A generation-4 controller whose hardware offers the injector banks: they
// are shown and no longer held, as the application side leaves them on
// hardware with the OBD adapter.
template <typename V4>
std::shared_ptr<V4> WithBanks()
{
    auto zefo = Portless<V4>();
    // The eight numbers 2011 to 2018; the bank test below shows 2011 driving form.Banks[0].
    for (unsigned number = 2011; number <= 2018; ++number) {
        zefo::rules::SetParameterActive(*zefo, number, true);
        zefo::rules::HoldBit(*zefo, number, 1, false);
    }
    return zefo;
}

class PortlessV4 : public TZefo_v4 {
public:
    // A default constructor over TZefo_v4 with null and empty arguments, so Portless and WithBanks
    // can make_shared it.
    PortlessV4() : TZefo_v4(nullptr, {}) {}
};

TVirtualZefoScalarParam& Scalar(TZefo_v2& zefo, unsigned number)
{
    return gentest::ParameterOf<TVirtualZefoScalarParam>(zefo, number);
}

// The controller reports raw byte 0 of a parameter; the next cycle decodes it.
void Report(TZefo_v2& zefo, unsigned number, std::uint8_t raw)
{
    auto& param = Scalar(zefo, number);
    // Flags are latched before the raw byte is set, so the decoded value counts as a change at the
    // following form.Process.
    param.LatchChangeFlags();
    param.SetRawByte(0, raw);
    param.DecodeRawData();
}

// Latches flags without new raw data, so a value the form itself wrote, as by a bank click, is
// taken up at the next Process.
void NextCycle(TZefo_v2& zefo, unsigned number) { Scalar(zefo, number).LatchChangeFlags(); }

std::vector<bool> RowsEnabled(const TFormKorekcjeWtr& form)
{
    // One entry per row of form.Rows, and the edit, label and percent of a row must agree on being
    // enabled.
    std::vector<bool> enabled;
    for (const auto& row : form.Rows) {
        EXPECT_EQ(row.edit->isEnabled(), row.label->isEnabled());
        EXPECT_EQ(row.edit->isEnabled(), row.percent->isEnabled());
        enabled.push_back(row.edit->isEnabled());
    }
    return enabled;
}

} // namespace

TEST(InjectorCorrectionsForm, TheWindowSizesItselfAroundWhatTheControllerHas)
{
    struct Case {
        const char* what;
        std::shared_ptr<TZefo_v2> zefo;
        int width; // without the sequence frame, or its least width with it
        bool banks;
        bool sequence;
    };
    // Width is 196 without banks and 326 with them; without the sequence frame the height is
    // always 286.
    const Case cases[] = {
        {"no banks, no sequence", Portless<gentest::PortlessGen2>(), 196, false, false},
        {"banks, no sequence", WithBanks<PortlessV4>(), 326, true, false},
        {"no banks, sequence", Portless<maptest::WithSequence<TZefo_v2>>(), 196, false, true},
        {"banks, sequence", WithBanks<maptest::WithSequence<TZefo_v4>>(), 326, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormKorekcjeWtr form;
        form.SetVirtualZefo(c.zefo);
        form.show();
        EXPECT_EQ(form.QMZefoGroupBox2->isVisible(), c.banks);
        EXPECT_EQ(form.Sekwencja->isVisible(), c.sequence);
        if (!c.sequence) {
            EXPECT_EQ(form.size(), QSize(c.width, 286));
            EXPECT_EQ(form.QMZefoGroupBox1->x(), 10);
        } else {
            // The frame stands 5 below the corrections, in the size its grid
            // and title need, centred, with a margin of 10 around it.
            const QSize frame = form.Sekwencja->size();
            EXPECT_EQ(frame, form.Sekwencja->sizeHint());
            // The frame's width plus a margin of 10 each side wins when it exceeds the case width:
            // a 300 wide frame would give 320 rather than 196.
            const int width = std::max(c.width, frame.width() + 20);
            EXPECT_EQ(form.size(), QSize(width, 281 + frame.height() + 10));
            EXPECT_EQ(form.Sekwencja->geometry(), QRect(width / 2 - frame.width() / 2, 281, frame.width(), frame.height()));
            // Without banks the 176 wide corrections box is centred, at width/2 - 88; with banks
            // it stays at 10.
            EXPECT_EQ(form.QMZefoGroupBox1->x(), c.banks ? 10 : width / 2 - 176 / 2);
        }
        if (c.banks) {
            EXPECT_EQ(form.QMZefoGroupBox2->x(), 196);
        }
    }
}

TEST(InjectorCorrectionsForm, EveryCellOfTheSequenceGridIsInsideTheWindow)
{
    TFormKorekcjeWtr form;
    form.SetVirtualZefo(Portless<maptest::WithSequence<TZefo_v2>>());
    form.show();
    const QRect window = form.rect();
    // The sequence grid's cells are addressed 1 to 8 in both directions.
    for (int column = 1; column <= 8; ++column) {
        for (int row = 1; row <= 8; ++row) {
            const QWidget* cell = form.Sekwencja->Cell(column, row);
            const QRect inWindow(cell->mapTo(&form, QPoint(0, 0)), cell->size());
            EXPECT_TRUE(window.contains(inWindow)) << "cell " << column << "," << row;
            // Inside every box between it and the window, too.
            for (const QWidget* at = cell->parentWidget(); at != &form; at = at->parentWidget())
                EXPECT_TRUE(QRect(at->mapTo(&form, QPoint(0, 0)), at->size()).contains(inWindow))
                    << "cell " << column << "," << row << " in " << at->metaObject()->className();
        }
    }
}

TEST(InjectorCorrectionsForm, RowsFollowTheCylinderCountOnlyWhenItChanges)
{
    auto zefo = Portless<gentest::PortlessGen2>();
    TFormKorekcjeWtr form;
    // The raw byte is the cylinder count less one: 3 enables four rows, 1 two.
    Report(*zefo, 102, 3); // four cylinders
    form.SetVirtualZefo(zefo);
    // Binding alone changes nothing; only Process applies the cylinder count.
    EXPECT_EQ(RowsEnabled(form), std::vector<bool>(8, true)) << "binding leaves the rows";
    form.Process();
    EXPECT_EQ(RowsEnabled(form), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    Report(*zefo, 102, 1); // two cylinders
    form.Process();
    EXPECT_EQ(RowsEnabled(form), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    // Rows map in order to parameters 300 to 307.
    EXPECT_EQ(form.Rows[0].edit->GetParameterNumber(), 300);
    EXPECT_EQ(form.Rows[7].edit->GetParameterNumber(), 307);
}

TEST(InjectorCorrectionsForm, ABankSwitchShowsWhereTheInjectorIsAndAClickMovesIt)
{
    auto zefo = WithBanks<PortlessV4>();
    TFormKorekcjeWtr form;
    form.SetVirtualZefo(zefo);
    form.show();
    auto& bank1 = Scalar(*zefo, 2011);
    bank1.LatchChangeFlags();
    // Bit 0 of 2011 set to 1 places the first injector on bank 1.
    bank1.SetRawBitValue(0, 1);
    bank1.DecodeRawData();
    form.Process();
    const auto& bank = form.Banks[0];
    EXPECT_EQ(bank.bank1->pixmap().toImage(), bank.bank1->GetValue1Picture().toImage()) << "coloured on bank 1";
    EXPECT_EQ(bank.bank2->pixmap().toImage(), bank.bank2->GetValue2Picture().toImage()) << "grey on bank 2";
    EXPECT_NE(bank.bank1->GetValue1Picture().toImage(), bank.bank1->GetValue2Picture().toImage());

    // The click writes 0 to 2011 at once, but the pictures swap only after NextCycle and Process.
    bank.bank2->OnClickEvent();
    EXPECT_EQ(Scalar(*zefo, 2011).GetValue(), 0.0);
    NextCycle(*zefo, 2011);
    form.Process();
    EXPECT_EQ(bank.bank1->pixmap().toImage(), bank.bank1->GetValue2Picture().toImage());
    EXPECT_EQ(bank.bank2->pixmap().toImage(), bank.bank2->GetValue1Picture().toImage());
}
