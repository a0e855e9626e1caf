#pragma once
// The transport the gateway bound, for the library's own users of it (the CDDA reader builds its own request
// blocks and submits them here).

#include "KorvaneACM.h"

namespace korvane {

// The bound send routine, binding one first when none is bound yet; null when no transport can be had.
SendASPI32CommandProc BoundTransport();

// Tests: bind this send routine in place of whatever the gateway would find (null restores normal binding).
void SetTransportForTesting(SendASPI32CommandProc send);

}  // namespace korvane
