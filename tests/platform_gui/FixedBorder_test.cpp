#include "FixedBorder.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog of one label and one button, laid out.
struct LabelDialog {
    QDialog dialog;
    QLabel* label = new QLabel(QStringLiteral("Short"), &dialog);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &dialog);

    LabelDialog()
    {
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(label);
        column->addWidget(button);
    }
    bool HasOneSize() const { return dialog.minimumSize() == dialog.maximumSize(); }
    // The label shows its whole text on one line.
    bool LabelFits() const { return label->width() >= label->sizeHint().width(); }
};

} // namespace

TEST(FixedBorder, KeepsTheWindowTypeAndStayOnTopAndLeavesTheCloseButtonAlone)
{
    const Qt::WindowFlags titleAndClose =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    const struct {
        const char* what;
        Qt::WindowFlags given, fixed;
    } cases[] = {
        {"a plain dialog", Qt::Dialog, Qt::Dialog | titleAndClose},
        {"staying on top", Qt::Dialog | Qt::WindowStaysOnTopHint, Qt::Dialog | Qt::WindowStaysOnTopHint | titleAndClose},
        {"with minimise and maximise buttons", Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint,
         Qt::Dialog | titleAndClose},
        {"a window, not a dialog", Qt::Window | Qt::WindowContextHelpButtonHint, Qt::Window | titleAndClose},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zefo::FixedBorderFlags(c.given), c.fixed) << c.what;
}

// The window manager is told one size: no drag of a border changes it.
TEST(FixedBorder, ADialogHasOneSizeItsContentFitsAndNewTextsTakeANewOne)
{
    LabelDialog window;
    zefo::GiveFixedBorder(window.dialog);
    window.dialog.show();
    EXPECT_TRUE(window.HasOneSize());
    EXPECT_EQ(window.dialog.size(), window.dialog.sizeHint());
    EXPECT_TRUE(window.LabelFits());

    // As after a change of language while the window is open.
    window.label->setText(QStringLiteral("A caption several times longer than the one before it"));
    QTRY_VERIFY(window.dialog.width() >= window.dialog.sizeHint().width());
    EXPECT_TRUE(window.HasOneSize());
    EXPECT_TRUE(window.LabelFits());

    // Shorter texts give the room back.
    window.label->setText(QStringLiteral("Short"));
    QTRY_COMPARE(window.dialog.size(), window.dialog.sizeHint());
    EXPECT_TRUE(window.HasOneSize());

    // Changed while hidden, the size is right when the window shows again.
    window.dialog.hide();
    window.label->setText(QStringLiteral("Another caption, long enough to widen the window once more"));
    window.dialog.show();
    EXPECT_TRUE(window.HasOneSize());
    EXPECT_TRUE(window.LabelFits());
}

TEST(FixedBorder, ADesignSizeIsKeptWhileTheContentFitsInIt)
{
    LabelDialog window;
    const QSize design = window.dialog.sizeHint() + QSize(200, 100);
    zefo::GiveFixedBorder(window.dialog, design);
    window.dialog.show();
    EXPECT_EQ(window.dialog.size(), design);
    EXPECT_TRUE(window.HasOneSize());

    // A text wider than the design widens the window; the height stays.
    window.label->setText(QString(200, QLatin1Char('W')));
    QTRY_VERIFY(window.LabelFits());
    EXPECT_GT(window.dialog.width(), design.width());
    EXPECT_EQ(window.dialog.height(), design.height());
    EXPECT_TRUE(window.HasOneSize());
}

// A wrapped text needs fewer lines in a window wider than it asks for: the
// window is as high as those lines, with no empty band below them.
TEST(FixedBorder, AWrappedTextGetsTheHeightItNeedsAtTheWindowsWidth)
{
    LabelDialog window;
    window.label->setWordWrap(true);
    window.label->setText(QStringLiteral("A long explanation that the label wraps onto several lines. ").repeated(6));
    const QSize design(window.dialog.sizeHint().width() * 3, 10);
    zefo::GiveFixedBorder(window.dialog, design);
    window.dialog.show();
    EXPECT_EQ(window.dialog.width(), design.width());
    ASSERT_LT(window.dialog.heightForWidth(design.width()), window.dialog.sizeHint().height())
        << "fewer lines at the wider width";
    EXPECT_EQ(window.dialog.height(), window.dialog.heightForWidth(design.width()));
    EXPECT_TRUE(window.HasOneSize());
    EXPECT_GE(window.label->height(), window.label->heightForWidth(window.label->width())) << "every line shown";
}

// A window that places its controls itself sizes itself too: it keeps the
// size it gives itself, whatever its controls ask for.
TEST(FixedBorder, AWindowWithoutALayoutKeepsTheSizeItGivesItself)
{
    QDialog window;
    auto* label = new QLabel(QStringLiteral("Short"), &window);
    window.resize(300, 200);
    zefo::GiveFixedBorder(window);
    window.show();
    EXPECT_EQ(window.minimumSize(), QSize(300, 200));
    EXPECT_EQ(window.maximumSize(), QSize(300, 200));

    window.setFixedSize(320, 240);
    label->setText(QString(100, QLatin1Char('W')));
    // The label asks its window to lay it out again.
    QCoreApplication::sendPostedEvents(&window, QEvent::LayoutRequest);
    EXPECT_EQ(window.size(), QSize(320, 240));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}
