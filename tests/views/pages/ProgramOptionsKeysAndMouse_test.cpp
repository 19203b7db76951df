/*
 * Drives the program options dialog with real mouse clicks and key presses, and checks the result
 * only through what the dialog writes to its own settings file. The fixture stores look 1,
 * attaches the dialog, loads the file and shows the dialog. Each check then saves the dialog back
 * and reads one key. The tests check that only a left click picks a look, and that Escape in the
 * switch-key edit is recorded while Enter presses OK.
 */
#include "FormOpcjeProgramu.h"
#include "InputEvents.h"
#include "GuiOpcjeProgramu.h"
#include "IniFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kOptionsSection = QStringLiteral("ProgramOptions");

// The options dialog as the program shows it, with a settings file of its own
// that holds look 1.
class ProgramOptionsInput : public testing::Test {
protected:
    ProgramOptionsInput() : ini(folder.filePath(QStringLiteral("settings.ini")))
    {
        // Look 1 is stored first, so a click on look 3 that was wrongly taken would show as a
        // change in the saved value.
        ini.WriteInteger(kOptionsSection, QStringLiteral("ThemeId"), 1);
        form.SetVirtualZefo(nullptr);
        GuiOpcjeProgramu->LoadSettings(ini);
        form.show();
    }

    // What the dialog leaves in the settings file.
    std::string Saved(const char* key)
    {
        GuiOpcjeProgramu->SaveSettings(ini);
        return ini.ReadString(kOptionsSection, QString::fromLatin1(key), QString()).toStdString();
    }

    void ClickLook(int look, Qt::MouseButton button)
    {
        ASSERT_TRUE(testinput::ShowActive(form));
        QListWidget& list = *form.ListaSkorek;
        testinput::Click(*list.viewport(), QPointF(list.visualItemRect(list.item(look)).center()), button);
    }

    // A key in the switch key's edit, which the fitter has clicked into.
    void PressInSwitchKeyEdit(int key)
    {
        ASSERT_TRUE(testinput::ShowActive(form));
        QWidget& edit = *form.EditKlawiszPrzelaczeniaGazBenzyna;
        // The edit is clicked only when it lacks focus, as a fitter clicks into it once and then
        // keeps typing.
        if (!edit.hasFocus())
            testinput::Click(edit);
        testinput::PressKey(edit, key);
    }

    // The folder is declared before ini because members are built in declaration order and ini
    // takes its path from the folder.
    QTemporaryDir folder;
    zefo::IniFile ini;
    TFormOpcjeProgramu form;
};

TEST_F(ProgramOptionsInput, OnlyTheLeftButtonChoosesALook)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        ClickLook(3, button);
        EXPECT_EQ(Saved("ThemeId"), "1") << "button " << button;
    }
    ClickLook(3, Qt::LeftButton);
    EXPECT_EQ(Saved("ThemeId"), "3");
}

TEST_F(ProgramOptionsInput, EnterInTheSwitchKeyEditPressesOkInsteadOfBecomingTheKey)
{
    PressInSwitchKeyEdit(Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "Escape closed the dialog";
    EXPECT_EQ(Saved("GasPetrolSwitchKey_String"), "Esc (27)");

    PressInSwitchKeyEdit(Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Enter did not press OK";
    EXPECT_EQ(Saved("GasPetrolSwitchKey_String"), "Esc (27)");
}

} // namespace
