/*
 * Turns a reader result code into the message for the user, taking the wording from the program's
 * numbered texts.
 */
#include "cd/rip/RipErrorText.h"

#include "cd/drives/DriveLayer.h"
#include "cd/rip/RipState.h"
#include "foundation/Texts.h"

namespace quorvel {

QString RipErrorText(int code) {
    const QString crlf = QStringLiteral("\r\n");
    // Fills the placeholder in the texts for -6 and -7; the other cases do not use it.
    const QString profile = ASPIGetCDROMProperties().UseItLike;
    switch (code) {
        case -2:
            return GetText(1097);
        case -3:
            return GetText(1170);
        case -4:
            return GetText(1539);
        case -5:
            return GetText(1098);
        case -6:
            return FormatText(1099, profile);
        case -7:
            return GetText(1196) + crlf + GetText(1184) + crlf + GetText(1185) + crlf + FormatText(1186, profile);
        case -8:
            return GetText(1538);
        case -9:
            return GetText(1197);
        case -11:
            return GetText(1302);
        // A code without its own case keeps its number visible: -10 gives the general text
        // followed by "::-10".
        default:
            return GetText(1090) + QStringLiteral("::") + QString::number(code);
    }
}

}  // namespace quorvel
