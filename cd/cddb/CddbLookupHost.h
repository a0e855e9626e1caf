#pragma once
// What a CDDB lookup tells and asks the one who shows it. The window implements it; a hidden lookup has none,
// and tests script it. Every call comes on the user-interface thread.

#include <QString>

#include <vector>

namespace quorvel {

struct CddbMatch {
    QString Category;
    QString DiscId;
    QString Title;
};

class CddbLookupHost {
public:
    virtual ~CddbLookupHost() = default;
    // The server and port contacted, and the disc id asked for.
    virtual void ShowContact(const QString& contact, const QString& discId) = 0;
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowStep(int step) = 0;
    // A line of the dialogue: sent by us, or received.
    virtual void LogDialogue(bool sent, const QString& line) = 0;
    // An error or a notice (no match) for the user, in the server's own words where it gave some.
    virtual void ShowMessage(bool isError, const QString& text) = 0;
    // The server offered several discs; the host answers with CddbLookup::SelectMatch or Cancel.
    virtual void ChooseMatch(const std::vector<CddbMatch>& matches) = 0;
};

}  // namespace quorvel
