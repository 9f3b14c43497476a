// The web backend: the program compiled to WebAssembly and run by a browser
// page (web/index.html and web/page.js). It owns the record of what the page
// shows, so that bringing the page up to date redraws only the rows that changed,
// and the queue of keys the page's key events have given. The program stays
// straight-line: a key wait suspends it (Asyncify) until the page has a key for
// it, and the page's events come in only while it waits. The page draws, sounds
// the bell and reports the end; nothing here touches the page but through the
// page's own routines on Module (vkStart, vkColour, vkDraw, vkBell, vkWait, vkEnd).
#include <emscripten.h>

#include <cstring>

#include "kit/backend.h"
#include "kit/cp437.h"
#include "kit/web_keys.h"

namespace {

Cell shown[screen_rows][screen_cols]; // what the page shows now
HwCursor shown_cursor;                // the cursor it shows
int shown_valid = 0;                  // 0 until the page shows a whole screen
unsigned char changed[screen_rows];   // 1 for each row the next draw rewrites
WebKeys web_queue;                    // keys given and not yet read
int ended = 0;                        // bk_exit has begun
KeyCode last_key = 0;                 // the last key a key event gave

// Where the page writes a key event's key and code values, as UTF-8 texts; the
// longest value the browser names is far shorter.
constexpr int key_text_max = 64;
char key_texts[2][key_text_max];

} // namespace

// ---- The page's routines ---------------------------------------------------------------

// Start the page: the glyph of every code page 437 byte, for drawing the cells.
EM_JS(void, web_page_start, (const char32_t *glyphs), { Module.vkStart(glyphs); });

// 1 when the page shows colours (the user has not asked for monochrome).
EM_JS(int, web_page_colour, (), { return Module.vkColour() ? 1 : 0; });

// Redraw the rows marked in rows[0..25) from the cells, and place the cursor.
EM_JS(void, web_page_draw,
      (const Cell *cells, const unsigned char *rows, int row, int col, int visible),
      { Module.vkDraw(cells, rows, row, col, visible); });

// Sound the bell as the user chose: a short tone or a flash.
EM_JS(void, web_page_bell, (), { Module.vkBell(); });

// Tell the page the program has ended, with its status and any fatal message.
EM_JS(void, web_page_end, (int status, const char *message),
      { Module.vkEnd(status, message ? UTF8ToString(message) : ""); });

// Wait until the page has a key for the program (it never comes after the end).
EM_ASYNC_JS(void, web_page_wait, (), { await Module.vkWait(); });

// ---- Keys from the page -----------------------------------------------------------------

extern "C" {

// The two texts the page writes a key event's key and code values into.
EMSCRIPTEN_KEEPALIVE char *web_key_texts() {
    return key_texts[0];
}

// Take a key event from the page (its key and code values in the texts of
// web_key_texts, or elsewhere): 0 when it is not the program's (the browser
// keeps it), 1 when taken, 3 when taken and an ESC now waits for the key it may
// be the prefix of, so that the page calls web_key_tick after web_esc_wait.
EMSCRIPTEN_KEEPALIVE int web_key_event(const char *key, const char *code, int mods, double now_ms) {
    KeyCode k = web_key(key, code, mods);
    if (!k) return 0;
    last_key = k;
    return web_keys_push(&web_queue, k, now_ms) ? 3 : 1;
}

// Let a waiting ESC go as ESC alone once its wait has passed.
EMSCRIPTEN_KEEPALIVE void web_key_tick(double now_ms) {
    web_keys_tick(&web_queue, now_ms);
}

// The last key a key event gave, for the page's tests.
EMSCRIPTEN_KEEPALIVE int web_key_last() {
    return last_key;
}

// The keys ready to be read; the page wakes the program when there are some.
EMSCRIPTEN_KEEPALIVE int web_keys_ready() {
    return web_queue.count;
}

// 1 while an ESC waits for the key after it.
EMSCRIPTEN_KEEPALIVE int web_key_esc_held() {
    return web_queue.esc_held;
}

// How long an ESC waits for the key after it, in milliseconds.
EMSCRIPTEN_KEEPALIVE int web_esc_wait() {
    return web_esc_wait_ms;
}
}

// ---- The backend ----------------------------------------------------------------------

// Start the page and the key queue; keys are read by the terminal's rules.
void bk_init() {
    key_decode_reset(key_family_xterm);
    web_keys_reset(&web_queue);
    web_page_start(cp437_unicode);
}

// Colours unless the user asked the page for monochrome.
int bk_has_colour() {
    return web_page_colour();
}

// Redraw the rows that changed since the page last showed the screen.
void bk_present() {
    int any = 0;
    for (int r = 0; r < screen_rows; r++) {
        changed[r] = !shown_valid || memcmp(shown[r], screen[r], sizeof shown[r]) != 0;
        any |= changed[r];
    }
    if (!any && shown_cursor.row == hw_cursor.row && shown_cursor.col == hw_cursor.col &&
        shown_cursor.visible == hw_cursor.visible)
        return;
    int row = hw_cursor.row, col = hw_cursor.col;
    int in_screen = row >= 0 && row < screen_rows && col >= 0 && col < screen_cols;
    web_page_draw(&screen[0][0], changed, row, col, hw_cursor.visible && in_screen);
    memcpy(shown, screen, sizeof shown);
    shown_cursor = hw_cursor;
    shown_valid = 1;
}

// Show the screen now, outside a key wait (the calculator does before it keeps
// its state, so the key's screen comes first).
void bk_flush() {
    bk_present();
}

// Wait for a key and take it.
KeyCode bk_key_get() {
    bk_present();
    while (!web_keys_peek(&web_queue)) web_page_wait();
    return web_keys_take(&web_queue);
}

// The next key the page has given, left waiting; 0 at once when none.
KeyCode bk_key_peek() {
    return web_keys_peek(&web_queue);
}

// The page has given a key not yet taken; the page shows the screen first when not.
int bk_key_waiting() {
    if (web_keys_peek(&web_queue)) return 1;
    bk_present();
    return 0;
}

// Sound the bell.
void bk_beep() {
    web_page_bell();
}

// Show the last screen and tell the page; the program then waits for good, so
// the page keeps what it shows.
void bk_exit(int status, const char *fatal_message) {
    if (!ended) {
        ended = 1;
        bk_present();
        web_page_end(status, fatal_message);
        kit_run_at_end();
    }
    for (;;) web_page_wait();
}
