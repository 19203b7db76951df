/*
 * Stores one port menu entry's kind and identifiers, builds its checkable menu action and persists
 * them to an ini section. Identity for IsSamePort is the kind plus COM name or FTDI serial.
 * Captions and descriptions do not count. The action is held through a guarded pointer, so
 * deletion by the menu leaves a null rather than a dangling pointer.
 */
#include "PortMenuItem.h"

#include "CommPortFTDI.h"
#include "CommPortRS232.h"
#include "IniFile.h"

#include <QMenu>

namespace {

const QString kIsCom = QStringLiteral("portTypuCOM");
const QString kComName = QStringLiteral("COM_Name");
const QString kIsFtdi = QStringLiteral("portTypuFTDI");
const QString kFtdiSerial = QStringLiteral("FTDI_SN");
const QString kFtdiDescription = QStringLiteral("FTDI_Desc");
const QString kFtdiName = QStringLiteral("FTDI_Name");

} // namespace

// Deletes the action only while it still exists. After DetachControls or deletion by the menu, the
// pointer is null.
TPortMenuItem::~TPortMenuItem()
{
    delete menuItem.data();
}

void TPortMenuItem::AssignFromPort(const TVirtualZefoCommPort& port)
{
    // Every field is reset first, so a port of neither known type leaves both flags false and all
    // texts empty.
    isCom = false;
    isFtdi = false;
    comName.clear();
    comDescription.clear();
    ftdiSerial.clear();
    ftdiDescription.clear();
    ftdiName.clear();
    if (const auto* serial = dynamic_cast<const TCommPort_RS232*>(&port)) {
        isCom = true;
        comName = serial->GetPortName();
    } else if (const auto* ftdi = dynamic_cast<const TCommPort_FTDI*>(&port)) {
        isFtdi = true;
        ftdiSerial = ftdi->GetSerial();
    }
}

void TPortMenuItem::Assign(const TPortMenuItem* other)
{
    if (!other)
        return;
    isCom = other->isCom;
    comName = other->comName;
    comDescription = other->comDescription;
    isFtdi = other->isFtdi;
    ftdiSerial = other->ftdiSerial;
    ftdiDescription = other->ftdiDescription;
    ftdiName = other->ftdiName;
}

bool TPortMenuItem::IsSamePort(const TPortMenuItem* other) const
{
    return other && isCom == other->isCom && comName == other->comName && isFtdi == other->isFtdi &&
           ftdiSerial == other->ftdiSerial;
}

QString TPortMenuItem::GetCaption() const
{
    // Any entry that is not COM gets the FTDI caption, including one with both flags false, which
    // shows just " - ".
    return isCom ? comName + QStringLiteral(" - ") + comDescription
                 : ftdiName + QStringLiteral(" - ") + ftdiDescription;
}

QAction* TPortMenuItem::CreateMenuItem(QMenu& parent)
{
    // A previous action is removed first, so the entry has at most one action in a menu.
    delete menuItem.data();
    menuItem = parent.addAction(GetCaption());
    menuItem->setCheckable(true);
    menuItem->setVisible(true);
    return menuItem;
}

void TPortMenuItem::SetChecked(bool checked)
{
    if (menuItem && menuItem->isChecked() != checked)
        menuItem->setChecked(checked);
}

bool TPortMenuItem::IsChecked() const
{
    // Without an action the entry counts as unchecked.
    return menuItem && menuItem->isChecked();
}

void TPortMenuItem::SaveToIni(zefo::IniFile& ini, const QString& section) const
{
    // comDescription has no key here, so loading leaves it as it was.
    ini.WriteBool(section, kIsCom, isCom);
    ini.WriteString(section, kComName, comName);
    ini.WriteBool(section, kIsFtdi, isFtdi);
    ini.WriteString(section, kFtdiSerial, ftdiSerial);
    ini.WriteString(section, kFtdiDescription, ftdiDescription);
    ini.WriteString(section, kFtdiName, ftdiName);
}

void TPortMenuItem::LoadFromIni(const zefo::IniFile& ini, const QString& section)
{
    isCom = ini.ReadBool(section, kIsCom, false);
    comName = ini.ReadString(section, kComName, QString());
    isFtdi = ini.ReadBool(section, kIsFtdi, false);
    ftdiSerial = ini.ReadString(section, kFtdiSerial, QString());
    ftdiDescription = ini.ReadString(section, kFtdiDescription, QString());
    ftdiName = ini.ReadString(section, kFtdiName, QString());
}
