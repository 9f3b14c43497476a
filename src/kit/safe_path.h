// Paths the programs write through: a path walked one part at a time, every
// link on the way followed only under one rule, and the file's directory kept
// open, so that what the path named at the start is what is written later,
// whatever links are put in its way since.
//
// The rule: a link is followed only when it is this user's own (or root's, as
// the system's own links are) and the directory it is in may be written by no
// one but its owner, who is this user or root. A directory others may write
// (a sticky one as /tmp too) is one where anyone could have put the link.
#pragma once

#include <sys/stat.h>

#include <string>

// The fault of a link the rule does not let be followed.
constexpr int safe_refused = -2;
// The fault of a directory root would make inside another user's directory.
constexpr int safe_theirs = -3;

// A path resolved: the directory that holds the file, open, its whole path with
// every link resolved, and the file's name there, which is not a link (the file
// may not exist yet).
struct SafeTarget {
    int dir_fd = -1;  // the directory, open for reading; -1 when none
    std::string dir;  // its absolute path, without links
    std::string name; // the file's name in it
    int links = 0;    // links followed on the way
    int magic = 0;    // 1: name is a link of /proc to a descriptor, followed by the kernel
    int foreign = 0;  // 1: a directory on the way is another user's (not this one's, not root's)
};

// 1 when no one but the directory's owner may write it and the owner is this
// user or root.
int safe_dir_private(const struct stat &dir);

// 1 when a link may be followed: it is this user's or root's and the directory
// it is in is private (safe_dir_private).
int safe_link_ok(const struct stat &link, const struct stat &dir);

// Resolve path, relative ones against the current directory, into *t: 0, an
// errno, or safe_refused for a link the rule does not let be followed. With
// make_dirs other than 0, missing directories are made with that mode (whatever
// the umask), except that root makes none inside another user's directory
// (safe_theirs). A path ending in "/" names a directory: EISDIR. A descriptor named
// through /proc (/dev/fd/3, /dev/stdout) ends at its link there, under the rule,
// with magic set: its text names no path, the kernel follows it on opening.
int safe_resolve(const std::string &path, mode_t make_dirs, SafeTarget *t);

// Close a resolved target's directory.
void safe_close(SafeTarget *t);

// Hold off the signal of the file size limit around a write, so that the write
// fails with EFBIG instead of ending the program; holds nest, from any thread,
// and the last release puts back what was there.
void safe_fsize_hold();
void safe_fsize_release();
