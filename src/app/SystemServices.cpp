/*
 * Wraps three system services. A lock file keeps only one copy of the program running, and two
 * clients talk to the login manager over the system D-Bus: one forwards its PrepareForSleep signal
 * and the other takes an idle inhibitor lock. The bus clients do nothing when there is no system
 * bus.
 */
#include "SystemServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace zefo {

namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");

// A login manager that does not answer must not hold the GUI up for long.
constexpr int kBusCallTimeoutMs = 1000;

} // namespace

QString SingleInstanceLock::LockFolder()
{
    // Falls back to the temporary folder when the runtime location is unknown.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

bool SingleInstanceLock::TryLock(const QString& name)
{
    auto lock = std::make_unique<QLockFile>(QDir(LockFolder()).filePath(name));
    // Only a lock whose process is gone counts as stale, however old it is.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once if another process holds the lock.
    if (!lock->tryLock(0))
        return false;
    // Kept only on success; the lock is released when lock_ is destroyed.
    lock_ = std::move(lock);
    return true;
}

SleepWatcher::SleepWatcher(Handler handler) : handler_(std::move(handler))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // watching_ records whether the connection to the signal was made.
    watching_ = bus.connect(kLoginService, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), this,
                            SLOT(OnPrepareForSleep(bool)));
}

void SleepWatcher::OnPrepareForSleep(bool sleeping)
{
    if (handler_)
        handler_(sleeping);
}

void IdleInhibitor::Hold()
{
    // After one refusal it never asks again, so repeated calls cost nothing.
    if (IsHeld() || refused_)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                       QStringLiteral("Inhibit"));
    // Inhibit's arguments are what is inhibited, who asks, why, and the mode; "block" keeps idle
    // off until the returned descriptor is closed.
    call << QStringLiteral("idle") << who_ << QStringLiteral("A controller may be connected") << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, kBusCallTimeoutMs);
    // The returned file descriptor is the lock itself: idle stays held off as long as lock_ keeps
    // it open.
    if (reply.isValid())
        lock_ = reply.value();
    else
        refused_ = true;
}

} // namespace zefo
