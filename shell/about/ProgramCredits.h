#pragma once
// What the splash and the about box say about the program itself: its maker, its notices and its version as
// the windows show it.

#include <QString>

namespace quorvel {

QString CompanyName();
QString CopyrightNotice();
// The credit line of the program's artwork.
QString ArtworkCredit();
// The notice about the disc database service the program asks for titles.
QString CddbNotice();
// "Version " in the current language, then major, minor as two digits and revision ("Version 1.60.0").
QString VersionLabelText();

}  // namespace quorvel
