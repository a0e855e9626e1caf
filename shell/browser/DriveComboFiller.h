#pragma once
// Fills a list control with the machine's places to browse: the home folder, the root and every mounted
// volume, each keyed by its path and drawn with the image of its kind. Network file systems that are mounted
// are the network drives. Keeps no state between calls.

#include <QString>
#include <vector>

class QWidget;

namespace quorvel {

// One place of the drive box. `key` is the path the folder list goes to; `imageKey` names the image.
struct DriveEntry {
    QString key;
    QString text;
    QString imageKey;
    bool operator==(const DriveEntry&) const = default;
};

class KorvaneNewDriveCombo {
public:
    // Home, root, then the mounted local volumes sorted by path; pseudo file systems are left out.
    static std::vector<DriveEntry> GetLocalDrives();
    // The mounted network file systems, sorted by path.
    static std::vector<DriveEntry> GetNetworkDrives(bool addComments);

    // Adds the entries to a combo box (key as item data, image by key), a list widget or a plain list;
    // any other control gets nothing.
    static void DriveComboAddLocalDrives(QWidget* target);
    static void DriveComboAddNetworkDrives(QWidget* target, bool addComments);
};

// The image key of a mounted volume by its device and file system type.
QString DriveImageKey(const QString& device, const QString& fileSystemType, bool removable);
// Whether a file system type is a network one.
bool IsNetworkFileSystem(const QString& fileSystemType);

}  // namespace quorvel
