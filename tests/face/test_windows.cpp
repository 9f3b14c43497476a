// The window set: each open routine's geometry, colours and title, the
// visibility flags, and close routines that may be called in any state.
#include "face/face_fixture.h"

#include <type_traits>

namespace {

// Checks the calculator's windows through a table of their open and close routines, flags and
// expected geometry. Each table entry is opened, closed, closed again and opened twice, and the
// screen is compared with a capture taken beforehand. A window that saves what it covers must put
// it back on closing, while the display line has no such copy and leaves a blank rectangle. The
// editors also draw a key strip, which outlives them until close_strip is called.
class Windows : public ::testing::Test {
  protected:
    void SetUp() override { face_start(); }
};

// One window with its routines and expected values. The flag is held through a pointer to const,
// since the tests only read it; a null title means that the window must have none.
struct Optional {
    const char *name;
    void (*open)();
    void (*close)();
    Window *w;
    const int *flag;
    int row, col, height, width, border, border_attr, text_attr;
    const char *title;
};

// The first three windows share the top rows side by side, at columns 0 to 25, 27 to 50 and 52 to
// 77. Both editors end on row 22 (9 + 14 - 1), directly above the strip on rows 23 and 24.
const Optional optional_windows[] = {
    {"fin", open_fin_display, close_fin_display, &fin_window, &fin_shown, 0, 0, 10, 26,
     border_single, attr_fin_status, attr_fin_status, "Financial Display"},
    {"stack", open_stack_display, close_stack_display, &stack_window, &stack_shown, 0, 27, 6, 24,
     border_double, key_hilite, key_hilite, nullptr},
    {"status", open_status_display, close_status_display, &status_window, &status_shown, 0, 52, 10,
     26, border_single, attr_fin_status, attr_fin_status, "Status Display"},
    {"periodic cf", open_periodic_cf_window, close_periodic_cf_window, &periodic_cf_window,
     &periodic_cf_shown, 9, 56, 14, 22, border_double, attr_editor, attr_editor,
     "Edit Periodic CFS"},
    {"factor", open_factor_window, close_factor_window, &factor_window, &factor_shown, 9, 1, 14, 22,
     border_double, attr_editor, attr_editor, "Edit Pmt Factors"},
    {"strip", open_strip, close_strip, &strip_window, &strip_shown, 23, 0, 2, 79, border_none,
     attr_plain, attr_plain, nullptr},
};

// The screen is back as it was; for the editors, the rows above the key strip,
// which their open routines fill and their close routines leave.
bool restored(const HlScreen &a, const HlScreen &b, const Optional &o) {
    // The strip covers rows 23 and 24 itself, so for it the whole screen has to match.
    if (o.w == &strip_window) return same_cells(a, b);
    // Compares rows 0 to 22 in one block, leaving out the two strip rows. The three upper displays
    // take this path as well.
    return memcmp(a.cells, b.cells, sizeof a.cells[0] * 23) == 0;
}

// Outside the window set the flags can be read but not written, so no caller can
// leave one out of step with its window.
static_assert(!std::is_assignable_v<decltype((fin_shown)), int>);
// The double parentheses matter: they make decltype yield a reference to the variable. With a
// single pair, a plain int flag would give the type int, which the trait treats as a temporary
// that cannot be assigned, and the check would pass for a writable flag too.
static_assert(!std::is_assignable_v<decltype((stack_shown)), int>);
static_assert(!std::is_assignable_v<decltype((status_shown)), int>);
static_assert(!std::is_assignable_v<decltype((periodic_cf_shown)), int>);
static_assert(!std::is_assignable_v<decltype((factor_shown)), int>);
static_assert(!std::is_assignable_v<decltype((strip_shown)), int>);

} // namespace

TEST_F(Windows, OpenRoutinesDefineShowAndFlag) {
    for (const Optional &o : optional_windows) {
        face_start();
        o.open();
        // A reference to the live window record, so these checks see what the open routine stored
        // there.
        const Window &w = *o.w;
        EXPECT_EQ(*o.flag, 1) << o.name;
        EXPECT_EQ(w.is_open, 1) << o.name;
        EXPECT_EQ(w.row, o.row) << o.name;
        EXPECT_EQ(w.col, o.col) << o.name;
        EXPECT_EQ(w.height, o.height) << o.name;
        EXPECT_EQ(w.width, o.width) << o.name;
        EXPECT_EQ(w.border, o.border) << o.name;
        EXPECT_EQ(w.border_attr, o.border_attr) << o.name;
        EXPECT_EQ(w.text_attr, o.text_attr) << o.name;
        EXPECT_EQ(w.save_under, 1) << o.name;
        if (o.title)
            EXPECT_STREQ(w.title, o.title) << o.name;
        else
            EXPECT_EQ(w.title, nullptr) << o.name;
        HlScreen s = hl_capture();
        // The strip has no border, so its corner cells are not compared with a border attribute.
        if (o.border != border_none) {
            EXPECT_EQ(logical_at(s, o.row, o.col), o.border_attr) << o.name;
            // The opposite corner is inclusive: the first table entry, 10 rows by 26 columns at
            // (0, 0), ends at (9, 25).
            EXPECT_EQ(logical_at(s, o.row + o.height - 1, o.col + o.width - 1), o.border_attr);
        }
    }
}

TEST_F(Windows, EditorShellsOpenEmptyWithTheirStrips) {
    open_periodic_cf_window();
    HlScreen s = hl_capture();
    std::string rule;
    // Twenty glyphs, the editor's width of 22 without its two corners.
    for (int k = 0; k < 20; k++) rule += "═";
    EXPECT_EQ(screen_span(s, 9, 56, 78), "╔Edit Periodic CFS═══╗");
    EXPECT_EQ(screen_span(s, 15, 56, 78), "║                    ║");
    EXPECT_EQ(screen_span(s, 22, 56, 78), "╚" + rule + "╝");
    EXPECT_EQ(screen_span(s, 23, 0, 19), " ESC=exit edit cfs ");
    EXPECT_EQ(logical_at(s, 15, 60), attr_editor);
    // The first editor is still open. The two do not overlap, with columns 1 to 22 here and 56 to
    // 77 there, but they share the strip, which now shows the keys of the editor opened last.
    open_factor_window();
    s = hl_capture();
    EXPECT_EQ(screen_span(s, 9, 1, 23), "╔Edit Pmt Factors════╗");
    EXPECT_EQ(screen_span(s, 23, 0, 27), " ESC=exit edit p/s factors ");
    EXPECT_EQ(strip_shown, 1);
    // Closing an editor leaves the key strip; close_strip takes it down.
    close_factor_window();
    close_periodic_cf_window();
    EXPECT_EQ(screen_span(hl_capture(), 23, 0, 27), " ESC=exit edit p/s factors ");
    close_strip();
    // Nothing was drawn before the editors, so with both and the strip closed the screen must be
    // blank in all 80 columns.
    for (int r = 0; r < screen_rows; r++) EXPECT_EQ(hl_row(hl_capture(), r), std::string(80, ' '));
}

TEST_F(Windows, CloseRoutinesInAnyState) {
    for (const Optional &o : optional_windows) {
        face_start();
        fill_pattern();
        HlScreen beneath = hl_capture();
        // Not shown: nothing happens.
        o.close();
        EXPECT_TRUE(same_cells(hl_capture(), beneath)) << o.name;
        EXPECT_EQ(*o.flag, 0) << o.name;
        // Shown, then closed: the screen beneath comes back and the flag clears.
        o.open();
        // Makes sure that opening really changed the screen; otherwise the comparison after
        // closing would prove nothing.
        EXPECT_FALSE(same_cells(hl_capture(), beneath)) << o.name;
        o.close();
        EXPECT_TRUE(restored(hl_capture(), beneath, o)) << o.name;
        EXPECT_EQ(*o.flag, 0) << o.name;
        EXPECT_EQ(o.w->is_open, 0) << o.name;
        // Closed twice: still nothing more.
        o.close();
        EXPECT_TRUE(restored(hl_capture(), beneath, o)) << o.name;
    }
}

TEST_F(Windows, OpeningTwiceStillRestoresWhatWasBeneath) {
    for (const Optional &o : optional_windows) {
        face_start();
        fill_pattern();
        HlScreen beneath = hl_capture();
        o.open();
        HlScreen once = hl_capture();
        // The second opening must not save the screen again. The window is already on it, so a new
        // copy would contain the window and closing would bring that back.
        o.open();
        EXPECT_TRUE(same_cells(hl_capture(), once)) << o.name;
        o.close();
        EXPECT_TRUE(restored(hl_capture(), beneath, o)) << o.name;
    }
}

// The display line does not save what it covers, so closing it cannot bring back the keypad rows
// beneath; they stay blank until drawn again.
TEST_F(Windows, ClosingTheDisplayLineBlanksItsRectangle) {
    draw_keypad();
    HlScreen drawn = hl_capture();
    wn_close(&display_window);
    HlScreen s = hl_capture();
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++) {
            // The window's full rectangle with its border: 3 rows from row 6 and 24 columns from
            // column 27, so the last cell is (8, 50).
            if (r >= 6 && r <= 8 && c >= 27 && c <= 50) {
                EXPECT_EQ(s.cells[r][c].ch, ' ') << r << "," << c;
                EXPECT_EQ(logical_at(s, r, c), attr_screen) << r << "," << c;
            } else {
                EXPECT_EQ(s.cells[r][c].ch, drawn.cells[r][c].ch) << r << "," << c;
                EXPECT_EQ(logical_at(s, r, c), logical_at(drawn, r, c)) << r << "," << c;
            }
        }
    EXPECT_EQ(display_window.save_under, 0);
}

TEST_F(Windows, KeypadAndDisplayLineGeometry) {
    draw_keypad();
    EXPECT_TRUE(keypad_window.is_open);
    EXPECT_TRUE(display_window.is_open);
    EXPECT_EQ(wn_text_rows(&keypad_window), 10);
    // The picture is 35 columns wide, and a border column and a blank column on each side leave 31
    // for text. In the same way the display line's width of 24 leaves 20.
    EXPECT_EQ(wn_text_cols(&keypad_window), 31);
    EXPECT_EQ(display_window.row, 6);
    EXPECT_EQ(display_window.col, 27);
    EXPECT_EQ(display_window.height, 3);
    EXPECT_EQ(display_window.width, 24);
    EXPECT_EQ(display_window.border, border_double);
    EXPECT_EQ(display_window.text_attr, attr_display_line);
    EXPECT_EQ(wn_text_cols(&display_window), 20);
    // The display line lies inside the keypad, so it is closed first; closing the keypad then has
    // to clear the rest of the picture.
    wn_close(&display_window);
    wn_close(&keypad_window);
    HlScreen s = hl_capture();
    for (int r = 0; r < screen_rows; r++) EXPECT_EQ(hl_row(s, r), std::string(80, ' ')) << r;
}
