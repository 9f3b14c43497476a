// Start-up, the opening screens and shutdown, run whole through the harness.
#include <gtest/gtest.h>

#include "harness.h"

// The sponsor screen comes first, the title screen after a key.
TEST(Startup, SponsorThenTitleScreen) {
    RunOptions o;
    o.keys = {hl_snap, 'x', hl_snap, 'y'};
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 2u);
    auto sponsor = screen_text(r.snaps[0]);
    EXPECT_NE(sponsor[19].find(".... Press any key to continue...."), std::string::npos) << join_rows(sponsor);
    auto title = screen_text(r.snaps[1]);
    EXPECT_NE(title[3].find("THE VORNEK(TM)"), std::string::npos) << join_rows(title);
    EXPECT_EQ(screen_span(r.snaps[1], 5, 14, 65), "VERSION 1.10A                   IBM PC,XT,AT,PC-JR.");
}
