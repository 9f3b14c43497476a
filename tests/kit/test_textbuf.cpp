// Text buffers and the text view: loading a text file by its rules, storing lines,
// and moving the view with the cursor keys and markers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "kit/kit.h"

namespace {

// Write a file with these bytes in a fresh temporary directory; returns its path.
std::string write_file(const std::string &bytes) {
    static int serial = 0;
    // The process id and the serial give each call its own file. Files must not replace one
    // another, because the kinds test below makes several before it loads the first.
    std::string path = testing::TempDir() + "tb_" + std::to_string(getpid()) + "_" +
                       std::to_string(serial++) + ".txt";
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

std::string lines_of(int count) {
    std::string text;
    for (int k = 0; k < count; k++) text += "line " + std::to_string(k) + "\n";
    return text;
}

// A slot with no line holds null, which must not reach the std::string constructor; it reads as an
// empty string here. The index must lie inside the table.
std::string line(const TextBuffer &b, int k) {
    return b.lines[k] ? b.lines[k] : "";
}

// Give a buffer's lines and its table back.
void release(TextBuffer *b) {
    // Clearing comes first because it works on the slots of the table that the next call frees;
    // tb_clear itself leaves the table in place.
    tb_clear(b);
    wn_free(b->lines);
    b->lines = nullptr;
}

} // namespace

TEST(TextLoad, FileRules) {
    // Tab stops are 8 columns apart: after "abcde" the next stop is column 8, so 3 blanks, and
    // from column 8 it is 16, so 8 blanks. A load that fails must leave a count of 0, not the 125
    // lines that did fit.
    struct Case {
        const char *what;
        std::string bytes;
        int ok, count;
        int index;
        std::string expect;
    } cases[] = {
        {"125 lines load", lines_of(125), 1, 125, 124, "line 124"},
        {"126 lines fail", lines_of(126), 0, 0, 0, ""},
        {"a long line keeps 80", std::string(95, 'a') + "\nnext\n", 1, 2, 0, std::string(80, 'a')},
        {"the rest of a long line is skipped", std::string(95, 'a') + "\nnext\n", 1, 2, 1, "next"},
        {"a tab at column 5 gives 3 blanks", "abcde\tf\n", 1, 1, 0, "abcde   f"},
        {"a tab at column 8 gives 8 blanks", "abcdefgh\tf\n", 1, 1, 0, "abcdefgh        f"},
        {"CR LF shows no CR", "one\r\ntwo\r\n", 1, 2, 1, "two"},
        {"Ctrl-Z ends the text", "one\ntwo\x1Athree\nfour\n", 1, 2, 1, "two"},
        {"an empty file is 0 lines", "", 1, 0, 0, ""},
        {"a last line without a line feed counts", "one\ntwo", 1, 2, 1, "two"},
        {"control bytes are kept for their glyphs", "a\x1b[2Jb\x07\n", 1, 1, 0, "a\x1b[2Jb\x07"},
    };
    for (const Case &c : cases) {
        TextBuffer b{};
        // The name given here is not the file read: tb_load_file takes its path separately. The
        // buffer has room for 125 lines of 80 characters, the two limits that the cases probe.
        ASSERT_EQ(tb_init(&b, "vk_help.gen", 125, 80), 1);
        EXPECT_EQ(tb_load_file(&b, write_file(c.bytes).c_str()), c.ok) << c.what;
        EXPECT_EQ(b.count, c.count) << c.what;
        // A failed load or an empty file has no line to compare, so index and expect mean nothing
        // in those rows.
        if (c.ok && c.count) {
            EXPECT_EQ(line(b, c.index), c.expect) << c.what;
        }
        release(&b);
    }
}

// Only a regular file of at most tb_load_limit bytes loads: a device, a named
// pipe nobody writes or a directory fails at once, whatever it would give.
TEST(TextLoad, OnlyABoundedRegularFile) {
    std::string dir = testing::TempDir() + "tb_kinds_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    std::string zero = dir + "/zero", fifo = dir + "/fifo", link = dir + "/link";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a loader that treated either as plain text would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text = write_file("one\ntwo\n");
    ASSERT_EQ(symlink(text.c_str(), link.c_str()), 0);
    // 124 short lines, then one long line that brings the file to the limit.
    std::string full = lines_of(124);
    // The 124 short lines take 1006 bytes. The filler is the limit less 1007, which leaves one
    // byte for the line feed, and the result is exactly 125 lines.
    full += std::string(size_t(tb_load_limit) - full.size() - 1, 'a') + "\n";
    // An empty regular file loads with 0 lines, so the refusal of /dev/null shows that the kind of
    // file counts, not its content. The Ctrl-Z file is 5 bytes over the limit, yet loads: its text
    // ends at the fifth byte.
    struct Case {
        const char *what;
        std::string path;
        int ok, count;
    } cases[] = {
        {"a link to /dev/zero", zero, 0, 0},
        {"a named pipe nobody writes", fifo, 0, 0},
        {"an empty device", "/dev/null", 0, 0},
        {"a directory", dir, 0, 0},
        {"a link to a regular file", link, 1, 2},
        {"a file of the limit's size", write_file(full), 1, 125},
        {"a file one byte over", write_file(full + "\n"), 0, 0},
        {"text ended by Ctrl-Z before the limit", write_file("one\n\x1A" + full), 1, 1},
    };
    for (const Case &c : cases) {
        TextBuffer b{};
        ASSERT_EQ(tb_init(&b, "vk_help.gen", 125, 80), 1);
        EXPECT_EQ(tb_load_file(&b, c.path.c_str()), c.ok) << c.what;
        EXPECT_EQ(b.count, c.count) << c.what;
        release(&b);
    }
    // The links and the pipe go first, since rmdir removes only an empty directory. Unlinking a
    // link leaves its target alone.
    unlink(zero.c_str());
    unlink(fifo.c_str());
    unlink(link.c_str());
    rmdir(dir.c_str());
}

TEST(TextLoad, MissingFileFails) {
    TextBuffer b{};
    // tb_load takes no path, so the name stored here is the file it tries.
    tb_init(&b, "/nonexistent/vk_help.gen", 125, 80);
    EXPECT_EQ(tb_load(&b), 0);
    EXPECT_EQ(b.count, 0);
    release(&b);
}

TEST(TextBuffer, SetLineCopiesAndCutsToWidth) {
    TextBuffer b{};
    ASSERT_EQ(tb_init(&b, "anyname.123", 8, 5), 1);
    char text[] = "abcdefgh";
    EXPECT_EQ(tb_set_line(text, 2, &b), 1);
    // Changing the source after the call shows that the buffer keeps its own copy.
    text[0] = 'z';
    EXPECT_EQ(line(b, 2), "abcde");
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.longest, 5);
    EXPECT_EQ(tb_set_line("x", 8, &b), 0); // beyond the capacity
    EXPECT_EQ(tb_set_line("x", -1, &b), 0);
    tb_clear(&b);
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.lines[2], nullptr);
    EXPECT_EQ(tb_init(&b, "big", 40000, 10), 0);
    release(&b);
}

namespace {

// A view of n numbered lines in a window with a text area of rows x 20.
struct View {
    Window w{};
    TextBuffer b{};
    View(int n, int rows, int markers = 1, int longest_line = 0) {
        kit_start_headless();
        // This is a global, so every view sets it, and the view built last decides for all.
        show_markers = markers;
        tb_init(&b, "view", 200, 80);
        for (int k = 0; k < n; k++) {
            std::string text = "L";
            text += std::to_string(k);
            if (k == 0 && longest_line) text += std::string(size_t(longest_line - 2), '-');
            tb_set_line(text.c_str(), k, &b);
        }
        // The border takes two rows, and the border with a blank column beside it takes two
        // columns on each side, which leaves rows x 20 for text. Text cell (0, 0) is therefore
        // screen cell (1, 2).
        wn_define(&w, 0, 0, rows + 2, 24, border_single);
        w.save_under = 1;
        w.text_buffer = &b;
        wn_open(&w);
    }
    ~View() { release(&b); }
    std::string text_row(int r) { return screen_span(hl_capture(), 1 + r, 2, 22); }
    // With no blank in the row, find gives npos and the whole row is returned.
    std::string first_word(int r) {
        std::string t = text_row(r);
        return t.substr(0, t.find(' '));
    }
};

} // namespace

TEST(TextView, FirstPageHasNoTopMarker) {
    View v(20, 5);
    tb_show(&v.w);
    EXPECT_EQ(v.first_word(0), "L0");
    EXPECT_EQ(v.first_word(4), "L4");
    EXPECT_EQ(hw_cursor.row, 1);
    EXPECT_EQ(hw_cursor.col, 2);
}

TEST(TextView, MovesAsTheTableSays) {
    // The scan is the key code with its sign turned, and k is the number of presses taken at once.
    // A top of -1 means that the top marker fills row 0. The result moved is 1 when top or shift
    // changed, and 0 when only the cursor did.
    struct Step {
        int scan, k;
        int top, shift, row, col, moved;
    };
    struct Case {
        const char *what;
        int lines, rows, markers, longest;
        std::vector<Step> steps;
    } cases[] = {
        {"Home then Up stays under the top marker",
         20,
         5,
         1,
         0,
         {{71, 1, -1, 0, 1, 0, 1}, {72, 1, -1, 0, 1, 0, 0}}},
        {"Down moves the cursor, then the page",
         20,
         5,
         1,
         0,
         {{80, 3, 0, 0, 3, 0, 0}, {80, 3, 3, 0, 4, 0, 1}}},
        {"PgDn to the bottom marker, Down clamped at the last line",
         20,
         5,
         1,
         0,
         {{81, 1, 4, 0, 0, 0, 1},
          {81, 1, 8, 0, 0, 0, 1},
          {81, 1, 12, 0, 0, 0, 1},
          {81, 1, 16, 0, 3, 0, 1},
          {80, 5, 16, 0, 3, 0, 0}}},
        {"End puts the last line above the bottom marker", 20, 5, 1, 0, {{79, 1, 16, 0, 3, 0, 1}}},
        {"PgUp to the top puts the cursor on the first line",
         20,
         5,
         1,
         0,
         {{79, 1, 16, 0, 3, 0, 1},
          {73, 1, 12, 0, 3, 0, 1},
          {73, 1, 8, 0, 3, 0, 1},
          {73, 1, 4, 0, 3, 0, 1},
          {73, 1, 0, 0, 3, 0, 1},
          {73, 1, -1, 0, 1, 0, 1}}},
        {"held Down keys move in one step", 200, 5, 1, 0, {{80, 101, 101, 0, 4, 0, 1}}},
        {"Right and Left shift by 5 past the edge",
         3,
         5,
         1,
         40,
         {{77, 19, 0, 0, 0, 19, 0},
          {77, 1, 0, 5, 0, 19, 1},
          {77, 1, 0, 10, 0, 19, 1},
          {77, 1, 0, 15, 0, 19, 1},
          {77, 1, 0, 20, 0, 19, 1},
          {77, 1, 0, 20, 0, 19, 0},
          {75, 19, 0, 20, 0, 0, 0},
          {75, 1, 0, 15, 0, 0, 1},
          {115, 1, 0, 10, 0, 0, 1}}},
        {"Right stops at the longest line", 3, 5, 1, 6, {{77, 10, 0, 0, 0, 5, 0}}},
        {"Ctrl-PgDn and Ctrl-PgUp move by five",
         20,
         5,
         1,
         0,
         {{118, 1, 5, 0, 4, 0, 1}, {132, 1, 0, 0, 0, 0, 1}}},
        {"without markers the top stops at 0",
         6,
         6,
         0,
         0,
         {{81, 1, 0, 0, 5, 0, 0},
          {73, 1, 0, 0, 0, 0, 0},
          {72, 1, 0, 0, 0, 0, 0},
          {79, 1, 0, 0, 5, 0, 0}}},
        {"an empty buffer keeps the cursor inside",
         0,
         5,
         0,
         0,
         {{80, 1, 0, 0, 0, 0, 0}, {79, 1, 0, 0, 0, 0, 0}, {77, 3, 0, 0, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        View v(c.lines, c.rows, c.markers, c.longest);
        int n = 0;
        // The steps of a case share one view, so each starts from the state that the one before it
        // left.
        for (const Step &s : c.steps) {
            int moved = tb_move(s.scan, s.k, &v.w);
            EXPECT_EQ(v.b.top, s.top) << c.what << " step " << n;
            EXPECT_EQ(v.b.shift, s.shift) << c.what << " step " << n;
            EXPECT_EQ(v.w.cur_row, s.row) << c.what << " step " << n;
            EXPECT_EQ(v.w.cur_col, s.col) << c.what << " step " << n;
            EXPECT_EQ(moved, s.moved) << c.what << " step " << n;
            n++;
        }
    }
}

TEST(TextView, MarkersAndShiftedLinesAreDrawn) {
    View v(20, 5);
    tb_move(-kc_home, 1, &v.w);
    // tb_move changes only the position, so the screen must be drawn again before its rows are
    // read.
    tb_show(&v.w);
    EXPECT_EQ(v.first_word(0), "###-top-###");
    EXPECT_EQ(v.first_word(1), "L0");
    tb_move(-kc_end, 1, &v.w);
    tb_show(&v.w);
    EXPECT_EQ(v.first_word(3), "L19");
    EXPECT_EQ(v.first_word(4), "###-bottom-###");
    // Both views draw on the same screen, so the checks on the first must be done before this one
    // is built.
    View s(3, 5, 1, 40);
    tb_move(-kc_right, 30, &s.w); // shift 5
    tb_show(&s.w);
    EXPECT_EQ(s.text_row(0), std::string(20, '-'));
    EXPECT_EQ(s.text_row(1), std::string(20, ' ')); // a line no longer than the shift
}

TEST(TextView, ViewKeysBeepIgnoreAndExit) {
    View v(20, 5);
    // The snapshot has to be queued before ESC, which closes the window. Its cursor row is on the
    // screen: text row 3 below one border row gives 4.
    hl_reset({kc_f1, 'q', kc_down, kc_down, kc_down, hl_snap, kc_esc});
    tb_view(kc_esc, &v.w);
    EXPECT_EQ(hl_beeps, 1);    // F1 beeps, q does nothing
    EXPECT_EQ(v.w.cur_row, 3); // three Downs taken together
    EXPECT_EQ(v.w.is_open, 0); // ESC closes the window
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(hl_snaps[0].cursor.row, 4);
}

TEST(TextView, HeldKeysAreTakenTogether) {
    // The table in View has room for 200 lines, so top could reach 196 and the bottom does not
    // stop the 150 presses.
    View v(300, 5);
    std::vector<KeyCode> keys(150, kc_down);
    keys.push_back(hl_snap);
    keys.push_back(kc_esc);
    hl_reset(keys);
    // Taken singly, the first four Downs would only move the cursor and top would end at 146. A
    // group of 101 moves top by all 101.
    tb_view(kc_esc, &v.w);
    // 101 presses in one step, then the other 49 in a second.
    EXPECT_EQ(v.b.top, 150);
    EXPECT_EQ(v.w.cur_row, 4);
}
