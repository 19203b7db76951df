// The screen check's rule for labels: a shown label without word wrap whose
// text, as the label lays it out, is wider than the room the label leaves it.

#include "ScreenCheck.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The label's fixed width is measured from this text's advance in the label's font, so every
// case's room is this text's width plus its spare.
const QString kWords = QStringLiteral("Do not touch the accelerator pedal.");

struct LabelCase {
    const char* what;
    QString text;
    // The label's width over the plain text's own.
    int spare;
    Qt::Alignment alignment;
    int indent;
    bool wrapped;
    bool cut;
};

// Lets gtest name a case by its description in test output, instead of printing the struct's raw
// bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.what; }

class LabelRule : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelRule, FindsTheLabelNarrowerThanItsLaidOutText)
{
    const LabelCase& c = GetParam();
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    auto* label = new QLabel(c.text, &screen);
    label->setAlignment(c.alignment);
    label->setIndent(c.indent);
    label->setWordWrap(c.wrapped);
    // The width is kWords' own advance plus spare. With 2 the plain text fits with 2 px left over.
    // With -4 it lacks 4 px and is reported unless wrapped. With indent 10 and spare 8,
    // left-aligned text is 2 px short, while centred text ignores the indent and fits.
    label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(kWords) + c.spare);
    column->addWidget(label);
    // The label must be shown and laid out, since LabelFaultsOn looks only at shown labels.
    screen.show();

    const QStringList faults = whole::LabelFaultsOn(screen);
    // Only whether any fault is reported is compared with the case; on a mismatch the faults found
    // are printed, one per line.
    EXPECT_EQ(!faults.isEmpty(), c.cut) << c.what << ": " << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelRule,
    ::testing::Values(LabelCase {"plain text that fits", kWords, 2, Qt::AlignLeft, -1, false, false},
                      LabelCase {"plain text a few pixels wider", kWords, -4, Qt::AlignLeft, -1, false, true},
                      LabelCase {"the same text wrapped over two lines", kWords, -4, Qt::AlignLeft, -1, true, false},
                      LabelCase {"rich text drawn bold, wider than the plain text",
                                 QStringLiteral("<b>") + kWords + QStringLiteral("</b>"), 2, Qt::AlignLeft, -1, false,
                                 true},
                      LabelCase {"rich text that fits", QStringLiteral("<i>Do not</i> touch"), 2, Qt::AlignLeft, -1,
                                 false, false},
                      LabelCase {"an indent on the side the text keeps to", kWords, 8, Qt::AlignLeft, 10, false, true},
                      LabelCase {"an indent beside centred text, which takes none", kWords, 8, Qt::AlignHCenter, 10,
                                 false, false}));

} // namespace
