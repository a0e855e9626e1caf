/*
 * Reads small fixed arrays through ByteReader and checks values, position and failure state,
 * including that a failure sticks and stays within the sub-reader that overran.
 */
#include <gtest/gtest.h>

#include <array>

#include "os/ByteReader.h"

using quorvel::ByteReader;

TEST(ByteReader, ReadsBothByteOrders) {
    const std::array<std::uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB, 'h', 'i'};
    ByteReader r(bytes);
    EXPECT_EQ(r.U16LE(), 0x0201);
    EXPECT_EQ(r.U16BE(), 0x0304);
    EXPECT_EQ(r.U8(), 0xAA);
    EXPECT_EQ(r.U8(), 0xBB);
    EXPECT_EQ(r.Text(2), "hi");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, OverrunYieldsZerosAndSticks) {
    const std::array<std::uint8_t, 3> bytes{0xFF, 0xFF, 0xFF};
    ByteReader r(bytes);
    // Four bytes are asked of three, so the result is 0, not a partial 0xFFFFFF.
    EXPECT_EQ(r.U32LE(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0u) << "a failed reader never reads again";
    EXPECT_TRUE(r.Bytes(1).empty());

    ByteReader s(bytes);
    EXPECT_FALSE(s.Seek(4));
    EXPECT_FALSE(s.Ok());
}

TEST(ByteReader, SubReaderIsBoundedToItsSlice) {
    const std::array<std::uint8_t, 5> bytes{2, 0x10, 0x20, 0x30, 0x40};
    ByteReader r(bytes);
    // The count byte 2 is consumed first, so sub covers 0x10 and 0x20 and r resumes at 0x30.
    ByteReader sub = r.Sub(r.U8());
    EXPECT_EQ(sub.U16LE(), 0x2010);
    EXPECT_EQ(sub.U8(), 0u);
    EXPECT_FALSE(sub.Ok());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.U8(), 0x30);
    EXPECT_EQ(r.Text(1), "@");
    EXPECT_EQ(ByteReader(bytes.data(), 5).Text(5).size(), 5u);
    const std::array<std::uint8_t, 4> withNul{'a', 0, 'b', 'c'};
    // The text ends at the NUL, though four bytes were asked for.
    EXPECT_EQ(ByteReader(withNul).Text(4), "a");
}
