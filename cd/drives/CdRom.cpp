/*
 * Drives one CD drive through its own event: each command is built by a cdb helper, sent by Run
 * and its answer parsed into a record. Speed handling splits on the read profile: the ATAPI
 * profile uses the capabilities page and SET CD SPEED, the vendor profile uses a vendor mode page
 * with codes that depend on the model, and other profiles report no speeds. On the ATAPI profile a
 * valid capabilities read has to come before a speed can be set. CD-Text is read in one or two
 * passes, depending on the length the drive announces.
 */
#include "cd/drives/CdRom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "KorvaneACM.h"
#include "cd/profiles/ReadProfiles.h"
#include "cd/scsi/Cdb.h"
#include "foundation/Log.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramSettings.h"
#include "os/AtomicFile.h"
#include "os/ByteReader.h"

namespace quorvel {

namespace {

// The largest value that fits the one-byte allocation length of MODE SENSE(6), so the same buffer
// size serves both forms of the command.
constexpr std::uint16_t kModeAllocation = 255;
constexpr std::uint16_t kMaxSpeedKBs = 0xFFFF;
constexpr std::size_t kCdTextAllocation = 1024;
// The largest value of the 16-bit length field plus the two bytes of the field itself: 65537.
constexpr std::size_t kMaxCdTextAnswer = 0xFFFF + 2;
constexpr std::size_t kCdTextMinimum = 4 + 18;  // the header and one pack
constexpr char kCdTextDumpName[] = "CDTEXT.BIN";
constexpr char kPlextorProfile[] = "PLEXTOR";
constexpr std::int32_t kPlextorFastest = 255;

bool Is(const QString& code, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return code == QLatin1String(n); });
}

// The same code means different speeds on different models: 5 is 12x on a 12XS, 20x on a 32TS and
// 40x on a 40TS. 0 means that the speed is not known for this model.
std::int32_t PlextorCodeToSpeed(int code, const QString& m) {
    switch (code) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return m == QLatin1String("6XCS") ? 6 : 8;
        case 4:
            return 8;
        case 5:
            if (m == QLatin1String("12XS")) return 12;
            if (Is(m, {"32XS", "32TS"})) return 20;
            if (Is(m, {"40TS", "40TW", "40XS"})) return 40;
            return 0;
        case 6:
            if (Is(m, {"20TS", "20XS"})) return 20;
            if (Is(m, {"32XS", "32TS"})) return 32;
            if (Is(m, {"40TS", "40TW", "40XS"})) return 40;
            return 0;
        default:
            return 0;
    }
}

// The way back from PlextorCodeToSpeed: 20x on a 32TS gives 5, which reads back as 20. 6x and 8x
// share code 3, and the model decides which of them it reads back as.
std::uint8_t PlextorSpeedToCode(std::int32_t x, const QString& m) {
    switch (x) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 6:
        case 8:
            return 3;
        case 12:
            return m == QLatin1String("12XS") ? 5 : m == QLatin1String("20TS") ? 6 : 0;
        case 20:
            return Is(m, {"32XS", "32TS"}) ? 5 : Is(m, {"20TS", "20XS"}) ? 6 : 0;
        case 32:
        case 40:
            return 6;
        default:
            return 0;
    }
}

// Fixed lists, fastest first; the drive is not asked. An unknown model code gives an empty list.
std::vector<std::int32_t> PlextorSpeeds(const QString& m) {
    if (Is(m, {"4XCH", "4XCS", "4XCE"})) return {4, 2, 1};
    if (m == QLatin1String("6XCS")) return {6, 4, 1};
    if (m == QLatin1String("8XCS")) return {8, 4, 2, 1};
    if (Is(m, {"12XS", "12TS"})) return {12, 8, 4, 2, 1};
    if (Is(m, {"20TS", "20XS"})) return {20, 8, 4, 2, 1};
    if (Is(m, {"32XS", "32TS"})) return {32, 20, 8, 4, 2, 1};
    if (Is(m, {"40TS", "40TW", "40XS"})) return {40, 20, 8, 4, 2, 1};
    return {};
}

// A failed dump is only logged, so it does not stop the CD-Text from being decoded.
void DumpCdText(std::span<const std::uint8_t> answer) {
    const std::string path = (StateFolder() + QLatin1Char('/') + QLatin1String(kCdTextDumpName)).toStdString();
    if (!WriteFileAtomically(path, answer.data(), answer.size()))
        LogWrite(kLogAspi, QStringLiteral("CD-Text dump could not be written to ") + QString::fromStdString(path), 2);
}

}  // namespace

cCDROM::cCDROM() : event_(CreateEvent()) {}
cCDROM::~cCDROM() { CloseEvent(event_); }

// The three ids start at -1, which the casts turn into 255, so they must be set before any command
// is run.
ScsiAddress cCDROM::Address() const {
    return {static_cast<std::uint8_t>(SCSIControllerId), static_cast<std::uint8_t>(SCSIUnitId),
            static_cast<std::uint8_t>(SCSILUNId)};
}

CommandStatus cCDROM::Run(const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> buffer) {
    return RunEventCommand(Address(), cdb, direction, buffer, event_);
}

bool cCDROM::IsUnitReady() { return Run(cdb::TestUnitReady(Address().Lun), DataDirection::None, {}).Ok(); }

MMCCapabilities cCDROM::ReadCapabilities() {
    std::array<std::uint8_t, kModeAllocation> buffer{};
    const std::uint8_t lun = Address().Lun;
    MMCCapabilities caps;
    if (Run(cdb::ModeSense10(lun, cdb::kPageCapabilities, kModeAllocation), DataDirection::In, buffer).Ok())
        caps = ParseCapabilities(buffer, true);
    // Tests the parsed record and not the command's success, so a MODE SENSE(10) that succeeds
    // with an unusable answer also leads to the shorter form.
    if (!caps.Valid) {
        // Bytes left by the first answer must not be parsed as part of the second.
        buffer.fill(0);
        if (Run(cdb::ModeSense6(lun, cdb::kPageCapabilities, static_cast<std::uint8_t>(kModeAllocation)),
                DataDirection::In, buffer)
                .Ok())
            caps = ParseCapabilities(buffer, false);
    }
    // SetReadSpeedTo refuses to work on the ATAPI profile until this is true. A later read that
    // fails turns it off again.
    readWithModeSense10_ = caps.Valid && caps.IsATAPI;
    return caps;
}

std::int32_t cCDROM::GetCurrentXSpeed() {
    if (useItLike_ == QLatin1String(kProfileAtapi)) {
        const MMCCapabilities caps = ReadCapabilities();
        return caps.Valid ? caps.CurrentReadX : 0;
    }
    if (useItLike_ == QLatin1String(kPlextorProfile)) return PlextorSpeed();
    return 0;
}

bool cCDROM::SetReadSpeedTo(std::int32_t x) {
    if (useItLike_ == QLatin1String(kProfileAtapi)) {
        if (!readWithModeSense10_) return false;
        // 1x is 176.4 kB/s (44100 samples of 4 bytes a second), so 8x gives 1411.2, rounded to
        // 1411. Values beyond the 16-bit field are held at 0xFFFF, the value that also asks for
        // the fastest speed when x is 0 or less.
        const double kbs = std::nearbyint(static_cast<double>(x) * 176.4);
        const auto speed = x <= 0 ? kMaxSpeedKBs : static_cast<std::uint16_t>(std::min<double>(kbs, kMaxSpeedKBs));
        return Run(cdb::SetCdSpeed(Address().Lun, speed), DataDirection::None, {}).Ok();
    }
    if (useItLike_ == QLatin1String(kPlextorProfile)) return SetPlextorSpeed(x == 0 ? kPlextorFastest : x);
    return false;
}

std::vector<std::int32_t> cCDROM::GetAvailableXSpeeds() {
    if (useItLike_ == QLatin1String(kPlextorProfile)) return PlextorSpeeds(PlextorModelCode(model_));
    if (useItLike_ != QLatin1String(kProfileAtapi)) return {};
    const MMCCapabilities caps = ReadCapabilities();
    if (!caps.Valid) return {};
    const std::int32_t before = caps.CurrentReadX;
    std::vector<std::int32_t> speeds;
    // Tries each speed from the maximum down and keeps those the drive reports back unchanged. If
    // a drive answers a request for 23x with 20x, 23 is left out and 20 is found on its own turn.
    // This sends several commands per step and changes the drive's speed as it goes.
    for (std::int32_t x = caps.MaxReadX; x >= 1; --x) {
        if (!SetReadSpeedTo(x)) continue;
        if (ReadCapabilities().CurrentReadX == x) speeds.push_back(x);
    }
    // Puts back the speed found at the start. A 0 is not sent, because it would ask for the
    // fastest speed.
    if (before > 0) SetReadSpeedTo(before);
    return speeds;
}

QString cCDROM::PlextorModelCode(const QString& model) {
    // Digits earlier in such a name would otherwise end up in the code: "X2-32TS" would give
    // "232TS".
    if (model.endsWith(QLatin1String("-32TS"))) return QStringLiteral("32TS");
    QString code;
    bool started = false;
    for (const QChar c : model) {
        if (!started && c.isDigit()) started = true;
        if (!started) continue;
        // From the first digit on, only capitals and digits are kept, so "PX-12 XS" gives "12XS".
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            code += c;
    }
    return code.toUpper();
}

std::int32_t cCDROM::PlextorSpeed() {
    std::array<std::uint8_t, kModeAllocation> buffer{};
    if (!Run(cdb::ModeSense6(Address().Lun, cdb::kPagePlextorSpeed, static_cast<std::uint8_t>(kModeAllocation)),
             DataDirection::In, buffer)
             .Ok())
        return 0;
    const auto page = ModePage6(buffer, cdb::kPagePlextorSpeed);
    // The speed code is the page's third byte, after the page code and the length, so a shorter
    // page holds no speed.
    if (page.size() < 3) return 0;
    return PlextorCodeToSpeed(page[2], PlextorModelCode(model_));
}

bool cCDROM::SetPlextorSpeed(std::int32_t x) {
    // A four-byte mode parameter header of zeros, then the page: its code, a length of 2, the
    // speed code and a zero. 8x on a 12XS puts 3 in the seventh byte.
    std::array<std::uint8_t, 8> parameters{
        0, 0, 0, 0, cdb::kPagePlextorSpeed, 2, PlextorSpeedToCode(x, PlextorModelCode(model_)), 0};
    return Run(cdb::ModeSelect6(Address().Lun, static_cast<std::uint8_t>(parameters.size())), DataDirection::Out,
               parameters)
        .Ok();
}

bool cCDROM::ReadCDTEXT(CdTextAlbum& album, int tracks) {
    std::vector<std::uint8_t> buffer(kCdTextAllocation);
    const std::uint8_t lun = Address().Lun;
    const auto read = [&] {
        std::fill(buffer.begin(), buffer.end(), 0);
        return Run(cdb::ReadToc(lun, false, cdb::kTocFormatCdText,
                                static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), 0xFFFF))),
                   DataDirection::In, buffer)
            .Ok();
    };
    if (!read()) return false;
    ByteReader header(buffer.data(), buffer.size());
    // The length field does not count its own two bytes.
    const std::size_t answerLength = std::min<std::size_t>(header.U16BE() + 2u, kMaxCdTextAnswer);
    // The first pass asks for 1024 bytes. A length field of 2050 makes an answer of 2052, so the
    // buffer grows and the whole answer is read again from the start.
    if (answerLength > buffer.size()) {
        buffer.resize(answerLength);
        if (!read()) return false;
    }
    // Cuts off the zeros behind a short answer so that they are not decoded as packs. A length
    // field of 0 leaves two bytes, which the minimum check turns away.
    buffer.resize(std::min(answerLength, buffer.size()));
    // Dumped before the length check, so an answer too short to decode can still be looked at.
    if (AppSettings.DebugCDText) DumpCdText(buffer);
    if (buffer.size() < kCdTextMinimum) return false;
    album = DecodeCdText(buffer, tracks);
    return true;
}

}  // namespace quorvel
