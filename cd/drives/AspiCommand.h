#pragma once
// One SCSI command through the native gateway, waited for without spinning: the gateway's posting routine
// (or event) wakes the wait, which runs window events in between. Device access only: what the bytes mean is
// for the parsers.

#include <QString>
#include <cstdint>
#include <span>

#include "cd/scsi/Cdb.h"
#include "os/Event.h"

namespace quorvel {

// The ASPI time-out: how long a command may take before it is given up.
inline constexpr int kAspiTimeoutMs = 15000;

struct ScsiAddress {
    std::uint8_t Adapter = 0;
    std::uint8_t Target = 0;
    std::uint8_t Lun = 0;
    bool operator==(const ScsiAddress&) const = default;
};

enum class DataDirection { None, In, Out };

struct CommandStatus {
    std::uint8_t Status = 0;  // SRB_Status
    std::uint8_t HaStat = 0;
    std::uint8_t TargStat = 0;
    bool TimedOut = false;
    bool Ok() const;
};

// The drive layer's way: completion posted to a routine that clears the pending flag (ASPICommandPending).
CommandStatus RunPostedCommand(ScsiAddress address, const Cdb& cdb, DataDirection direction,
                               std::span<std::uint8_t> buffer);
// The drive object's way: completion signalled on the caller's manual-reset event.
CommandStatus RunEventCommand(ScsiAddress address, const Cdb& cdb, DataDirection direction,
                              std::span<std::uint8_t> buffer, EventHandle event);

struct HostAdapterInfo {
    bool Ok = false;
    std::uint8_t Count = 0;
    std::uint8_t ScsiId = 0;
    QString ManagerId;   // trimmed
    QString Identifier;  // up to its first NUL, trimmed
};

// Host adapter inquiry; the manager answers it at once.
HostAdapterInfo InquireHostAdapter(std::uint8_t adapter);
// A bus device reset of one device, waited for like a posted command. The final SRB_Status.
std::uint8_t ResetScsiDevice(ScsiAddress address);

// True while a posted command has not completed.
bool CommandPending();

}  // namespace quorvel
