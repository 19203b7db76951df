/*
 * Shows the style's buttons in a QMessageBox and turns the pressed button back into an answer
 * code, through a map from each added button to the answer it stands for.
 */
#include "QtMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace zefo {

namespace {

QMessageBox::StandardButton StandardButtonOf(int answer)
{
    switch (answer) {
    case mb::IdOk: return QMessageBox::Ok;
    case mb::IdCancel: return QMessageBox::Cancel;
    case mb::IdAbort: return QMessageBox::Abort;
    case mb::IdRetry: return QMessageBox::Retry;
    case mb::IdIgnore: return QMessageBox::Ignore;
    case mb::IdYes: return QMessageBox::Yes;
    // IdNo and any unknown answer give No; Buttons only yields known answers.
    default: return QMessageBox::No;
    }
}

QMessageBox::Icon IconOf(std::uint32_t style)
{
    switch (style & mb::IconMask) {
    case mb::IconError: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconWarning: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMessageBoxPresenter::Present(const QString& text, const QString& caption, std::uint32_t style)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    if (style & mb::TopMost)
        flags |= Qt::WindowStaysOnTopHint;
    // The active window, possibly null, becomes the parent; NoButton leaves the box empty for the
    // buttons added next.
    QMessageBox box(IconOf(style), caption, text, QMessageBox::NoButton, QApplication::activeWindow(), flags);
    // Keyed by pointer because clickedButton and escapeButton return the button object, not an
    // answer.
    std::map<const QAbstractButton*, int> answers;
    for (const int answer : mb::Buttons(style))
        answers[box.addButton(StandardButtonOf(answer))] = answer;
    box.setDefaultButton(StandardButtonOf(mb::DefaultAnswer(style)));

    // exec() makes the box application-modal; setting the modality by hand
    // would drop the stay-on-top flag.
    box.exec();
    // Closed without a button (window closed, Escape): the button Escape stands for.
    const QAbstractButton* pressed = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    const auto found = answers.find(pressed);
    // A pressed button that is null or not in the map gives the cautious answer, for example
    // IdCancel for OkCancel.
    return found != answers.end() ? found->second : mb::CautiousAnswer(style);
}

QString QtMessageBoxPresenter::ApplicationTitle() const
{
    return QApplication::applicationDisplayName();
}

} // namespace zefo
