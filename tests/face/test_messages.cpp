// The error box: its geometry and texts, the bell, the key handed back and the
// screen restored.
#include "face/face_fixture.h"

namespace {

// Checks show_error by scripting the keyboard and examining the screen while the box waits for a
// key. A script of hl_snap and then a key leaves a picture of the open box in hl_snaps and lets
// the call return that key. Screens captured before and after the call show whether the box put
// back what it covered.
class Messages : public ::testing::Test {
  protected:
    void SetUp() override { face_start(); }
};

} // namespace

TEST_F(Messages, DivisionMessageBox) {
    draw_keypad();
    HlScreen before = hl_capture();
    hl_reset({hl_snap, kc_esc});
    KeyCode key = show_error(2, division_msg);
    EXPECT_EQ(key, 27);
    ASSERT_EQ(hl_snaps.size(), 1u);
    const HlScreen &box = hl_snaps[0];
    // The bell is already counted in the picture, so it rang before the box began to wait.
    EXPECT_EQ(box.beeps, 1);
    auto inside = [](const std::string &text) {
        return "│ " + text + std::string(21 - text.size(), ' ') + " │";
    };
    // There are 23 glyphs between the corners, each three bytes in UTF-8. The top border keeps 18
    // of them, hence 18 * 3 bytes, after the five letters of ERROR.
    std::string rule;
    for (int k = 0; k < 23; k++) rule += "─";
    std::vector<std::string> want = {
        "┌ERROR" + rule.substr(0, 18 * 3) + "┐",
        inside("Division by Zero"),
        inside("result set to zero"),
        inside(""),
        inside("   <Press any key>"),
        inside(""),
        "└" + rule + "┘",
    };
    EXPECT_EQ(join_rows(text_rows(box, 6, 12, 3, 27)), join_rows(want));
    std::vector<std::string> attrs(7, "." + std::string(23, 'o') + ".");
    attrs[0] = attrs[6] = std::string(25, '.');
    EXPECT_EQ(
        join_rows(attr_rows(box, 6, 12, 3, 27, {{attr_error_border, '.'}, {attr_error_text, 'o'}})),
        join_rows(attrs));
    // Only the box's rectangle changed.
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            if (r < 6 || r > 12 || c < 3 || c > 27) {
                EXPECT_EQ(box.cells[r][c].ch, before.cells[r][c].ch) << r << "," << c;
            }
    EXPECT_TRUE(same_cells(hl_capture(), before));
    EXPECT_EQ(hl_beeps, 1);
    EXPECT_FALSE(error_window.is_open);
}

TEST_F(Messages, AnyKeyClosesTheBoxAndIsReturned) {
    for (KeyCode k : {KeyCode('x'), kc_enter, kc_f1, kc_alt_f4, KeyCode(-1)}) {
        // On a blank screen, a close that merely erased the box would look like a proper restore;
        // the pattern tells them apart.
        fill_pattern();
        HlScreen before = hl_capture();
        hl_reset({k});
        EXPECT_EQ(show_error(2, division_msg), k);
        EXPECT_TRUE(same_cells(hl_capture(), before)) << k;
        EXPECT_EQ(hl_beeps, 1);
    }
}

TEST_F(Messages, BoxHeightFollowsTheLineCount) {
    const char *lines[3] = {"one", "two", "three"};
    struct Case {
        // The box starts at row 6 and adds a blank row, the prompt, another blank row and the
        // border below the messages, so the bottom is row 10 + count.
        int count, bottom;
    } cases[] = {{1, 11}, {2, 12}, {3, 13}};
    for (const Case &c : cases) {
        // A fresh screen for each case, because the cell under the bottom corner is expected to be
        // blank.
        face_start();
        hl_reset({hl_snap, 'k'});
        show_error(c.count, lines);
        const HlScreen &box = hl_snaps[0];
        EXPECT_EQ(screen_span(box, c.bottom, 3, 4), "└") << c.count;
        EXPECT_EQ(screen_span(box, c.bottom + 1, 3, 4), " ") << c.count;
        EXPECT_EQ(screen_span(box, 7 + c.count + 1, 5, 26), "   <Press any key>   ") << c.count;
    }
}

TEST_F(Messages, LongLinesAreCutAndManyLinesKeptOnTheScreen) {
    const char *lines[20];
    for (const char *&l : lines) l = "a message line much longer than the box";
    hl_reset({hl_snap, 'k'});
    EXPECT_EQ(show_error(1, lines), 'k');
    const HlScreen &one = hl_snaps[0];
    // The text is cut after 21 characters, with a blank column on each side.
    EXPECT_EQ(screen_span(one, 7, 4, 27), " a message line much l ");
    // The row after the message is blank, so the cut part did not wrap onto it.
    EXPECT_EQ(screen_span(one, 8, 5, 26), std::string(21, ' '));
    EXPECT_EQ(screen_span(one, 9, 5, 26), "   <Press any key>   ");
    EXPECT_EQ(screen_span(one, 11, 3, 4), "└");

    hl_reset({hl_snap, 'k'});
    EXPECT_EQ(show_error(20, lines), 'k');
    const HlScreen &many = hl_snaps[0];
    // Twenty messages would put the border on row 30, so the height is limited to end on row 24,
    // the last one.
    EXPECT_EQ(screen_span(many, 24, 3, 4), "└");
    EXPECT_EQ(screen_span(many, 22, 5, 26), "   <Press any key>   ");
}
