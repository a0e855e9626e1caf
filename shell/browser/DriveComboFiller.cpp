/*
 * Turns the system's mount table into sorted entries for a drive list and puts them into a combo
 * box or list widget. MountedVolumes() does the filtering for both kinds, and its flag decides
 * whether network or local file systems pass, so a mounted volume cannot land in both lists.
 * GetLocalDrives() puts home and root in front, which is why the filter drops those two paths. The
 * mount table is read anew on each call.
 */
#include "shell/browser/DriveComboFiller.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStorageInfo>
#include <algorithm>

#include "shell/icons/ImageList.h"

namespace quorvel {

namespace {

// Kernel and desktop file systems that hold no user files; the drive box would only be cluttered by them.
bool IsPseudoFileSystem(const QString& type) {
    // Names must match exactly, so "fuse.portal" is hidden while other FUSE types pass this test.
    static const QStringList pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),   QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),      QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),  QStringLiteral("debugfs"), QStringLiteral("tracefs"),
        QStringLiteral("configfs"),    QStringLiteral("fusectl"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),   QStringLiteral("pstore"),  QStringLiteral("bpf"),
        QStringLiteral("binfmt_misc"), QStringLiteral("autofs"),  QStringLiteral("squashfs"),
        QStringLiteral("overlay"),     QStringLiteral("nsfs"),    QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"),  QStringLiteral("ramfs"),   QStringLiteral("fuse.portal"),
    };
    return pseudo.contains(type);
}

// Mount points below these hold the system's own plumbing, not volumes a user browses.
bool IsSystemMountPoint(const QString& path) {
    // The added slash makes the prefix end at a folder boundary: "/dev/shm" is caught by "/dev",
    // but "/devices" is not.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run/user", "/run/lock", "/run/credentials", "/boot/efi"})
        if (path == QLatin1String(prefix) || path.startsWith(QLatin1String(prefix) + u'/')) return true;
    // "/run" and "/tmp" are compared whole, so a stick mounted at "/run/media/user/STICK" still
    // shows up.
    return path == u"/run" || path == u"/tmp" || path.startsWith(u"/snap/");
}

// A volume the user would choose sits on a block device and is a file system's own root; a bind mount shows
// part of another volume again (containers and sandboxes add many).
constexpr qint64 kMaxMountInfoBytes = 4 * 1024 * 1024;
// Zero-based positions in a line split at spaces. In "25 1 8:2 / /home rw", field 3 is "/", the
// part of the file system that is mounted, and field 4 is "/home", where it appears.
constexpr int kMountInfoRootField = 3;
constexpr int kMountInfoPointField = 4;

// If the file cannot be opened the list is empty, and no volume is then dropped as a bind mount.
QStringList BindMountPoints() {
    QStringList points;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly)) return points;
    const QByteArray text = info.read(kMaxMountInfoBytes);
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The size test protects both indexed fields and also skips the empty piece after the last
        // newline. A root of "/" means the whole file system is mounted, so it is no bind mount.
        if (fields.size() <= kMountInfoPointField || fields[kMountInfoRootField] == "/") continue;
        // Spaces and other odd bytes in the path are written as octal escapes.
        QByteArray point = fields[kMountInfoPointField];
        // The backslash is decoded last. A folder really named "a\040b" is written "a\134040b";
        // decoding "\134" first would produce a "\040" that then turned into a space.
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        points << QString::fromLocal8Bit(point);
    }
    return points;
}

bool IsRemovableDevice(const QString& device) {
    // /dev/sdX of a USB stick says so in sysfs; partitions sit one folder below their disk.
    const QString name = QFileInfo(device).fileName();
    // Shortens the name until a disk answers: "sdb1" has no flag of its own, "sdb" does.
    // "nvme0n1p2" takes two steps to reach "nvme0n1". The first flag that opens decides, and a
    // name that never matches counts as fixed.
    for (QString disk = name; !disk.isEmpty(); disk.chop(1)) {
        QFile flag(QStringLiteral("/sys/block/%1/removable").arg(disk));
        if (flag.open(QIODevice::ReadOnly)) return flag.readAll().trimmed() == "1";
    }
    return false;
}

// Appends without clearing, so the caller empties the control first if it wants a fresh list. Both
// kinds keep the path under Qt::UserRole. A null target fails both casts and nothing happens.
void AddEntries(QWidget* target, const std::vector<DriveEntry>& entries) {
    const ImageList& images = StandardImageList();
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        for (const DriveEntry& e : entries) combo->addItem(images.Icon(images.IndexOf(e.imageKey)), e.text, e.key);
    } else if (auto* list = qobject_cast<QListWidget*>(target)) {
        for (const DriveEntry& e : entries) {
            // Passing the list as parent also inserts the item, so no separate add is needed.
            auto* item = new QListWidgetItem(images.Icon(images.IndexOf(e.imageKey)), e.text, list);
            item->setData(Qt::UserRole, e.key);
        }
    }
}

std::vector<DriveEntry> MountedVolumes(bool network) {
    std::vector<DriveEntry> result;
    const QString home = QDir::homePath();
    const QStringList binds = BindMountPoints();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        const QString type = QString::fromLatin1(volume.fileSystemType());
        if (path == u"/" || path == home || !volume.isValid() || IsPseudoFileSystem(type)) continue;
        if (IsNetworkFileSystem(type) != network || IsSystemMountPoint(path) || binds.contains(path)) continue;
        const QString device = QString::fromLocal8Bit(volume.device());
        // Local volumes must come from a device node, which drops memory-backed mounts such as
        // tmpfs. Network sources look like "server:/export" and are exempt.
        if (!network && !device.startsWith(u"/dev/")) continue;
        QString text = path;
        // Qt returns the root path as display name when a volume has no label; the comparison
        // avoids showing the path twice.
        if (const QString name = volume.displayName(); !name.isEmpty() && name != path)
            text = QStringLiteral("%1 (%2)").arg(name, path);
        result.push_back({path, text, DriveImageKey(device, type, !network && IsRemovableDevice(device))});
    }
    // Compares by character code, so "/mnt/Z" comes before "/mnt/a".
    std::sort(result.begin(), result.end(), [](const DriveEntry& a, const DriveEntry& b) { return a.key < b.key; });
    return result;
}

}  // namespace

bool IsNetworkFileSystem(const QString& type) {
    static const QStringList network = {
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),
        QStringLiteral("cifs"),  QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
        QStringLiteral("9p"),    QStringLiteral("afs"),
        QStringLiteral("ncpfs"), QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("davfs"), QStringLiteral("ceph"),
    };
    return network.contains(type);
}

// The order of the tests matters: a disc in "/dev/sr0" keeps the CD image even when its drive is
// flagged removable, and a network type wins over everything.
QString DriveImageKey(const QString& device, const QString& type, bool removable) {
    if (IsNetworkFileSystem(type)) return QStringLiteral("NETDRIVE");
    if (type == u"iso9660" || type == u"udf" || device.startsWith(u"/dev/sr")) return QStringLiteral("CDROMDRIVE");
    if (device.startsWith(u"/dev/fd")) return QStringLiteral("DISKETTEDRIVE");
    if (removable) return QStringLiteral("REMOVABLEDRIVE");
    return QStringLiteral("HARDDISKDRIVE");
}

std::vector<DriveEntry> KorvaneNewDriveCombo::GetLocalDrives() {
    std::vector<DriveEntry> result;
    const QString home = QDir::homePath();
    result.push_back({home, home, QStringLiteral("HARDDISKDRIVE")});
    // When home is the root itself, it is listed once.
    if (home != u"/") result.push_back({QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("HARDDISKDRIVE")});
    for (DriveEntry& e : MountedVolumes(false)) result.push_back(std::move(e));
    return result;
}

std::vector<DriveEntry> KorvaneNewDriveCombo::GetNetworkDrives(bool addComments) {
    std::vector<DriveEntry> result = MountedVolumes(true);
    // Goes through the mounts again and replaces the text, label included: "/mnt/music
    // (server:/export)". A share unmounted since the first pass keeps its earlier text.
    if (addComments) {
        // The comment of a share is where it comes from.
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            for (DriveEntry& e : result)
                if (e.key == volume.rootPath())
                    e.text = e.key + QStringLiteral("  (") + QString::fromLocal8Bit(volume.device()) + u')';
    }
    return result;
}

void KorvaneNewDriveCombo::DriveComboAddLocalDrives(QWidget* target) { AddEntries(target, GetLocalDrives()); }

void KorvaneNewDriveCombo::DriveComboAddNetworkDrives(QWidget* target, bool addComments) {
    AddEntries(target, GetNetworkDrives(addComments));
}

}  // namespace quorvel
