/*
 * Tests a checkbox that shows unchecked while disabled and brings back a remembered check state
 * when it is enabled again. The first test uses the box alone and carries the remembered state
 * across a restart through an ini file. The fixture then binds the box to a controller bit on a
 * generation-2 form. With that binding, disabling, enabling and setting the remembered state
 * change only what the box shows: they make no write and fire no click callback. A user click
 * still writes once, and a disabled parent window does not make the box lose the user's choice.
 */
#include "Gen2FormFixture.h"
#include "IniFile.h"
#include "ZmienionyCheckBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using gen2form::Gen2Form;

constexpr unsigned kTurbo = 173; // one bit the controller takes on the next write

TEST(RememberingCheckBox, ShowsUncheckedWhileDisabledAndKeepsItsStateInTheSettingsAcrossARestart)
{
    QTemporaryDir folder;
    // The file sits in the temporary folder, which is deleted when `folder` goes out of scope at
    // the end of the test.
    const QString iniName = folder.filePath(QStringLiteral("settings.ini"));
    {
        TZmienionyCheckBox box;
        box.setCheckState(Qt::Checked);
        box.SetEnabled(false);
        EXPECT_EQ(box.checkState(), Qt::Unchecked);
        box.SetEnabled(false); // not enabled: the remembered state stays
        box.setCheckState(Qt::Unchecked); // lost on enabling: the remembered state wins
        box.SetEnabled(true);
        EXPECT_EQ(box.checkState(), Qt::Checked);
        box.SetEnabled(false);
        zefo::IniFile ini(iniName);
        // The remembered state is saved, not checkState(): the disabled box shows Unchecked while
        // it still remembers Checked.
        ini.WriteInteger(QStringLiteral("Gauges"), QStringLiteral("Box"), static_cast<int>(box.GetRememberedState()));
    }
    TZmienionyCheckBox box;
    box.SetEnabled(false);
    const zefo::IniFile ini(iniName);
    // If the key is missing, the default 0 converts to Qt::Unchecked; here it reads back the
    // Checked written above.
    box.SetRememberedState(static_cast<Qt::CheckState>(ini.ReadInteger(QStringLiteral("Gauges"), QStringLiteral("Box"), 0)));
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    box.SetEnabled(true);
    EXPECT_EQ(box.checkState(), Qt::Checked);
}

// A box bound to a bit the controller takes: only the user's click writes.
class BoundRememberingBox : public Gen2Form {
protected:
    void SetUp() override
    {
        box = Add<TZmienionyCheckBox>();
        box->SetParameterNumber(kTurbo);
        box->OnClickVZ = [this](QObject*) { ++clicks; };
        Connect();
        // The controller reports 1 for the bit, and the cycle carries it to the box, so every test
        // starts with the box checked.
        ReceiveBit(kTurbo, 1);
        Cycle();
        ASSERT_TRUE(box->isChecked());
        ShowForm();
    }

    TZmienionyCheckBox* box = nullptr;
    int clicks = 0;
};

TEST_F(BoundRememberingBox, DisablingAndEnablingShowTheStateWithoutAClickOrAWrite)
{
    // Held by reference, so later checks see the count as it grows.
    const int& writes = CountWrites(kTurbo);
    box->SetEnabled(false);
    EXPECT_FALSE(box->isChecked());
    box->SetEnabled(true);
    EXPECT_TRUE(box->isChecked());
    box->SetEnabled(false);
    box->SetRememberedState(Qt::Checked);
    box->SetEnabled(true);
    box->SetRememberedState(Qt::Unchecked);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(clicks, 0);
    // The parameter keeps the controller's 1 even though the box now shows unchecked.
    EXPECT_EQ(Value(kTurbo), 1.0);

    testinput::ClickBox(*box); // the user's own choice still writes
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BoundRememberingBox, AParentDisabledForAWhileKeepsTheUsersChoice)
{
    testinput::ClickBox(*box); // the user unchecks
    ASSERT_FALSE(box->isChecked());
    form.setEnabled(false); // the window while a port search runs
    box->SetEnabled(true);
    EXPECT_FALSE(box->isChecked()) << "an enabled box under a disabled parent shows its state";
    box->SetEnabled(false);
    form.setEnabled(true);
    box->SetEnabled(true);
    EXPECT_FALSE(box->isChecked()) << "the choice made before the parent was disabled";

    testinput::ClickBox(*box); // checks
    form.setEnabled(false);
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->GetRememberedState(), Qt::Checked);
}

} // namespace
