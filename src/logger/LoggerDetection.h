#pragma once

#include "LoggerVolumes.h"
#include "TimeCounter.h"

#include <QString>
#include <QStringList>

class TLoggerMailbox;

// Finds the data logger: a mounted volume labelled exactly "ZEFO-REJ" with
// SYS.IN and SYS.OUT in "Rejestrator/Ustawienia" below its root, or a folder
// the user picked. A present logger is looked at again on every detection; a
// new volume is looked into only once the volume list stayed unchanged for
// 10 s, as a volume that is still being mounted may not show its files yet.
class TLoggerDetection {
public:
    static constexpr const char* kLabel = "ZEFO-REJ";
    static constexpr double kRescanDelaySeconds = 10.0;

    TLoggerDetection(TLoggerMailbox& mailbox, zefo::logger::VolumeSource volumes);

    // Updates the result; returns the one it had before.
    bool DetectLogger();
    // Automatic search again, at once.
    void SelectAuto();
    // Folder mode on `folder`; an empty folder (a cancelled choice) goes back
    // to the automatic search.
    void SelectFolder(const QString& folder);
    // The logger was reset or given firmware: absent until found again.
    void MarkAbsent();

    bool IsPresent() const { return loggerPresent; }
    bool IsFolderMode() const { return folderMode; }
    QString GetDriveRoot() const { return driveRoot; }
    QString GetDataFolder() const { return dataFolder; }
    QString GetFolderPath() const { return folderPath; }
    void MarkStatusChanged() { statusChanged = true; }
    // True once after every change that needs a refresh of the display.
    bool TakeStatusChanged();

    static QStringList RecordingFiles(const QString& folder);

private:
    void OnRescanDelayElapsed();
    QStringList ListDrives() const;
    void ScanDrives();
    void DetectFolder();

    TLoggerMailbox& mailbox_;
    zefo::logger::VolumeSource volumes_;
    bool loggerPresent = false;
    bool statusChanged = true;
    bool rescanRequested = false;
    bool folderMode = false;
    QString folderPath;
    QString driveRoot;
    QString dataFolder;
    QStringList scanDrives;
    QStringList lastDrives;
    TTimeCounter rescanDelay;
};
