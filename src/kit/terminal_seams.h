// The routines of the terminal backend (terminal.cpp) that its tests call
// directly, besides the backend's own (backend.h): pure pieces whose input the
// tests cannot give through a real terminal.
#pragma once

// The key modifier bits (key_mod_shift, key_mod_ctrl, key_mod_alt) of the shift
// state the Linux console reports for TIOCLINUX.
int term_console_mods(int shift_state);
