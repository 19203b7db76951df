/*
 * Lists the system's mounted volumes for logger detection, keeping only valid, ready ones with
 * their root path, name and device. It orders them by root path, so detection sees them in a fixed
 * order.
 */
#include "LoggerVolumes.h"

#include <QStorageInfo>

#include <algorithm>

namespace zefo::logger {

std::vector<LoggerVolume> MountedVolumes()
{
    std::vector<LoggerVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        if (storage.isValid() && storage.isReady())
            volumes.push_back({storage.rootPath(), storage.name(), QString::fromLocal8Bit(storage.device())});
    SortByRoot(volumes);
    return volumes;
}

void SortByRoot(std::vector<LoggerVolume>& volumes)
{
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const LoggerVolume& a, const LoggerVolume& b) { return a.rootPath < b.rootPath; });
}

} // namespace zefo::logger
