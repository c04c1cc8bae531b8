#include "text/WebLink.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(WebLink, IsHttpOrHttpsWithAHost)
{
    for (const char* text : {"http://example.com", "https://example.com/a?b=c#d", "HTTPS://a.b"})
        EXPECT_EQ(webLink(text), text);
    EXPECT_EQ(webLink("https://example.com:8080/a"), "https://example.com:8080/a");
}

TEST(WebLink, IsNothingElse)
{
    for (const char* text :
         {"", "example.com", "ftp://example.com", "javascript:alert(1)", "http:", "http://",
          "http:///path", "https://?", "https://user:word@example.com/", "https:// example.com",
          "https://example.com/a b", "https://example.com/\n", "https://bücher.example/"})
        EXPECT_EQ(webLink(text), std::nullopt) << text;
    EXPECT_EQ(webLink("https://example.com/" + std::string(3000, 'a')), std::nullopt);
}

TEST(WebLink, EncodesWhatAnAddressCannotHold)
{
    EXPECT_EQ(webLink("https://example.com/Schrift/gr\u00FC\u00DFe"),
              "https://example.com/Schrift/gr%C3%BC%C3%9Fe");
    EXPECT_EQ(webLink("https://example.com/<a>\"b\"\\"), "https://example.com/%3Ca%3E%22b%22%5C");
    EXPECT_EQ(webLink("https://example.com/%C3"), "https://example.com/%C3");
}

} // namespace
} // namespace quillmark
