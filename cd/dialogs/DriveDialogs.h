#pragma once
// What the capabilities list and the SCSI reset dialog show and do, apart from their windows.

#include <QString>

#include "cd/parse/DriveAnswers.h"

namespace quorvel {

// One "label: value" line per capability, each ending in CR LF.
QString Return_MMC_AS_Text(const MMCCapabilities& caps);

// Resets the device at the address typed in the three boxes (text that is no number reads as 0) and gives the
// message to show: "SCSI reseted" when the device accepted it, else that the reset failed.
QString ResetFromTexts(const QString& adapter, const QString& target, const QString& lun);

}  // namespace quorvel
