// The six key strips: both rows with their arrows, the painted key names, and
// strips written over one another in the one strip window.
#include "face/face_fixture.h"

namespace {

// Checks the two-row key strips at the bottom of the screen against a table of their texts and
// painted key names. Each strip routine draws into the same strip_window, opening it if it is not
// shown and otherwise writing over the strip already there. The table drives the tests of text and
// painting, and strip_text and strip_marks turn its entries into full rows of 79 columns. The
// remaining tests follow the window through drawing, overwriting, closing and reopening.
class Strips : public ::testing::Test {
  protected:
    // Tests that loop over the table call face_start again for each strip, so that no strip is
    // drawn over the one before.
    void SetUp() override { face_start(); }
};

// A painted run, given by its first column and its length. The strip starts at screen column 0, so
// strip and screen columns agree.
struct Span {
    int col, cells;
};

// One strip: its name for failure messages, its routine, and the text and painted runs of its
// upper and lower rows.
struct StripCase {
    const char *name;
    void (*draw)();
    const char *rows[2]; // as shown, arrows in UTF-8
    std::vector<Span> spans[2];
};

// The order matters, since later tests take help as entry 1 and memo as entry 5. The hyphen of a
// key combination is not painted, so it needs two spans: SHFT-F1 is {37, 4} and {42, 2}, with the
// hyphen at 41.
const StripCase strip_cases[] = {
    {"main",
     strip_main,
     {" F10=help ESC=quit F9=edit part/skip SHFT-F1=edit cash flows SHFT-i=edit rates",
      " ALT-F1=fin. window(on/off) ALT-F3=stack window ALT-F5=status window m=memo"},
     {{{1, 3}, {10, 3}, {19, 2}, {37, 4}, {42, 2}, {61, 4}, {66, 1}},
      {{1, 3}, {5, 2}, {28, 3}, {32, 2}, {48, 3}, {52, 2}, {69, 1}}}},
    {"help",
     strip_help,
     {" ESC=exit help HOME=begin of help END=end of help",
      " ↓=down 1 line ↑=up 1 line →=right 1 pos ←=left 1 pos"},
     {{{1, 3}, {15, 4}, {34, 3}}, {{1, 1}, {15, 1}, {27, 1}, {41, 1}}}},
    {"report",
     strip_report,
     {" ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←",
      " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos"},
     {{{1, 3}, {23, 4}, {39, 3}, {54, 4}, {59, 1}, {66, 4}, {71, 1}},
      {{1, 1}, {15, 1}, {28, 1}, {42, 1}}}},
    {"edit cf",
     strip_edit_cf,
     {" ESC=exit edit cfs F10=help HOME=cf[0] END=last cf r=repeat prev. cf",
      " ↓=down 1 cf ↑=up 1 cf INS=insert cf DEL=delete cf x=clr cf c=clear cf's"},
     {{{1, 3}, {19, 3}, {28, 4}, {39, 3}, {51, 1}},
      {{1, 1}, {13, 1}, {23, 3}, {37, 3}, {51, 1}, {60, 1}}}},
    {"edit fac",
     strip_edit_fac,
     {" ESC=exit edit p/s factors F10=help HOME=fac[0] END=last fac r=repeat",
      " ↓=down 1 fac ↑=up 1 fac INS=insert fac DEL=delete fac x=clr fac c=clr fac's"},
     {{{1, 3}, {27, 3}, {36, 4}, {48, 3}, {61, 1}},
      {{1, 1}, {14, 1}, {25, 3}, {40, 3}, {55, 1}, {65, 1}}}},
    {"memo",
     strip_memo,
     {" ESC=exit memo F10=help F1=print CTRL-PGDN=clear memo CTRL-END=clear to eol",
      " ↓=down ↑=up →=right ←=left HOME=upper left END=lower left "},
     {{{1, 3}, {15, 3}, {24, 2}, {33, 4}, {38, 4}, {54, 4}, {59, 3}},
      {{1, 1}, {8, 1}, {13, 1}, {21, 1}, {28, 4}, {44, 3}}}},
    {"headings",
     strip_headings,
     {" ESC=exit headings F10=help ENTER=next field CTRL-END=clear field",
      " ↓=down 1 field ↑=up 1 field BKSP=delete a char"},
     {{{1, 3}, {19, 3}, {28, 5}, {45, 4}, {50, 3}}, {{1, 1}, {16, 1}, {29, 4}}}},
};

// A row of 79 strip columns as text, padded with blanks.
std::string strip_text(const char *utf8) {
    // Counts glyphs by skipping UTF-8 continuation bytes, which have the top bits 10. An arrow is
    // three bytes but one cell, so padding by byte length would leave the lower help row, with its
    // four arrows, eight blanks short. A row must not exceed 79 glyphs, because the subtraction is
    // unsigned.
    std::string s = utf8;
    size_t glyphs = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) glyphs++;
    return s + std::string(79 - glyphs, ' ');
}

// The attribute marks of a strip row: '#' on the spans, '.' elsewhere.
std::string strip_marks(const std::vector<Span> &spans) {
    // Spans must stay within columns 0 to 78, as the index is not checked.
    std::string marks(79, '.');
    for (const Span &s : spans)
        for (int k = 0; k < s.cells; k++) marks[size_t(s.col + k)] = '#';
    return marks;
}

} // namespace

TEST_F(Strips, EachStripRowsAndPaintedKeys) {
    for (const StripCase &c : strip_cases) {
        face_start();
        c.draw();
        HlScreen s = hl_capture();
        EXPECT_EQ(strip_shown, 1) << c.name;
        for (int r = 0; r < 2; r++) {
            EXPECT_EQ(screen_span(s, 23 + r, 0, 79), strip_text(c.rows[r])) << c.name << r;
            // Both rows and columns are inclusive here, so this asks for a single row, columns 0
            // to 78, and takes element 0 of the result.
            EXPECT_EQ(
                attr_rows(s, 23 + r, 23 + r, 0, 78, {{attr_plain, '.'}, {key_hilite, '#'}})[0],
                strip_marks(c.spans[r]))
                << c.name << " row " << r;
        }
        // The screen's last column lies outside the strip window.
        EXPECT_EQ(logical_at(s, 23, 79), attr_screen) << c.name;
    }
}

// Works from the screen alone and not from the table's spans, so it also catches a wrong span that
// was copied into both the table and the strip.
TEST_F(Strips, EveryKeyNameInFrontOfAnEqualsSignIsPainted) {
    // Each "=" has a painted cell just before it, and each painted run ends at
    // an "=" or at the hyphen of a key combination.
    for (const StripCase &c : strip_cases) {
        face_start();
        c.draw();
        HlScreen s = hl_capture();
        for (int r = 23; r <= 24; r++)
            for (int col = 1; col < 79; col++) {
                int ch = s.cells[r][col].ch;
                bool painted = logical_at(s, r, col) == key_hilite;
                if (ch == '=') {
                    EXPECT_EQ(logical_at(s, r, col - 1), key_hilite) << c.name << " " << col;
                }
                // True only on the last cell of a painted run. For SHFT-F1= that is the T,
                // followed by the hyphen, and the 1, followed by the equals sign.
                if (painted && logical_at(s, r, col + 1) != key_hilite) {
                    int next = s.cells[r][col + 1].ch;
                    EXPECT_TRUE(next == '=' || next == '-') << c.name << " " << r << "," << col;
                }
            }
    }
}

TEST_F(Strips, ArrowCharactersAreTheCodePageArrows) {
    strip_help();
    HlScreen s = hl_capture();
    // Captured cells hold code page 437 codes and not UTF-8: 24 is up, 25 down, 26 right and 27
    // left.
    EXPECT_EQ(s.cells[24][1].ch, 25);
    EXPECT_EQ(s.cells[24][15].ch, 24);
    EXPECT_EQ(s.cells[24][27].ch, 26);
    EXPECT_EQ(s.cells[24][41].ch, 27);
    strip_report();
    s = hl_capture();
    EXPECT_EQ(s.cells[23][59].ch, 26);
    EXPECT_EQ(s.cells[23][64].ch, 26);
    EXPECT_EQ(s.cells[23][71].ch, 27);
    EXPECT_EQ(s.cells[23][76].ch, 27);
    // The arrows at 64 and 76 belong to the descriptions after the equals sign, so unlike the key
    // arrows at 59 and 71 they stay plain.
    EXPECT_EQ(logical_at(s, 23, 64), attr_plain);
    EXPECT_EQ(logical_at(s, 23, 76), attr_plain);
}

TEST_F(Strips, OneStripOverAnotherLeavesNoRemnant) {
    fill_pattern();
    HlScreen beneath = hl_capture();
    strip_main();
    // The upper main row has text up to column 77 but the upper help row ends at column 48, so the
    // rest must be blanked and its painted cells made plain again.
    strip_help();
    HlScreen s = hl_capture();
    EXPECT_EQ(screen_span(s, 23, 0, 79), strip_text(strip_cases[1].rows[0]));
    EXPECT_EQ(screen_span(s, 24, 0, 79), strip_text(strip_cases[1].rows[1]));
    for (int r = 0; r < 2; r++)
        EXPECT_EQ(attr_rows(s, 23 + r, 23 + r, 0, 78, {{attr_plain, '.'}, {key_hilite, '#'}})[0],
                  strip_marks(strip_cases[1].spans[r]));
    // Written over, not reopened: closing brings back what was beneath the first.
    close_strip();
    EXPECT_EQ(strip_shown, 0);
    EXPECT_TRUE(same_cells(hl_capture(), beneath));
}

TEST_F(Strips, StripReopensAfterTheWindowWasTakenDown) {
    strip_main();
    close_strip();
    // The screen changes while the strip is closed, so reopening has to save what is beneath anew;
    // the copy from the first opening would bring back the old screen.
    fill_pattern();
    HlScreen beneath = hl_capture();
    strip_memo();
    EXPECT_EQ(screen_span(hl_capture(), 24, 0, 79), strip_text(strip_cases[5].rows[1]));
    close_strip();
    EXPECT_TRUE(same_cells(hl_capture(), beneath));
}
