#include "FormOpcjeProgramu.h"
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
        QListWidget& list = *form.ListaSkorek;
        const QPointF at = list.visualItemRect(list.item(look)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &event);
        }
    }

    void PressInSwitchKeyEdit(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form.EditKlawiszPrzelaczeniaGazBenzyna, &press);
    }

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
