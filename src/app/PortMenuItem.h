#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

class QMenu;
class TVirtualZefoCommPort;

namespace zefo {
class IniFile;
} // namespace zefo

// One entry of the port menu: a serial port (by device path) or an FTDI
// adapter (by serial number), with the menu action that shows it. The entry
// owns its action until DetachControls; the menu is the action's Qt parent.
class TPortMenuItem {
public:
    TPortMenuItem() = default;
    virtual ~TPortMenuItem();
    TPortMenuItem(const TPortMenuItem&) = delete;
    TPortMenuItem& operator=(const TPortMenuItem&) = delete;

    // The port the object stands for: its device path or adapter serial.
    void AssignFromPort(const TVirtualZefoCommPort& port);
    // Flags and texts of `other`; the action is not copied.
    void Assign(const TPortMenuItem* other);
    // Same kind and the same device path or adapter serial.
    bool IsSamePort(const TPortMenuItem* other) const;
    QString GetCaption() const;
    // A checkable action with the caption, appended to `parent`.
    QAction* CreateMenuItem(QMenu& parent);
    void SetChecked(bool checked);
    bool IsChecked() const;
    QAction* GetMenuItem() const { return menuItem; }
    void SaveToIni(zefo::IniFile& ini, const QString& section) const;
    void LoadFromIni(const zefo::IniFile& ini, const QString& section);
    void DetachControls() { menuItem.clear(); }

    bool isCom = false;
    QString comName;
    QString comDescription;
    bool isFtdi = false;
    QString ftdiSerial;
    QString ftdiDescription;
    QString ftdiName;

private:
    QPointer<QAction> menuItem;
};
