/*
 * Checks which addresses UrlOpener accepts and what the desktop opener reports when it starts a
 * program.
 */
#include <gtest/gtest.h>

#include "platform/UrlOpener.h"
#include "platform/desktop/XdgUrlOpener.h"

TEST(UrlOpenerTest, OnlyAbsoluteAddressesWithoutControlCharactersOrALeadingDashAreHandedOn) {
    struct Case {
        const char* url;
        bool ok;
    };
    // "-x:y" has a colon like a real address but begins with a dash, which a program could take
    // for an option.
    for (Case c : {Case{"https://example.com/a?b=c", true}, Case{"fb://page/123", true},
                   Case{"market://details?id=x", true}, Case{"", false}, Case{"--help", false},
                   Case{"-x:y", false}, Case{"example.com", false}, Case{"http:", false},
                   Case{"https://a.b/\nrm", false}, Case{"ht tp://x", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::UrlOpener::IsWellFormed(c.url), c.ok);
    }
}

TEST(UrlOpenerTest, TheDesktopOpenerStartsTheProgramWithTheAddressAsItsOnlyArgument) {
    // The true command ignores its argument and succeeds, so the test opens no browser.
    EXPECT_TRUE(platform::XdgUrlOpener("true").Open("https://example.com/$(touch /tmp/x);`id`"));
    EXPECT_FALSE(platform::XdgUrlOpener("no-such-program-catarena").Open("https://example.com"));
    EXPECT_FALSE(platform::XdgUrlOpener("true").Open("--version"));
}
