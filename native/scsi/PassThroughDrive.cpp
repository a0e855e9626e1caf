/*
 * Opens, probes and numbers the CD drives of the pass-through. ScanDrive fills the inquiry cache
 * that later answers standard INQUIRY commands, while OpenDrive supplies the device that other
 * commands keep using. NumberAdapters runs once the list is complete and turns kernel buses into
 * adapter numbers.
 */
#include "scsi/PassThroughDrive.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvane {

namespace {

constexpr std::uint8_t kInquiry = 0x12;
constexpr std::uint8_t kScanInquiryLength = 100;

}  // namespace

bool OpenDrive(PassThroughDrive& entry, const quorvel::SgIoSystem& system) {
    if (!entry.device) entry.device = quorvel::SgIoDevice::Open(entry.drive.path, system);
    return entry.device != nullptr;
}

bool ScanDrive(PassThroughDrive& entry, const quorvel::SgIoSystem& system) {
    // A device still held is dropped first, so a rescan after a disc change opens the path afresh.
    entry.device.reset();
    if (!OpenDrive(entry, system)) return false;
    std::uint8_t answer[kScanInquiryLength] = {};
    quorvel::ScsiCommand command;
    command.cdb[0] = kInquiry;
    command.cdb[4] = kScanInquiryLength;
    command.cdbLength = 6;
    command.direction = quorvel::ScsiDirection::In;
    command.data = answer;
    command.dataLength = sizeof answer;
    command.timeoutMs = kPassThroughTimeoutMs;
    const quorvel::ScsiResult result = entry.device->Execute(command);
    entry.device.reset();
    if (!result.Ok()) return false;
    // Only the first 36 of the 100 bytes asked for are kept.
    std::memcpy(entry.inquiry, answer, sizeof entry.inquiry);
    return true;
}

std::uint8_t NumberAdapters(std::vector<PassThroughDrive>& drives) {
    std::vector<std::pair<int, int>> buses;
    for (const auto& entry : drives) buses.emplace_back(entry.drive.host, entry.drive.channel);
    std::sort(buses.begin(), buses.end());
    buses.erase(std::unique(buses.begin(), buses.end()), buses.end());
    for (auto& entry : drives) {
        // The position among the sorted distinct buses is the adapter number: hosts 2, 5 and 5 on
        // channel 0 become 0, 1 and 1.
        const auto at = std::lower_bound(buses.begin(), buses.end(), std::pair(entry.drive.host, entry.drive.channel));
        entry.adapter = static_cast<std::uint8_t>(at - buses.begin());
    }
    return static_cast<std::uint8_t>(std::min<std::size_t>(buses.size(), 0xFF));
}

}  // namespace korvane
