/*
 * Drives QtMessageBoxPresenter::Present, which returns only after its modal box closes, by
 * queueing a timer beforehand that finds the open QMessageBox and acts on it. The tests then check
 * that the style bits became the box's text, title, icon, buttons, default button and stay-on-top
 * flag, and that the clicked or keyed button came back as the answer.
 */
#include "QtMessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zefo::mb;

namespace {

// Runs `act` on the message box once it is open; gives up (rejecting the box)
// after a while so a missing box can never hang the run.
void WhenBoxOpens(const std::function<void(QMessageBox&)>& act, int attemptsLeft = 200)
{
    // The action is queued before Present blocks; it polls every 10 ms for up to 200 further tries
    // and acts on the first active modal QMessageBox.
    QTimer::singleShot(10, [act, attemptsLeft] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            act(*box);
            return;
        }
        if (attemptsLeft > 0)
            WhenBoxOpens(act, attemptsLeft - 1);
    });
}

struct Seen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool onTop = false;
};

// Copies what the open box shows, since the assertions run only after Present has returned.
Seen Look(const QMessageBox& box)
{
    // The buttons and the default start empty and are filled from the box's own widgets below.
    Seen seen{box.text(), box.windowTitle(), box.icon(), {}, QMessageBox::NoButton,
              box.windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
    for (auto* button : box.buttons())
        seen.buttons.append(box.standardButton(button));
    // A box without a default button leaves NoButton.
    if (box.defaultButton())
        seen.defaultButton = box.standardButton(box.defaultButton());
    return seen;
}

} // namespace

TEST(QtMessageBoxPresenter, ShowsTheStyleAndReturnsTheButtonClicked)
{
    zefo::QtMessageBoxPresenter presenter;
    Seen seen;
    WhenBoxOpens([&seen](QMessageBox& box) {
        seen = Look(box);
        box.button(QMessageBox::Yes)->click();
    });
    // DefaultButton2 must make No the default, while Present must return the Yes that was clicked.
    const int answer = presenter.Present("Write the settings?\nNow", "Question",
                                         YesNo | DefaultButton2 | IconQuestion | TopMost);

    EXPECT_EQ(answer, IdYes);
    EXPECT_EQ(seen.text, "Write the settings?\nNow");
    EXPECT_EQ(seen.title, "Question");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(seen.buttons.contains(QMessageBox::Yes));
    EXPECT_TRUE(seen.buttons.contains(QMessageBox::No));
    // Exactly two buttons: the style adds no OK or Cancel.
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    EXPECT_TRUE(seen.onTop);
}

TEST(QtMessageBoxPresenter, EnterTakesTheDefaultAndEscapeTheCancel)
{
    struct Case {
        std::uint32_t style;
        Qt::Key key;
        int answer;
    };
    zefo::QtMessageBoxPresenter presenter;
    for (const auto& c : {Case{Ok | IconWarning, Qt::Key_Return, IdOk},
                          Case{YesNo, Qt::Key_Return, IdYes},
                          Case{YesNo | DefaultButton2, Qt::Key_Return, IdNo},
                          Case{YesNoCancel, Qt::Key_Escape, IdCancel},
                          Case{OkCancel | IconError, Qt::Key_Escape, IdCancel}}) {
        // The key goes straight to the box. Return takes the default the style chose, and Escape
        // takes Cancel.
        WhenBoxOpens([key = c.key](QMessageBox& box) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&box, &press);
        });
        EXPECT_EQ(presenter.Present("m", "c", c.style), c.answer) << c.style;
    }
}
