#pragma once
// The drive's part of a CDDA read request: its address, its read settings and its read profile.

struct CDDAReadRequest;

namespace quorvel {

// False when no drive exists; otherwise true (an unknown profile name reads as "ATAPI").
bool ASPIFillCDDAInfoStructure(CDDAReadRequest& request);

}  // namespace quorvel
