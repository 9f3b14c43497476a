// The terminal backend's output side: ncursesw shows each cell as the glyph of its
// code page 437 byte in the colours of its DOS attribute, and refreshes only what
// changed. Where the locale is UTF-8 every byte shows its Unicode glyph, so no
// screen byte reaches the terminal as a control character; elsewhere box drawing
// uses the terminal's line-drawing set and other glyphs a close ASCII character.
#include <curses.h>
#include <term.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

#include "kit/cp437.h"
#include "kit/terminal.h"

namespace {

SCREEN *tout_screen = nullptr;
int colours_on = 0; // colour pairs are set up
int colour_fg = 8;  // foreground colours in the pairs: 16, or 8 with bold for bright

// Each byte's glyph: a wide character, or (where that is 0) a narrow one.
wchar_t glyph_wide[256];
chtype glyph_narrow[256];

// The curses colour of a DOS colour 0 to 7 (DOS counts blue, green, red; curses red,
// green, blue).
const short dos_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A close ASCII character for each byte, where neither the locale nor the
// line-drawing set can show its glyph.
const char ascii_glyph[257] = " oO****.#o#MFdd*"
                              "><|!PS_|^v><L-^v"
                              " !\"#$%&\'()*+,-./"
                              "0123456789:;<=>?"
                              "@ABCDEFGHIJKLMNO"
                              "PQRSTUVWXYZ[\\]^_"
                              "`abcdefghijklmno"
                              "pqrstuvwxyz{|}~^"
                              "CueaaaaceeeiiiAA"
                              "EaAooouuyOUcLYPf"
                              "aiounNao?--%%!<>"
                              "###|++++++|+++++"
                              "++++-++++++++=++"
                              "+++++++++++#_||-"
                              "aBGpSsutFTOd8pen"
                              "=+><()/~o..vn2# ";

// The line-drawing character for a box-drawing, shade or arrow byte; 0 for others.
chtype acs_glyph(int b) {
    switch (b) {
    case 0xB3:
    case 0xBA:
        return ACS_VLINE;
    case 0xC4:
    case 0xCD:
        return ACS_HLINE;
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
        return ACS_ULCORNER;
    case 0xBF:
    case 0xBB:
    case 0xB7:
    case 0xB8:
        return ACS_URCORNER;
    case 0xC0:
    case 0xC8:
    case 0xD3:
    case 0xD4:
        return ACS_LLCORNER;
    case 0xD9:
    case 0xBC:
    case 0xBD:
    case 0xBE:
        return ACS_LRCORNER;
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
        return ACS_LTEE;
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
        return ACS_RTEE;
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
        return ACS_TTEE;
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
        return ACS_BTEE;
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
        return ACS_PLUS;
    case 0xB0:
    case 0xB1:
    case 0xB2:
        return ACS_CKBOARD;
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
        return ACS_BLOCK;
    case 0x18:
    case 0x1E:
        return ACS_UARROW;
    case 0x19:
    case 0x1F:
        return ACS_DARROW;
    case 0x1A:
    case 0x10:
        return ACS_RARROW;
    case 0x1B:
    case 0x11:
        return ACS_LARROW;
    case 0x04:
        return ACS_DIAMOND;
    case 0xF8:
        return ACS_DEGREE;
    case 0xF1:
        return ACS_PLMINUS;
    case 0xF3:
        return ACS_LEQUAL;
    case 0xF2:
        return ACS_GEQUAL;
    case 0xE3:
        return ACS_PI;
    case 0x9C:
        return ACS_STERLING;
    case 0x07:
    case 0xF9:
    case 0xFA:
        return ACS_BULLET;
    }
    return 0;
}

// 1 when the locale can write this character in one column.
int locale_shows(wchar_t w) {
    char bytes[MB_LEN_MAX];
    mbstate_t state{};
    return wcrtomb(bytes, w, &state) != size_t(-1) && wcwidth(w) == 1;
}

// Choose how each byte is shown in this locale on this terminal.
void choose_glyphs() {
    const char *codeset = nl_langinfo(CODESET);
    int utf8 = codeset && (!strcmp(codeset, "UTF-8") || !strcmp(codeset, "utf8"));
    for (int b = 0; b < 256; b++) {
        wchar_t w = wchar_t(cp437_unicode[b]);
        glyph_wide[b] = 0;
        glyph_narrow[b] = 0;
        if (utf8 && wcwidth(w) == 1)
            glyph_wide[b] = w;
        else if (b >= 32 && b < 127)
            glyph_narrow[b] = chtype(b);
        else if (chtype acs = utf8 ? 0 : acs_glyph(b))
            glyph_narrow[b] = acs;
        else if (!utf8 && locale_shows(w))
            glyph_wide[b] = w;
        else
            glyph_narrow[b] = chtype((unsigned char)ascii_glyph[b]);
    }
}

// The pair number of a foreground and background; the light grey on black of
// DOS's normal text is pair 0, the terminal's fixed pair.
short pair_of(int fg, int bg) {
    int i = bg * colour_fg + fg;
    const int normal = 7;
    return short(i == normal ? 0 : i == 0 ? normal : i);
}

// Set up the colour pairs the first time colour is drawn.
void start_colours() {
    colours_on = 1;
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    colour_fg = COLORS >= 16 && COLOR_PAIRS >= 128 ? 16 : 8;
    for (int bg = 0; bg < 8; bg++)
        for (int fg = 0; fg < colour_fg; fg++) {
            short pair = pair_of(fg, bg);
            short fore = short(dos_colour[fg & 7] + (fg & 8 ? 8 : 0));
            if (pair) init_pair(pair, fore, dos_colour[bg]);
        }
}

// The terminfo capabilities without which the screen cannot be drawn: moving the
// cursor to any cell and clearing the screen.
const char *const needed_caps[] = {"cup", "clear"};

// 1 when the terminal's description has every needed capability; nothing is sent
// to the terminal.
int terminal_usable() {
    int err = 0;
    if (setupterm(nullptr, fileno(stdout), &err) != OK) return 0;
    int usable = 1;
    for (const char *name : needed_caps) {
        char *s = tigetstr(const_cast<char *>(name));
        if (s == nullptr || s == reinterpret_cast<char *>(-1)) usable = 0;
    }
    del_curterm(cur_term);
    return usable;
}

} // namespace

// Start ncursesw on the program's terminal; 0 when its type is unknown or cannot
// address the cursor.
int tout_start() {
    if (!terminal_usable()) return 0;
    tout_screen = newterm(nullptr, stdout, stdin);
    if (!tout_screen) return 0;
    set_term(tout_screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    choose_glyphs();
    // ncursesw takes a screen that has never been given back for one a
    // low-level program drives, and sends its output after every cursor move:
    // three writes or more a key. Given back once and taken again here, before
    // anything is drawn, it sends each update in one write; the first frame is
    // still drawn whole, cell by cell, on a cleared screen.
    def_prog_mode();
    endwin();
    refresh();
    clearok(curscr, TRUE);
    return 1;
}

// Whether the terminal shows colours.
int tout_has_colour() {
    return tout_screen && has_colors();
}

// The terminal's size.
void tout_size(int *rows, int *cols) {
    *rows = LINES;
    *cols = COLS;
}

// Take the new size and have everything drawn afresh.
void tout_resize(int rows, int cols) {
    resizeterm(rows, cols);
    erase();
    clearok(curscr, TRUE);
}

// Put one cell in the colours, or the monochrome look, of its attribute.
void tout_cell(int row, int col, unsigned char ch, unsigned char attr, int mono) {
    attr_t look = attr & 0x80 ? A_BLINK : A_NORMAL;
    short pair = 0;
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    if (mono || !has_colors()) {
        // The monochrome adapter's reading: 07 normal, 0F intense, 70 reverse,
        // 01 underline, 00 invisible; bit 7 blinks.
        if (fg & 8) look |= A_BOLD;
        if (bg)
            look |= A_REVERSE;
        else if ((fg & 7) == 1)
            look |= A_UNDERLINE;
        else if ((fg & 7) == 0)
            ch = ' ';
    } else {
        if (!colours_on) start_colours();
        if (colour_fg == 8 && (fg & 8)) look |= A_BOLD;
        pair = pair_of(colour_fg == 8 ? fg & 7 : fg, bg);
    }
    if (glyph_wide[ch]) {
        wchar_t text[2] = {glyph_wide[ch], 0};
        cchar_t cell;
        setcchar(&cell, text, look, pair, nullptr);
        mvadd_wch(row, col, &cell);
    } else {
        mvaddch(row, col, glyph_narrow[ch] | look | COLOR_PAIR(pair));
    }
}

// Show or hide the cursor at this place; a terminal that cannot hide it keeps it
// in the bottom-right corner.
void tout_cursor(int row, int col, int visible) {
    if (visible) {
        leaveok(stdscr, FALSE);
        curs_set(1);
        move(row, col);
    } else if (curs_set(0) == ERR) {
        leaveok(stdscr, FALSE);
        move(LINES - 1, COLS - 1);
    } else {
        // A hidden cursor may stay wherever the update left it: no move is sent.
        leaveok(stdscr, TRUE);
    }
}

// Clear the terminal and show the text wrapped at blanks to its width.
void tout_notice(const char *text) {
    erase();
    int width = COLS > 0 ? COLS : 1;
    int row = 0;
    const char *p = text;
    while (*p && row < LINES) {
        int len = int(strlen(p));
        int take = len <= width ? len : width;
        if (take < len) {
            int cut = take;
            while (cut > 0 && p[cut] != ' ') cut--;
            if (cut > 0) take = cut;
        }
        mvaddnstr(row++, 0, p, take);
        p += take;
        while (*p == ' ') p++;
    }
    curs_set(0);
    refresh();
}

// Send what changed.
void tout_flush() {
    refresh();
}

// Ring the bell now.
void tout_bell() {
    beep();
}

// Give the terminal back for a while.
void tout_suspend() {
    def_prog_mode();
    endwin();
}

// Take the terminal again and redraw it all.
void tout_resume() {
    reset_prog_mode();
    clearok(curscr, TRUE);
    refresh();
}

// End ncursesw: normal screen, cursor and modes back.
void tout_end() {
    if (!tout_screen) return;
    endwin();
    tout_screen = nullptr;
}

// A terminfo string, or null.
const char *tout_string(const char *name) {
    if (!tout_screen) return nullptr;
    char *s = tigetstr(const_cast<char *>(name));
    return s == nullptr || s == reinterpret_cast<char *>(-1) ? nullptr : s;
}
