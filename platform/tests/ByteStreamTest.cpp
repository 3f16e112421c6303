#include "platform/ByteStream.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ByteStream, LittleEndianFieldsRoundTrip)
{
    CByteWriter w;
    w.PutU8(0xAB);
    w.PutU16(0x1234);
    w.PutI32(-2);
    w.PutU64(0x0102030405060708ull);
    w.PutU16BE(0x1234);
    w.PutSizedBytes("xyz");
    EXPECT_EQ(w.Bytes().substr(0, 3), "\xAB\x34\x12");
    EXPECT_EQ(w.Bytes().substr(15, 2), "\x12\x34");

    CByteReader r(w.Bytes());
    EXPECT_EQ(r.GetU8(), 0xAB);
    EXPECT_EQ(r.GetU16(), 0x1234);
    EXPECT_EQ(r.GetI32(), -2);
    EXPECT_EQ(r.GetU64(), 0x0102030405060708ull);
    EXPECT_EQ(r.GetU16BE(), 0x1234);
    EXPECT_EQ(r.GetSizedBytes(), "xyz");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteStream, ShortInputFailsAndStaysFailed)
{
    CByteReader r(std::string_view("\x01\x02\x03", 3));
    EXPECT_EQ(r.GetU16(), 0x0201);
    EXPECT_EQ(r.GetU32(), 0u); // only one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.GetU8(), 0); // sticky
    EXPECT_EQ(r.Remaining(), 0u);

    CByteWriter w;
    w.PutU32(1000); // a length beyond the data
    w.PutBytes("ab");
    CByteReader sized(w.Bytes());
    EXPECT_TRUE(sized.GetSizedBytes().empty());
    EXPECT_FALSE(sized.ok());
}
