// The calculator's memory between runs: the state file's place, the atomic
// write, the reading with its faults, and the error boxes those faults give once
// the screen is up. What is kept and its text are the core's (calc/persist_text.h).
//
// The file is never written in place: a new temporary file beside it, under a
// name nobody could have made before, is written, flushed to the disk and
// renamed over it, so a kill at any moment leaves the old state or the new one.
// The place is resolved once, at start (kit/safe_path.h): a link at the file's
// place is kept and the file it leads to replaced, when the link is the user's
// own in a directory no one else may write and leads to the user's own regular
// file; nothing is followed otherwise. Every write is made in the directory kept
// open since, so a link put in the way later is never followed, and another
// user's file is never replaced or renamed; root keeps nothing in another
// user's directory. A file that cannot be used is never
// overwritten: it is renamed aside first (where the link leads), or, where it
// cannot be, nothing is written for the run.
#pragma once

#include <string>
#include <vector>

#include "calc/persist_text.h"
#include "calc/state.h"
#include "kit/safe_path.h"

// Lines an error box of the memory may hold, and characters a line.
constexpr int persist_box_lines = 14;
constexpr int persist_box_cols = 21;

// The memory of this run: where the file is, whether it may be written, what was
// written last, and the error boxes that wait for the screen.
struct Persist {
    std::string path; // the state file, absolute; empty when none is known
    SafeTarget at;    // where it is read and written, resolved at start
    int off;          // 1: nothing is written this run
    int unsaved;      // 1: the last write failed
    int told;         // 1: the box that memory cannot be kept was given
    std::string last; // the text last read or handed to the writer
    std::string raw;  // the kept fields' bytes when that text was last made
    std::vector<std::vector<std::string>> boxes; // error boxes not yet shown
};
extern Persist persist;

// The state file: VORNEK_STATE (made absolute against the current directory), else
// $XDG_STATE_HOME/vornek/state, else $HOME/.local/state/vornek/state; empty when none of them is
// known.
std::string persist_path();

// The fault of a link at the state's place that leads to anything but a regular
// file of the user (another user's file, a device, nothing): it is not followed.
constexpr int persist_err_link = -2;
// The fault of a state file that is another user's: it is never replaced or renamed.
constexpr int persist_err_theirs = -3;
// The fault of a state that root would keep in another user's directory, where
// that user could move things under it: root keeps nothing there.
constexpr int persist_err_their_dir = -4;

// The file a write at path replaces: path, or the file a link there leads to.
// 0, an errno, persist_err_link, persist_err_theirs or persist_err_their_dir.
int persist_target(const std::string &path, std::string *target);

// 1 when VORNEK_STATE names a directory (or ends in "/") rather than a file.
int persist_named_directory();

// Write the text to path (or the file a link there leads to), resolved now,
// atomically, making its directories (mode 0700) when they are missing; the file
// gets mode 0600. 0, or the errno of the step that failed (or persist_err_link,
// persist_err_theirs), in which case the old file is as it was and no temporary
// file is left.
int persist_write(const std::string &path, const std::string &text);

// Write a state text already made at the place resolved by persist_load, the
// same way; it touches nothing of the run but persist.at, so a writer apart from
// the keys may call it with a copy of the text. 0 or the fault, as above.
int persist_write_kept(const std::string &text);
// Take the outcome of persist_write_kept: a failure is written again at the next
// save and its first one waits as an error box.
void persist_saved(int err);

// Rename path to path + suffix, or path + suffix + ".1", ".2" ... when that
// exists, never over another file; the new name in *aside. 0, an errno, -1 for
// something that is not a file, a directory or a link and is left alone, or
// persist_err_theirs for another user's.
int persist_move_aside(const std::string &path, const char *suffix, std::string *aside);

// Read the state file at start, after the start-up defaults: a file that cannot
// be used is moved aside and the defaults stay; every fault waits as an error
// box. Temporary files of writers that died are removed: this user's regular
// files named exactly as a writer names them.
void persist_load();

// Write the state when it changed since the last write (or the last write
// failed), and wait until it is on the disk; the first failure waits as an error
// box. A number being typed is left out (see persist_before_key).
void persist_save();

// Hand the state to the writer (vornek/saver.h) when it changed, without waiting
// for the disk; the outcome is taken by the next persist_keep or persist_save.
void persist_hand();

// Add a text to a box, broken at blanks into lines of persist_box_cols (a word
// too long is cut), in at most room lines; a text that needs more keeps its end.
void persist_box_add(std::vector<std::string> &box, const std::string &text, int room);
// Lines still free in a box.
int persist_box_room(const std::vector<std::string> &box);
// Queue the box of a kept state that cannot be used: why, and where it went (the
// null-ended lines kept_as, then aside) when moved, else that it was left where
// it is (err, when above 0, says why) and memory cannot be kept.
void persist_box_unusable(const std::string &why, int moved, int err, const char *const *kept_as,
                          const std::string &aside);
// Queue the box of the fields that were out of range and took their defaults.
void persist_box_defaulted(const std::vector<std::string> &names);

// Show the error boxes that wait, one after the other.
void persist_tell();

// After a key, once the screen shows it: hand the state to the writer when it
// changed and no further key waits (keys typed ahead are answered first and kept
// once), then, while the write is under way and until the next key comes, watch
// for its failure, and show any error box that waits. The disk never holds a key back: a key typed
// while the writer works is answered at once, and the write's outcome is taken at the next call.
// Call it after every key that may change the kept state, before the next wait for a key: a signal,
// a hang-up or the end of input ends the program inside that wait, through the kit, whose end runs
// persist_at_end.
void persist_keep();

// Before a key of the calculator's own loop: take up a newer state that another
// writer of the same memory kept meanwhile (another tab of the browser; the
// terminal's file is not taken up, its last writer wins). 1 when the state is
// now that one and the face must be drawn again.
int persist_take_up();

// The program's end, through the kit's end (set by persist_load): the state
// handed over when it changed and every write finished before the process ends;
// a failure is said on standard error.
void persist_at_end();

// Move the state file aside as state.old (state.old.1, ... when taken), where a
// link to it leads, so that the run starts from the defaults, and say where it
// went on standard output. 0, or 1 when it could not be moved or that could not
// be said (said on standard error).
int persist_reset();
