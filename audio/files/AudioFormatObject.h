#pragma once
// What the three format objects (MPEG, WAV, Ogg Vorbis) have in common: a file name, the extension that fits
// the content, the size, and the tag read from the file.

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

#include "audio/tag/Tag.h"

namespace quorvel {

// The bytes an identification offers each format: the first and the last this many of the file.
inline constexpr int kIdentifyBytes = 32000;

class AudioFormatObject {
public:
    virtual ~AudioFormatObject() = default;
    virtual const char* ClassName() const = 0;

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    const QString& RightExtension() const { return rightExtension_; }
    std::int64_t FileSize() const { return fileSize_; }
    TAG* Tag() const { return tag_.get(); }
    void SetTag(std::unique_ptr<TAG> tag) { tag_ = std::move(tag); }
    bool HaveTAGs() const { return tag_ && !tag_->IsEmpty(); }

protected:
    QString fileName_;
    QString rightExtension_;
    std::int64_t fileSize_ = 0;
    std::unique_ptr<TAG> tag_;
};

}  // namespace quorvel
