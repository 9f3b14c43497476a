// The financial, stack and status displays: their pictures at the defaults,
// one-line redraws, closed displays and the value texts of the settings.
#include "face/face_fixture.h"

namespace {

// Each test gets its starting state from face_start, and there is no TearDown. Tests leave windows
// open and regs, settings and calc_stack changed, and rely on the next SetUp to put them back.
class Displays : public ::testing::Test {
  protected:
    void SetUp() override { face_start(); }
};

// The 22 text columns of a financial display row (screen columns 2 to 23).
std::string fin_row(const HlScreen &s, int row) {
    // Row 0 is the first line under the top border, hence 1 + row. The end column of screen_span
    // is exclusive, so 24 reads through column 23. Register code c therefore sits on screen row c
    // and is read as fin_row(s, c - 1).
    return screen_span(s, 1 + row, 2, 24);
}

// The 22 text columns of a status display row (screen columns 54 to 75).
std::string status_row(const HlScreen &s, int row) {
    return screen_span(s, 1 + row, 54, 76);
}

// A text padded with blanks to a width.
std::string padded(const std::string &text, size_t width) {
    // The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
    // count. The longest lines here, such as "A AMORT MODE:ACCR. INT", fill all 22 columns and get
    // no padding.
    return text + std::string(width - text.size(), ' ');
}

} // namespace

TEST_F(Displays, FinancialDisplayAtTheDefaults) {
    open_fin_display();
    EXPECT_EQ(fin_shown, 1);
    HlScreen s = hl_capture();
    std::vector<std::string> want = {
        "┌Financial Display───────┐", "│ F1  n=0.00             │", "│ F2  i=0.00             │",
        "│ F3 pv=0.00             │", "│ F4pmt=0.00             │", "│ F5 fv=0.00             │",
        "│ F6 rr=0.00             │", "│ F7sfr=0.00             │", "│ F8lbr=0.00             │",
        "└────────────────────────┘",
    };
    EXPECT_EQ(join_rows(text_rows(s, 0, 9, 0, 25)), join_rows(want));
    std::vector<std::string> attrs(10, std::string(26, '.'));
    // The two-character key name in columns 2 and 3 is highlighted; the frame and the rest of the
    // line keep attr_fin_status.
    for (int r = 1; r <= 8; r++) attrs[r] = "..##" + std::string(22, '.');
    EXPECT_EQ(join_rows(attr_rows(s, 0, 9, 0, 25, {{attr_fin_status, '.'}, {key_hilite, '#'}})),
              join_rows(attrs));
}

TEST_F(Displays, StatusDisplayAtTheDefaults) {
    open_status_display();
    EXPECT_EQ(status_shown, 1);
    HlScreen s = hl_capture();
    std::vector<std::string> want = {
        "┌Status Display──────────┐", "│ k CALC. MODE:RPN       │", "│ d DISPLAY...:2         │",
        "│ t TAPE......:OFF       │", "│ a ADV PMTS..:0         │", "│ p PMT MODE..:EVEN      │",
        "│ A AMORT MODE:ACTUARIAL │", "│ g BEG SUBTTL:0         │", "│ h SUBTL FREQ:0         │",
        "└────────────────────────┘",
    };
    EXPECT_EQ(join_rows(text_rows(s, 0, 9, 52, 77)), join_rows(want));
    std::vector<std::string> attrs(10, std::string(26, '.'));
    // The key here is a single letter, so only column 54 is highlighted.
    for (int r = 1; r <= 8; r++) attrs[r] = "..#" + std::string(23, '.');
    EXPECT_EQ(join_rows(attr_rows(s, 0, 9, 52, 77, {{attr_fin_status, '.'}, {key_hilite, '#'}})),
              join_rows(attrs));
}

TEST_F(Displays, StackDisplayShowsTheFourNamedLevels) {
    // Levels 4 to 9 get 104 to 109, which must not turn up in the picture; T is level 3 and X is
    // level 0.
    for (int k = 0; k < 10; k++) calc_stack.level[k] = 100.0 + k;
    calc_stack.level[0] = -2.5;
    open_stack_display();
    HlScreen opened = hl_capture();
    EXPECT_EQ(screen_span(opened, 1, 29, 49), std::string(20, ' ')) << "opening draws nothing";
    draw_stack_display();
    HlScreen s = hl_capture();
    std::vector<std::string> want = {
        "╔══════════════════════╗", "║   T=103.00           ║", "║   Z=102.00           ║",
        "║   Y=101.00           ║", "║   X=-2.50            ║", "╚══════════════════════╝",
    };
    EXPECT_EQ(join_rows(text_rows(s, 0, 5, 27, 50)), join_rows(want));
    // The whole window, frame included, is in key_hilite.
    std::vector<std::string> attrs(6, std::string(24, '#'));
    EXPECT_EQ(join_rows(attr_rows(s, 0, 5, 27, 50, {{key_hilite, '#'}})), join_rows(attrs));
}

TEST_F(Displays, OneRegisterLineIsRedrawnAlone) {
    open_fin_display();
    HlScreen before = hl_capture();
    regs.pmt = -1234.5;
    regs.n = 7.0; // changed, but its line is not asked for
    draw_fin_display(4);
    HlScreen s = hl_capture();
    // The comparison covers the full screen, so a redraw of the n line would add row 1 to the
    // list.
    EXPECT_EQ(changed_rows(before, s), std::vector<int>{4});
    EXPECT_EQ(fin_row(s, 3), padded("F4pmt=-1234.50", 22));
    EXPECT_EQ(logical_at(s, 4, 2), key_hilite);
    EXPECT_EQ(logical_at(s, 4, 3), key_hilite);
    EXPECT_EQ(logical_at(s, 4, 4), attr_fin_status);
}

TEST_F(Displays, EachCodeRedrawsItsOwnRegister) {
    struct Case {
        int code;
        double *reg;
        const char *line;
    } cases[] = {
        {1, &regs.n, "F1  n=-12345.68"},   {2, &regs.i, "F2  i=-12345.68"},
        {3, &regs.pv, "F3 pv=-12345.68"},  {4, &regs.pmt, "F4pmt=-12345.68"},
        {5, &regs.fv, "F5 fv=-12345.68"},  {6, &regs.rr, "F6 rr=-12345.68"},
        {7, &regs.sfr, "F7sfr=-12345.68"}, {8, &regs.lbr, "F8lbr=-12345.68"},
    };
    open_fin_display();
    for (const Case &c : cases) {
        // Taken anew for each code, because the registers changed by earlier passes are already on
        // the screen. Only the line of the current code may then differ.
        HlScreen before = hl_capture();
        *c.reg = -12345.678;
        draw_fin_display(c.code);
        HlScreen s = hl_capture();
        EXPECT_EQ(changed_rows(before, s), std::vector<int>{c.code}) << c.code;
        EXPECT_EQ(fin_row(s, c.code - 1), padded(c.line, 22)) << c.code;
    }
}

TEST_F(Displays, CodesOutsideTheTablesDrawNothing) {
    open_fin_display();
    open_status_display();
    HlScreen before = hl_capture();
    // Every value differs from what is shown, so any line drawn would show.
    regs = {1, 2, 3, 4, 5, 6, 7, 8};
    settings = {0, 4, 1, 2.0, 1, 2, 3, 4};
    for (int code : {-1, 9, 100}) draw_fin_display(code);
    // The status codes have gaps: 4 and 7 belong to no line, and 11 and 12 lie past the last code,
    // 10.
    for (int code : {-1, 4, 7, 11, 12}) draw_status_display(code);
    EXPECT_TRUE(same_cells(hl_capture(), before));
}

TEST_F(Displays, ClosedDisplaysDrawNothing) {
    // With a letter in every cell, even blanks or a frame drawn by a closed display would change
    // the picture.
    fill_pattern();
    HlScreen before = hl_capture();
    draw_fin_display(0);
    draw_status_display(0);
    draw_stack_display();
    EXPECT_TRUE(same_cells(hl_capture(), before));
    EXPECT_FALSE(fin_window.is_open);
    EXPECT_FALSE(status_window.is_open);
    EXPECT_EQ(fin_shown + status_shown + stack_shown, 0);
}

TEST_F(Displays, StatusValueTexts) {
    // The code is what draw_status_display takes, the row is the line's place in the window. They
    // drift apart at the gaps in the codes: code 5 is row 3, code 10 is row 7. The cases run in
    // order on one open display and keep earlier settings. adv_pmts is cut toward zero, so 2.9
    // shows 2 and -1.7 shows -1, and 1e12 stops at 32767. A mode outside its table leaves the text
    // after the colon empty.
    struct Case {
        void (*set)();
        int code, row;
        const char *line;
    } cases[] = {
        {[] { settings.calc_mode = 0; }, 1, 0, "k CALC. MODE:10 KEY"},
        {[] { settings.calc_mode = 1; }, 1, 0, "k CALC. MODE:RPN"},
        {[] { settings.disp_dec = 4; }, 2, 1, "d DISPLAY...:4"},
        {[] { settings.tape = 1; }, 3, 2, "t TAPE......:ON"},
        {[] { settings.tape = 0; }, 3, 2, "t TAPE......:OFF"},
        {[] { settings.adv_pmts = 3.0; }, 5, 3, "a ADV PMTS..:3"},
        {[] { settings.adv_pmts = 2.9; }, 5, 3, "a ADV PMTS..:2"},
        {[] { settings.adv_pmts = -0.5; }, 5, 3, "a ADV PMTS..:0"},
        {[] { settings.adv_pmts = -1.7; }, 5, 3, "a ADV PMTS..:-1"},
        {[] { settings.adv_pmts = 1e12; }, 5, 3, "a ADV PMTS..:32767"},
        {[] { settings.pmt_mode = 1; }, 6, 4, "p PMT MODE..:PART/SKIP"},
        {[] { settings.pmt_mode = 2; }, 6, 4, "p PMT MODE..:PS W/CF'S"},
        {[] { settings.pmt_mode = 0; }, 6, 4, "p PMT MODE..:EVEN"},
        {[] { settings.pmt_mode = 3; }, 6, 4, "p PMT MODE..:"},
        {[] { settings.amort_mode = 1; }, 8, 5, "A AMORT MODE:SL"},
        {[] { settings.amort_mode = 2; }, 8, 5, "A AMORT MODE:RULE 78'S"},
        {[] { settings.amort_mode = 3; }, 8, 5, "A AMORT MODE:ACCR. INT"},
        {[] { settings.amort_mode = -1; }, 8, 5, "A AMORT MODE:"},
        {[] { settings.st_beg = 3; }, 9, 6, "g BEG SUBTTL:3"},
        {[] { settings.st_freq = 12; }, 10, 7, "h SUBTL FREQ:12"},
    };
    open_status_display();
    for (const Case &c : cases) {
        HlScreen before = hl_capture();
        c.set();
        draw_status_display(c.code);
        HlScreen s = hl_capture();
        // The line is rewritten whole (no remnant of a longer text) and alone.
        EXPECT_EQ(status_row(s, c.row), padded(c.line, 22)) << c.line;
        // This loop also passes when no row changed; the text check above is what shows that the
        // line holds the new value.
        for (int r : changed_rows(before, s)) EXPECT_EQ(r, 1 + c.row) << c.line;
        EXPECT_EQ(logical_at(s, 1 + c.row, 54), key_hilite) << c.line;
        EXPECT_EQ(logical_at(s, 1 + c.row, 55), attr_fin_status) << c.line;
    }
}

TEST_F(Displays, TooWideValueStaysOnItsLine) {
    open_fin_display();
    open_stack_display();
    // Opening the stack window draws nothing, so without this first draw all its lines would count
    // as changed below.
    draw_stack_display();
    HlScreen before = hl_capture();
    // With two decimals this value would take 34 characters, but only 16 columns follow "F2  i=".
    regs.i = 1.25e30;
    calc_stack.level[1] = -7.5e22;
    draw_fin_display(2);
    draw_stack_display();
    HlScreen s = hl_capture();
    std::string fin = fin_row(s, 1);
    EXPECT_EQ(fin.substr(0, 6), "F2  i=");
    // Reading the number back checks its value without fixing the notation; strtod stops at the
    // blanks after it.
    EXPECT_DOUBLE_EQ(strtod(fin.c_str() + 6, nullptr), 1.25e30) << fin;
    std::string y = screen_span(s, 3, 29, 49);
    EXPECT_EQ(y.substr(0, 4), "  Y=");
    EXPECT_DOUBLE_EQ(strtod(y.c_str() + 4, nullptr), -7.5e22) << y;
    // Row 2 changes through the i line and row 3 through the Y line of the stack. The extra
    // parentheses keep the comma from splitting the macro's arguments.
    EXPECT_EQ(changed_rows(before, s), (std::vector<int>{2, 3}));
    // Row 3 is already expected to change because of Y, so the list above could not reveal i
    // spilling into the pv line. This check does.
    EXPECT_EQ(fin_row(s, 2), padded("F3 pv=0.00", 22));
}
