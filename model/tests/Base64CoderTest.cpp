#include "model/Base64Coder.h"

#include <gtest/gtest.h>

TEST(Base64Coder, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    CBase64Coder coder;
    for (auto [plain, encoded] : vectors) {
        coder.Encode(plain);
        EXPECT_EQ(coder.EncodedMessage(), encoded);
        ASSERT_TRUE(coder.Decode(encoded)) << encoded;
        EXPECT_EQ(coder.DecodedMessage(), plain);
    }
    coder.Encode(std::string("\x00\xFF\xFE", 3));
    EXPECT_EQ(coder.EncodedMessage(), "AP/+");
}

TEST(Base64Coder, MalformedTextIsRefused)
{
    CBase64Coder coder;
    for (const char* bad : {"Zg=", "Zm9v!A==", "Z===", "Zh==", "Zm=v", "=Zm9"})
        EXPECT_FALSE(coder.Decode(bad)) << bad;
    EXPECT_TRUE(coder.DecodedMessage().empty());
    ASSERT_TRUE(coder.Decode("Zm9v\r\nYmFy"));
    EXPECT_EQ(coder.DecodedMessage(), "foobar");
}
