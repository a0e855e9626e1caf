#pragma once
// One-line SCSI commands for tests: the CDB as a byte list, the answer as a vector.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "os/Scsi.h"

namespace quorvel::testing {

struct Outcome {
    ScsiResult result;
    std::vector<std::uint8_t> data;  // the whole data buffer (data in), as long as asked for
    bool Ok() const { return result.Ok(); }
    std::uint8_t Key() const { return result.SenseKey(); }
    std::uint8_t Asc() const { return result.Asc(); }
};

inline ScsiCommand MakeCommand(std::initializer_list<std::uint8_t> cdb) {
    ScsiCommand c;
    std::size_t i = 0;
    for (std::uint8_t b : cdb) c.cdb[i++] = b;
    c.cdbLength = static_cast<std::uint8_t>(cdb.size());
    return c;
}

inline Outcome RunIn(ScsiDevice& device, std::initializer_list<std::uint8_t> cdb, std::uint32_t length) {
    Outcome o;
    o.data.assign(length, 0);
    ScsiCommand c = MakeCommand(cdb);
    c.direction = ScsiDirection::In;
    c.data = o.data.data();
    c.dataLength = length;
    o.result = device.Execute(c);
    return o;
}

inline Outcome RunOut(ScsiDevice& device, std::initializer_list<std::uint8_t> cdb, std::vector<std::uint8_t> data) {
    Outcome o;
    o.data = std::move(data);
    ScsiCommand c = MakeCommand(cdb);
    c.direction = ScsiDirection::Out;
    c.data = o.data.data();
    c.dataLength = static_cast<std::uint32_t>(o.data.size());
    o.result = device.Execute(c);
    return o;
}

inline Outcome RunNone(ScsiDevice& device, std::initializer_list<std::uint8_t> cdb) {
    Outcome o;
    o.result = device.Execute(MakeCommand(cdb));
    return o;
}

// MODE SELECT(6) of a block descriptor only: the way the suite switches block length and density.
inline Outcome SelectBlockLength(ScsiDevice& device, std::uint32_t length, std::uint8_t density = 0) {
    return RunOut(device, {0x15, 0x10, 0, 0, 12, 0},
                  {0, 0, 0, 8, density, 0, 0, 0, 0, static_cast<std::uint8_t>(length >> 16),
                   static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
}

}  // namespace quorvel::testing
