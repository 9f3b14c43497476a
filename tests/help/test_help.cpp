// Showing the help text: the window under the help key strip, the page kept
// between showings, and the screen put back after ESC.
#include "face/face_fixture.h"

namespace {

class Help : public ::testing::Test {
  protected:
    void SetUp() override {
        face_start();
        tb_init(&help_text, "vk_help.gen", 125, 80);
        ASSERT_EQ(tb_load_file(&help_text, VK_FIXTURES "/help_view_lines.txt"), 1);
        ASSERT_EQ(help_text.count, 20);
    }
};

// The help window's rows as shown: the title row, eight text rows, the bottom.
std::vector<std::string> help_page(int first_line) {
    std::string rule;
    for (int k = 0; k < 77; k++) rule += "─";
    std::vector<std::string> rows = {"┌Help Information" + rule.substr(0, 61 * 3) + "┐"};
    for (int k = 0; k < 8; k++) {
        char text[16];
        snprintf(text, sizeof text, "help line %02d", first_line + k);
        rows.push_back("│ " + std::string(text) + std::string(75 - 12, ' ') + " │");
    }
    rows.push_back("└" + rule + "┘");
    return rows;
}

} // namespace

TEST_F(Help, FirstShowingStartsAtTheFirstLine) {
    fill_pattern();
    HlScreen before = hl_capture();
    hl_reset({hl_snap, kc_esc});
    help_show();
    ASSERT_EQ(hl_snaps.size(), 1u);
    const HlScreen &s = hl_snaps[0];
    EXPECT_EQ(join_rows(text_rows(s, 12, 21, 0, 78)), join_rows(help_page(1)));
    EXPECT_EQ(logical_at(s, 12, 0), attr_help_border);
    EXPECT_EQ(logical_at(s, 13, 2), attr_help_text);
    EXPECT_EQ(screen_span(s, 23, 0, 50), " ESC=exit help HOME=begin of help END=end of help ");
    EXPECT_EQ(screen_span(s, 24, 0, 16), " ↓=down 1 line ↑");
    EXPECT_EQ(logical_at(s, 23, 1), key_hilite);
    EXPECT_TRUE(s.cursor.visible);
    EXPECT_EQ(s.cursor.row, 13);
    EXPECT_EQ(s.cursor.col, 2);
    // After ESC: window and strip gone, the screen as it was, the cursor hidden.
    EXPECT_TRUE(same_cells(hl_capture(), before));
    EXPECT_FALSE(help_window.is_open);
    EXPECT_EQ(strip_shown, 0);
    EXPECT_FALSE(strip_window.is_open);
    EXPECT_FALSE(hw_cursor.visible);
    EXPECT_EQ(help_window.text_buffer, &help_text);
    EXPECT_EQ(hl_beeps, 0);
}

TEST_F(Help, SecondShowingStartsWhereTheFirstWasLeft) {
    hl_reset({kc_down, kc_pgdn, hl_snap, kc_esc});
    help_show();
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(join_rows(text_rows(hl_snaps[0], 12, 21, 0, 78)), join_rows(help_page(8)));
    EXPECT_EQ(hl_snaps[0].cursor.row, 14); // PgDn keeps the cursor on its row

    hl_reset({hl_snap, kc_esc});
    help_show();
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(join_rows(text_rows(hl_snaps[0], 12, 21, 0, 78)), join_rows(help_page(8)));
    EXPECT_EQ(hl_snaps[0].cursor.row, 13); // on the first row again
    EXPECT_EQ(hl_snaps[0].cursor.col, 2);
}

TEST_F(Help, StripAlreadyShownIsWrittenOverThenTakenDown) {
    fill_pattern();
    HlScreen before = hl_capture();
    strip_main();
    hl_reset({hl_snap, kc_esc});
    help_show();
    EXPECT_EQ(screen_span(hl_snaps[0], 23, 0, 15), " ESC=exit help ");
    EXPECT_EQ(screen_span(hl_snaps[0], 23, 50, 79), std::string(29, ' '));
    EXPECT_EQ(strip_shown, 0);
    EXPECT_TRUE(same_cells(hl_capture(), before));
}
