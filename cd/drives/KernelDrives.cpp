/*
 * Probes the listed CD drives one after another and splits them into usable ones and text lines
 * saying why the others are not. A drive passes three tests in turn: an address that fits, a
 * device that opens and an INQUIRY that succeeds. Adapter numbers are given out only afterwards,
 * since they depend on the whole set of drives that passed. The bus check stands apart and uses
 * the kernel's own numbers.
 */
#include "cd/drives/KernelDrives.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvel {

namespace {

constexpr std::uint8_t kInquiry = 0x12;
constexpr std::uint8_t kInquiryLength = 100;
constexpr std::uint32_t kInquiryTimeoutMs = 20000;

QString Which(const CdDrive& drive) {
    return QString::fromStdString(drive.name) + QStringLiteral(" (") + QString::fromStdString(drive.path) +
           QStringLiteral(")");
}

}  // namespace

KernelDriveScan ScanKernelDrives(const CdDriveLister& lister, const SgIoSystem& system) {
    KernelDriveScan scan;
    if (!lister) return scan;
    std::vector<CdDrive> kept;
    for (CdDrive& drive : lister()) {
        // Target and unit are cut to one byte each below, so target 300 would turn into 44 and
        // name another address. Host and channel need no such test, as an adapter number replaces
        // them.
        if (drive.target > 0xFF || drive.lun > 0xFF) {
            scan.Problems << QStringLiteral("CD drive %1 cannot be used: its SCSI address %2:%3:%4:%5 has no ASPI form")
                                 .arg(Which(drive))
                                 .arg(drive.host)
                                 .arg(drive.channel)
                                 .arg(drive.target)
                                 .arg(drive.lun);
            continue;
        }
        int error = 0;
        auto device = SgIoDevice::Open(drive.path, system, &error);
        if (!device) {
            scan.Problems << QStringLiteral("CD drive %1 cannot be opened: %2 (errno %3)")
                                 .arg(Which(drive), QString::fromLocal8Bit(std::strerror(error)))
                                 .arg(error);
            continue;
        }
        std::uint8_t answer[kInquiryLength] = {};
        ScsiCommand command;
        command.cdb[0] = kInquiry;
        command.cdb[4] = kInquiryLength;
        command.cdbLength = 6;
        command.direction = ScsiDirection::In;
        command.data = answer;
        command.dataLength = sizeof answer;
        command.timeoutMs = kInquiryTimeoutMs;
        // Only success counts here; the answer bytes are not looked at.
        const ScsiResult result = device->Execute(command);
        if (!result.Ok()) {
            scan.Problems << QStringLiteral("CD drive %1 does not answer INQUIRY (errno %2, status %3h, host %4h)")
                                 .arg(Which(drive))
                                 .arg(result.error)
                                 .arg(result.status, 2, 16, QLatin1Char('0'))
                                 .arg(result.hostStatus, 2, 16, QLatin1Char('0'));
            continue;
        }
        kept.push_back(std::move(drive));
    }
    // Buses 2:0, 5:0 and 5:1 become adapters 0, 1 and 2, and two drives on 5:0 share adapter 1.
    // Drives dropped above do not count: with no usable drive on 2:0, bus 5:0 becomes adapter 0.
    std::vector<std::pair<int, int>> buses;
    for (const CdDrive& d : kept) buses.emplace_back(d.host, d.channel);
    std::sort(buses.begin(), buses.end());
    buses.erase(std::unique(buses.begin(), buses.end()), buses.end());
    for (CdDrive& d : kept) {
        const auto at = std::lower_bound(buses.begin(), buses.end(), std::pair(d.host, d.channel));
        KernelDrive k;
        k.Address = {static_cast<std::uint8_t>(at - buses.begin()), static_cast<std::uint8_t>(d.target),
                     static_cast<std::uint8_t>(d.lun)};
        // The move comes last, after the address has been read from the record.
        k.Drive = std::move(d);
        scan.Reachable.push_back(std::move(k));
    }
    return scan;
}

bool OnParallelScsiBus(const CdDrive& drive, const std::string& spiTargetsFolder) {
    // The entry is named by kernel numbers, such as target2:0:5, not by the ASPI adapter. Any
    // failure of stat, a missing folder included, gives false.
    const std::string target = spiTargetsFolder + "/target" + std::to_string(drive.host) + ":" +
                               std::to_string(drive.channel) + ":" + std::to_string(drive.target);
    struct stat info {};
    return ::stat(target.c_str(), &info) == 0;
}

}  // namespace quorvel
