#pragma once
// "A file" as the tag editor works on it: the content is identified from its first and last bytes, whatever
// the extension says, and the format object that accepts it becomes the current object.

#include <QString>

#include <memory>

#include "audio/files/AudioFormatObject.h"
#include "audio/tag/Tag.h"
#include "foundation/Paths.h"

namespace quorvel {

class cFile {
public:
    std::int64_t FileSize() const { return fileSize_; }
    const QString& FullFileName() const { return fullFileName_; }
    void SetFullFileName(const QString& name);
    AudioFormatObject* CurrentObject() const { return current_.get(); }
    const QString& RightExtension() const { return rightExtension_; }
    QString FullPath() const;
    QString UNC() const { return {}; }
    QString Drive() const { return Parts().Drive; }
    QString Path() const { return Parts().Path; }
    QString Name() const { return Parts().Name; }
    QString Extension() const { return Parts().Extension; }
    // To the desktop's trash, or a plain delete; on success the object forgets the file.
    bool Delete(bool sendToRecycleBin);
    // Opens the file read-only, offers its bytes to each format and returns the nature found (0: none).
    FileNature Identify();

private:
    const PathParts& Parts() const;

    QString fullFileName_;
    std::int64_t fileSize_ = 0;
    std::unique_ptr<AudioFormatObject> current_;
    QString rightExtension_;
    mutable bool haveParts_ = false;
    mutable PathParts parts_;
};

}  // namespace quorvel
