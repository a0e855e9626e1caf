/*
 * Finds CD drives by scanning a device folder for srN names and resolving each one's sysfs link to
 * a SCSI address. An entry is kept only when both its name and its address parse. The survivors
 * are then sorted by number, since a directory scan has no set order.
 */
#include "os/CdDrives.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// "sr12" -> 12; -1 for names that are not a CD drive's.
int DriveNumber(const std::string& name) {
    // At least one digit must follow the prefix, and the digits must reach the end: "sr" and
    // "sr0p1" both give -1.
    if (name.size() < 3 || name.compare(0, 2, "sr") != 0) return -1;
    int number = 0;
    const char* first = name.data() + 2;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, number);
    return (ec == std::errc() && end == last) ? number : -1;
}

// Takes one number off the front of the text. From "6:0:0:0" it reads 6 and leaves "0:0:0"; the
// last field must leave nothing.
bool ParseField(std::string_view& text, int& value, bool last) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || value < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (last) return text.empty();
    if (text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool ParseScsiAddress(std::string_view text, CdDrive& drive) {
    int h = 0, c = 0, t = 0, l = 0;
    if (!ParseField(text, h, false) || !ParseField(text, c, false) || !ParseField(text, t, false) ||
        !ParseField(text, l, true))
        return false;
    // Assigned only after all four fields parse, so a failure leaves the drive unchanged.
    drive.host = h;
    drive.channel = c;
    drive.target = t;
    drive.lun = l;
    return true;
}

std::vector<CdDrive> ListCdDrives(const std::string& devFolder, const std::string& sysBlockFolder) {
    std::vector<std::pair<int, CdDrive>> found;
    std::error_code ec;
    // The error_code forms do not throw on file system errors: an unreadable folder gives an empty
    // list, and a failure midway keeps the drives found so far.
    for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const int number = DriveNumber(name);
        if (number < 0) continue;
        CdDrive drive;
        drive.name = name;
        drive.path = it->path().string();
        // /sys/block/srN/device links to the SCSI device, whose folder is named after its address.
        std::error_code linkError;
        const fs::path device = fs::canonical(fs::path(sysBlockFolder) / name / "device", linkError);
        if (linkError || !ParseScsiAddress(device.filename().string(), drive)) continue;
        found.emplace_back(number, std::move(drive));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CdDrive> drives;
    drives.reserve(found.size());
    for (auto& entry : found) drives.push_back(std::move(entry.second));
    return drives;
}

std::vector<CdDrive> ListCdDrives() { return ListCdDrives("/dev", "/sys/block"); }

}  // namespace quorvel
