#pragma once

#include <QDBusUnixFileDescriptor>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zefo {

// Keeps a second copy of the program from running: a lock file of the given
// name in the user's runtime folder, held until this object goes. A lock
// left behind by a copy that died is taken over.
class SingleInstanceLock {
public:
    // False when another running copy holds the lock (or the folder cannot
    // take the lock file).
    bool TryLock(const QString& name);

    static QString LockFolder();

private:
    std::unique_ptr<QLockFile> lock_;
};

// Reports the login manager's announcement that the system goes to sleep
// (true) or has woken up (false). Without a system bus or a login manager
// it reports nothing.
class SleepWatcher : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(bool sleeping)>;

    explicit SleepWatcher(Handler handler);
    bool IsWatching() const { return watching_; }

private Q_SLOTS:
    void OnPrepareForSleep(bool sleeping);

private:
    Handler handler_;
    bool watching_ = false;
};

// Keeps the system from going idle (and to sleep on idle) while it is held:
// the login manager's idle inhibitor lock. Without a system bus, or when the
// login manager refuses, the program runs on without it.
class IdleInhibitor {
public:
    explicit IdleInhibitor(QString who) : who_(std::move(who)) {}

    // Takes the lock unless it is already held; asks the login manager at
    // most until it has once refused.
    void Hold();
    bool IsHeld() const { return lock_.isValid(); }

private:
    QString who_;
    QDBusUnixFileDescriptor lock_;
    bool refused_ = false;
};

} // namespace zefo
