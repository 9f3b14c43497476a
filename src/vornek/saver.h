// The writer of the kept state: a thread of its own that puts the state's text
// on the disk, so that no key waits for the disk. The key loop makes the text
// and hands it over; the writer keeps only the newest text it has not begun,
// writes it with persist_write_kept (or persist_write), and hands the outcome back; a failure also
// wakes the key wait, through a pipe it watches. The writer never draws: a
// failure is the key loop's to show.
#pragma once

#include <string>

// Hand the text over to be written at path (empty: at the kept state's place,
// resolved once at start, persist_write_kept); a text handed before and not yet
// begun is dropped for it. The writer starts with the first text.
void saver_hand(const std::string &path, const std::string &text);

// 1 while a text handed over is not yet written.
int saver_busy();

// A descriptor that can be read once a write has failed since the last
// saver_take; -1 before the writer has started.
int saver_fd();

// The outcome of the writes that ended since the last call: 1 with *err the
// errno of the last of them (0: written, persist_err_link), or 0 when none ended.
int saver_take(int *err);

// Wait until every text handed over is written.
void saver_wait();

// Wait, then stop the writer for good (the program ends); a text handed over
// afterwards is written at once, in the caller.
void saver_stop();
