// What the keys and the mouse do in the program's dialog windows and in its
// read-only grids and trees, beyond what each window gives them.

#include "FormMain.h"
#include "InputEvents.h"
#include "ProgramDialogs.h"
#include "WholeProgram.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using whole::Dialog;
using whole::OptionalWindows;

// None of the program's windows has a button to cancel it, so Escape closes
// none: each closes by its own buttons or its title bar.
TEST(WindowsAndGridsInput, EscapeInAnyControlLeavesEveryWindowOpen)
{
    whole::WholeProgram program(whole::InEnglish(2));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    const OptionalWindows optional(program.MainWindow());
    for (const char* name :
         {"FormUstawienieLED", "FormOpcjeProgramu", "FormKorekcjeWtr", "FormInfoOSter", "FormUstawCzas", "FormAboutBox",
          "FormAutoSearch", "FormAutoAdaptacja", "FormMsgBoxMapaNieZebrana", "FormMsgBoxWyborOpcjiVLMPoAutoKalibracji",
          "FormOscyloskopSearch", "FormAktualizacjaSter", "FormAktualizacjaRejestratora", "FormBledyOBD",
          "FormRamkaZamrozona", "FormAktualizacjaAdapteraOBD"}) {
        QDialog* const dialog = Dialog(program.MainWindow(), name);
        ASSERT_NE(dialog, nullptr) << name;
        ASSERT_TRUE(testinput::ShowActive(*dialog)) << name;
        whole::WholeProgram::Pump(50);
        // The window itself takes the keys where no control has the focus.
        std::vector<QWidget*> targets{dialog};
        for (QWidget* control : dialog->findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus && control->isVisible() && control->isEnabled())
                targets.push_back(control);
        for (QWidget* target : targets) {
            // The fitter has tabbed to the control, or left none with the focus.
            if (target == dialog) {
                if (QWidget* focused = dialog->focusWidget())
                    focused->clearFocus();
            } else {
                target->setFocus();
            }
            testinput::TypeKeyInWindow(*dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible()) << name << ": Escape in " << target->objectName().toStdString();
            ASSERT_TRUE(testinput::ShowActive(*dialog)) << name;
        }
        dialog->close();
        whole::WholeProgram::Pump(50);
    }
}

// A grid or tree of the program: the window that holds it (null: the main
// window, on the tab named), the panel it sits in and its own name.
struct GridPlace {
    const char* window;
    TFormMain::ETab tab;
    const char* panel;
    const char* grid;
};

std::string NameOf(const GridPlace& place)
{
    return std::string(place.window ? place.window : "FormMain") + "/" + place.grid;
}

QAbstractItemView* Find(TFormMain& mainWindow, const GridPlace& place)
{
    QWidget* holder = place.window ? static_cast<QWidget*>(Dialog(mainWindow, place.window)) : &mainWindow;
    if (holder != nullptr && place.panel != nullptr)
        holder = holder->findChild<QWidget*>(QString::fromLatin1(place.panel));
    if (holder == nullptr)
        return nullptr;
    const QString name = QString::fromLatin1(place.grid);
    for (auto* view : holder->findChildren<QAbstractItemView*>(name))
        return view;
    return nullptr;
}

// Shows the grid with at least one row: a grid that lists nothing before the
// program has found something gets a row of its own.
void ShowWithARow(TFormMain& mainWindow, const GridPlace& place, QAbstractItemView& view)
{
    if (place.window == nullptr)
        mainWindow.SelectPage(mainWindow.PageControl1, mainWindow.Tab(place.tab));
    EXPECT_TRUE(testinput::ShowActive(*view.window()));
    if (auto* grid = qobject_cast<QTableWidget*>(&view); grid != nullptr && grid->rowCount() == 0)
        grid->setRowCount(1);
    if (auto* tree = qobject_cast<QTreeWidget*>(&view); tree != nullptr && tree->topLevelItemCount() == 0)
        new QTreeWidgetItem(tree, {QStringLiteral("node")});
    whole::WholeProgram::Pump(50);
}

bool FirstRowPicked(const QAbstractItemView& view)
{
    return view.selectionModel()->isSelected(view.model()->index(0, 0));
}

// Only a left click picks a row, a Ctrl+click leaves the picked row picked,
// and Tab moves the focus from the grid to the window's next control.
void ExpectReadOnlyGrid(TFormMain& mainWindow, const GridPlace& place)
{
    QAbstractItemView* const view = Find(mainWindow, place);
    ASSERT_NE(view, nullptr);
    ShowWithARow(mainWindow, place, *view);
    ASSERT_GT(view->model()->rowCount(), 0);
    const QPoint firstRow = view->visualRect(view->model()->index(0, 0)).center();

    view->selectionModel()->clear();
    testinput::Click(*view->viewport(), firstRow, Qt::RightButton);
    EXPECT_FALSE(FirstRowPicked(*view)) << "a right click picked the row";

    testinput::Click(*view->viewport(), firstRow, Qt::LeftButton);
    ASSERT_TRUE(FirstRowPicked(*view));
    testinput::Click(*view->viewport(), firstRow, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(FirstRowPicked(*view)) << "a Ctrl+click took the row off";

    view->setFocus();
    testinput::TypeKey(*view, Qt::Key_Tab);
    EXPECT_NE(view->window()->focusWidget(), view) << "Tab stayed in the grid";
}

TEST(WindowsAndGridsInput, ReadOnlyGridsPickWithTheLeftButtonAloneKeepTheirRowUnderCtrlAndPassTabOn)
{
    using Tab = TFormMain::ETab;
    const GridPlace places[] = {
        {nullptr, Tab::Rejestrator, "PanelRejestrator", "StringGrid"},
        {nullptr, Tab::Bledy, nullptr, "BledyAktualne"},
        {nullptr, Tab::Bledy, nullptr, "BledyZarejestrowane"},
        {nullptr, Tab::Bledy, nullptr, "Komunikaty"},
        {"FormAktualizacjaRejestratora", Tab::Count, nullptr, "DrawGrid1"},
        {"FormAktualizacjaRejestratora", Tab::Count, nullptr, "DrawGrid2"},
        {"FormAktualizacjaSter", Tab::Count, nullptr, "DrawGrid1"},
        {"FormAktualizacjaSter", Tab::Count, nullptr, "DrawGrid2"},
        {"FormAktualizacjaAdapteraOBD", Tab::Count, nullptr, "DrawGrid2"},
        {"FormOscyloskopSearch", Tab::Count, nullptr, "StringGridWynik"},
        {"FormBledyOBD", Tab::Count, nullptr, "StringGridBledyZarejestrowane"},
        {"FormBledyOBD", Tab::Count, nullptr, "StringGridBledyOczekujace"},
        {"FormRamkaZamrozona", Tab::Count, nullptr, "StringGridParametry"},
    };
    whole::WholeProgram program(whole::InEnglish(2));
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    const OptionalWindows optional(program.MainWindow());
    for (const GridPlace& place : places) {
        SCOPED_TRACE(NameOf(place));
        ExpectReadOnlyGrid(program.MainWindow(), place);
        if (place.window != nullptr)
            Dialog(program.MainWindow(), place.window)->close();
    }
}

} // namespace
