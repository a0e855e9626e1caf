/*
 * Reads a cue sheet line by line into a CueSheet and stops at the first error, which is reported
 * with its line number. Run cuts the text into lines, and Line splits each into words and acts on
 * the keyword, adding to the last track or, before any TRACK, to the disc. Index numbers are
 * checked within a track, index times across the whole sheet. FinishTrack closes a track at the
 * next TRACK and again at the end of the text.
 */
#include "CueSheet.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "Msf.h"

namespace quorvel {
namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
// 7Fh can be.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits a line into words; a double-quoted word may hold blanks. An unterminated quote is an error.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote counts only at the start of a word; inside an unquoted word it is an ordinary
        // character. A pair of quotes with nothing between them gives an empty word.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            word = line.substr(start, i - start);
        }
        words.push_back(std::move(word));
    }
    return true;
}

// "mm:ss:ff" with seconds below 60 and frames below 75; minutes may exceed 99 on long images.
std::optional<std::int32_t> ParseTime(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (char c : text) {
        if (c == ':') {
            // The part count is checked before the next digit is stored, so parts is never indexed
            // past 2.
            if (digits == 0 || ++part > 2) return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            // Three digits at most per part also keep the numbers far from overflow.
            if (++digits > 3) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    // Exactly two colons are needed, so "00:10" fails. "1:2:3" passes, as leading zeros are
    // optional.
    if (part != 2 || digits == 0 || parts[1] >= kSecondsPerMinute || parts[2] >= kFramesPerSecond) return std::nullopt;
    return MsfFrames(parts[0], parts[1], parts[2]);
}

// Takes one or two digits, so "1" and "01" are the same number and "001" is refused. The range
// includes both ends.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Good for one run, because the result and the index state build up in its members.
class Parser {
public:
    CueParseResult Run(std::string_view text) {
        if (text.size() > kMaxCueSheetBytes) return Fail(1, "the sheet is larger than 1 MiB");
        // A byte-order mark some editors write.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        int lineNumber = 0;
        while (!text.empty()) {
            ++lineNumber;
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // The last line may lack a newline; the text is then set to empty, which ends the
            // loop.
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!Line(line, lineNumber)) return result_;
        }
        // No TRACK follows the last track, so its INDEX 01 is checked here.
        if (!FinishTrack()) return result_;
        if (result_.sheet.tracks.empty()) return Fail(std::max(lineNumber, 1), "the sheet has no TRACK");
        result_.ok = true;
        return result_;
    }

private:
    // What was parsed before the error stays in the sheet; ok is what tells the caller not to use
    // it.
    CueParseResult& Fail(int line, std::string message) {
        result_.ok = false;
        result_.errorLine = line;
        result_.error = std::move(message);
        return result_;
    }

    bool Line(std::string_view line, int n) {
        std::vector<std::string> words;
        if (!SplitWords(line, words)) return Error(n, "unterminated quote");
        if (words.empty()) return true;
        const std::string keyword = Upper(words[0]);
        const std::size_t args = words.size() - 1;
        CueSheet& sheet = result_.sheet;
        // The track that commands apply to, null before the first TRACK. It points into the
        // vector, so it must not be used after the push_back below.
        CueTrack* track = sheet.tracks.empty() ? nullptr : &sheet.tracks.back();

        // Accepted anywhere and with any arguments, though an unterminated quote in them is still
        // an error.
        if (keyword == "REM" || keyword == "CATALOG" || keyword == "CDTEXTFILE" || keyword == "SONGWRITER" ||
            keyword == "ISRC")
            return true;
        if (keyword == "FILE") {
            if (args != 2) return Error(n, "FILE needs a name and a type");
            if (!sheet.binFile.empty()) return Error(n, "only one FILE is supported");
            if (Upper(words[2]) != "BINARY") return Error(n, "only BINARY files are supported");
            if (words[1].empty()) return Error(n, "FILE has an empty name");
            sheet.binFile = words[1];
            sheet.fileLine = n;
            return true;
        }
        if (keyword == "TITLE" || keyword == "PERFORMER") {
            if (args != 1) return Error(n, keyword + " needs one text");
            if (words[1].size() > kMaxCueTextBytes) return Error(n, keyword + " is longer than 255 bytes");
            // Before the first TRACK the text belongs to the disc, after it to the current track.
            // A repeated command replaces the earlier text.
            std::string& target = keyword == "TITLE" ? (track ? track->title : sheet.title)
                                                     : (track ? track->performer : sheet.performer);
            target = words[1];
            return true;
        }
        if (keyword == "TRACK") {
            if (sheet.binFile.empty()) return Error(n, "TRACK before FILE");
            if (args != 2) return Error(n, "TRACK needs a number and a mode");
            // Comes before the checks on the new track, so a missing INDEX 01 is reported first,
            // on the line of the track that lacks it.
            if (!FinishTrack()) return false;
            const auto number = ParseNumber(words[1], 1, kMaxCueTracks);
            if (!number) return Error(n, "bad track number");
            // The first track may have any number in range: 5 then 6 is accepted, 5 then 7 is not.
            if (track && *number != track->number + 1) return Error(n, "track numbers must follow each other");
            CueTrack next;
            next.number = *number;
            next.line = n;
            const std::string mode = Upper(words[2]);
            if (mode == "AUDIO") {
                next.mode = TrackMode::Audio;
            } else if (mode == "MODE1/2352") {
                next.mode = TrackMode::Mode1Raw;
                next.control = kControlData;
            } else if (mode == "MODE2/2352") {
                next.mode = TrackMode::Mode2Raw;
                next.control = kControlData;
            } else {
                return Error(n, "unsupported track mode " + words[2]);
            }
            sheet.tracks.push_back(std::move(next));
            return true;
        }
        // The commands below need a track. An unknown word before the first TRACK also ends here,
        // with this message.
        if (!track) return Error(n, keyword + " outside a TRACK");
        if (keyword == "INDEX") {
            if (args != 2) return Error(n, "INDEX needs a number and a time");
            const auto number = ParseNumber(words[1], 0, 99);
            const auto time = ParseTime(words[2]);
            if (!number) return Error(n, "bad index number");
            if (!time) return Error(n, "bad time " + words[2]);
            // Refuses duplicates too. A track may start at 00 or 01, as lastIndex_ is -1 until its
            // first INDEX.
            if (*number <= lastIndex_) return Error(n, "index numbers must increase");
            // Equal times pass, so INDEX 00 and INDEX 01 may fall on the same frame.
            if (*time < lastTime_) return Error(n, "index times must not go backwards");
            if (*number == 0) track->index0 = *time;
            if (*number == 1) {
                track->index1 = *time;
                track->index1Line = n;
            }
            // Catches a jump from INDEX 00 to INDEX 02. A negative index1 means that INDEX 01 has
            // not been read.
            if (*number >= 2 && track->index1 < 0) return Error(n, "INDEX before INDEX 01");
            lastIndex_ = *number;
            lastTime_ = *time;
            return true;
        }
        if (keyword == "PREGAP" || keyword == "POSTGAP") {
            if (args != 1) return Error(n, keyword + " needs a time");
            const auto time = ParseTime(words[1]);
            if (!time) return Error(n, "bad time " + words[1]);
            // Both gaps are kept as lengths and leave lastTime_ alone, so they do not shift the
            // index times that follow.
            if (keyword == "PREGAP") {
                if (lastIndex_ >= 0) return Error(n, "PREGAP after INDEX");
                track->pregap = *time;
            } else {
                if (track->index1 < 0) return Error(n, "POSTGAP before INDEX 01");
                track->postgap = *time;
            }
            return true;
        }
        if (keyword == "FLAGS") {
            // Flags are added to the control bits, so a data track keeps its data bit. SCMS is
            // accepted but sets nothing.
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::string flag = Upper(words[i]);
                if (flag == "DCP")
                    track->control |= kControlCopyPermitted;
                else if (flag == "4CH")
                    track->control |= kControlFourChannel;
                else if (flag == "PRE")
                    track->control |= kControlPreEmphasis;
                else if (flag != "SCMS")
                    return Error(n, "unknown flag " + words[i]);
            }
            return true;
        }
        return Error(n, "unknown command " + words[0]);
    }

    // Returns false so that a caller can record the error and stop in one statement.
    bool Error(int line, std::string message) {
        Fail(line, std::move(message));
        return false;
    }

    // Called at each TRACK and at the end: the track before must have its INDEX 01.
    bool FinishTrack() {
        auto& tracks = result_.sheet.tracks;
        if (!tracks.empty() && tracks.back().index1 < 0)
            return Error(tracks.back().line, "TRACK " + std::to_string(tracks.back().number) + " has no INDEX 01");
        // Only the index number starts again with each track; lastTime_ carries on.
        lastIndex_ = -1;
        return true;
    }

    CueParseResult result_;
    // The last index number read in the current track, or -1 when it has none yet.
    int lastIndex_ = -1;
    std::int32_t lastTime_ = 0;  // across tracks: the file is one timeline
};

}  // namespace

// A fresh Parser per call keeps one sheet's state out of the next.
CueParseResult ParseCueSheet(std::string_view text) { return Parser().Run(text); }

}  // namespace quorvel
