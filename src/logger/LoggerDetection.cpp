/*
 * Tracks whether the data logger is reachable, either through the mounted volumes or through a
 * folder the user picked, and keeps the mailbox pointed at what it found. DetectLogger is the
 * polled step: it polls the rescan timer, whose expiry hands the last seen volume list to
 * ScanDrives, and it flags a status change whenever presence flips. SelectAuto and SelectFolder
 * switch the mode and detect at once. Every flip of presence also turns the mailbox's extended
 * protocol off.
 */
#include "LoggerDetection.h"

#include "LoggerMailbox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using zefo::logger::LoggerVolume;

namespace {

const QString kSettingsFolder = QStringLiteral("Rejestrator/Ustawienia");
const QString kDataFolder = QStringLiteral("Rejestrator/Dane rejestracji");

} // namespace

TLoggerDetection::TLoggerDetection(TLoggerMailbox& mailbox, zefo::logger::VolumeSource volumes)
    : mailbox_(mailbox), volumes_(std::move(volumes))
{
    rescanDelay.SetInterval(kRescanDelaySeconds);
    // The handler only marks a scan as due and fixes its list; the scan itself waits for the next
    // DetectLogger.
    rescanDelay.OnExpired.Add(this, &TLoggerDetection::OnRescanDelayElapsed);
    rescanDelay.Start();
}

QStringList TLoggerDetection::RecordingFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QStringList files;
    // Only *.osc files directly in the folder, hidden and system ones included, sorted by name and
    // returned as full paths.
    for (const QString& name : dir.entryList({QStringLiteral("*.osc")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files << dir.filePath(name);
    return files;
}

bool TLoggerDetection::DetectLogger()
{
    rescanDelay.Poll();
    const bool old = loggerPresent;
    if (folderMode) {
        DetectFolder();
    } else {
        const QStringList current = ListDrives();
        // A present logger keeps the scan list equal to the current volumes, so ScanDrives looks
        // at it again on every call; while absent, any change in the list restarts the delay, so a
        // new volume is scanned only after the list stops changing.
        if (loggerPresent) {
            lastDrives = current;
            scanDrives = current;
        } else if (current != lastDrives) {
            rescanDelay.Restart();
            lastDrives = current;
        }
        if (loggerPresent || rescanRequested)
            ScanDrives();
    }
    // Until CheckExtendedProtocol is called again, the mailbox then reads replies from SYS.OUT.
    if (loggerPresent != old) {
        statusChanged = true;
        mailbox_.SwitchExtendedProtocolOff();
    }
    return old;
}

void TLoggerDetection::DetectFolder()
{
    // A folder is no logger: it gets no commands.
    mailbox_.ClearDevice();
    driveRoot.clear();
    dataFolder = folderPath;
    // Present when the folder holds at least one recording or an INFO.LOG file.
    loggerPresent = !RecordingFiles(folderPath).isEmpty() || QFileInfo(QDir(folderPath).filePath(QStringLiteral("INFO.LOG"))).isFile();
}

QStringList TLoggerDetection::ListDrives() const
{
    QStringList roots;
    for (const LoggerVolume& volume : volumes_())
        roots << volume.rootPath;
    return roots;
}

void TLoggerDetection::ScanDrives()
{
    // The request is used up even when nothing is found; another scan of an absent logger needs a
    // new timer expiry or SelectAuto.
    rescanRequested = false;
    loggerPresent = false;
    driveRoot.clear();
    dataFolder.clear();
    const std::vector<LoggerVolume> volumes = volumes_();
    // The first root in list order whose volume still exists, carries the label and holds both
    // mailbox files wins; a root that vanished since the list was taken is skipped.
    for (const QString& root : scanDrives) {
        const auto volume = std::find_if(volumes.begin(), volumes.end(), [&](const LoggerVolume& v) { return v.rootPath == root; });
        if (volume == volumes.end() || volume->label != QLatin1String(kLabel))
            continue;
        const QDir dir(root);
        if (!mailbox_.SetDeviceFileNames(dir.filePath(kSettingsFolder)))
            continue;
        mailbox_.SetDevicePath(volume->device);
        loggerPresent = true;
        driveRoot = root;
        dataFolder = dir.filePath(kDataFolder);
        return;
    }
    // No match: the mailbox forgets the device, so SendCommand refuses every command until a
    // logger is found.
    mailbox_.ClearDevice();
}

void TLoggerDetection::OnRescanDelayElapsed()
{
    rescanRequested = true;
    scanDrives = lastDrives;
}

void TLoggerDetection::SelectAuto()
{
    folderPath.clear();
    folderMode = false;
    loggerPresent = false;
    rescanRequested = true;
    statusChanged = true;
    mailbox_.SwitchExtendedProtocolOff();
    // The user asked for a search now: every mounted volume is looked into.
    lastDrives = ListDrives();
    scanDrives = lastDrives;
    // Presence was cleared above, so this call scans at once and reports a change only when a
    // logger turns up.
    DetectLogger();
}

void TLoggerDetection::SelectFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        SelectAuto();
        return;
    }
    folderPath = folder;
    // Cleared so that DetectLogger flags a change only when the folder turns out to hold data.
    loggerPresent = false;
    folderMode = true;
    DetectLogger();
}

void TLoggerDetection::MarkAbsent()
{
    loggerPresent = false;
    statusChanged = true;
}

bool TLoggerDetection::TakeStatusChanged()
{
    // Read and reset together, so each change is reported to one caller once.
    const bool changed = statusChanged;
    statusChanged = false;
    return changed;
}
