// The hint the adaptation option box pops up when it opens after an
// auto-calibration goes through the program's hints: a brand that switches
// hints off shows none.

#include "Borrowed.h"
#include "BrandTestSupport.h"
#include "StubZefo.h"

#include "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji.h"
#include "GuiAutoKalibracja.h"
#include "MyHintWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QToolTip>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The texts of the hint windows shown while it watches.
class ShownHints : public QObject {
public:
    // Installed on the application, so it sees the show events of every widget, including tooltip
    // labels.
    ShownHints() { qApp->installEventFilter(this); }
    ~ShownHints() override { qApp->removeEventFilter(this); }

    QStringList texts;

protected:
    // QTipLabel is the class of Qt's tooltip label; its text is recorded when shown, and returning
    // false lets the event through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("QTipLabel"))
            texts << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

TEST(AdaptationOptionHint, TheBoxPopsItsHintOnlyWhileHintsAreOn)
{
    ScopedTestBrand brand;
    brand->AddLanguage("en", {{"1892", "The controller goes on adapting the map while driving"}});
    brand->SetLanguageFile("en");
    StubZefo stub;
    stub.Add(1232, 0.0);
    stub.Add(813, 1.0);
    TGuiAutoKalibracja procedure;
    TFormMsgBoxWyborOpcjiVLMPoAutoKalibracji box;
    box.SetCalibration(testsupport::Borrowed(procedure));
    box.SetVirtualZefo(testsupport::Borrowed(stub));
    TMyHintWindow hints;
    qApp->installEventFilter(&hints);
    // The same box is opened twice, first with hints off and then on, so the two runs differ only
    // in the hint setting.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "hints on" : "hints off");
        QToolTip::hideText();
        hints.SetShowHint(on);
        ShownHints shown;
        // Firing the procedure's completion event is what opens the box.
        procedure.OnCompleted.Fire(nullptr);
        ASSERT_TRUE(box.isVisible());
        // The expected hint is the check box's tooltip wrapped with no width limit in the tooltip
        // font.
        const QString hint = TMyHintWindow::WrapHint(std::numeric_limits<int>::max(),
                                                     box.CheckBoxAutoAdaptacja->toolTip(), QToolTip::font());
        // Exactly one hint with hints on, none with them off.
        EXPECT_EQ(shown.texts, on ? QStringList{hint} : QStringList{});
        // Hidden so that the next round opens it afresh.
        box.hide();
    }
    QToolTip::hideText();
    qApp->removeEventFilter(&hints);
}

} // namespace
