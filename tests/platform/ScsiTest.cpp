#include <gtest/gtest.h>

#include "os/Scsi.h"

using namespace quorvel;

TEST(Scsi, OnlyAnAudioReadThatBroughtFewerSectorsThanAskedIsShort) {
    struct Case {
        std::uint8_t cdb[12];
        std::uint32_t buffer;
        std::uint32_t residual;
        bool shortRead;
    };
    const Case cases[] = {
        // READ CD of 2 sectors into a 2-sector buffer: complete, then one byte missing.
        {{0xBE, 0, 0, 0, 0, 0, 0, 0, 2}, 2 * 2352, 0, false},
        {{0xBE, 0, 0, 0, 0, 0, 0, 0, 2}, 2 * 2352, 1, true},
        // The last block of a rip asks for fewer sectors than the buffer holds: the rest is no shortfall.
        {{0xBE, 0, 0, 0, 0, 0, 0, 0, 1}, 26 * 2352, 25 * 2352, false},
        {{0xBE, 0, 0, 0, 0, 0, 0, 0, 1}, 26 * 2352, 25 * 2352 + 4, true},
        // The vendor reads carry their counts elsewhere.
        {{0xD4, 0, 0, 0, 0, 0, 0, 0, 3}, 3 * 2352, 2352, true},
        {{0xD8, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 3 * 2352, 0, false},
        {{0xD8, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 3 * 2352, 2352, true},
        // Any other command may answer less than its allocation length.
        {{0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24}, 804, 700, false},
        {{0x12, 0, 0, 0, 96}, 96, 60, false},
    };
    for (const Case& c : cases) {
        ScsiCommand command;
        std::copy(std::begin(c.cdb), std::end(c.cdb), command.cdb);
        command.direction = ScsiDirection::In;
        command.dataLength = c.buffer;
        ScsiResult result;
        result.residual = c.residual;
        EXPECT_EQ(IsShortSectorRead(command, result), c.shortRead) << "opcode " << int{c.cdb[0]};
    }
}
