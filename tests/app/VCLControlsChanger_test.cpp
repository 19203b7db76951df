/*
 * Tests that TVCLControlsChanger lists a component's descendants before the component itself,
 * drops removed and deleted controls, hands font charset, enabled state and a click handler to
 * what it lists, and snapshots geometry. It also tests that TMyHintWindow wraps long hints to the
 * width of its sample. Each test builds a Panel, gives it to a changer and checks what the changer
 * lists, sets or records.
 */
#include "MyHintWindow.h"
#include "VCLControlsChanger.h"

#include "InputEvents.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolTip>
#include <QWidget>

namespace {

// A panel holding a group box with two buttons.
struct Panel {
    // The children are made in this order, so the expected lists read group, button1, button2.
    // Qt's parenting deletes them with `panel`.
    Panel()
    {
        group = new QGroupBox(&panel);
        button1 = new QPushButton(group);
        button2 = new QPushButton(group);
    }
    QWidget panel;
    QGroupBox* group;
    QPushButton* button1;
    QPushButton* button2;
};

} // namespace

TEST(VCLControlsChanger, CollectsChildrenFirstDepthFirstAndTheComponentLast)
{
    Panel p;
    TVCLControlsChanger changer;
    changer.AddControl(&p.panel);
    EXPECT_EQ(changer.GetControls(), (std::vector<QObject*>{p.group, p.button1, p.button2, &p.panel}));

    QWidget x;
    // A control given to the constructor is listed after the added component's descendants and
    // before the component itself.
    TVCLControlsChanger withEntry(&x);
    withEntry.AddControl(&p.panel);
    EXPECT_EQ(withEntry.GetControls(), (std::vector<QObject*>{p.group, p.button1, p.button2, &x, &p.panel}));
}

TEST(VCLControlsChanger, RemoveTakesEveryOccurrenceAndGoneControlsAreSkipped)
{
    Panel p;
    TVCLControlsChanger changer;
    // The group is listed twice, once under the panel and once on its own, so its buttons show up
    // twice.
    changer.AddControls({&p.panel, p.group});
    const std::vector<QObject*> listed = changer.GetControls();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), p.button1), 2);
    changer.RemoveControl(p.button1);
    EXPECT_EQ(changer.GetControls(), (std::vector<QObject*>{p.button2, p.group, p.button2, &p.panel, p.group}));
    // Deleting a listed control takes it out of the list without a call to RemoveControl.
    delete p.button2;
    EXPECT_EQ(changer.GetControls(), (std::vector<QObject*>{p.group, &p.panel, p.group}));
}

TEST(VCLControlsChanger, SettingsReachEveryListedControlAndTheApplicationOnlyItsMenuCharset)
{
    Panel p;
    TVCLControlsChanger changer;
    // The application object in the list gets only the menu charset; the next lines check that it
    // has no font charset property.
    changer.AddControls({&p.panel, QCoreApplication::instance()});
    changer.SetFontCharset(238);
    EXPECT_EQ(p.button2->property(TVCLControlsChanger::FontCharsetProperty).toInt(), 238);
    EXPECT_EQ(p.panel.property(TVCLControlsChanger::FontCharsetProperty).toInt(), 238);
    EXPECT_EQ(qApp->property(TVCLControlsChanger::MenuFontCharsetProperty).toInt(), 238);
    EXPECT_FALSE(qApp->property(TVCLControlsChanger::FontCharsetProperty).isValid());

    changer.SetEnabled(false);
    EXPECT_FALSE(p.button1->isEnabled());
    EXPECT_FALSE(p.panel.isEnabled());
    // Re-enabled because a disabled button takes no click.
    changer.SetEnabled(true);

    std::vector<QWidget*> clicked;
    changer.SetOnClick([&clicked](QWidget* sender) { clicked.push_back(sender); });
    // The layouts give each button its own place, so the click in button2's middle lands on it
    // alone.
    auto* column = new QVBoxLayout(p.group);
    column->addWidget(p.button1);
    column->addWidget(p.button2);
    auto* fill = new QVBoxLayout(&p.panel);
    fill->addWidget(p.group);
    // The input helpers need a shown, active window.
    ASSERT_TRUE(testinput::ShowActive(p.panel));
    testinput::Click(*p.button2);
    EXPECT_EQ(clicked, (std::vector<QWidget*>{p.button2}));
}

TEST(VCLControlsChanger, SnapshotRecordsGeometryAndTheApplicationsFonts)
{
    Panel p;
    p.panel.resize(200, 100);
    p.group->setGeometry(10, 20, 50, 30);
    p.group->setObjectName(QStringLiteral("GroupBox1"));
    TVCLControlsChanger changer;
    changer.AddControls({&p.panel, QCoreApplication::instance()});
    // The snapshot has five entries: the four panel controls and a screen entry for the
    // application.
    changer.TakeSnapshot();
    const auto& snapshot = changer.GetSnapshot();
    ASSERT_EQ(snapshot.size(), 5u);
    const TVCLObjectProperties& group = *snapshot.at(0);
    EXPECT_EQ(group.Name, QStringLiteral("GroupBox1"));
    EXPECT_EQ(group.Left, 10);
    EXPECT_EQ(group.Top, 20);
    // Room is measured from the control's top left corner to the panel's far edges: 100 - 20 = 80
    // and 200 - 10 = 190.
    EXPECT_EQ(group.RoomBelow, 80);
    EXPECT_EQ(group.RoomRight, 190);
    EXPECT_EQ(snapshot.back()->Name, QStringLiteral("obraz - Screen"));
    EXPECT_NE(dynamic_cast<const TVCLScreenProperties*>(snapshot.back().get()), nullptr);
}

TEST(MyHintWindow, LongHintsWrapAtTheSampleWidthShortOnesKeepTheirs)
{
    const QFont font = QToolTip::font();
    const QFontMetrics metrics(font);
    const int sampleWidth = metrics.horizontalAdvance(QLatin1String(TMyHintWindow::WidthSample));
    const QString shortHint = QStringLiteral("Short hint");
    // A hint narrower than the sample keeps its own width, to within one pixel. The limit of 10000
    // is never the one that applies.
    EXPECT_NEAR(TMyHintWindow::CalcHintRect(10000, shortHint, font).width(), metrics.horizontalAdvance(shortHint), 1);
    EXPECT_EQ(TMyHintWindow::WrapHint(10000, shortHint, font), shortHint);

    const QString longHint = QString(QStringLiteral("word ")).repeated(40).trimmed();
    EXPECT_LE(TMyHintWindow::CalcHintRect(10000, longHint, font).width(), sampleWidth);
    const QStringList lines = TMyHintWindow::WrapHint(10000, longHint, font).split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), sampleWidth) << line.toStdString();
    // Joining the lines with spaces gives back the hint, so lines break only at spaces.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), longHint);
}
