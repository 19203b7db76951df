// The tabs down the right side of a page: as many columns as the bar's height
// needs, every caption whole, the current tab's column next to the page.

#include "SideTabBar.h"

#include "InputEvents.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using testinput::PressKey;

QFont CaptionFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

// A free bar of the captions, laid out for the height and as wide as it asks.
std::unique_ptr<SideTabBar> BarOf(const QStringList& captions, int height)
{
    auto bar = std::make_unique<SideTabBar>();
    bar->setFont(CaptionFont());
    for (const QString& caption : captions)
        bar->addTab(caption);
    bar->resize(1, height);
    bar->resize(bar->sizeHint().width(), height);
    return bar;
}

// Five captions of one length and no blank, so that columns can be told by hand.
const QStringList kEven {QStringLiteral("Tab1"), QStringLiteral("Tab2"), QStringLiteral("Tab3"),
                         QStringLiteral("Tab4"), QStringLiteral("Tab5")};

// The length of one even tab, from a bar that holds all five in one column.
int EvenTabLength()
{
    const auto bar = BarOf(kEven, 10000);
    for (int i = 1; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabRect(i).height(), bar->tabRect(0).height()) << "the font's digits differ in width";
    return bar->tabRect(0).height();
}

// What the reader needs: each tab inside the bar and clear of the others,
// its caption whole in its lines, each line within the tab's length and
// the lines within its width.
void ExpectReadable(const SideTabBar& bar)
{
    const QFontMetrics metrics(bar.font());
    for (int i = 0; i < bar.count(); ++i) {
        SCOPED_TRACE(bar.tabText(i).toStdString());
        const QRect tab = bar.tabRect(i);
        EXPECT_TRUE(bar.rect().contains(tab)) << "bar " << bar.width() << "x" << bar.height();
        for (int other = 0; other < i; ++other)
            EXPECT_FALSE(tab.intersects(bar.tabRect(other))) << "over " << bar.tabText(other).toStdString();
        const QStringList lines = bar.tabLines(i);
        EXPECT_EQ(lines.join(QLatin1Char(' ')), bar.tabText(i));
        for (const QString& line : lines)
            EXPECT_LT(metrics.horizontalAdvance(line), tab.height()) << line.toStdString();
        EXPECT_LE(metrics.size(0, lines.join(QLatin1Char('\n'))).height(), tab.width());
    }
}

TEST(SideTabBar, EveryCaptionIsWholeInsideTheBarFromOneColumnDownToItsLeastHeight)
{
    const QStringList russian {QStringLiteral("Карта"), QStringLiteral("Отклонение"),
                               QStringLiteral("Коррекция по температуре"), QStringLiteral("Коррекция по оборотам"),
                               QStringLiteral("Коррекция по давлению")};
    const int least = BarOf(russian, 10000)->minimumSizeHint().height();
    ASSERT_GT(least, 0);
    for (const int height : {1000, 560, 490, 300, 250, 200, least}) {
        SCOPED_TRACE(height);
        const auto bar = BarOf(russian, height);
        for (int current = 0; current < bar->count(); ++current) {
            bar->setCurrentIndex(current);
            ExpectReadable(*bar);
        }
    }
    // One caption alone on a bar shorter than its tab is broken at the blank that fits.
    const QStringList temperature {russian[2]};
    const int longest = BarOf(temperature, 10000)->tabRect(0).height();
    EXPECT_EQ(BarOf(temperature, longest)->tabLines(0), temperature);
    EXPECT_EQ(BarOf(temperature, longest - 1)->tabLines(0),
              (QStringList {QStringLiteral("Коррекция по"), QStringLiteral("температуре")}));
}

TEST(SideTabBar, AddsColumnsAsTheBarShrinks)
{
    const int length = EvenTabLength();
    struct Case {
        int height;
        std::vector<int> columnOfTab;
    };
    const Case cases[] = {
        {5 * length, {0, 0, 0, 0, 0}},
        {5 * length - 1, {0, 0, 0, 0, 1}},
        {3 * length, {0, 0, 0, 1, 1}},
        {3 * length - 1, {0, 0, 1, 1, 2}},
        {2 * length, {0, 0, 1, 1, 2}},
        {2 * length - 1, {0, 1, 2, 3, 4}},
        {length, {0, 1, 2, 3, 4}},
    };
    int narrower = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const auto bar = BarOf(kEven, c.height);
        const int columns = c.columnOfTab.back() + 1;
        ASSERT_EQ(bar->columnCount(), columns);
        const int columnWidth = bar->tabRect(0).width();
        EXPECT_EQ(bar->sizeHint().width(), columns * columnWidth);
        EXPECT_GE(bar->sizeHint().width(), narrower);
        narrower = bar->sizeHint().width();
        // The first tab is current: the columns stand in their order from the page outward.
        for (int i = 0; i < bar->count(); ++i) {
            EXPECT_EQ(bar->tabRect(i).left(), c.columnOfTab[static_cast<std::size_t>(i)] * columnWidth) << i;
            EXPECT_EQ(bar->tabLines(i), QStringList {kEven[i]});
        }
        // With several columns, the tabs of each fill its length.
        if (columns > 1) {
            for (int i = 0; i < bar->count(); ++i) {
                const bool lastOfColumn = i + 1 == bar->count()
                    || c.columnOfTab[static_cast<std::size_t>(i + 1)] != c.columnOfTab[static_cast<std::size_t>(i)];
                if (lastOfColumn) {
                    EXPECT_EQ(bar->tabRect(i).bottom(), c.height - 1) << i;
                }
            }
        }
        ExpectReadable(*bar);
    }
}

TEST(SideTabBar, BreaksTheCaptionsWhereThatLeavesThePageMoreRoom)
{
    const QString caption = QStringLiteral("Side tab");
    const QStringList captions(5, caption);
    const QStringList broken {QStringLiteral("Side"), QStringLiteral("tab")};
    // A whole caption's tab, from a bar tall enough for all five in one column.
    const QRect whole = BarOf(captions, 10000)->tabRect(0);
    // A broken caption's tab, from a bar of one tab shorter than its caption.
    const auto one = BarOf({caption}, whole.height() - 1);
    ASSERT_EQ(one->tabLines(0), broken);
    const QRect halves = one->tabRect(0);
    // Two broken tabs fit where one whole tab does, not two; three columns
    // of broken tabs are narrower than five of whole ones.
    ASSERT_LT(whole.height(), 2 * halves.height());
    ASSERT_LT(3 * halves.width(), 5 * whole.width());

    struct Case {
        int height;
        int columns;
        QStringList lines;
    };
    const Case cases[] = {
        {5 * whole.height(), 1, {caption}},
        {2 * halves.height(), 3, broken},
        // One tab to a column either way: the captions stay whole.
        {whole.height(), 5, {caption}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const auto bar = BarOf(captions, c.height);
        EXPECT_EQ(bar->columnCount(), c.columns);
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(bar->tabLines(i), c.lines) << i;
        ExpectReadable(*bar);
    }
}

TEST(SideTabBar, TheCurrentTabsColumnLiesNextToThePageAndTheOthersKeepTheirOrder)
{
    // Three columns: tabs 0-1, 2-3 and 4.
    const auto bar = BarOf(kEven, 2 * EvenTabLength());
    ASSERT_EQ(bar->columnCount(), 3);
    const int w = bar->tabRect(0).width();
    struct Case {
        int current;
        std::vector<int> leftOfTab;
    };
    const Case cases[] = {
        {4, {w, w, 2 * w, 2 * w, 0}},
        {3, {w, w, 0, 0, 2 * w}},
        {2, {w, w, 0, 0, 2 * w}},
        {1, {0, 0, w, w, 2 * w}},
    };
    for (const Case& c : cases) {
        bar->setCurrentIndex(c.current);
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(bar->tabRect(i).left(), c.leftOfTab[static_cast<std::size_t>(i)]) << c.current << " " << i;
    }
}

void MousePress(SideTabBar& bar, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    testinput::Click(bar, QPointF(at), button);
}


TEST(SideTabBar, AClickOrAKeySelectsATabAndTellsOnce)
{
    const auto bar = BarOf(kEven, 2 * EvenTabLength());
    ASSERT_TRUE(testinput::ShowActive(*bar));
    std::vector<int> told;
    QObject::connect(bar.get(), &SideTabBar::currentChanged, [&](int index) { told.push_back(index); });

    // A click on the outer column's tab brings that column next to the page.
    MousePress(*bar, bar->tabRect(4).center());
    EXPECT_EQ(bar->currentIndex(), 4);
    EXPECT_EQ(bar->tabRect(4).left(), 0);
    EXPECT_EQ(told, std::vector<int>({4}));
    // Again on the current tab, or with the right button: nothing.
    MousePress(*bar, bar->tabRect(4).center());
    MousePress(*bar, bar->tabRect(1).center(), Qt::RightButton);
    EXPECT_EQ(told, std::vector<int>({4}));

    struct Step {
        int key;
        int current;
    };
    const Step steps[] = {{Qt::Key_Down, 4}, {Qt::Key_Up, 3}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0},
                          {Qt::Key_Right, 1}, {Qt::Key_End, 4}, {Qt::Key_Left, 3}};
    for (const Step& step : steps)
        PressKey(*bar, step.key);
    EXPECT_EQ(bar->currentIndex(), 3);
    EXPECT_EQ(told, std::vector<int>({4, 3, 0, 1, 4, 3}));
}

TEST(SideTabBar, BesideAPageItTakesTheWidthItsColumnsNeedForTheHeightItIsGiven)
{
    QWidget panel;
    auto* row = new QHBoxLayout(&panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget(&panel);
    auto* bar = new SideTabBar(&panel);
    bar->setFont(CaptionFont());
    row->addWidget(page, 1);
    row->addWidget(bar);
    for (const QString& caption : kEven)
        bar->addTab(caption);
    const int length = EvenTabLength();
    panel.resize(600, 6 * length);
    panel.show();
    // Until the window system has put the panel on the screen, it may still
    // report the size it was shown at and undo a resize in between.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_EQ(bar->columnCount(), 1);
    const int oneColumn = bar->width();
    EXPECT_EQ(bar->height(), panel.height());

    const std::pair<int, int> heights[] = {{2 * length, 3}, {length, 5}, {5 * length, 1}};
    for (const auto& [height, columns] : heights) {
        panel.resize(600, height);
        QApplication::processEvents();
        SCOPED_TRACE(panel.height());
        EXPECT_EQ(bar->columnCount(), columns);
        EXPECT_EQ(bar->width(), columns * oneColumn);
        EXPECT_LE(page->geometry().right(), bar->geometry().left());
        ExpectReadable(*bar);
    }
}

} // namespace

namespace {

// The pixels of a rectangle of the picture that differ from the colour.
int PixelsOtherThan(const QImage& picture, const QRect& part, QRgb colour)
{
    int other = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x)
            other += picture.pixel(x, y) != colour ? 1 : 0;
    }
    return other;
}

TEST(SideTabBar, DrawsTheTabsOfEveryColumnNotOnlyThoseNextToThePage)
{
    // Two columns: tabs 0-3 and 4.
    const auto bar = BarOf(kEven, 4 * EvenTabLength());
    ASSERT_EQ(bar->columnCount(), 2);
    const QRgb background = bar->palette().color(QPalette::Window).rgb();
    QImage picture(bar->size(), QImage::Format_RGB32);
    picture.fill(background);
    bar->render(&picture);
    // Each tab's outer edge, away from its caption, is drawn.
    for (const int index : {1, 4}) {
        const QRect tab = bar->tabRect(index);
        const QRect outerEdge(tab.right() - 3, tab.top() + 4, 4, tab.height() - 8);
        // At least a line down its length.
        EXPECT_GE(PixelsOtherThan(picture, outerEdge, background), outerEdge.height()) << "tab " << index;
    }
}

} // namespace
