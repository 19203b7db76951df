#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace zefo::logger {

// A mounted volume as the detection sees it.
struct LoggerVolume {
    QString rootPath;
    QString label;
    // The block device behind it, which carries the extended replies.
    QString device;
};

using VolumeSource = std::function<std::vector<LoggerVolume>()>;

// The system's mounted, ready volumes, sorted by root path.
std::vector<LoggerVolume> MountedVolumes();
void SortByRoot(std::vector<LoggerVolume>& volumes);

} // namespace zefo::logger
